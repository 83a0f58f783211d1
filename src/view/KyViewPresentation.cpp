/*
 * Warns once per process when Qt's platform gives the 3D views no X11 window to draw into:
 * ReportOnce hands the platform name and the outcome of a DISPLAY check to Problem, and an empty
 * answer ends the report.
 */
#include "view/KyViewPresentation.h"

#include "core/KyPlatformChoice.h"

#include <KyMainWindow.h>

#include <QGuiApplication>

#include <cstdio>

namespace Tarvo {
namespace QtUi {

QString KyViewPresentation::Problem(const QString& platformName, bool xDisplayAvailable)
{
    // The names must match exactly: "wayland" or "eglfs" falls through to one of the two messages
    // below.
    if (platformName == QLatin1String("xcb") || platformName == QLatin1String("offscreen")
        || platformName == QLatin1String("minimal"))
        return QString();
    if (xDisplayAvailable) {
        return tr("The 3D views cannot draw: they draw into X11 windows, and Qt runs on its \"%1\" platform. "
                  "Start the application with QT_QPA_PLATFORM=xcb (on a Wayland desktop this runs it on "
                  "XWayland), or have it call KyApp::PreferX11Platform before it constructs QApplication.")
            .arg(platformName);
    }
    return tr("The 3D views cannot draw: they draw into X11 windows, Qt runs on its \"%1\" platform, and no X "
              "display can be reached (DISPLAY is unset or names no X server). Start the application on an X "
              "server, or on a Wayland desktop with XWayland and QT_QPA_PLATFORM=xcb.")
        .arg(platformName);
}

void KyViewPresentation::ReportOnce()
{
    static bool done = false;
    if (done)
        return;
    // Set before the check, so a process without a problem is not weighed again, and a view
    // created while the warning is delivered cannot start a second report.
    done = true;
    const QString problem =
        Problem(QGuiApplication::platformName(), KyPlatformChoice::XDisplayAvailable(qgetenv("DISPLAY")));
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "VelmoraQt: %s\n", problem.toLocal8Bit().constData());
    std::fflush(stderr);
    // The console takes it as it takes the platform's warnings.
    if (KyMainWindow* window = KyMainWindow::Instance())
        window->OnDebugWarning(problem.toStdString());
}

} // namespace QtUi
} // namespace Tarvo
