#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Tarvo {
namespace API {

// A name of a record's field and the field it stands for (RecordRules).
struct FieldName
{
    std::string_view name;
    int field;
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
    // text ends with a zero byte, which ends every comparison.
    const FieldName* At(const char* text) const
    {
        for (const FieldName& candidate : m_ByFirst[static_cast<unsigned char>(text[0])]) {
            const std::size_t n = candidate.name.size();
            std::size_t k = 1;
            while (k < n && text[k] == candidate.name[k])
                ++k;
            if (k == n && text[n] == '=')
                return &candidate;
        }
        return nullptr;
    }

private:
    FieldNames();

    std::vector<FieldName> m_ByFirst[256];
};

} // namespace API
} // namespace Tarvo
