#include "core/KyPlatformChoice.h"

#include <cstddef>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace Tarvo {
namespace QtUi {

namespace {

#ifdef Q_OS_UNIX
// Connects to a Unix socket; abstract names start with a zero byte.
bool Accepts(const QByteArray& path, bool abstract)
{
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const int offset = abstract ? 1 : 0;
    if (path.size() + offset >= static_cast<int>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), static_cast<size_t>(path.size()));
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}
#endif

} // namespace

bool KyPlatformChoice::UserChosePlatform(const QByteArray& qpaPlatform, const QList<QByteArray>& arguments)
{
    if (!qpaPlatform.isEmpty())
        return true;
    // Qt takes "-platform name" out of the arguments, also spelt with two
    // dashes; an option without its value chooses nothing.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        const QByteArray& argument = arguments.at(i);
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

bool KyPlatformChoice::IsWaylandSession(const QByteArray& sessionType, const QByteArray& waylandDisplay)
{
    if (!sessionType.isEmpty())
        return sessionType == "wayland";
    return !waylandDisplay.isEmpty();
}

bool KyPlatformChoice::XDisplayAvailable(const QByteArray& display)
{
    const int colon = display.lastIndexOf(':');
    if (colon < 0 || colon + 1 >= display.size())
        return false;
    const QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    const int dot = number.indexOf('.');
    if (dot >= 0)
        number.truncate(dot);
    bool isNumber = false;
    number.toUInt(&isNumber);
    if (!isNumber)
        return false;
    if (!host.isEmpty() && host != "unix")
        return true;
#ifdef Q_OS_UNIX
    // X servers on Linux listen on the socket file and on the abstract name
    // of the same path; either will do.
    const QByteArray socket = QByteArray("/tmp/.X11-unix/X") + number;
    return Accepts(socket, false) || Accepts(socket, true);
#else
    return true;
#endif
}

} // namespace QtUi
} // namespace Tarvo
