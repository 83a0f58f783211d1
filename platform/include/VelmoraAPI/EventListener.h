#pragma once

#include <VelmoraAPI/DocumentChangeArgs.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <set>
#include <string>

namespace Tarvo {
namespace API {

/// The callback interface through which the platform reports events and asks
/// for input. Constructing an EventListener registers it as the platform's
/// listener (the most recently constructed live one is current); destroying it
/// unregisters it. The virtual operations are in the platform's slot order.
class VELMORAAPI_EXPORT EventListener
{
public:
    /// Registers the new listener as the current one: the platform calls the most recently constructed live listener.
    EventListener();
    /// Registers the copy as the current listener, as the default constructor does.
    EventListener(const EventListener& other);
    /// Changes nothing: the registration stays with each object.
    EventListener& operator=(const EventListener& other);

    /// Unregisters the listener; the one constructed before it, if alive, is current again.
    virtual ~EventListener();
    /// False for a listener that exists; the base returns false.
    virtual bool IsNull() const;
    /// Called when a document of the platform changed. Empty in the base.
    virtual void OnDocumentModified(const DocumentChangeArgs& args);
    /// Called with the ids of the picked scene nodes after a pick. Empty in the base.
    virtual void OnSelectElement(const std::set<int>& ids);
    /// Called with a warning or a result the user should see. Empty in the base.
    virtual void OnDebugWarning(const std::string& text);
    /// Called when the platform needs a file to open; returns its name, or an empty string when the
    /// user cancelled. The base returns an empty string.
    virtual std::string OnGetOpenFileName(const std::string& title, const std::string& filter);
    /// Called when the platform needs a file to save to; returns its name, or an empty string when
    /// the user cancelled. The base returns an empty string.
    virtual std::string OnGetSaveFileName(const std::string& title, const std::string& name, const std::string& filter);
    /// Called with a line of text and a line number for an editor that traces the platform's work.
    /// Empty in the base.
    virtual void OnTraceEditor(const std::string& text, int line);
    /// Called when the platform wants another mouse cursor, by name, with a hint. Empty in the
    /// base.
    virtual void OnChangeCursor(const std::string& name, const std::string& hint);
    /// Called with the point under the mouse, in model coordinates, as the mouse moves over a view.
    /// Empty in the base.
    virtual void OnMousePositionChanged(const Vector3& position);
    /// Called by Application::WaitForEventLoop(): waits for the user under the loop id until
    /// OnExitLoopEvent() with that id, and returns its code. The base returns 0 at once.
    virtual int OnExecuteEventLoop(int loopId);
    /// Called by Application::ExitEventLoop(): ends the wait running under the loop id with the
    /// code. Empty in the base.
    virtual void OnExitLoopEvent(int loopId, int code);
    /// Called when a platform command needs text from the user: shows the prompt and returns the
    /// answer, waiting under the loop id (handed out by Application::NewEventLoopId()). The meaning
    /// of option is the platform's. The base returns an empty string.
    virtual std::string OnGetInput(const std::string& prompt, int option, int loopId);
};

} // namespace API
} // namespace Tarvo
