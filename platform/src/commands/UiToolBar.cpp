#include <VelmoraAPI/UiToolBar.h>

#include "commands/UiToolBarData.h"

namespace Tarvo {
namespace API {

UiToolBar::UiToolBar() = default;
UiToolBar::UiToolBar(std::shared_ptr<const UiToolBarData> data) : m_Data(std::move(data)) {}

bool UiToolBar::IsValid() const { return m_Data != nullptr; }
std::string UiToolBar::GetName() const { return m_Data ? m_Data->name : std::string(); }
std::string UiToolBar::GetOrientation() const { return m_Data ? m_Data->orientation : std::string(); }
std::string UiToolBar::GetDockArea() const { return m_Data ? m_Data->dockArea : std::string(); }
int UiToolBar::GetLine() const { return m_Data ? m_Data->line : 0; }

} // namespace API
} // namespace Tarvo
