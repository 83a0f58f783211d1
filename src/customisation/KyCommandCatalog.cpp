/*
 * Takes a snapshot of a window's command actions and named toolbars, then answers queries and
 * applies changes against it. The constructor fills the command list, its id index and the toolbar
 * defaults, and nothing is added to them afterwards. Actions and toolbars are held by guarded
 * pointers, so a lookup may find a record whose object is already gone. SetShortcut and SetEntries
 * change the live Qt objects, mark the catalog as touched and then pass the resulting shortcuts on
 * to the view toolbars.
 */
#include "customisation/KyCommandCatalog.h"

#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "mainwindow/KyViewCopyShortcut.h"

#include <QSet>
#include <QToolBar>

namespace Tarvo {
namespace QtUi {

// SetEntries tests for this text before it looks up a command, so a command with this very id
// could not be placed on a toolbar.
const QString KyCommandCatalog::Separator = QStringLiteral("-");

namespace {

// Only direct children count, so the action copies that belong to a view are not taken for
// commands of the window.
QList<KyAction*> DirectActions(const QObject* parent)
{
    return parent->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The first call fixes the defaults: shortcuts or toolbars changed before it count as defaults.
// The window owns the catalog as its parent, and later calls find it among the direct children.
KyCommandCatalog* KyCommandCatalog::For(KyMainWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* found = window->findChild<KyCommandCatalog*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new KyCommandCatalog(window);
}

KyCommandCatalog::KyCommandCatalog(KyMainWindow* window)
    : QObject(window), m_Window(window), m_Commands(), m_Index(), m_ToolBars(), m_Touched(false)
{
    const QList<KyAction*> actions = DirectActions(window);
    m_Index.reserve(actions.size());
    for (KyAction* action : actions) {
        const QString id = action->GetCommandId();
        auto found = m_Index.constFind(id);
        if (found == m_Index.constEnd()) {
            // The size before the append is the position the new command is about to get. A second
            // action with the same id finds that position and joins the existing record.
            found = m_Index.insert(id, m_Commands.size());
            m_Commands.append(Command{id, {}, {}});
        }
        Command& command = m_Commands[found.value()];
        command.actions.append(action);
        // Grows in step with the actions, so one index serves both lists.
        command.defaults.append(action->shortcut());
    }
    for (QToolBar* toolBar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (toolBar->objectName().isEmpty())
            continue;
        // isVisibleTo tells whether the toolbar would show once the window does, so the default
        // also holds for a window that is still hidden.
        ToolBarDefault entry{toolBar->objectName(), toolBar, QStringList(), toolBar->isVisibleTo(window)};
        m_ToolBars.append(entry);
        m_ToolBars.last().entries = GetEntries(toolBar->objectName());
    }
}

void KyCommandCatalog::ViewToolBarMade(KyMainWindow* window, KyWindow3d* view)
{
    // A plain lookup instead of For, so that making a view's toolbar does not create a catalog.
    if (auto* catalog = window->findChild<KyCommandCatalog*>(QString(), Qt::FindDirectChildrenOnly))
        catalog->UpdateView(view);
}

// An id stays listed after its actions have been deleted, while HasCommand then returns false for
// it.
QStringList KyCommandCatalog::GetCommandIds() const
{
    QStringList ids;
    for (const Command& command : m_Commands)
        ids << command.id;
    return ids;
}

bool KyCommandCatalog::HasCommand(const QString& id) const
{
    return GetAction(id) != nullptr;
}

const KyCommandCatalog::Command* KyCommandCatalog::FindCommand(const QString& id) const
{
    const auto found = m_Index.constFind(id);
    // The pointer leads into m_Commands and stays valid because that list does not change after
    // construction.
    return found == m_Index.constEnd() ? nullptr : &m_Commands[found.value()];
}

const KyCommandCatalog::ToolBarDefault* KyCommandCatalog::FindToolBar(const QString& name) const
{
    for (const ToolBarDefault& toolBar : m_ToolBars) {
        if (toolBar.name == name)
            return &toolBar;
    }
    return nullptr;
}

// Searches from the end and skips deleted actions: with three actions of which the last is gone,
// the result is 1.
int KyCommandCatalog::Command::Primary() const
{
    for (int i = actions.size() - 1; i >= 0; --i) {
        if (actions[i])
            return i;
    }
    return -1;
}

KyAction* KyCommandCatalog::GetAction(const QString& id) const
{
    const Command* command = FindCommand(id);
    const int primary = command ? command->Primary() : -1;
    return primary < 0 ? nullptr : command->actions[primary].data();
}

QString KyCommandCatalog::GetText(const QString& id) const
{
    const KyAction* action = GetAction(id);
    return action ? WithoutMnemonic(action->text()) : QString();
}

QKeySequence KyCommandCatalog::GetDefaultShortcut(const QString& id) const
{
    const Command* command = FindCommand(id);
    const int primary = command ? command->Primary() : -1;
    return primary < 0 ? QKeySequence() : command->defaults[primary];
}

QKeySequence KyCommandCatalog::GetShortcut(const QString& id) const
{
    const KyAction* action = GetAction(id);
    return action ? action->shortcut() : QKeySequence();
}

void KyCommandCatalog::SetShortcut(const QString& id, const QKeySequence& shortcut)
{
    if (const Command* found = FindCommand(id)) {
        const Command& command = *found;
        KyAction* primary = GetAction(id);
        // Suppose two actions share the id, with defaults Ctrl+O and F3; the later one is primary.
        // Setting F5 gives the primary F5 and clears the other. Setting F3 again matches the
        // default, so the other gets Ctrl+O back.
        const bool backToDefault = shortcut == GetDefaultShortcut(id);
        for (int i = 0; i < command.actions.size(); ++i) {
            KyAction* action = command.actions[i];
            if (!action)
                continue;
            // A second record with the same id keeps its own shortcut only
            // while the command has the file's one.
            if (action == primary)
                action->setShortcut(shortcut);
            else
                action->setShortcut(backToDefault ? command.defaults.value(i) : QKeySequence());
        }
    }
    // Must be set before UpdateViews, because UpdateView returns at once while nothing has been
    // touched.
    m_Touched = true;
    UpdateViews();
}

// A deleted toolbar is not named here, but its defaults can still be asked for by name.
QStringList KyCommandCatalog::GetToolBarNames() const
{
    QStringList names;
    for (const ToolBarDefault& toolBar : m_ToolBars) {
        if (toolBar.toolBar)
            names << toolBar.name;
    }
    return names;
}

QToolBar* KyCommandCatalog::GetToolBar(const QString& name) const
{
    const ToolBarDefault* toolBar = FindToolBar(name);
    return toolBar ? toolBar->toolBar.data() : nullptr;
}

QStringList KyCommandCatalog::GetDefaultEntries(const QString& name) const
{
    const ToolBarDefault* toolBar = FindToolBar(name);
    return toolBar ? toolBar->entries : QStringList();
}

bool KyCommandCatalog::GetDefaultVisible(const QString& name) const
{
    const ToolBarDefault* toolBar = FindToolBar(name);
    return toolBar ? toolBar->visible : true;
}

QStringList KyCommandCatalog::GetEntries(const QString& name) const
{
    QStringList entries;
    const QToolBar* toolBar = GetToolBar(name);
    if (!toolBar) {
        // While the catalog is being made the toolbar is not listed yet.
        toolBar = m_Window->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
    }
    if (!toolBar)
        return entries;
    // Actions that are neither separators nor commands do not appear in the result, so the list
    // may be shorter than the toolbar.
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            entries << Separator;
        else if (auto* command = qobject_cast<KyAction*>(action))
            entries << command->GetCommandId();
    }
    return entries;
}

void KyCommandCatalog::SetEntries(const QString& name, const QStringList& entries)
{
    QToolBar* toolBar = GetToolBar(name);
    if (!toolBar)
        return;
    // Taken before the toolbar is cleared, since the separators, commands and foreign actions are
    // sorted out from this list.
    const QList<QAction*> before = toolBar->actions();
    // Actions that are not commands of the window (an application's own)
    // keep their place at the end.
    QList<QAction*> others;
    QList<KyAction*> commands;
    QList<QAction*> separators;
    for (QAction* action : before) {
        if (action->isSeparator()) {
            if (action->parent() == toolBar)
                separators << action;
        } else if (auto* command = qobject_cast<KyAction*>(action)) {
            commands << command;
        } else {
            others << action;
        }
    }
    toolBar->clear();
    // Clearing only detaches actions. The separators the toolbar itself owns would otherwise pile
    // up as its children with each rebuild.
    qDeleteAll(separators);
    for (const QString& entry : entries) {
        if (entry == Separator) {
            toolBar->addSeparator();
        } else if (KyAction* action = GetAction(entry)) {
            toolBar->addAction(action);
        }
    }
    for (QAction* action : others)
        toolBar->addAction(action);

    // A command taken out of its only place would lose its shortcut (the
    // toolbar's button goes later, so its placement cannot be asked now): it
    // becomes an action of the window itself, which adds no second shortcut.
    const QSet<QString> kept(entries.begin(), entries.end());
    for (KyAction* command : commands) {
        if (command->parent() == m_Window && !kept.contains(command->GetCommandId())
            && !m_Window->actions().contains(command))
            m_Window->addAction(command);
    }
    m_Touched = true;
    UpdateViews();
}

void KyCommandCatalog::UpdateViews()
{
    for (KyWindow3d* view : m_Window->findChildren<KyWindow3d*>())
        UpdateView(view);
}

void KyCommandCatalog::UpdateView(KyWindow3d* view)
{
    if (!m_Touched)
        return;
    for (KyAction* copy : DirectActions(view)) {
        const Command* command = FindCommand(copy->GetCommandId());
        const int primary = command ? command->Primary() : -1;
        if (primary < 0)
            continue;
        // Holds null in place of an action that has been deleted; the primary action used below is
        // known to exist.
        QList<KyAction*> windowActions;
        for (const QPointer<KyAction>& action : command->actions)
            windowActions << action.data();
        GiveViewCopyShortcut(m_Window, view, copy, command->actions[primary]->shortcut(), windowActions);
    }
}

// Turns "Save && &Exit" into "Save & Exit": the pair yields one mark and the index skips its
// second half, while the single mark before the E is dropped, as one at the end of the text would
// be.
QString KyCommandCatalog::WithoutMnemonic(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                result += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    return result;
}

} // namespace QtUi
} // namespace Tarvo
