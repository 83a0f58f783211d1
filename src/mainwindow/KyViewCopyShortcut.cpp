#include "mainwindow/KyViewCopyShortcut.h"

#include <KyAction.h>
#include <KyWindow3d.h>

#include "core/KyQtCompat.h"
#include "mainwindow/KyViewPlacement.h"

namespace Tarvo {
namespace QtUi {

namespace {

// True when one of the window's actions carries the shortcut window-wide:
// a second action with it would make Qt treat the key as ambiguous, and
// neither would fire.
bool CarriedByTheWindow(const QList<KyAction*>& windowActions, const QKeySequence& shortcut)
{
    for (const KyAction* action : windowActions) {
        if (action && action->shortcut() == shortcut && IsWindowWideAction(action))
            return true;
    }
    return false;
}

// The top-level window in which the view's shortcuts act. A view that has
// no parent yet is about to be placed in the window that makes its toolbar.
const QWidget* ShortcutScope(const QWidget* window, const KyWindow3d* view)
{
    return view->isWindow() ? window : view->window();
}

// The copies in the toolbars of the window's other views outside an MDI area
// in the same top-level window that carry the command with the same shortcut.
QList<KyAction*> SameCopiesInOtherViews(const QWidget* window, const KyWindow3d* view, const QString& commandId,
                                        const QKeySequence& shortcut)
{
    QList<KyAction*> result;
    const QWidget* scope = ShortcutScope(window, view);
    for (KyWindow3d* other : window->findChildren<KyWindow3d*>()) {
        if (other == view || ShortcutScope(window, other) != scope || IsInMdiArea(other))
            continue;
        for (KyAction* copy : other->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (copy->GetCommandId() == commandId && copy->shortcut() == shortcut)
                result << copy;
        }
    }
    return result;
}

} // namespace

void GiveViewCopyShortcut(const QWidget* window, KyWindow3d* view, KyAction* copy, const QKeySequence& shortcut,
                          const QList<KyAction*>& windowActions)
{
    if (shortcut.isEmpty() || CarriedByTheWindow(windowActions, shortcut)) {
        copy->setShortcut(QKeySequence());
        return;
    }
    copy->setShortcut(shortcut);
    if (!view->actions().contains(copy))
        view->addAction(copy);
    const QList<KyAction*> others =
        IsInMdiArea(view) ? QList<KyAction*>() : SameCopiesInOtherViews(window, view, copy->GetCommandId(), shortcut);
    copy->setShortcutContext(others.isEmpty() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    for (KyAction* other : others)
        other->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

} // namespace QtUi
} // namespace Tarvo
