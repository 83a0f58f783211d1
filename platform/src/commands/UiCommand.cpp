/*
 * Answers questions about one command record through a shared pointer to it. Without a record the
 * getters give an empty text, false or 0 instead of failing. A field the record does not give
 * reads as an empty text too, so IsValid is the way to tell a missing record from a sparse one.
 * Texts are returned as copies and stay usable after the handle is gone.
 */
#include <VelmoraAPI/UiCommand.h>

#include "commands/UiCommandData.h"

namespace Tarvo {
namespace API {

UiCommand::UiCommand() = default;
UiCommand::UiCommand(std::shared_ptr<const UiCommandData> data) : m_Data(std::move(data)) {}

bool UiCommand::IsValid() const { return m_Data != nullptr; }
std::string UiCommand::GetId() const { return m_Data ? m_Data->Get(UiCommandData::Id) : std::string(); }
std::string UiCommand::GetUiName() const { return m_Data ? m_Data->Get(UiCommandData::UiName) : std::string(); }
std::string UiCommand::GetTooltip() const { return m_Data ? m_Data->Get(UiCommandData::Tooltip) : std::string(); }
std::string UiCommand::GetIcon() const { return m_Data ? m_Data->Get(UiCommandData::Icon) : std::string(); }
std::string UiCommand::GetShortCut() const { return m_Data ? m_Data->Get(UiCommandData::ShortCut) : std::string(); }
bool UiCommand::GetCheckable() const { return m_Data && m_Data->checkable; }
std::string UiCommand::GetMenuBar() const { return m_Data ? m_Data->Get(UiCommandData::MenuBar) : std::string(); }
std::string UiCommand::GetToolBar() const { return m_Data ? m_Data->Get(UiCommandData::ToolBar) : std::string(); }
int UiCommand::GetLine() const { return m_Data ? m_Data->line : 0; }

} // namespace API
} // namespace Tarvo
