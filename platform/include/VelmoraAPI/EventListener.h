#pragma once

#include <VelmoraAPI/DocumentChangeArgs.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <set>
#include <string>

namespace Tarvo {
namespace API {

// The callback interface through which the platform reports events and asks
// for input. Constructing an EventListener registers it as the platform's
// listener (the most recently constructed live one is current); destroying it
// unregisters it. The virtual operations are in the platform's slot order.
class VELMORAAPI_EXPORT EventListener
{
public:
    EventListener();
    EventListener(const EventListener& other);
    EventListener& operator=(const EventListener& other);

    virtual ~EventListener();
    virtual bool IsNull() const;
    virtual void OnDocumentModified(const DocumentChangeArgs& args);
    virtual void OnSelectElement(const std::set<int>& ids);
    virtual void OnDebugWarning(const std::string& text);
    virtual std::string OnGetOpenFileName(const std::string& title, const std::string& filter);
    virtual std::string OnGetSaveFileName(const std::string& title, const std::string& name, const std::string& filter);
    virtual void OnTraceEditor(const std::string& text, int line);
    virtual void OnChangeCursor(const std::string& name, const std::string& hint);
    virtual void OnMousePositionChanged(const Vector3& position);
    virtual int OnExecuteEventLoop(int loopId);
    virtual void OnExitLoopEvent(int loopId, int code);
    virtual std::string OnGetInput(const std::string& prompt, int option, int loopId);
};

} // namespace API
} // namespace Tarvo
