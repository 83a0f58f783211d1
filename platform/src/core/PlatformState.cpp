#include "core/PlatformState.h"

namespace Tarvo {
namespace API {

PlatformState& PlatformState::Instance()
{
    // Deliberately leaked: listeners and views may still be destroyed by
    // static destructors of the application after ours would have run.
    static PlatformState* state = new PlatformState;
    return *state;
}

} // namespace API
} // namespace Tarvo
