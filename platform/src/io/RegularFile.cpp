/*
 * Opens a path only if it names a regular file and reads its bytes through one owned descriptor.
 * Open checks the type by path, opens, checks the descriptor itself, and stores it only once all
 * of that has passed; Read needs that descriptor, and the destructor closes it.
 */
#include "io/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvo {
namespace API {

std::string RegularFile::NotRegularReason(mode_t mode)
{
    const char* kind = "something other than a file";
    if (S_ISDIR(mode))
        kind = "a directory";
    else if (S_ISFIFO(mode))
        kind = "a named pipe";
    else if (S_ISCHR(mode))
        kind = "a character device";
    else if (S_ISBLK(mode))
        kind = "a block device";
    else if (S_ISSOCK(mode))
        kind = "a socket";
    return std::string("not a regular file: it is ") + kind;
}

RegularFile::~RegularFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool RegularFile::Open(const std::string& path, std::string& reason)
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
        // Reset at once: if a later step fails, Read then reports EBADF and the destructor does
        // not close the old number a second time.
        m_Fd = -1;
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotRegularReason(info.st_mode);
        return false;
    }
    // Non-blocking, so that a named pipe put in the file's place meanwhile
    // cannot block the open; it is then refused by the check below.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    // Asks the descriptor, not the path, so type and size belong to the very file Read will use.
    if (::fstat(fd, &info) != 0) {
        reason = std::string("cannot read the file: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotRegularReason(info.st_mode);
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    m_Size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

long long RegularFile::Read(char* data, std::size_t size)
{
    if (m_Fd < 0) {
        errno = EBADF;
        return -1;
    }
    // Repeats only a read interrupted by a signal; a count below size is returned as it is.
    while (true) {
        ssize_t got = ::read(m_Fd, data, size);
        if (got >= 0)
            return static_cast<long long>(got);
        if (errno != EINTR)
            return -1;
    }
}

} // namespace API
} // namespace Tarvo
