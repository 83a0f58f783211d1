/*
 * Carries the shell's calls on a view handle to the ViewState behind it, which does the work.
 * Calls that act on the state return at once on a null handle and are offered to the journal
 * before they take effect, so an entry precedes whatever the call sets off. Mouse and key events
 * share one path through ForwardInput, which runs the matching ViewState method. Drawing is
 * separate: Redraw brings the picture up to date if it changed, then presents it.
 */
#include <VelmoraAPI/View3d.h>

#include "probe/Journal.h"
#include "view/ViewState.h"

namespace Tarvo {
namespace API {

namespace {

// Records an input call and hands the event to the view's handler (none for
// key releases). The handler runs on its own reference to the view, so that a
// callback in which the shell drops its last handle cannot free it midway.
void ForwardInput(std::shared_ptr<ViewState> state, const char* name, const InputEvent& event,
                  void (ViewState::*handler)(const InputEvent&))
{
    if (!state)
        return;
    Journal::Instance().RecordInput(state->id, name, event);
    if (handler)
        (state.get()->*handler)(event);
}

} // namespace

View3d::View3d() = default;
View3d::View3d(const View& view) : View(view) {}
View3d::View3d(const View3d& other) = default;
View3d& View3d::operator=(const View3d& other) = default;
View3d::~View3d() = default;

// A handle can be non-null and still not valid: the state carries its own flag, which Redraw tests
// as well.
bool View3d::IsValid() const
{
    return m_State && m_State->valid;
}

void View3d::ShowCoordinateAxis(bool show)
{
    if (!m_State)
        return;
    Journal::Instance().Record(m_State->id, "ShowCoordinateAxis", {Journal::Text(show)});
    // Setting the value it already has costs no new picture, though the call is still recorded.
    if (m_State->showAxes != show) {
        m_State->showAxes = show;
        m_State->MarkChanged();
    }
}

SceneManager View3d::GetSceneManager() const
{
    // A null handle is passed on as it is, giving a manager built on a null state.
    return SceneManager(m_State);
}

Renderer View3d::GetRenderer() const
{
    return m_State ? m_State->Snapshot() : Renderer();
}

bool View3d::IsNull() const
{
    return !m_State;
}

void View3d::OnDestroy()
{
    if (!m_State)
        return;
    Journal::Instance().Record(m_State->id, "OnDestroy");
    m_State->Destroy();
}

void View3d::OnSize(int width, int height)
{
    if (!m_State)
        return;
    Journal::Instance().Record(m_State->id, "OnSize", {Journal::Text(width), Journal::Text(height)});
    m_State->Resize(width, height);
}

void View3d::Redraw()
{
    if (!m_State)
        return;
    // Called on every draw tick: nothing is built for the journal unless it records.
    if (Journal::Instance().IsRecording())
        Journal::Instance().Record(m_State->id, "Redraw");
    // Leaving here keeps presentRequested set, so the request is still there for a later tick.
    if (!m_State->valid || m_State->IsQuiet())
        return;
    m_State->RenderIfChanged();
    m_State->Present(m_State->presentRequested);
    // Cleared only after Present has been given it, so that one request counts for one
    // presentation.
    m_State->presentRequested = false;
    m_State->NoteDrawn();
}

void View3d::RequestDraw(bool immediate)
{
    if (!m_State)
        return;
    Journal::Instance().Record(m_State->id, "RequestDraw", {Journal::Text(immediate)});
    m_State->RequestDraw(immediate);
}

void View3d::OnLButtonDown(const InputEvent& event)
{
    ForwardInput(m_State, "OnLButtonDown", event, &ViewState::LButtonDown);
}

void View3d::OnButtonUp(const InputEvent& event)
{
    ForwardInput(m_State, "OnButtonUp", event, &ViewState::ButtonUp);
}

void View3d::OnMouseMove(const InputEvent& event)
{
    ForwardInput(m_State, "OnMouseMove", event, &ViewState::MouseMove);
}

void View3d::OnRButtonDown(const InputEvent& event)
{
    ForwardInput(m_State, "OnRButtonDown", event, &ViewState::RButtonDown);
}

void View3d::OnMButtonDown(const InputEvent& event)
{
    ForwardInput(m_State, "OnMButtonDown", event, &ViewState::MButtonDown);
}

void View3d::OnMouseWheel(const InputEvent& event)
{
    ForwardInput(m_State, "OnMouseWheel", event, &ViewState::MouseWheel);
}

void View3d::OnKeyDown(const InputEvent& event)
{
    ForwardInput(m_State, "OnKeyDown", event, &ViewState::KeyDown);
}

// The release needs a handler too: KeyUp clears shiftHeld, and while that is set the arrow keys
// pan instead of orbiting.
void View3d::OnKeyUp(const InputEvent& event)
{
    ForwardInput(m_State, "OnKeyUp", event, &ViewState::KeyUp);
}

void View3d::OnTimer(bool force)
{
    if (!m_State)
        return;
    if (Journal::Instance().IsRecording())
        Journal::Instance().Record(m_State->id, "OnTimer", {Journal::Text(force)});
    m_State->Tick(force);
}

} // namespace API
} // namespace Tarvo
