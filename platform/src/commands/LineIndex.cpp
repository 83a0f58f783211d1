/*
 * Notes every line's start in one pass; an offset's line is then the number of starts at or before
 * it.
 */
#include "commands/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace Tarvo {
namespace API {

LineIndex::LineIndex(const char* text, std::size_t length)
{
    m_Starts.assign(1, 0);
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', length - (at - text))));) {
        ++at;
        m_Starts.push_back(static_cast<std::size_t>(at - text));
    }
}

int LineIndex::LineOf(std::ptrdiff_t offset) const
{
    if (offset < 0)
        return 0;
    auto it = std::upper_bound(m_Starts.begin(), m_Starts.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - m_Starts.begin());
}

} // namespace API
} // namespace Tarvo
