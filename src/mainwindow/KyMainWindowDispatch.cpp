// Command dispatch: the built-in commands and their handlers (some with a base
// behaviour of their own), and the document hooks that applications override.
#include <KyMainWindow.h>

#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "mainwindow/KyBuiltInCommands.h"

#include <KyProductSettings.h>

#include <QDesktopServices>
#include <QUrl>

namespace Tarvo {
namespace QtUi {

bool KyMainWindow::ExecuteCommand(const QString& commandId, const QString& params)
{
    // A wait still running ends here, with exit code 0 (an empty answer).
    KyEventLoopRegistry::Instance().Clear();

    const std::optional<KyBuiltInCommand> builtIn = KyFindBuiltInCommand(commandId);
    if (!builtIn) {
        if (KyWindow3d* view = GetActiveView())
            return view->ExecuteCommand(commandId, params);
        return false;
    }
    // Through the virtual table: a derived window's handler runs.
    switch (*builtIn) {
    case KyBuiltInCommand::Open:
        OnOpenDocument();
        break;
    case KyBuiltInCommand::New:
        OnNewDocument();
        break;
    case KyBuiltInCommand::Save:
        OnSaveDocument();
        break;
    case KyBuiltInCommand::SaveAs:
        OnSaveAsDocument();
        break;
    case KyBuiltInCommand::Undo:
        OnUndo();
        break;
    case KyBuiltInCommand::Redo:
        OnRedo();
        break;
    case KyBuiltInCommand::About:
        OnAbout();
        break;
    case KyBuiltInCommand::Quit:
        OnClose();
        break;
    case KyBuiltInCommand::Start:
        OnStartPage();
        break;
    case KyBuiltInCommand::OnlineExchange:
        OnOnlineExchange();
        break;
    }
    return true;
}

void KyMainWindow::execute(const QString& commandId, const QString& params)
{
    ExecuteCommand(commandId, params);
}

void KyMainWindow::OnNewDocument()
{
}

void KyMainWindow::OnSaveDocument()
{
}

void KyMainWindow::OnSaveAsDocument()
{
}

void KyMainWindow::OnOpenDocument()
{
}

void KyMainWindow::OnUndo()
{
}

void KyMainWindow::OnRedo()
{
}

void KyMainWindow::OnStartPage()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(VELMORA_HOME_PAGE_URL), QUrl::TolerantMode));
}

void KyMainWindow::OnClose()
{
    close();
}

void KyMainWindow::OnOnlineExchange()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(VELMORA_ONLINE_EXCHANGE_URL), QUrl::TolerantMode));
}

} // namespace QtUi
} // namespace Tarvo
