#pragma once

#include <QKeySequence>
#include <QSet>

namespace Tarvo {
namespace QtUi {

// A set of shortcuts that answers whether a sequence clashes with any of
// them (KyCustomisationStore::Clash) without comparing it against each: a
// sequence clashes when it begins one of them or one of them begins it. The
// kept shortcuts of a window of 100,000 commands are checked in one pass.
class KyShortcutClashes
{
public:
    // Adds a shortcut to the set.
    void Insert(const QKeySequence& sequence);
    // False for the empty sequence, which clashes with nothing.
    bool Clashes(const QKeySequence& sequence) const;

private:
    QSet<QKeySequence> m_Whole;
    QSet<QKeySequence> m_Beginnings;
};

} // namespace QtUi
} // namespace Tarvo
