/*
 * Builds, on first use, the one shared table that At searches: both record kinds' attribute names,
 * grouped by first byte.
 */
#include "commands/FieldNames.h"

#include "commands/RecordRules.h"

#include <algorithm>
#include <string>

namespace Tarvo {
namespace API {

namespace {

FieldName Made(std::string_view name, int field)
{
    FieldName made{};
    made.name = name;
    made.field = field;
#if defined(__SSE2__)
    const std::string withEquals = std::string(name) + "=";
    alignas(16) char pattern[16] = {}, mask[16] = {};
    // A longer name keeps an all-zero mask and pattern, which would match any sixteen bytes, so At
    // has to check the length first.
    if (name.size() <= FieldName::LongestPatterned) {
        std::copy(withEquals.begin(), withEquals.end(), pattern);
        std::fill(mask, mask + withEquals.size(), static_cast<char>(0xFF));
    }
    made.pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
    made.mask = _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
#endif
    return made;
}

} // namespace

FieldNames::FieldNames()
{
    for (bool isCommand : {true, false}) {
        // Entries only view these strings, which must outlive the table; a name both kinds share
        // is entered twice with the same field.
        for (const std::string& name : RecordRules::AttributeNames(isCommand))
            m_ByFirst[static_cast<unsigned char>(name[0])].push_back(Made(name, RecordRules::FieldOf(name)));
    }
}

const FieldNames& FieldNames::Known()
{
    static const FieldNames names;
    return names;
}

} // namespace API
} // namespace Tarvo
