#pragma once

#include <cstddef>
#include <vector>

namespace Tarvo {
namespace API {

// The starts of the lines of a text, so that an offset gives its line with a
// binary search: the cost stays linear in the size of the text however many
// places ask for their line.
class LineIndex
{
public:
    LineIndex() = default;
    LineIndex(const char* text, std::size_t length);

    // The 1-based line of the byte at offset; 0 for a negative offset (a
    // place the parser does not know).
    int LineOf(std::ptrdiff_t offset) const;

    // The offset each line starts at, the first line's (0) first.
    const std::vector<std::size_t>& Starts() const { return m_Starts; }

private:
    std::vector<std::size_t> m_Starts;
};

} // namespace API
} // namespace Tarvo
