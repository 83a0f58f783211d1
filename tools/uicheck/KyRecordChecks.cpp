/*
 * Judges the records of one command file, commands first and toolbar records after them, and
 * appends what it finds. Commands fills the name registers and the table of toolbars that commands
 * name; ToolBars then reads that table to tell which described toolbar no command uses, so the
 * order of the two calls matters. The tables are not cleared in between, so one object serves one
 * file.
 */
#include "KyRecordChecks.h"

#include "KyFindingText.h"
#include "KyUiIcons.h"

namespace Tarvo {
namespace QtUi {

KyRecordChecks::KyRecordChecks(KyUiIcons& icons)
    : m_Icons(icons), m_Menus(QStringLiteral("menu")), m_ToolBarNames(QStringLiteral("toolbar"))
{
    // The reference is kept, so the icons must outlive this object. This call resets their budget,
    // so a second object on the same icons must not be made while the first is still checking.
    m_Icons.StartFile();
}

void KyRecordChecks::Commands(const QList<KyRecord>& commands, QList<KyUiFinding>& findings)
{
    // The shell adds its own window menu for the console toggle; a file menu
    // of the same name in another case would stand beside it.
    m_Menus.Add(QStringLiteral("&Window"), 0, findings);
    for (const KyRecord& record : commands) {
        // Names are registered ahead of the separator test below, so the menu and toolbar of a
        // separator count as well.
        m_Menus.Add(record.menuBar, record.line, findings);
        m_ToolBarNames.Add(record.toolBar, record.line, findings);
        if (!record.toolBar.isEmpty() && !m_NamedByCommands.contains(record.toolBar))
            m_NamedByCommands.insert(record.toolBar, record.line);
        // A separator may recur freely: leaving here keeps "-" out of the id table, where its
        // second use would be a duplicate.
        if (record.id == QLatin1String("-"))
            continue;
        Id(record, findings);
        if (!record.shortCut.isEmpty())
            m_Shortcuts.Check(record.shortCut, record.id, record.line, findings);
        if (!record.icon.isEmpty())
            m_Icons.Check(record.icon, record.id, record.line, findings);
    }
}

void KyRecordChecks::Id(const KyRecord& record, QList<KyUiFinding>& findings)
{
    const int line = record.line;
    const QString& id = record.id;
    // A missing Id attribute is the platform's load error already.
    const QString bare = id.trimmed();
    // An id made of dashes alone is told apart from a blank one. Both "--" and " - " end up in the
    // second branch: the first trims to two characters, both dashes, the second to a single dash,
    // yet neither equals "-" exactly.
    if (bare.isEmpty()) {
        if (record.hasKey)
            findings.append({line, QStringLiteral("command record without an id")});
    } else if (bare.count(QLatin1Char('-')) == bare.size()) {
        findings.append({line, QStringLiteral("id %1 is not a separator (only \"-\" is): it makes an action").arg(Quoted(id))});
    }

    const auto earlier = m_IdLines.constFind(id);
    // The test for an empty id keeps a record that lacks one from being called a duplicate as
    // well.
    if (earlier != m_IdLines.constEnd() && !id.isEmpty()) {
        findings.append({line, QStringLiteral("id %1 is defined again (first on line %2)").arg(Quoted(id)).arg(earlier.value())});
    } else if (record.hasKey) {
        m_IdLines.insert(id, line);
    }
}

void KyRecordChecks::ToolBars(const QList<KyRecord>& toolBars, bool complete, QList<KyUiFinding>& findings)
{
    for (const KyRecord& record : toolBars)
        ToolBar(record, complete, findings);
}

void KyRecordChecks::ToolBar(const KyRecord& record, bool complete, QList<KyUiFinding>& findings)
{
    const int line = record.line;
    const QString& name = record.id;
    const QString& orientation = record.orientation;
    const QString& area = record.dockArea;

    // A missing Name attribute is the platform's load error already.
    const auto earlier = m_ToolBarLines.constFind(name);
    // Both branches ask for hasKey, so that records without a Name are not taken for repeats of
    // one empty name.
    if (record.hasKey && earlier != m_ToolBarLines.constEnd()) {
        findings.append({line, QStringLiteral("toolbar %1 is described again (first on line %2)")
                                   .arg(Quoted(name))
                                   .arg(earlier.value())});
    } else if (record.hasKey) {
        m_ToolBarLines.insert(name, line);
    }

    if (!orientation.isEmpty() && orientation != QLatin1String("Vertical") && orientation != QLatin1String("Horizontal")) {
        findings.append({line, QStringLiteral("toolbar %1: orientation %2 is not recognised "
                                              "(only \"Vertical\" and \"Horizontal\", exactly so): it will be horizontal")
                                   .arg(Quoted(name), Quoted(orientation))});
    }
    // Areas that exist but are not supported get another wording than unknown words; an empty area
    // passes both tests.
    if (area == QLatin1String("RightToolBarArea") || area == QLatin1String("BottomToolBarArea")) {
        findings.append({line, QStringLiteral("toolbar %1: dock area %2 is not supported "
                                              "(only \"LeftToolBarArea\" and \"TopToolBarArea\"): it will be at the top")
                                   .arg(Quoted(name), Quoted(area))});
    } else if (!area.isEmpty() && area != QLatin1String("LeftToolBarArea") && area != QLatin1String("TopToolBarArea")) {
        findings.append({line, QStringLiteral("toolbar %1: dock area %2 is not recognised "
                                              "(only \"LeftToolBarArea\" and \"TopToolBarArea\", exactly so): "
                                              "it will be at the top")
                                   .arg(Quoted(name), Quoted(area))});
    }

    // When reading stopped early, a command that names this toolbar may stand in the unread rest,
    // so the finding needs complete.
    if (complete && record.hasKey && !m_NamedByCommands.contains(name))
        findings.append({line, QStringLiteral("toolbar %1 is described but no command is placed in it").arg(Quoted(name))});
    // The same register took the commands' toolbar names, so a record's name is compared with
    // those too.
    m_ToolBarNames.Add(name, line, findings);
}

} // namespace QtUi
} // namespace Tarvo
