#pragma once

#include <VelmoraQtExport.h>

#include <QString>

#include <string>

namespace Tarvo {
namespace QtUi {

/// Brings the platform up once per process and converts text from Qt to the
/// platform's narrow strings.
///
/// All members that matter are static; applications call
/// KyMainWindow::InitializeApplication() for the bootstrap and ToString() where
/// they hand text of their own to the platform. Text the other way, from the
/// platform, is UTF-8: make it a QString with QString::fromUtf8().
class VELMORAQT_EXPORT KyApp
{
public:
    /// Copies nothing, since the class has no state. Exists for the binary
    /// interface only: applications built against earlier releases link to it.
    KyApp& operator=(const KyApp& other);

    /// Converts Qt text to a platform string: the text in the local 8-bit
    /// encoding (QString::toLocal8Bit()), up to its first zero character.
    /// Never fails; characters the encoding cannot represent are replaced as
    /// Qt's encoder replaces them.
    static std::string ToString(const QString& text);
    /// Names the configuration file to the platform, which reads it. Every call
    /// reaches the platform, also after Initializ().
    static void SetConfigFilename(const QString& fileName);
    /// Initialises the platform with the application directory, once per
    /// process (the spelling of the name is part of the binary interface).
    /// The first 3D view calls it too, so a view made before the bootstrap
    /// still finds the platform ready.
    /// \return the platform's answer on the first call (false when the
    ///         directory cannot be used), true on every later call
    static bool Initializ();

    /// Selects Qt's X11 platform where the views could not draw otherwise.
    /// Call it before constructing QApplication, with main's arguments. The
    /// platform draws its views into X11 windows, which Qt's Wayland platform
    /// does not have: in a Wayland session (XDG_SESSION_TYPE=wayland) with an
    /// X display that can be reached (XWayland's DISPLAY), this sets
    /// QT_QPA_PLATFORM=xcb so that Qt runs on XWayland and the views draw.
    /// The user's own choice always wins: nothing changes when QT_QPA_PLATFORM
    /// is set or the arguments carry -platform. Processes started later
    /// inherit the setting. The library never calls it itself.
    /// \param argc main's argument count
    /// \param argv main's arguments, searched for -platform
    /// \return true when it selected xcb
    static bool PreferX11Platform(int argc, char* argv[]);
};

} // namespace QtUi
} // namespace Tarvo
