#pragma once

// Opening input files that are regular files, and nothing else.

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace Tarvo {
namespace API {

// A regular file opened for reading. Named pipes, devices, directories and
// sockets are refused before they are opened (a pipe would block, a device
// such as /dev/zero never ends), and once more on the opened descriptor, so a
// path replaced between the two looks is refused as well.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens path. On failure returns false and sets reason to a text without
    // the path: "not a regular file: it is a named pipe", "cannot open the
    // file: No such file or directory", ...
    bool Open(const std::string& path, std::string& reason);

    // Why a file of the given type (stat's st_mode) is refused, in the words
    // Open gives: "not a regular file: it is a named pipe". Also for tools
    // that look at a path themselves and report it as the platform does.
    static std::string NotRegularReason(mode_t mode);

    // The size when the file was opened.
    std::uint64_t Size() const { return m_Size; }

    // Reads up to size bytes; returns the number read (0 at the end), or -1
    // on an error (errno tells which).
    long long Read(char* data, std::size_t size);

private:
    int m_Fd = -1;
    std::uint64_t m_Size = 0;
};

} // namespace API
} // namespace Tarvo
