#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tarvo {
namespace API {

// One record of a command file, as read. Its texts lie in the text of the
// UiCommandBlock that holds it.
struct UiCommandData
{
    std::string_view id;
    std::string_view uiName;
    std::string_view tooltip;
    std::string_view icon;
    std::string_view shortCut;
    bool checkable = false;
    std::string_view menuBar;
    std::string_view toolBar;
    int line = 0;
};

// The command records of one file in one allocation, and their texts in
// another: a UiCommand shares the whole block, which lives as long as any
// record of it is held.
struct UiCommandBlock
{
    std::string text;
    std::vector<UiCommandData> records;
};

} // namespace API
} // namespace Tarvo
