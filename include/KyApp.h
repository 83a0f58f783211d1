#pragma once

#include <VelmoraQtExport.h>

#include <QString>

#include <string>

namespace Tarvo {
namespace QtUi {

// Brings the platform up once per process and converts text between Qt and
// the platform's narrow strings.
class VELMORAQT_EXPORT KyApp
{
public:
    KyApp& operator=(const KyApp& other);

    // Qt to platform: the text in the local 8-bit encoding, up to the first zero byte.
    static std::string ToString(const QString& text);
    // Names the configuration file to the platform (every call reaches it).
    static void SetConfigFilename(const QString& fileName);
    // Initialises the platform with the application directory, once per process.
    // Returns the platform's answer on the first call and true on every later one.
    static bool Initializ();

    // Call before constructing QApplication, with main's arguments. The
    // platform draws its views into X11 windows, which Qt's Wayland platform
    // does not have: in a Wayland session (XDG_SESSION_TYPE=wayland) with an
    // X display that can be reached (XWayland's DISPLAY), this sets
    // QT_QPA_PLATFORM=xcb so that Qt runs on XWayland and the views draw.
    // The user's own choice always wins: nothing changes when QT_QPA_PLATFORM
    // is set or the arguments carry -platform. Processes started later
    // inherit the setting. Returns true when it selected xcb. The library
    // never calls it itself.
    static bool PreferX11Platform(int argc, char* argv[]);
};

} // namespace QtUi
} // namespace Tarvo
