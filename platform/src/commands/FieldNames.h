#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tarvo {
namespace API {

// A name of a record's field and the field it stands for (RecordRules).
struct FieldName
{
    std::string_view name;
    int field;
    // The longest name whose '=' fits in the sixteen bytes of its pattern;
    // a longer one is matched byte by byte.
    static constexpr std::size_t LongestPatterned = 15;
#if defined(__SSE2__)
    // The name with its '=' in the first bytes of sixteen, and which bytes
    // those are: a name is matched with one comparison of sixteen bytes.
    __m128i pattern;
    __m128i mask;
#endif
};

// The names of the records' fields by their first byte, so that a reader
// matches a name whole, with the '=' after it, instead of byte by byte, and
// knows its field without a second look.
class FieldNames
{
public:
    // The names of both kinds of record, made at the first call.
    static const FieldNames& Known();

    // The field name that text starts with, followed by '=', or null. The
    // text has available bytes and then a zero byte, which ends every
    // comparison.
    const FieldName* At(const char* text, std::size_t available) const
    {
        const std::vector<FieldName>& candidates = m_ByFirst[static_cast<unsigned char>(text[0])];
#if defined(__SSE2__)
        if (available >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
            for (const FieldName& candidate : candidates) {
                if (candidate.name.size() <= FieldName::LongestPatterned ? SameBytes(chunk, candidate) : StartsWith(text, candidate))
                    return &candidate;
            }
            return nullptr;
        }
#endif
        (void)available;
        for (const FieldName& candidate : candidates) {
            if (StartsWith(text, candidate))
                return &candidate;
        }
        return nullptr;
    }

private:
    FieldNames();

    // Whether text starts with the candidate's name and '=', byte by byte.
    static bool StartsWith(const char* text, const FieldName& candidate)
    {
        const std::size_t n = candidate.name.size();
        std::size_t k = 1;
        while (k < n && text[k] == candidate.name[k])
            ++k;
        return k == n && text[n] == '=';
    }
#if defined(__SSE2__)
    static bool SameBytes(__m128i chunk, const FieldName& candidate)
    {
        const __m128i same = _mm_cmpeq_epi8(_mm_and_si128(chunk, candidate.mask), candidate.pattern);
        return _mm_movemask_epi8(same) == 0xFFFF;
    }
#endif

    std::vector<FieldName> m_ByFirst[256];
};

} // namespace API
} // namespace Tarvo
