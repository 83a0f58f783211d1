#pragma once

#include "commands/UiCommandData.h"

#include <VelmoraAPI/UiToolBar.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tarvo {
namespace API {

// The command records by id, the first of equal ids, separators left out.
// Made at the first lookup, not at the load: a window is built from the
// records in file order and looks up only a few, later.
struct UiCommandIndex
{
    std::once_flag made;
    std::unordered_map<std::string_view, std::size_t> firstById;  // views into the block's text
};

// The records of one command file, shared by copies of a UiCommandManager.
struct UiCommandManagerData
{
    std::string fileName;
    std::string lastError;
    std::vector<std::pair<int, std::string>> loadNotes;  // line, note
    std::shared_ptr<const UiCommandBlock> commands;  // file order, separators included; null without records
    std::vector<UiToolBar> toolBars;                 // file order
    std::shared_ptr<UiCommandIndex> index;           // a new one for every load
};

} // namespace API
} // namespace Tarvo
