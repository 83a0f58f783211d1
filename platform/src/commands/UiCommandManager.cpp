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
    data.commands.clear();
    data.toolBars.clear();
    data.firstById.clear();
    CommandFileReader reader;
    if (!reader.Read(path)) {
        data.lastError = reader.Error();
        std::cerr << data.lastError << std::endl;
        return false;
    }
    data.lastError.clear();
    data.commands = reader.TakeCommands();
    data.toolBars = reader.TakeToolBars();
    data.firstById.reserve(data.commands.size());
    for (std::size_t i = 0; i < data.commands.size(); ++i) {
        const std::string id = data.commands[i].GetId();
        if (id != "-")
            data.firstById.emplace(id, static_cast<int>(i));
    }
    return true;
}

std::string UiCommandManager::GetLastError() const
{
    return m_Data->lastError;
}

std::string UiCommandManager::GetFileName() const
{
    return m_Data->fileName;
}

int UiCommandManager::GetUiCommandCount() const
{
    return static_cast<int>(m_Data->commands.size());
}

UiCommand UiCommandManager::GetUiCommand(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Data->commands.size()))
        return UiCommand();
    return m_Data->commands[static_cast<std::size_t>(index)];
}

UiCommand UiCommandManager::FindUiCommand(const std::string& id) const
{
    auto it = m_Data->firstById.find(id);
    return it == m_Data->firstById.end() ? UiCommand() : m_Data->commands[static_cast<std::size_t>(it->second)];
}

UiToolBar UiCommandManager::FindUiToolBar(const std::string& name) const
{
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
