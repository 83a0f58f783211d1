#pragma once

// What Qt 5 and Qt 6 spell differently, in one place, so that the code that
// needs it has a single path on both versions.

#include <QAction>
#include <QKeySequence>
#include <QtGlobal>

namespace Tarvo {
namespace QtUi {

// True when the action is shown somewhere (a menu, a toolbar, another widget).
inline bool IsActionPlaced(const QAction* action)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return !action->associatedObjects().isEmpty();
#else
    return !action->associatedWidgets().isEmpty();
#endif
}

// One element of a key sequence as a single number, key and modifiers
// combined (Qt 5's int element; Qt 6 gives a QKeyCombination).
inline int SequenceElement(const QKeySequence& sequence, int index)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return sequence[static_cast<uint>(index)].toCombined();
#else
    return sequence[static_cast<uint>(index)];
#endif
}

// The key of one element of a key sequence, without its modifiers.
inline int SequenceKey(const QKeySequence& sequence, int index)
{
    return SequenceElement(sequence, index) & ~static_cast<int>(Qt::KeyboardModifierMask);
}

} // namespace QtUi
} // namespace Tarvo
