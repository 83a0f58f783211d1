/*
 * Keeps the platform's list of listeners in step with the objects' lifetimes: construction appends
 * the object, destruction takes it out. The list holds plain pointers and owns none of them. The
 * handlers here do nothing and answer with an empty text or 0.
 */
#include <VelmoraAPI/EventListener.h>

#include "core/PlatformState.h"

#include <algorithm>

namespace Tarvo {
namespace API {

EventListener::EventListener()
{
    PlatformState::Instance().listeners.push_back(this);
}

EventListener::EventListener(const EventListener&)
{
    // A copy is a listener of its own and becomes the current one.
    PlatformState::Instance().listeners.push_back(this);
}

EventListener& EventListener::operator=(const EventListener&)
{
    // Registration belongs to the object, not to its value.
    return *this;
}

EventListener::~EventListener()
{
    std::vector<EventListener*>& listeners = PlatformState::Instance().listeners;
    // Searched from the newest end. Erasing a single entry leaves the others in the order they
    // registered.
    auto it = std::find(listeners.rbegin(), listeners.rend(), this);
    // erase needs a forward iterator, and base() of a reverse one points one element further on.
    // With {A, B, C} and it at B, it.base() is C, while std::next(it).base() is B.
    if (it != listeners.rend())
        listeners.erase(std::next(it).base());
}

bool EventListener::IsNull() const
{
    return false;
}

void EventListener::OnDocumentModified(const DocumentChangeArgs&) {}
void EventListener::OnSelectElement(const std::set<int>&) {}
void EventListener::OnDebugWarning(const std::string&) {}

std::string EventListener::OnGetOpenFileName(const std::string&, const std::string&)
{
    return std::string();
}

std::string EventListener::OnGetSaveFileName(const std::string&, const std::string&, const std::string&)
{
    return std::string();
}

void EventListener::OnTraceEditor(const std::string&, int) {}
void EventListener::OnChangeCursor(const std::string&, const std::string&) {}
void EventListener::OnMousePositionChanged(const Vector3&) {}

int EventListener::OnExecuteEventLoop(int)
{
    return 0;
}

void EventListener::OnExitLoopEvent(int, int) {}

std::string EventListener::OnGetInput(const std::string&, int, int)
{
    return std::string();
}

} // namespace API
} // namespace Tarvo
