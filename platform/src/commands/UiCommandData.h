#pragma once

#include <string>

namespace Tarvo {
namespace API {

// One record of a command file, as read.
struct UiCommandData
{
    std::string id;
    std::string uiName;
    std::string tooltip;
    std::string icon;
    std::string shortCut;
    bool checkable = false;
    std::string menuBar;
    std::string toolBar;
    int line = 0;
};

} // namespace API
} // namespace Tarvo
