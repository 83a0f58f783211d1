#pragma once

#include <VelmoraQtExport.h>

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiCommandManager.h>

#include <QMap>
#include <QString>

class QMenu;
class QObject;
class QToolBar;

namespace Tarvo {
namespace QtUi {

class KyAction;

/// Builds the menus, toolbars and actions of the process-wide main window from
/// the records of a command file (its format: the command file reference).
///
/// Every main window holds one (KyFrameWindow::m_CommandBuilder) and calls
/// InitializeCommands() from KyMainWindow::InitializeWindow(). The builder asks
/// KyMainWindow::Instance() for AddMenu() and AddToolBar() and connects every
/// action to that window's command dispatch. It owns none of the Qt objects it
/// makes: the main window does.
class VELMORAQT_EXPORT KyCommandBuilder
{
public:
    /// An empty builder: no records, no menus, toolbars or actions.
    KyCommandBuilder();
    /// A builder that shares the other's records and knows its menus,
    /// toolbars and actions (the Qt objects are not copied).
    KyCommandBuilder(const KyCommandBuilder& other);
    /// Takes over the other's records, menus, toolbars and actions, as the
    /// copy constructor does.
    KyCommandBuilder& operator=(const KyCommandBuilder& other);
    /// Forgets the records; the Qt objects stay with their parents.
    ~KyCommandBuilder();

    /// Loads the command file through the platform and builds its records:
    /// for each command record an action (CreateAction()) connected to the
    /// process-wide main window, put into the menu and the toolbar the record
    /// names, in file order; separators where the file has them.
    /// \param fileName the file's full path (KyMainWindow::InitializeWindow()
    ///        resolves a relative name against the application directory)
    /// \return false, with nothing built, when the file cannot be loaded;
    ///         GetLastError() then says why
    bool InitializeCommands(const QString& fileName);
    /// Why the last InitializeCommands() failed, as "file:line: reason"; empty
    /// after a load that succeeded.
    QString GetLastError() const;
    /// Makes a new action for the record: its text, tooltip and status tip,
    /// icon, shortcut and checkability, and the record's id as command id.
    /// The action is not connected to anything.
    /// \param command a command record of the platform
    /// \param parent the action's Qt parent, which owns it
    /// \return the new action
    static KyAction* CreateAction(const Tarvo::API::UiCommand& command, QObject* parent);
    /// The menu with that title, made through the main window's
    /// KyMainWindow::AddMenu() on the first request and returned again for
    /// every later one.
    /// \return the menu; null when AddMenu() gave none
    QMenu* GetOrCreateMenu(const QString& name);
    /// The toolbar with that name, made through the main window's
    /// KyMainWindow::AddToolBar() on the first request: vertical when the
    /// file's toolbar record of that name says "Vertical", on the left when it
    /// says "LeftToolBarArea", otherwise horizontal at the top.
    /// \return the toolbar; null when AddToolBar() gave none
    QToolBar* GetOrCreateToolBar(const QString& name);
    /// The record of the command file with that id, as the file gives it.
    /// \return the first command record with that id; an invalid record
    ///         (test UiCommand::IsValid()) when there is none
    Tarvo::API::UiCommand FindUiCommand(const QString& id) const;

    /// The actions made by InitializeCommands(), by command id; of two records
    /// with equal ids, the later one's action.
    const QMap<QString, KyAction*>& GetActions() const { return m_Actions; }

private:
    QMap<QString, QMenu*> m_Menus;
    QMap<QString, QToolBar*> m_ToolBars;
    QMap<QString, KyAction*> m_Actions;
    Tarvo::API::UiCommandManager m_CommandManager;
};

} // namespace QtUi
} // namespace Tarvo
