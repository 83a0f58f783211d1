#pragma once

#include <string>

namespace Tarvo {
namespace API {

// One toolbar record of a command file, as read.
struct UiToolBarData
{
    std::string name;
    std::string orientation;
    std::string dockArea;
    int line = 0;
};

} // namespace API
} // namespace Tarvo
