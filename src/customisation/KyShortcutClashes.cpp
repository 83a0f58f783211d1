/*
 * Answers the clash question with hash lookups: Insert files a shortcut whole and under each of
 * its beginnings, and Clashes searches both sets, one for each direction in which one sequence can
 * begin the other.
 */
#include "customisation/KyShortcutClashes.h"

#include "core/KyQtCompat.h"

#include <QList>

namespace Tarvo {
namespace QtUi {

namespace {

// The sequence and each of its beginnings.
QList<QKeySequence> Beginnings(const QKeySequence& sequence)
{
    QList<QKeySequence> beginnings;
    const int count = sequence.count();
    for (int length = 1; length <= count; ++length) {
        // Zeros end a QKeySequence, so a two-key sequence gives its first key alone, then both.
        // The full length is included, which makes equal sequences clash.
        int keys[4] = {0, 0, 0, 0};
        for (int index = 0; index < length; ++index)
            keys[index] = SequenceElement(sequence, index);
        beginnings << QKeySequence(keys[0], keys[1], keys[2], keys[3]);
    }
    return beginnings;
}

} // namespace

void KyShortcutClashes::Insert(const QKeySequence& sequence)
{
    m_Whole.insert(sequence);
    for (const QKeySequence& beginning : Beginnings(sequence))
        m_Beginnings.insert(beginning);
}

bool KyShortcutClashes::Clashes(const QKeySequence& sequence) const
{
    if (sequence.isEmpty())
        return false;
    if (m_Beginnings.contains(sequence))
        return true;
    for (const QKeySequence& beginning : Beginnings(sequence)) {
        if (m_Whole.contains(beginning))
            return true;
    }
    return false;
}

} // namespace QtUi
} // namespace Tarvo
