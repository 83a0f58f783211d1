#include "view/KyViewDisplay.h"

#include <QFile>
#include <QGuiApplication>

#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0) && QT_CONFIG(xcb) && __has_include(<X11/Xlib.h>)
// Xlib's DisplayString is a macro reading the Display structure: nothing of
// libX11 is linked. Included last, as its macros clash with Qt's names.
#include <X11/Xlib.h>
#define VELMORA_QT_X11_DISPLAY 1
#endif

namespace Tarvo {
namespace QtUi {

QByteArray KyViewDisplay::DisplayArgument(const QList<QByteArray>& arguments)
{
    // Qt's xcb platform takes every "-display name" (also spelt with two
    // dashes) out of the arguments; the last one counts.
    QByteArray name;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        const QByteArray& argument = arguments.at(i);
        if (argument == "-display" || argument == "--display")
            name = arguments.at(++i);
    }
    return name;
}

QByteArray KyViewDisplay::QtDisplayName()
{
#ifdef VELMORA_QT_X11_DISPLAY
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display* display = x11->display()) {
            if (const char* name = DisplayString(display))
                return QByteArray(name);
        }
    }
#endif
    // Qt has removed its own options from the arguments the application
    // sees; the process's command line still has them.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray all = commandLine.read(1 << 20);
    if (all.endsWith('\0'))
        all.chop(1);
    return DisplayArgument(all.split('\0'));
}

void KyViewDisplay::ShareWithPlatform()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QByteArray name = QtDisplayName();
    if (!name.isEmpty() && qgetenv("DISPLAY") != name)
        qputenv("DISPLAY", name);
}

} // namespace QtUi
} // namespace Tarvo
