#pragma once

#include <QKeySequence>
#include <QList>

class QWidget;

namespace Tarvo {
namespace QtUi {

class KyAction;
class KyWindow3d;

// The one rule for the shortcut of a view toolbar's copy of a command: the
// view toolbar applies it to the copies it makes, the command catalog again
// whenever the user changes the window's shortcuts.
//
// Every view repeats the view commands, and the window's menus may hold them
// too. Where one of the window's own actions of the command (windowActions)
// carries the shortcut in a menu or a toolbar, that action alone keeps it
// (it reaches the active view), and the copy gets none. Otherwise the copy
// carries it as one of its view's actions in Qt's default context, so that
// it acts wherever the focus is in the window, the console included. View
// tabs need nothing more (Qt asks for the focus in the tab's sub-window, and
// hidden tabs do not act); two views side by side in one window would make
// the key ambiguous, so there the copies of both act only while the focus
// is in their own view.
void GiveViewCopyShortcut(const QWidget* window, KyWindow3d* view, KyAction* copy, const QKeySequence& shortcut,
                          const QList<KyAction*>& windowActions);

} // namespace QtUi
} // namespace Tarvo
