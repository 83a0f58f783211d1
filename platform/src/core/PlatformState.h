#pragma once

#include <string>
#include <vector>

namespace Tarvo {
namespace API {

class EventListener;

// Process-wide state of the platform. Created on first use and never
// destroyed, so that views and listeners released during process exit still
// find it.
struct PlatformState
{
    std::string configFileName;
    std::string textureLibraryPath;
    std::string modelLibraryPath;
    std::string lastError;
    bool initialized = false;
    bool failNextCreateView = false;
    int lastLoopId = 0;
    int lastViewId = 0;
    // Live listeners in construction order; the last one is current.
    std::vector<EventListener*> listeners;

    static PlatformState& Instance();
    EventListener* CurrentListener() const { return listeners.empty() ? nullptr : listeners.back(); }
};

} // namespace API
} // namespace Tarvo
