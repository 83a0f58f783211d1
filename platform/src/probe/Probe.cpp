/*
 * Lets a test watch and drive the platform. The journal methods hand out copies of what Journal
 * recorded, the view methods read a view's ViewState, and the Trigger methods call the current
 * listener directly on the caller's thread. Recording has to be switched on before the calls of
 * interest are made.
 */
#include <VelmoraAPI/Probe.h>

#include <VelmoraAPI/EventListener.h>
#include <VelmoraAPI/GlobalInstance.h>

#include "core/PlatformState.h"
#include "probe/Journal.h"
#include "core/Parallel.h"
#include "view/ExpressionEvaluator.h"
#include "view/FrameBuffer.h"
#include "view/ViewState.h"

namespace Tarvo {
namespace API {

void Probe::SetRecording(bool on)
{
    Journal::Instance().SetRecording(on);
}

bool Probe::IsRecording()
{
    return Journal::Instance().IsRecording();
}

std::vector<ProbeCall> Probe::Journal()
{
    return API::Journal::Instance().Calls();
}

std::vector<ProbeCall> Probe::ViewJournal(const View& view)
{
    // A view without state gets an empty list here; looking up the 0 that ViewId returns for it
    // would give the application's calls instead.
    if (!view.GetState())
        return {};
    return API::Journal::Instance().CallsOf(view.GetState()->id);
}

std::vector<ProbeCall> Probe::ApplicationJournal()
{
    return API::Journal::Instance().CallsOf(0);
}

void Probe::ClearJournal()
{
    API::Journal::Instance().Clear();
}

std::vector<std::string> Probe::ViewCallNames(const View& view)
{
    std::vector<std::string> names;
    for (const ProbeCall& call : ViewJournal(view))
        names.push_back(call.name);
    return names;
}

void Probe::ResetGlobalState()
{
    // The journal, its recording switch and the count given to SetSplitting are not reset by these
    // lines, so a test that changed them must restore them itself.
    PlatformState& state = PlatformState::Instance();
    state.configFileName.clear();
    state.textureLibraryPath.clear();
    state.modelLibraryPath.clear();
    state.lastError.clear();
    state.initialized = false;
    state.failNextCreateView = false;
    ExpressionEvaluator::Instance().Reset();
}

void Probe::FailNextCreateView()
{
    // The flag is one for the whole platform, not per view, and ResetGlobalState clears it.
    PlatformState::Instance().failNextCreateView = true;
}

int Probe::ViewId(const View& view)
{
    return view.GetState() ? view.GetState()->id : 0;
}

long Probe::ViewWindow(const View& view)
{
    return view.GetState() ? view.GetState()->window : 0;
}

bool Probe::ReadFrame(const View& view, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    // On false the outputs are left as they were; on true pixels is a copy, so later drawing does
    // not change it.
    if (!state || state->renderedSerial == 0 || state->frame.IsEmpty())
        return false;
    width = state->frame.width;
    height = state->frame.height;
    pixels = state->frame.color;
    return true;
}

void Probe::SetSplitting(int count)
{
    // Negative counts are stored as 0, so -3 and 0 mean the same. The relaxed store publishes the
    // number alone and orders no other memory.
    g_ForcedParts.store(std::max(0, count), std::memory_order_relaxed);
}

EventListener* Probe::CurrentListener()
{
    return PlatformState::Instance().CurrentListener();
}

void Probe::TriggerDebugWarning(const std::string& text)
{
    if (EventListener* listener = CurrentListener())
        listener->OnDebugWarning(text);
}

void Probe::TriggerMousePosition(const Vector3& position)
{
    if (EventListener* listener = CurrentListener())
        listener->OnMousePositionChanged(position);
}

void Probe::TriggerSelectElement(const std::set<int>& ids)
{
    if (EventListener* listener = CurrentListener())
        listener->OnSelectElement(ids);
}

std::string Probe::TriggerGetInput(const std::string& prompt, int option)
{
    // The new loop id is taken before the listener is looked up, so one is requested even when
    // nobody is there to answer.
    return TriggerGetInput(prompt, option, GlobalInstance::application.NewEventLoopId());
}

std::string Probe::TriggerGetInput(const std::string& prompt, int option, int loopId)
{
    EventListener* listener = CurrentListener();
    // Without a listener the result is an empty string, which a caller cannot tell from an empty
    // answer.
    return listener ? listener->OnGetInput(prompt, option, loopId) : std::string();
}

} // namespace API
} // namespace Tarvo
