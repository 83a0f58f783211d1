#pragma once

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiToolBar.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Tarvo {
namespace API {

// The records of one command file, shared by copies of a UiCommandManager.
struct UiCommandManagerData
{
    std::string fileName;
    std::string lastError;
    std::vector<UiCommand> commands;                  // file order, separators included
    std::vector<UiToolBar> toolBars;                  // file order
    std::unordered_map<std::string, int> firstById;   // command records only
};

} // namespace API
} // namespace Tarvo
