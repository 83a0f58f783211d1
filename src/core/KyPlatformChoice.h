#pragma once

#include <QByteArray>
#include <QList>

namespace Tarvo {
namespace QtUi {

// The platform draws its views into native X11 windows, so they show only
// under Qt's xcb platform: on an X server, or on XWayland under Wayland.
// These are the facts the library weighs before Qt starts (whether to ask
// Qt for xcb) and at the first view (whether to tell the user it cannot
// draw). Each reads only what it is given, so that any environment can be
// tried without changing the process's.
class KyPlatformChoice
{
public:
    // True when the user chose Qt's platform: QT_QPA_PLATFORM holds a value,
    // or the arguments (the program name first) carry -platform or
    // --platform with a value, as Qt reads them.
    static bool UserChosePlatform(const QByteArray& qpaPlatform, const QList<QByteArray>& arguments);
    // True in a Wayland session: XDG_SESSION_TYPE says "wayland", or it says
    // nothing and WAYLAND_DISPLAY names a compositor.
    static bool IsWaylandSession(const QByteArray& sessionType, const QByteArray& waylandDisplay);
    // True when the X display named as DISPLAY names it can be reached. A
    // local display (":1", "unix:1.0") counts when its server accepts a
    // connection on its socket; one on another host is taken as reachable,
    // as trying it could wait for the network.
    static bool XDisplayAvailable(const QByteArray& display);
};

} // namespace QtUi
} // namespace Tarvo
