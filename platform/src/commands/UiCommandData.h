#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo {
namespace API {

// One record of a command file, as read. Its texts lie in the text of the
// UiCommandBlock that holds it, each ended by a zero byte (a command file
// holds none of its own: the reader refuses NUL bytes and references to code
// point 0).
struct UiCommandData
{
    enum Field : unsigned { Id, UiName, Tooltip, Icon, ShortCut, MenuBar, ToolBar, FieldCount };
    // Marks a field the record does not give.
    static constexpr std::uint32_t Absent = UINT32_MAX;

    std::string_view View(Field field) const
    {
        return offsets[field] == Absent ? std::string_view() : std::string_view(text + offsets[field]);
    }
    std::string Get(Field field) const { return std::string(View(field)); }

    const char* text = nullptr;  // the block's text
    std::uint32_t offsets[FieldCount] = {Absent, Absent, Absent, Absent, Absent, Absent, Absent};
    int line = 0;
    bool checkable = false;
};

// The command records of one file in one allocation, and their texts in
// another: a UiCommand shares the whole block, which lives as long as any
// record of it is held.
struct UiCommandBlock
{
    UiCommandBlock() = default;
    UiCommandBlock(const UiCommandBlock&) = delete;
    UiCommandBlock& operator=(const UiCommandBlock&) = delete;
    ~UiCommandBlock() { std::free(text); }

    char* text = nullptr;  // from malloc
    std::vector<UiCommandData> records;
};

} // namespace API
} // namespace Tarvo
