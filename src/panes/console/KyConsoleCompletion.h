#pragma once

#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

/// What Tab makes of the console's input line: the lines it can be completed
/// to, what they all begin with, and the line and cursor position it becomes
/// at once.
///
/// The word before the cursor (back to the last blank) is completed from the
/// command ids, keeping the text around it; the whole line before the cursor,
/// when nothing follows the cursor, from the history, newest first. Both match
/// letter case aside. A single completion is taken at once; of several, the
/// line is extended to what they all begin with (when nothing follows the
/// cursor), and the console offers them in its pop-up.
class KyConsoleCompletion
{
public:
    /// The completion of text with the cursor at that position, from the
    /// command ids (in the order given) and the history (oldest first).
    static KyConsoleCompletion Complete(const QString& text, int cursor, const QStringList& commandIds,
                                        const QStringList& history);

    /// The whole lines the input can become, the command ids' first and then
    /// the history's; without repeats and without the text itself. Empty when
    /// nothing completes it.
    const QStringList& Completions() const { return m_Completions; }
    /// What every completion begins with (letter case counts); empty when
    /// there is none.
    const QString& CommonStart() const { return m_CommonStart; }
    /// The input line after Tab: the one completion, the common start of
    /// several when it extends the text, or else the text as it was.
    const QString& Line() const { return m_Line; }
    /// Where the cursor goes in Line(): after the completed word, before any
    /// text that followed it.
    int Cursor() const { return m_Cursor; }

private:
    QStringList m_Completions;
    QString m_CommonStart;
    QString m_Line;
    int m_Cursor = 0;
};

} // namespace QtUi
} // namespace Tarvo
