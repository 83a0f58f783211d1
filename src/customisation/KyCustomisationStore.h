#pragma once

#include "core/KySettingsStore.h"

#include <QHash>
#include <QKeySequence>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

class KyCommandCatalog;

// The user's changes to one window's commands as they are kept between runs
// under a group the application names: the one reader and writer of their
// format, and the rule by which two shortcuts clash, which serves reading
// and the shortcut editor alike. The values go through KySettingsStore:
//
//   GROUP/Shortcuts/ID            a command's shortcut where the user's
//                                 differs from the command file's, in Qt's
//                                 portable text (empty: cleared)
//   GROUP/ToolBars/NAME/entries   a changed toolbar's entries, command ids
//                                 and KyCommandCatalog::Separator, one a line
//   GROUP/ToolBars/NAME/visible   a changed toolbar's visibility
//
// with command ids and toolbar names percent-encoded. Applying only reads:
// what is kept for a command or a toolbar the window lacks this time stays
// for a start that has it again. Writing touches only the commands and
// toolbars it is given; the Forget operations forget all of a kind.
class KyCustomisationStore
{
public:
    // A kept toolbar holds each command once and at most this many entries.
    static const int MaximumToolBarEntries = 400;

    // The kept changes of the catalog's window under the group; what is
    // written reaches the file at the latest when the store is gone.
    KyCustomisationStore(KyCommandCatalog& catalog, const QString& group);
    KyCustomisationStore(const KyCustomisationStore&) = delete;
    KyCustomisationStore& operator=(const KyCustomisationStore&) = delete;

    // Two sequences that Qt cannot tell apart while keys are being pressed:
    // the same, or one the beginning of the other. The empty sequence
    // clashes with nothing.
    static bool Clash(const QKeySequence& a, const QKeySequence& b);

    // Gives the window's commands their kept shortcuts. Of two kept ones
    // that clash (a file edited by hand) the first in the command file's
    // order is applied, the other not; a command that holds a clashing
    // sequence by the command file alone gives it up. Returns how many
    // commands got a kept shortcut.
    int ApplyShortcuts();
    // The kept shortcuts of the window's commands that parse, unresolved.
    QHash<QString, QKeySequence> ReadShortcuts() const;
    // Keeps each command's shortcut where it differs from the command file's
    // and forgets it where it does not; other commands stay as kept.
    void WriteShortcuts(const QMap<QString, QKeySequence>& shortcuts);
    // Forgets every kept shortcut of the group, of absent commands too.
    void ForgetShortcuts();

    // Gives the window's toolbars their kept entries (the window's commands
    // among them) and visibility. Returns how many toolbars were changed.
    int ApplyToolBars();
    // A toolbar's kept entries, bounded (BoundEntries); what is past the
    // bound is left out with one line on standard error.
    QStringList ReadEntries(const QString& name) const;
    // Keeps a toolbar's edited entries, with the kept entries of commands
    // this window lacks put back, each after the entry it followed; forgets
    // them when they are the command file's.
    void WriteEntries(const QString& name, const QStringList& entries);
    // Keeps a toolbar's visibility, or forgets it when it is the file's.
    void WriteVisible(const QString& name, bool visible);
    // Forgets every kept toolbar of the group, of absent toolbars too.
    void ForgetToolBars();

    // The entries with each command once and at most MaximumToolBarEntries
    // in all; *dropped (when given) says whether any were left out.
    static QStringList BoundEntries(const QStringList& entries, bool* dropped = nullptr);

private:
    QStringList WithAbsentEntries(const QStringList& kept, const QStringList& edited) const;
    QString ShortcutsKey() const;
    QString ShortcutKey(const QString& id) const;
    QString ToolBarsKey() const;
    QString ToolBarKey(const QString& name, const char* value) const;

    KyCommandCatalog& m_Catalog;
    const QString m_Group;
    KySettingsStore m_Values;
};

} // namespace QtUi
} // namespace Tarvo
