/*
 * Gives the shell its views, library paths and event loops. The methods work on the one
 * PlatformState, so what is set through one Application is read back through another. Creating a
 * view, setting a path and entering or leaving a loop are written to the journal before they take
 * effect. The loops themselves are run by the current listener; this code only passes the requests
 * on.
 */
#include <VelmoraAPI/Application.h>
#include <VelmoraAPI/EventListener.h>

#include "core/PlatformState.h"
#include "probe/Journal.h"
#include "view/ViewState.h"

#include <climits>

namespace Tarvo {
namespace API {

Application::Application() = default;

View3d Application::CreateView(long window, int width, int height)
{
    Journal::Instance().Record(0, "CreateView", {Journal::Text(window), Journal::Text(width), Journal::Text(height)});
    PlatformState& state = PlatformState::Instance();
    // The flag is read and cleared together, so it spoils one creation only. That view still uses
    // up an id and is returned as an object, told of the failure by its last argument.
    bool fail = state.failNextCreateView;
    state.failNextCreateView = false;
    auto view = std::make_shared<ViewState>(++state.lastViewId, window, width, height, !fail);
    // The application keeps no reference: the view lives as long as the
    // shell holds a handle to it.
    return View3d(View(view));
}

void Application::SetTextureLibraryPath(const std::string& path)
{
    Journal::Instance().Record(0, "SetTextureLibraryPath", {path});
    PlatformState::Instance().textureLibraryPath = path;
}

void Application::SetModelLibraryPath(const std::string& path)
{
    Journal::Instance().Record(0, "SetModelLibraryPath", {path});
    PlatformState::Instance().modelLibraryPath = path;
}

std::string Application::GetTextureLibraryPath() const
{
    return PlatformState::Instance().textureLibraryPath;
}

std::string Application::GetModelLibraryPath() const
{
    return PlatformState::Instance().modelLibraryPath;
}

int Application::WaitForEventLoop(int loopId)
{
    Journal::Instance().Record(0, "WaitForEventLoop", {Journal::Text(loopId)});
    EventListener* listener = PlatformState::Instance().CurrentListener();
    // The result is whatever the listener returns; with no listener there is nothing to wait in,
    // and the call returns 0 at once.
    return listener ? listener->OnExecuteEventLoop(loopId) : 0;
}

void Application::ExitEventLoop(int loopId, bool accepted)
{
    Journal::Instance().Record(0, "ExitEventLoop", {Journal::Text(loopId), Journal::Text(accepted)});
    EventListener* listener = PlatformState::Instance().CurrentListener();
    if (listener)
        listener->OnExitLoopEvent(loopId, accepted ? 1 : 0);
}

int Application::NewEventLoopId()
{
    // A reference, so the new id is stored for the next call. The limit is tested before adding
    // because INT_MAX + 1 would overflow, which is undefined for an int.
    int& last = PlatformState::Instance().lastLoopId;
    // Ids are positive and never 0; after INT_MAX they start over at 1.
    last = last == INT_MAX ? 1 : last + 1;
    return last;
}

EventListener* Application::GetEventListener() const
{
    return PlatformState::Instance().CurrentListener();
}

} // namespace API
} // namespace Tarvo
