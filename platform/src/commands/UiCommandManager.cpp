/*
 * Loads a command file and serves its records by position, by id or by name. LoadFromFile drops
 * the former records, runs the reader and then takes over either its error or its results; the
 * lookups work on what that left. Copies of a manager share one data object, so a load through one
 * copy is seen by the others. Commands are handed out as handles that keep their block alive, so
 * they outlast a later load.
 */
#include <VelmoraAPI/UiCommandManager.h>

#include "commands/CommandFileReader.h"
#include "commands/UiCommandManagerData.h"

#include <iostream>

namespace Tarvo {
namespace API {

UiCommandManager::UiCommandManager() : m_Data(std::make_shared<UiCommandManagerData>()) {}
UiCommandManager::UiCommandManager(const UiCommandManager& other) = default;
UiCommandManager& UiCommandManager::operator=(const UiCommandManager& other) = default;
UiCommandManager::~UiCommandManager() = default;

bool UiCommandManager::LoadFromFile(const std::string& path)
{
    UiCommandManagerData& data = *m_Data;
    data.fileName = path;
    // Cleared before reading, so that a load that fails leaves no records of the former file
    // behind.
    data.commands.reset();
    data.toolBars.clear();
    // A used once_flag cannot be reset, and the old keys are views into the old block's text, so
    // the index is replaced, not emptied.
    data.index = std::make_shared<UiCommandIndex>();
    CommandFileReader reader;
    const bool read = reader.Read(path);
    // Notes are taken before the result is looked at, so a failed load reports its notes as well.
    data.loadNotes.clear();
    for (const CommandFileReader::Note& note : reader.TakeNotes())
        data.loadNotes.emplace_back(note.line, note.text);
    if (!read) {
        data.lastError = reader.Error();
        std::cerr << data.lastError << std::endl;
        return false;
    }
    data.lastError.clear();
    data.commands = reader.TakeCommands();
    data.toolBars = reader.TakeToolBars();
    return true;
}

std::string UiCommandManager::GetLastError() const
{
    return m_Data->lastError;
}

std::vector<std::pair<int, std::string>> UiCommandManager::GetLoadNotes() const
{
    return m_Data->loadNotes;
}

std::string UiCommandManager::GetFileName() const
{
    return m_Data->fileName;
}

int UiCommandManager::GetUiCommandCount() const
{
    return m_Data->commands ? static_cast<int>(m_Data->commands->records.size()) : 0;
}

UiCommand UiCommandManager::GetUiCommand(int index) const
{
    const std::shared_ptr<const UiCommandBlock>& commands = m_Data->commands;
    if (!commands || index < 0 || index >= static_cast<int>(commands->records.size()))
        return UiCommand();
    // Shares the block that holds the record.
    return UiCommand(std::shared_ptr<const UiCommandData>(commands, &commands->records[static_cast<std::size_t>(index)]));
}

UiCommand UiCommandManager::FindUiCommand(const std::string& id) const
{
    // A copy, not a reference: it holds the block, and so the text the index's keys point into,
    // for the whole lookup.
    const std::shared_ptr<const UiCommandBlock> commands = m_Data->commands;
    if (!commands)
        return UiCommand();
    // Every load that gives records makes a new index with them.
    const std::shared_ptr<UiCommandIndex> index = m_Data->index;
    // The first lookup builds the index, and a concurrent one waits for it. With the ids "A", "-",
    // "A" it holds just "A" at position 0, so looking up "-" finds nothing though GetUiCommand(1)
    // returns that record.
    std::call_once(index->made, [&] {
        const std::vector<UiCommandData>& records = commands->records;
        index->firstById.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string_view recordId = records[i].View(UiCommandData::Id);
            if (recordId != "-")
                index->firstById.emplace(recordId, i);  // keeps the first of equal ids
        }
    });
    auto found = index->firstById.find(std::string_view(id));
    if (found == index->firstById.end())
        return UiCommand();
    return UiCommand(std::shared_ptr<const UiCommandData>(commands, &commands->records[found->second]));
}

UiToolBar UiCommandManager::FindUiToolBar(const std::string& name) const
{
    // A search in file order, so the first of several toolbars with the same name is the one
    // found.
    for (const UiToolBar& toolBar : m_Data->toolBars) {
        if (toolBar.GetName() == name)
            return toolBar;
    }
    return UiToolBar();
}

std::vector<UiToolBar> UiCommandManager::GetUiToolBars() const
{
    return m_Data->toolBars;
}

} // namespace API
} // namespace Tarvo
