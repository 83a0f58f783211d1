#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct ViewState;

/// A handle to a view of the platform. Copies share the view.
class VELMORAAPI_EXPORT View
{
public:
    /// An empty handle, without a view.
    View();
    /// A handle to the view behind the state (the platform makes these).
    explicit View(std::shared_ptr<ViewState> state);

    /// Runs a view command (see docs/platform.md); true when the view handled it.
    bool ExecuteCommand(const std::string& commandId, const std::string& parameters);

    /// The view's shared state, for the platform's own use; null for an empty handle.
    const std::shared_ptr<ViewState>& GetState() const { return m_State; }

protected:
    /// The shared view; null for an empty handle.
    std::shared_ptr<ViewState> m_State;
};

} // namespace API
} // namespace Tarvo
