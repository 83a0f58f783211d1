#pragma once

#include <cstddef>

namespace Tarvo {
namespace API {

// The sizes a command file may have. The reader refuses what goes beyond
// them; the command file checker holds a file to the same bounds.
struct CommandFileLimits
{
    // Larger files are refused before anything is parsed.
    static constexpr std::size_t MaxFileSize = 64u * 1024u * 1024u;
    // Longest attribute value accepted, in bytes.
    static constexpr std::size_t MaxValueSize = 64u * 1024u;
};

} // namespace API
} // namespace Tarvo
