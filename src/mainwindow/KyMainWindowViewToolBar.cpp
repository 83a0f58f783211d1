// The toolbar of standard view commands that every 3D view carries.
#include <KyMainWindow.h>

#include <KyAction.h>
#include <KyWindow3d.h>

#include "core/KyQtCompat.h"

#include <QKeySequence>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tarvo {
namespace QtUi {

namespace {

const QStringList& ViewCommandIds()
{
    static const QStringList ids = {
        QStringLiteral("TopView"),   QStringLiteral("BottomView"), QStringLiteral("FrontView"),
        QStringLiteral("BackView"),  QStringLiteral("RightView"),  QStringLiteral("LeftView"),
        QStringLiteral("IsoView"),   QStringLiteral("ZoomToFit"),  QStringLiteral("ZoomByRect"),
        QStringLiteral("Pick")};
    return ids;
}

// True when the window already has a live window-wide action (one placed in a
// menu or a toolbar) for the command with the same shortcut. A second action
// with that shortcut would make Qt treat the key as ambiguous, and neither
// would fire.
bool HasWindowWideShortcut(const QObject* window, const QString& commandId, const QKeySequence& shortcut)
{
    const QList<KyAction*> actions = window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (const KyAction* action : actions) {
        if (action->GetCommandId() == commandId && action->shortcut() == shortcut
            && IsActionPlaced(action)
            && (action->shortcutContext() == Qt::WindowShortcut
                || action->shortcutContext() == Qt::ApplicationShortcut))
            return true;
    }
    return false;
}

} // namespace

void KyMainWindow::Create3dViewToolBar(KyWindow3d* view)
{
    QVBoxLayout* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* toolBar = new QToolBar(view);
    layout->addWidget(toolBar, 0, Qt::Alignment());
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setWindowOpacity(0.5);

    for (const QString& id : ViewCommandIds()) {
        const API::UiCommand record = m_CommandBuilder.FindUiCommand(id);
        if (!record.IsValid())
            continue;
        KyAction* action = KyCommandBuilder::CreateAction(record, view);
        connect(action, SIGNAL(execute(const QString&, const QString&)), view,
                SLOT(ExecuteCommand(const QString&, const QString&)));
        toolBar->addAction(action);

        // Every view repeats these commands, and the file's menus may hold them
        // too. A copy's shortcut acts only while the focus is in its own view;
        // where a menu or toolbar entry of the window carries the same
        // shortcut, that entry alone keeps it (it reaches the active view).
        if (action->shortcut().isEmpty())
            continue;
        if (HasWindowWideShortcut(this, id, action->shortcut())) {
            action->setShortcut(QKeySequence());
        } else {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            view->addAction(action);
        }
    }
}

} // namespace QtUi
} // namespace Tarvo
