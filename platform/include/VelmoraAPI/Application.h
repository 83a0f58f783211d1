#pragma once

#include <VelmoraAPI/View3d.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <string>

namespace Tarvo {
namespace API {

class EventListener;

/// A handle to the process-wide platform application (GlobalInstance::application).
class VELMORAAPI_EXPORT Application
{
public:
    /// A handle to the process-wide application; every handle reaches the same one.
    Application();

    /// Creates a view drawing into the native window (an X11 window id on X11).
    View3d CreateView(long window, int width, int height);

    /// Sets the folder the platform looks for textures in (the shell passes one ending in "/").
    void SetTextureLibraryPath(const std::string& path);
    /// Sets the folder the platform looks for models in.
    void SetModelLibraryPath(const std::string& path);
    /// The folder given to SetTextureLibraryPath(); empty before.
    std::string GetTextureLibraryPath() const;
    /// The folder given to SetModelLibraryPath(); empty before.
    std::string GetModelLibraryPath() const;

    /// Waits for the user inside the listener's OnExecuteEventLoop(loopId) and
    /// returns its exit code; 0 when no listener is registered.
    int WaitForEventLoop(int loopId);
    /// Ends that wait through the listener's OnExitLoopEvent(loopId, code):
    /// code 1 when accepted, 0 otherwise.
    void ExitEventLoop(int loopId, bool accepted);
    /// A loop id not handed out before (never 0).
    int NewEventLoopId();

    /// The listener currently registered, or null.
    EventListener* GetEventListener() const;
};

} // namespace API
} // namespace Tarvo
