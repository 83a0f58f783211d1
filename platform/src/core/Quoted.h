#pragma once

// Quoting a user's text (a typed line, a word of a file) in a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvo {
namespace API {

// The text in double quotes, cut after about 60 bytes (at a UTF-8 character
// boundary) and marked with "..." when it is longer: a message must stay
// readable whatever was typed or read.
inline std::string Quoted(std::string_view text)
{
    const std::size_t limit = 60;
    if (text.size() <= limit)
        return "\"" + std::string(text) + "\"";
    std::size_t cut = limit;
    // Back up over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

} // namespace API
} // namespace Tarvo
