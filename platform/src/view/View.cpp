#include <VelmoraAPI/View.h>

#include "probe/Journal.h"
#include "view/ViewState.h"

namespace Tarvo {
namespace API {

View::View() = default;

View::View(std::shared_ptr<ViewState> state) : m_State(std::move(state)) {}

bool View::ExecuteCommand(const std::string& commandId, const std::string& parameters)
{
    // Held here: a command may wait for the user, and the shell may drop its
    // handle to the view meanwhile.
    std::shared_ptr<ViewState> state = m_State;
    if (!state)
        return false;
    Journal::Instance().Record(state->id, "ExecuteCommand", {commandId, parameters});
    return state->Execute(commandId, parameters);
}

} // namespace API
} // namespace Tarvo
