#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Tarvo {
namespace QtUi {

/// The lines entered on the console before, oldest first, and the walk
/// through them with Up and Down.
///
/// A walk begins at the line being typed, which comes back after the newest
/// line on the way down. Kept across runs only when asked (Keep): then it is
/// loaded from the library's kept values (KySettingsStore) and saved there
/// with every line added.
class KyConsoleHistory
{
public:
    /// How many lines are kept; the oldest go first beyond it.
    static constexpr int MaximumLines = 500;
    /// Lines longer than this are not kept.
    static constexpr int MaximumLineLength = 4096;

    /// The lines, oldest first.
    const QStringList& Lines() const { return m_Lines; }

    /// Adds a line entered as the newest and ends a walk. A line longer than
    /// MaximumLineLength, or the same as the newest, is not added again.
    /// Saved when the history is kept.
    void Add(const QString& line);
    /// Ends a walk without adding a line (a line that answered a prompt).
    void Leave();
    /// One line older: the line to show, or nothing at the oldest. At the
    /// start of a walk, typed (the line being typed) is kept for Newer.
    std::optional<QString> Older(const QString& typed);
    /// One line newer: the line to show (the line being typed when the walk
    /// began, after the newest), or nothing when not walking.
    std::optional<QString> Newer();

    /// Keeps the history under the group of the library's kept values from now
    /// on: loads the lines kept there, before any entered so far, and saves
    /// them with every line added.
    void Keep(const QString& group);
    /// The group the history is kept under; empty when it is not kept.
    const QString& Group() const { return m_Group; }

private:
    void Load();
    void Save() const;
    // The key of the lines in the kept values.
    QString Key() const;

    QStringList m_Lines;
    QString m_Group;
    // Where a walk is in m_Lines; m_Lines.size() when not walking.
    int m_Index = 0;
    // The line being typed when the walk began.
    QString m_Unfinished;
};

} // namespace QtUi
} // namespace Tarvo
