#pragma once

// Where a 3D view sits, for the rule that decides the shortcut context of its
// view toolbar's copies of the view commands (KyViewCopyShortcut.h).

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace Tarvo {
namespace QtUi {

// True when the view is, or is about to be, the widget of an MDI sub-window
// (a view tab is made in the MDI area before its sub-window). Qt then acts on
// a shortcut of the window's context only while the focus is in that
// sub-window, so the copies of several tabs never clash.
inline bool IsInMdiArea(const QWidget* view)
{
    for (const QWidget* widget = view->parentWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(widget) || qobject_cast<const QMdiArea*>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace QtUi
} // namespace Tarvo
