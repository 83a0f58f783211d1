// Command dispatch: the built-in command table, the handlers with a base
// behaviour of their own, and the document hooks that applications override.
#include <KyMainWindow.h>

#include <KyWindow3d.h>

#include "core/KyEventLoop.h"

#include <KyProductSettings.h>

#include <QDesktopServices>
#include <QMap>
#include <QUrl>

namespace Tarvo {
namespace QtUi {

namespace {

// One entry of the built-in command table. A type of this file alone: the
// table's container code stays local instead of being exported with the
// library (Qt 6's QMap is a std::map, whose code over exported types would be).
struct BuiltInCommand
{
    void (KyMainWindow::*handler)();
};

} // namespace

bool KyMainWindow::ExecuteCommand(const QString& commandId, const QString& params)
{
    // A wait still running ends here, with exit code 0 (an empty answer).
    KyEventLoopRegistry::Instance().Clear();

    static QMap<QString, BuiltInCommand> builtIns;
    if (builtIns.isEmpty()) {
        builtIns.insert(QStringLiteral("Open"), {&KyMainWindow::OnOpenDocument});
        builtIns.insert(QStringLiteral("New"), {&KyMainWindow::OnNewDocument});
        builtIns.insert(QStringLiteral("Save"), {&KyMainWindow::OnSaveDocument});
        builtIns.insert(QStringLiteral("SaveAs"), {&KyMainWindow::OnSaveAsDocument});
        builtIns.insert(QStringLiteral("Undo"), {&KyMainWindow::OnUndo});
        builtIns.insert(QStringLiteral("Redo"), {&KyMainWindow::OnRedo});
        builtIns.insert(QStringLiteral("About"), {&KyMainWindow::OnAbout});
        builtIns.insert(QStringLiteral("Quit"), {&KyMainWindow::OnClose});
        builtIns.insert(QStringLiteral("Start"), {&KyMainWindow::OnStartPage});
        builtIns.insert(QStringLiteral("OnlineExchange"), {&KyMainWindow::OnOnlineExchange});
    }

    auto found = builtIns.constFind(commandId);
    if (found != builtIns.constEnd()) {
        // Through the virtual table: a derived window's handler runs.
        (this->*found.value().handler)();
        return true;
    }

    if (KyWindow3d* view = GetActiveView())
        return view->ExecuteCommand(commandId, params);
    return false;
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
