#pragma once

// What Qt 5 and Qt 6 spell differently, in one place, so that the code that
// needs it has a single path on both versions.

#include <QAction>
#include <QKeySequence>
#include <QtGlobal>

#include <algorithm>

namespace Tarvo {
namespace QtUi {

// True when the action is shown in a widget (a menu, a toolbar, another
// widget), as Qt 5's associatedWidgets() tells.
inline bool IsActionPlaced(const QAction* action)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QList<QObject*> objects = action->associatedObjects();
    return std::any_of(objects.begin(), objects.end(), [](const QObject* object) { return object->isWidgetType(); });
#else
    return !action->associatedWidgets().isEmpty();
#endif
}

// True when the action is placed and its shortcut acts in the whole window
// (Qt's default context, or the application's).
inline bool IsWindowWideAction(const QAction* action)
{
    return IsActionPlaced(action)
           && (action->shortcutContext() == Qt::WindowShortcut || action->shortcutContext() == Qt::ApplicationShortcut);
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

// Qt reads a key name it does not know as Qt::Key_unknown instead of failing;
// such a sequence would match stray unmapped keys, so it counts as unreadable.
inline bool IsReadableSequence(const QKeySequence& sequence)
{
    for (int index = 0; index < sequence.count(); ++index) {
        if (SequenceKey(sequence, index) == Qt::Key_unknown)
            return false;
    }
    return !sequence.isEmpty();
}

} // namespace QtUi
} // namespace Tarvo
