#pragma once

#include <VelmoraQtExport.h>

#include <VelmoraAPI/EventListener.h>

class QWidget;

namespace Tarvo {
namespace QtUi {

// The platform's callback interface served with Qt: nested event loops,
// console prompts through the main window, open and save file dialogs.
class VELMORAQT_EXPORT KyEventListener : public Tarvo::API::EventListener
{
public:
    KyEventListener();
    KyEventListener(const KyEventListener& other);
    KyEventListener& operator=(const KyEventListener& other);
    ~KyEventListener() override;

    std::string OnGetOpenFileName(const std::string& title, const std::string& filter) override;
    std::string OnGetSaveFileName(const std::string& title, const std::string& second, const std::string& filter) override;
    int OnExecuteEventLoop(int loopId) override;
    void OnExitLoopEvent(int loopId, int code) override;
    std::string OnGetInput(const std::string& prompt, int option, int loopId) override;

    // The parent of the file dialogs; null for a plain listener.
    virtual QWidget* GetWidget();
};

} // namespace QtUi
} // namespace Tarvo
