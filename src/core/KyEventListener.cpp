#include <KyEventListener.h>

#include <KyApp.h>
#include <KyMainWindow.h>

#include "KyEventLoop.h"
#include "KyPlatformText.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QFileDialog>
#include <QPointer>
#include <QString>

namespace Tarvo {
namespace QtUi {

KyEventListener::KyEventListener() : API::EventListener()
{
}

KyEventListener::KyEventListener(const KyEventListener& other) : API::EventListener(other)
{
}

KyEventListener& KyEventListener::operator=(const KyEventListener& other)
{
    API::EventListener::operator=(other);
    return *this;
}

KyEventListener::~KyEventListener() = default;

std::string KyEventListener::OnGetOpenFileName(const std::string& title, const std::string& filter)
{
    const QString name = QFileDialog::getOpenFileName(GetWidget(), FromPlatform(title), QString(),
                                                      FromPlatform(filter), nullptr, QFileDialog::Options());
    if (name.isEmpty())
        return std::string();
    return KyApp::ToString(name);
}

std::string KyEventListener::OnGetSaveFileName(const std::string& title, const std::string& second,
                                               const std::string& filter)
{
    // The second argument is the platform's business; the dialog opens with no preset name.
    (void)second;
    const QString name = QFileDialog::getSaveFileName(GetWidget(), FromPlatform(title), QString(),
                                                      FromPlatform(filter), nullptr, QFileDialog::Options());
    if (name.isEmpty())
        return std::string();
    return KyApp::ToString(name);
}

int KyEventListener::OnExecuteEventLoop(int loopId)
{
    return KyEventLoopRegistry::Instance().Execute(loopId);
}

void KyEventListener::OnExitLoopEvent(int loopId, int code)
{
    KyEventLoopRegistry::Instance().Exit(loopId, code);
}

std::string KyEventListener::OnGetInput(const std::string& prompt, int option, int loopId)
{
    // Guarded: the wait runs any command, the window's destruction included.
    QPointer<KyMainWindow> window = KyMainWindow::Instance();
    // No window at all: nobody could ever be asked.
    if (!window)
        return std::string();

    // Always the window's own WantInput and GetInput: a derived window may
    // answer prompts without the library's console. (The base WantInput of a
    // window without a console ends the wait at once.)
    window->WantInput(FromPlatform(prompt), option, loopId);
    if (!window)
        return std::string();
    API::GlobalInstance::application.WaitForEventLoop(loopId);
    if (!window)
        return std::string();
    return KyApp::ToString(window->GetInput());
}

QWidget* KyEventListener::GetWidget()
{
    return nullptr;
}

} // namespace QtUi
} // namespace Tarvo
