/*
 * Translates between keys in the settings store and the commands and toolbars of a catalog.
 * Applying reads the kept values, passes over what the window lacks and hands the rest to the
 * catalog; writing compares with the catalog's defaults, stores only what differs and leaves the
 * window itself alone. The key methods build each path in one place, so reading, writing and
 * forgetting agree on the layout. Toolbar lists pass through BoundEntries on the way in and on the
 * way out.
 */
#include "customisation/KyCustomisationStore.h"

#include "customisation/KyCommandCatalog.h"
#include "customisation/KyShortcutClashes.h"

#include <KyMainWindow.h>

#include <QDebug>
#include <QSet>
#include <QToolBar>
#include <QUrl>

namespace Tarvo {
namespace QtUi {

namespace {

const char* const ShortcutsGroup = "Shortcuts";
const char* const ToolBarsGroup = "ToolBars";
const char* const EntriesValue = "entries";
const char* const VisibleValue = "visible";
// Longer than any command id a command file holds.
const int MaximumIdLength = 4096;

// Keys hold any command id or toolbar name.
QString EncodeKey(const QString& name)
{
    // A slash would split the key into groups, so an id such as "file/open" becomes "file%2Fopen"
    // and stays one part of the path. The encoded text is plain ASCII, which makes the Latin-1
    // conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString DecodeKey(const QString& key)
{
    return QUrl::fromPercentEncoding(key.toLatin1());
}

} // namespace

// The catalog is held by reference and must outlive the store.
KyCustomisationStore::KyCustomisationStore(KyCommandCatalog& catalog, const QString& group)
    : m_Catalog(catalog), m_Group(group), m_Values()
{
}

bool KyCustomisationStore::Clash(const QKeySequence& a, const QKeySequence& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Qt reports a partial match only when the shorter sequence is asked about the longer one, so
    // both directions are tried. Ctrl+K clashes with Ctrl+K, Ctrl+C whichever of them comes first.
    return a.matches(b) != QKeySequence::NoMatch || b.matches(a) != QKeySequence::NoMatch;
}

QString KyCustomisationStore::ShortcutsKey() const
{
    return m_Group + QLatin1Char('/') + QLatin1String(ShortcutsGroup);
}

QString KyCustomisationStore::ShortcutKey(const QString& id) const
{
    return ShortcutsKey() + QLatin1Char('/') + EncodeKey(id);
}

QString KyCustomisationStore::ToolBarsKey() const
{
    return m_Group + QLatin1Char('/') + QLatin1String(ToolBarsGroup);
}

QString KyCustomisationStore::ToolBarKey(const QString& name, const char* value) const
{
    return ToolBarsKey() + QLatin1Char('/') + EncodeKey(name) + QLatin1Char('/') + QLatin1String(value);
}

QHash<QString, QKeySequence> KyCustomisationStore::ReadShortcuts() const
{
    QHash<QString, QKeySequence> kept;
    for (const QString& key : m_Values.ChildKeys(ShortcutsKey())) {
        const QString id = DecodeKey(key);
        QKeySequence sequence;
        if (m_Catalog.HasCommand(id) && m_Values.ReadShortcut(ShortcutKey(id), sequence))
            kept.insert(id, sequence);
    }
    return kept;
}

// Works in three passes: settle clashes among the kept shortcuts, clear the other commands that
// stand in their way, then set the winners. If A and B both keep Ctrl+S and A comes first, B's
// kept one is dropped. B then counts as a command without a kept shortcut, and loses its present
// one only if that clashes too.
int KyCustomisationStore::ApplyShortcuts()
{
    QHash<QString, QKeySequence> kept = ReadShortcuts();
    if (kept.isEmpty())
        return 0;
    // In the file's command order; the first of two that clash wins.
    const QStringList ids = m_Catalog.GetCommandIds();
    QStringList applied;
    KyShortcutClashes taken;
    for (const QString& id : ids) {
        const auto found = kept.constFind(id);
        if (found == kept.constEnd())
            continue;
        if (taken.Clashes(found.value())) {
            // Erasing the loser makes the next pass treat this command like one that never had a
            // kept shortcut.
            kept.erase(found);
            continue;
        }
        taken.Insert(found.value());
        applied << id;
    }
    // A kept shortcut takes its sequence from a command that holds it by
    // the file alone.
    for (const QString& id : ids) {
        if (!kept.contains(id) && taken.Clashes(m_Catalog.GetShortcut(id)))
            m_Catalog.SetShortcut(id, QKeySequence());
    }
    for (const QString& id : applied)
        m_Catalog.SetShortcut(id, kept.value(id));
    return applied.size();
}

void KyCustomisationStore::WriteShortcuts(const QMap<QString, QKeySequence>& shortcuts)
{
    for (auto it = shortcuts.constBegin(); it != shortcuts.constEnd(); ++it) {
        // Storing only differences lets a later change of a default reach users who never changed
        // that command.
        if (it.value() != m_Catalog.GetDefaultShortcut(it.key()))
            m_Values.WriteShortcut(ShortcutKey(it.key()), it.value());
        else
            m_Values.Remove(ShortcutKey(it.key()));
    }
}

void KyCustomisationStore::ForgetShortcuts()
{
    m_Values.Remove(ShortcutsKey());
}

int KyCustomisationStore::ApplyToolBars()
{
    int changed = 0;
    for (const QString& key : m_Values.ChildGroups(ToolBarsKey())) {
        const QString name = DecodeKey(key);
        QToolBar* toolBar = m_Catalog.GetToolBar(name);
        if (!toolBar)
            continue;
        // A key that is present with an empty list still counts and empties the toolbar of
        // commands; a missing key leaves the entries as they are.
        if (m_Values.Contains(ToolBarKey(name, EntriesValue))) {
            QStringList entries;
            for (const QString& entry : ReadEntries(name)) {
                if (entry == KyCommandCatalog::Separator || m_Catalog.HasCommand(entry))
                    entries << entry;
            }
            m_Catalog.SetEntries(name, entries);
        }
        // The present state serves as fallback, so a toolbar with only its entries kept does not
        // change its visibility.
        const bool shown = toolBar->isVisibleTo(m_Catalog.GetWindow());
        toolBar->setVisible(m_Values.ReadBool(ToolBarKey(name, VisibleValue), shown));
        ++changed;
    }
    return changed;
}

QStringList KyCustomisationStore::ReadEntries(const QString& name) const
{
    bool longer = false;
    bool repeated = false;
    const QStringList read =
        m_Values.ReadList(ToolBarKey(name, EntriesValue), MaximumToolBarEntries, MaximumIdLength, &longer);
    const QStringList entries = BoundEntries(read, &repeated);
    if (longer || repeated) {
        qWarning().noquote() << QStringLiteral("VelmoraQt: the kept entries of the toolbar \"%1\" repeat commands or "
                                               "go past %2 entries; the rest is left out")
                                    .arg(name)
                                    .arg(MaximumToolBarEntries);
    }
    return entries;
}

void KyCustomisationStore::WriteEntries(const QString& name, const QStringList& entries)
{
    // The old list must be read before it is overwritten, as it is the only place that still holds
    // the entries of commands this window lacks.
    const QStringList kept = WithAbsentEntries(ReadEntries(name), entries);
    if (kept == m_Catalog.GetDefaultEntries(name))
        m_Values.Remove(ToolBarKey(name, EntriesValue));
    else
        m_Values.WriteList(ToolBarKey(name, EntriesValue), kept);
}

void KyCustomisationStore::WriteVisible(const QString& name, bool visible)
{
    if (visible == m_Catalog.GetDefaultVisible(name))
        m_Values.Remove(ToolBarKey(name, VisibleValue));
    else
        m_Values.WriteBool(ToolBarKey(name, VisibleValue), visible);
}

void KyCustomisationStore::ForgetToolBars()
{
    m_Values.Remove(ToolBarsKey());
}

QStringList KyCustomisationStore::BoundEntries(const QStringList& entries, bool* dropped)
{
    QStringList bounded;
    QSet<QString> commands;
    bool left = false;
    for (const QString& entry : entries) {
        // Tested before adding, so exactly 400 entries pass unreported and a 401st sets the flag.
        // Separators may repeat and count towards the limit.
        if (bounded.size() == MaximumToolBarEntries) {
            left = true;
            break;
        }
        if (entry != KyCommandCatalog::Separator) {
            if (commands.contains(entry)) {
                left = true;
                continue;
            }
            commands.insert(entry);
        }
        bounded << entry;
    }
    if (dropped)
        *dropped = left;
    return bounded;
}

// With kept entries A, X, Y, B, where the window lacks X and Y, and an edited list B, A: A is
// found at index 1, so X goes in at 2 and Y at 3, giving B, A, X, Y. An absent entry with no
// surviving one before it goes to the front.
QStringList KyCustomisationStore::WithAbsentEntries(const QStringList& kept, const QStringList& edited) const
{
    QStringList result = edited;
    // Where the next absent entry goes: after the last entry of the kept
    // list that the edited one still holds.
    int at = 0;
    for (const QString& entry : kept) {
        if (entry == KyCommandCatalog::Separator)
            continue;
        if (m_Catalog.HasCommand(entry)) {
            const int index = result.indexOf(entry);
            if (index >= 0)
                at = index + 1;
        } else if (!result.contains(entry)) {
            // Advancing the position keeps neighbouring absent entries in their kept order.
            result.insert(at++, entry);
        }
    }
    // The entries put back can push the list past the limit, so it is bounded again; what is cut
    // then comes from the end.
    return BoundEntries(result);
}

} // namespace QtUi
} // namespace Tarvo
