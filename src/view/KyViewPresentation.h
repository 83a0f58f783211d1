#pragma once

#include <QCoreApplication>
#include <QString>

namespace Tarvo {
namespace QtUi {

// Tells the user once per process when the 3D views cannot draw. The
// platform draws into native X11 windows: under any Qt platform but xcb
// (Wayland, eglfs, vnc, ...) a view stays black, and the user would see no
// reason. The headless platforms (offscreen, minimal) show no window at all
// and stay silent.
class KyViewPresentation
{
    Q_DECLARE_TR_FUNCTIONS(Tarvo::QtUi::KyViewPresentation)

public:
    // Why views cannot draw under the Qt platform, with the remedy; empty
    // where they draw or where nothing is shown anyway. xDisplayAvailable
    // tells whether an X display could be reached (the remedy differs).
    static QString Problem(const QString& platformName, bool xDisplayAvailable);
    // Called by every new view. The first call of the process weighs the Qt
    // platform in use and, where views cannot draw, writes the problem to
    // standard error and to the main window's console; later calls do nothing.
    static void ReportOnce();
};

} // namespace QtUi
} // namespace Tarvo
