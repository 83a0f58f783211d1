/*
 * Splits the input at the cursor and gathers whole replacement lines, first from the command ids
 * and then from the history. Because both helpers return complete lines, the two lists can be
 * joined and compared with the text without regard to their source. The common start is taken only
 * after repeats and the text itself are gone, and the new line and cursor follow from what is
 * left.
 */
#include "panes/console/KyConsoleCompletion.h"

namespace Tarvo {
namespace QtUi {

namespace {

// What all the lines begin with, letter case counting.
QString CommonStartOf(const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    QString common = lines.first();
    for (const QString& line : lines) {
        int same = 0;
        // Stops at the shorter string: "open" and "option" leave "op".
        while (same < common.size() && same < line.size() && common.at(same) == line.at(same))
            ++same;
        common.truncate(same);
    }
    return common;
}

// The lines the text becomes with the word before the cursor completed to a command id.
QStringList IdCompletions(const QString& before, const QString& rest, const QStringList& commandIds)
{
    int wordStart = before.size();
    while (wordStart > 0 && !before.at(wordStart - 1).isSpace())
        --wordStart;
    const QString word = before.mid(wordStart);
    QStringList lines;
    // An empty word would match every id, so nothing is offered after a blank.
    if (word.isEmpty())
        return lines;
    for (const QString& id : commandIds) {
        if (id.startsWith(word, Qt::CaseInsensitive))
            lines << before.left(wordStart) + id + rest;
    }
    return lines;
}

// The lines of the history, newest first, that begin with the text before the cursor.
QStringList HistoryCompletions(const QString& before, const QString& rest, const QStringList& history)
{
    QStringList lines;
    // A history entry replaces the whole line, so text after the cursor would be lost.
    if (before.isEmpty() || !rest.isEmpty())
        return lines;
    for (int index = history.size() - 1; index >= 0; --index) {
        if (history.at(index).startsWith(before, Qt::CaseInsensitive))
            lines << history.at(index);
    }
    return lines;
}

} // namespace

KyConsoleCompletion KyConsoleCompletion::Complete(const QString& text, int cursor, const QStringList& commandIds,
                                                  const QStringList& history)
{
    const QString before = text.left(cursor);
    const QString rest = text.mid(cursor);
    KyConsoleCompletion completion;
    completion.m_Completions = IdCompletions(before, rest, commandIds) + HistoryCompletions(before, rest, history);
    completion.m_Completions.removeDuplicates();
    // With ids "help" and "helpme", the text "help" leaves "helpme" as the single completion.
    completion.m_Completions.removeAll(text);
    completion.m_CommonStart = CommonStartOf(completion.m_Completions);
    completion.m_Line = text;
    completion.m_Cursor = cursor;
    if (completion.m_Completions.size() == 1) {
        completion.m_Line = completion.m_Completions.first();
        // "op x" with the cursor at 2 becomes "open x": 6 - 2 puts the cursor at 4.
        completion.m_Cursor = completion.m_Line.size() - rest.size();
    } else if (rest.isEmpty() && completion.m_CommonStart.size() > text.size()
               && completion.m_CommonStart.startsWith(text)) {
        // The case-sensitive test above keeps typed letters unchanged: "OP" stays when the common
        // start is "open".
        completion.m_Line = completion.m_CommonStart;
        completion.m_Cursor = completion.m_Line.size();
    }
    return completion;
}

} // namespace QtUi
} // namespace Tarvo
