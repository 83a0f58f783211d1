// The toolbar of standard view commands that every 3D view carries.
#include <KyMainWindow.h>

#include <KyAction.h>
#include <KyWindow3d.h>

#include "mainwindow/KyViewCommandIds.h"
#include "mainwindow/KyViewPlacement.h"

#include "core/KyQtCompat.h"

#include <QEvent>
#include <QKeySequence>
#include <QStyle>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tarvo {
namespace QtUi {

namespace {

// True when the window already has a live window-wide action (one placed in a
// menu or a toolbar) for the command with the same shortcut. A second action
// with that shortcut would make Qt treat the key as ambiguous, and neither
// would fire.
bool HasWindowWideShortcut(const QObject* window, const QString& commandId, const QKeySequence& shortcut)
{
    const QList<KyAction*> actions = window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (const KyAction* action : actions) {
        if (action->GetCommandId() == commandId && action->shortcut() == shortcut && IsWindowWideAction(action))
            return true;
    }
    return false;
}

// The copies in the toolbars of the window's other views outside an MDI area
// that carry the command with the same shortcut.
QList<KyAction*> SameCopiesInOtherViews(const QWidget* window, const KyWindow3d* view, const QString& commandId,
                                        const QKeySequence& shortcut)
{
    QList<KyAction*> result;
    for (KyWindow3d* other : window->findChildren<KyWindow3d*>()) {
        if (other == view || other->window() != window || IsInMdiArea(other))
            continue;
        for (KyAction* copy : other->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (copy->GetCommandId() == commandId && copy->shortcut() == shortcut)
                result << copy;
        }
    }
    return result;
}

// A toolbar button takes no focus in Qt; this one joins the Tab chain (after
// its view), so that Tab, then Space, runs it, and it is named for screen
// readers after its command, or its id when the command file gives no text.
void ReachableByKeyboard(QWidget* button, const KyAction* action)
{
    if (!button)
        return;
    button->setFocusPolicy(Qt::TabFocus);
    QString name = action->text();
    name.remove(QLatin1Char('&'));
    button->setAccessibleName(name.isEmpty() ? action->GetCommandId() : name);
}

// Qt never paints a view (the platform draws into it), so a style sheet
// cannot frame a view that has the focus. Its toolbar shows it instead: the
// toolbar's property "viewFocused" follows the view's focus, and the themes
// frame a toolbar whose view has it.
class KyViewFocusCue : public QObject
{
public:
    KyViewFocusCue(QWidget* view, QToolBar* toolBar) : QObject(toolBar), m_ToolBar(toolBar)
    {
        view->installEventFilter(this);
        toolBar->setProperty("viewFocused", false);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_ToolBar->setProperty("viewFocused", event->type() == QEvent::FocusIn);
            // A property selector is matched when the widget is polished.
            m_ToolBar->style()->unpolish(m_ToolBar);
            m_ToolBar->style()->polish(m_ToolBar);
            m_ToolBar->update();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolBar* m_ToolBar;
};

} // namespace

void KyMainWindow::Create3dViewToolBar(KyWindow3d* view)
{
    QVBoxLayout* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* toolBar = new QToolBar(view);
    layout->addWidget(toolBar, 0, Qt::Alignment());
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The icons of the window's own toolbars (their @2x images included), now
    // and when the window's icon size changes.
    toolBar->setIconSize(iconSize());
    connect(this, SIGNAL(iconSizeChanged(const QSize&)), toolBar, SLOT(setIconSize(const QSize&)));
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setWindowOpacity(0.5);
    toolBar->setAccessibleName(tr("View toolbar"));
    new KyViewFocusCue(view, toolBar);

    for (const QString& id : ViewCommandIds()) {
        const API::UiCommand record = m_CommandBuilder.FindUiCommand(id);
        if (!record.IsValid())
            continue;
        KyAction* action = KyCommandBuilder::CreateAction(record, view);
        connect(action, SIGNAL(execute(const QString&, const QString&)), view,
                SLOT(ExecuteCommand(const QString&, const QString&)));
        toolBar->addAction(action);
        ReachableByKeyboard(toolBar->widgetForAction(action), action);

        // Every view repeats these commands, and the file's menus may hold them
        // too. Where a menu or toolbar entry of the window carries the same
        // shortcut, that entry alone keeps it (it reaches the active view).
        // Otherwise the copy keeps Qt's default context: its shortcut acts
        // wherever the focus is in the window, the console included. View
        // tabs need nothing more (Qt asks for the focus in the tab's
        // sub-window, and hidden tabs do not act); two views side by side in
        // one window would make the key ambiguous, so there the copies act
        // only while the focus is in their own view.
        if (action->shortcut().isEmpty())
            continue;
        if (HasWindowWideShortcut(this, id, action->shortcut())) {
            action->setShortcut(QKeySequence());
            continue;
        }
        view->addAction(action);
        if (IsInMdiArea(view))
            continue;
        const QList<KyAction*> others = SameCopiesInOtherViews(this, view, id, action->shortcut());
        if (!others.isEmpty()) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            for (KyAction* other : others)
                other->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
    }
}

} // namespace QtUi
} // namespace Tarvo
