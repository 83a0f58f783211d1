#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QToolBar;

namespace Tarvo {
namespace QtUi {

class KyAction;
class KyMainWindow;
class KyWindow3d;

// What the user may change about one main window's commands: their
// shortcuts and the contents and visibility of the window's toolbars. It
// takes, when made, the window's commands and toolbars as the command file
// built them; those are the defaults over which the user's changes are kept.
// One catalog per window, a child of it; the shortcut and toolbar editors
// share it.
class KyCommandCatalog : public QObject
{
    Q_OBJECT

public:
    // The separator entry of a toolbar's list of entries.
    static const QString Separator;

    // The window's catalog, made on first request.
    static KyCommandCatalog* For(KyMainWindow* window);

    KyMainWindow* GetWindow() const { return m_Window; }

    // The window's commands, one per id, in the order the file made them.
    QStringList GetCommandIds() const;
    bool HasCommand(const QString& id) const;
    // The action's text without its mnemonic marks.
    QString GetText(const QString& id) const;
    QKeySequence GetDefaultShortcut(const QString& id) const;
    QKeySequence GetShortcut(const QString& id) const;
    // The window action that carries the command (the later of two with one id).
    KyAction* GetAction(const QString& id) const;
    // Gives the command its shortcut in the window and in every view toolbar.
    void SetShortcut(const QString& id, const QKeySequence& shortcut);

    // The window's own toolbars (not the views' ones), by object name, in
    // the order the window made them.
    QStringList GetToolBarNames() const;
    QToolBar* GetToolBar(const QString& name) const;
    // A toolbar's entries: command ids and Separator.
    QStringList GetDefaultEntries(const QString& name) const;
    bool GetDefaultVisible(const QString& name) const;
    QStringList GetEntries(const QString& name) const;
    // Rebuilds the toolbar from the entries; unknown ids are left out.
    void SetEntries(const QString& name, const QStringList& entries);

    // Brings the shortcuts of every view toolbar of the window in line with
    // the window's actions: a copy carries its command's shortcut, within its
    // own view, only where no window-wide action of the command carries it.
    void UpdateViews();
    // Called by KyMainWindow::Create3dViewToolBar() once a view's toolbar is
    // made (a new tab): once the user changed the window's shortcuts, the
    // view's copies follow them too. Nothing for a window without a catalog.
    static void ViewToolBarMade(KyMainWindow* window, KyWindow3d* view);

    // Text without mnemonic marks: "&&" stays as one "&".
    static QString WithoutMnemonic(const QString& text);

private:
    explicit KyCommandCatalog(KyMainWindow* window);
    void UpdateView(KyWindow3d* view);

    struct Command {
        QString id;
        QList<QPointer<KyAction>> actions;  // window actions of this id, in order
        QList<QKeySequence> defaults;       // their shortcuts as made
        // Where the action that carries the command stands in actions (the
        // last that still exists), or -1.
        int Primary() const;
    };
    struct ToolBarDefault {
        QString name;
        QPointer<QToolBar> toolBar;
        QStringList entries;
        bool visible;
    };
    // The command of that id, or null.
    const Command* FindCommand(const QString& id) const;
    // The toolbar of that object name as the file made it, or null.
    const ToolBarDefault* FindToolBar(const QString& name) const;

    KyMainWindow* m_Window;
    QList<Command> m_Commands;
    // Where each id stands in m_Commands: a window of 100,000 commands is
    // looked up by id once per kept change, not searched.
    QHash<QString, int> m_Index;
    QList<ToolBarDefault> m_ToolBars;
    // Set once anything has been changed: until then the views keep exactly
    // what the window gave them.
    bool m_Touched;
};

} // namespace QtUi
} // namespace Tarvo
