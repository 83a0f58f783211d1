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

// Builds the menus, toolbars and actions of the process-wide main window from
// the records of a command file. Owns none of the Qt objects it makes.
class VELMORAQT_EXPORT KyCommandBuilder
{
public:
    KyCommandBuilder();
    KyCommandBuilder(const KyCommandBuilder& other);
    KyCommandBuilder& operator=(const KyCommandBuilder& other);
    ~KyCommandBuilder();

    // Loads the file (a full path) and builds its records; false when it cannot be loaded.
    bool InitializeCommands(const QString& fileName);
    // Why the last load failed, as "file:line: reason"; empty after a load that succeeded.
    QString GetLastError() const;
    // A new, unconnected action with the record's text, tooltip, icon, shortcut and checkability.
    static KyAction* CreateAction(const Tarvo::API::UiCommand& command, QObject* parent);
    // The menu of that name, made through the main window's AddMenu on first request; may be null.
    QMenu* GetOrCreateMenu(const QString& name);
    // The toolbar of that name, made through the main window's AddToolBar on first request; may be null.
    QToolBar* GetOrCreateToolBar(const QString& name);
    // The record with that id, as the command file gives it (test IsValid).
    Tarvo::API::UiCommand FindUiCommand(const QString& id) const;

    // The actions made by InitializeCommands, by command id (the later of two equal ids).
    const QMap<QString, KyAction*>& GetActions() const { return m_Actions; }

private:
    QMap<QString, QMenu*> m_Menus;
    QMap<QString, QToolBar*> m_ToolBars;
    QMap<QString, KyAction*> m_Actions;
    Tarvo::API::UiCommandManager m_CommandManager;
};

} // namespace QtUi
} // namespace Tarvo
