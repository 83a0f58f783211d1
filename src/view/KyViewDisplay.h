#pragma once

#include <QByteArray>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

// The platform presents its views through an X connection of its own, which
// it opens on the display named by DISPLAY, as every X program does. Qt may
// be on another display (started with -display). At the bootstrap, while
// the application is still single-threaded and before any platform view
// exists, the process's DISPLAY is made to name Qt's display, so that the
// platform draws on the screen Qt shows the windows on and never into a
// window of the same id on another display.
class KyViewDisplay
{
public:
    // Sets DISPLAY to Qt's display once per process, when Qt runs on X11.
    static void ShareWithPlatform();

    // The display Qt's X11 connection uses: from Qt itself where it says
    // (Qt 6), else the last -display (or --display) of the command line, as
    // Qt's xcb platform reads it; empty when Qt took DISPLAY.
    static QByteArray QtDisplayName();
    // The display named by -display/--display in the arguments (the program
    // name first), empty when none is given.
    static QByteArray DisplayArgument(const QList<QByteArray>& arguments);
};

} // namespace QtUi
} // namespace Tarvo
