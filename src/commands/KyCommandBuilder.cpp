#include <KyCommandBuilder.h>

#include "commands/KyIconGuard.h"
#include "core/KyPlatformText.h"
#include "core/KyQtCompat.h"

#include <KyAction.h>
#include <KyApp.h>
#include <KyMainWindow.h>

#include <VelmoraAPI/UiToolBar.h>

#include <QIcon>
#include <QMetaObject>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tarvo {
namespace QtUi {

namespace {

// The icon named by a record: checked before anything decodes it, and
// decoded once per window when there is a cache.
QIcon IconOf(const std::string& name, KyIconCache* icons)
{
    const QString icon = FromPlatform(name);
    return icons ? icons->Icon(icon) : KyIconGuard::Load(icon);
}

// The action of a command record, with its id and icon already made.
KyAction* MakeAction(const API::UiCommand& command, const QString& id, const QIcon& icon, QObject* parent)
{
    KyAction* action = new KyAction(parent, id, QString());
    action->setText(FromPlatform(command.GetUiName()));
    action->setToolTip(FromPlatform(command.GetTooltip()));
    action->setIcon(icon);
    // toolTip() falls back to the text without mnemonics when the record has none.
    action->setStatusTip(action->toolTip());
    const std::string shortcut = command.GetShortCut();
    if (!shortcut.empty() && shortcut[0] != '\0') {
        const QKeySequence sequence = QKeySequence::fromString(FromPlatform(shortcut), QKeySequence::PortableText);
        if (IsReadableSequence(sequence))
            action->setShortcut(sequence);
    }
    action->setCheckable(command.GetCheckable());
    return action;
}

// Puts the actions of one build into the map, a later one replacing an
// earlier one of the same id. Sorted by id first, each goes in at the map's
// end, where QMap takes it without a search from the root: inserting them one
// by one in file order cost a search and a string comparison per level of the
// tree for every action.
void StoreActionsInOrder(QMap<QString, KyAction*>& actions, std::vector<std::pair<QString, KyAction*>>& made)
{
    // Stable: of equal ids the later record stays behind the earlier one.
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t index = 0; index < made.size(); ++index) {
        if (index + 1 < made.size() && made[index + 1].first == made[index].first)
            continue;
        // A hint that does not fit (the map held larger ids already) makes
        // QMap search as usual, and an equal id replaces the earlier entry.
        actions.insert(actions.constEnd(), made[index].first, made[index].second);
    }
}

} // namespace

KyCommandBuilder::KyCommandBuilder() = default;

KyCommandBuilder::KyCommandBuilder(const KyCommandBuilder& other)
    : m_Menus(other.m_Menus),
      m_ToolBars(other.m_ToolBars),
      m_Actions(other.m_Actions),
      m_CommandManager(other.m_CommandManager)
{
}

KyCommandBuilder& KyCommandBuilder::operator=(const KyCommandBuilder& other)
{
    m_Menus = other.m_Menus;
    m_ToolBars = other.m_ToolBars;
    m_Actions = other.m_Actions;
    m_CommandManager = other.m_CommandManager;
    return *this;
}

// The Qt objects named by the maps belong to the window: nothing is deleted here.
KyCommandBuilder::~KyCommandBuilder() = default;

bool KyCommandBuilder::InitializeCommands(const QString& fileName)
{
    if (!m_CommandManager.LoadFromFile(KyApp::ToString(fileName)))
        return false;

    // The process-wide main window, not necessarily the one that holds this builder.
    KyMainWindow* window = KyMainWindow::Instance();

    // The connection of every action is the same: its signal and the window's
    // slot are looked up once. (Connecting by signature normalises and looks
    // both up again for each action; that was the largest single cost of a
    // build.) Without the window or its slot, the connection by signature
    // reports the problem as before.
    const int signalIndex = KyAction::staticMetaObject.indexOfSignal("execute(QString,QString)");
    const int slotIndex = window ? window->metaObject()->indexOfSlot("execute(QString,QString)") : -1;
    // Menus and toolbars by their names as the platform gives them, for this
    // walk: most records name a menu already met, and need neither a
    // conversion of its name nor a search of the maps. The maps stay what
    // GetOrCreateMenu and GetOrCreateToolBar answer from.
    std::unordered_map<std::string, QMenu*> menus;
    std::unordered_map<std::string, QToolBar*> toolBars;
    auto named = [](auto& seen, const std::string& name, auto getOrCreate) {
        auto found = seen.find(name);
        if (found == seen.end())
            found = seen.emplace(name, getOrCreate(FromPlatform(name))).first;
        return found->second;
    };
    auto menuNamed = [&](const std::string& name) {
        return named(menus, name, [this](const QString& qtName) { return GetOrCreateMenu(qtName); });
    };
    auto toolBarNamed = [&](const std::string& name) {
        return named(toolBars, name, [this](const QString& qtName) { return GetOrCreateToolBar(qtName); });
    };

    // Every action's icon comes from the window's cache; relative icon names
    // are taken from the current directory as it is now, read once.
    KyIconCache* icons = KyIconCache::For(window);
    const KyIconCache::Walk walk(icons);
    std::string lastIconName;
    QIcon lastIcon;
    bool haveIcon = false;

    const int count = m_CommandManager.GetUiCommandCount();
    std::vector<std::pair<QString, KyAction*>> made;
    made.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) {
        const API::UiCommand record = m_CommandManager.GetUiCommand(index);
        const std::string rawId = record.GetId();
        const std::string menuName = record.GetMenuBar();
        const std::string toolBarName = record.GetToolBar();

        // Compared as Qt text: the id ends at its first zero byte.
        if (std::strcmp(rawId.c_str(), "-") == 0) {
            if (!menuName.empty() && menuName[0] != '\0') {
                if (QMenu* menu = menuNamed(menuName.c_str()))
                    menu->addSeparator();
            }
            if (!toolBarName.empty() && toolBarName[0] != '\0') {
                if (QToolBar* toolBar = toolBarNamed(toolBarName.c_str()))
                    toolBar->addSeparator();
            }
            continue;
        }

        // Records mostly share their icon with the record before.
        std::string iconName = record.GetIcon();
        if (!haveIcon || iconName != lastIconName) {
            lastIcon = IconOf(iconName, icons);
            lastIconName.swap(iconName);
            haveIcon = true;
        }
        const QString id = FromPlatform(rawId);
        KyAction* action = MakeAction(record, id, lastIcon, window);
        if (signalIndex >= 0 && slotIndex >= 0)
            QMetaObject::connect(action, signalIndex, window, slotIndex, Qt::AutoConnection);
        else
            QObject::connect(action, SIGNAL(execute(const QString&, const QString&)),
                             window, SLOT(execute(const QString&, const QString&)));
        made.emplace_back(id, action);
        if (!menuName.empty() && menuName[0] != '\0') {
            if (QMenu* menu = menuNamed(menuName.c_str()))
                menu->addAction(action);
        }
        if (!toolBarName.empty() && toolBarName[0] != '\0') {
            if (QToolBar* toolBar = toolBarNamed(toolBarName.c_str()))
                toolBar->addAction(action);
        }
    }
    StoreActionsInOrder(m_Actions, made);
    return true;
}

QString KyCommandBuilder::GetLastError() const
{
    return FromPlatform(m_CommandManager.GetLastError());
}

KyAction* KyCommandBuilder::CreateAction(const API::UiCommand& command, QObject* parent)
{
    return MakeAction(command, FromPlatform(command.GetId()), IconOf(command.GetIcon(), KyIconCache::For(parent)),
                      parent);
}

QMenu* KyCommandBuilder::GetOrCreateMenu(const QString& name)
{
    auto found = m_Menus.constFind(name);
    if (found != m_Menus.constEnd())
        return found.value();
    QMenu* menu = KyMainWindow::Instance()->AddMenu(name);
    m_Menus.insert(name, menu);
    return menu;
}

QToolBar* KyCommandBuilder::GetOrCreateToolBar(const QString& name)
{
    auto found = m_ToolBars.constFind(name);
    if (found != m_ToolBars.constEnd())
        return found.value();

    Qt::Orientation orientation = Qt::Horizontal;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    const API::UiToolBar record = m_CommandManager.FindUiToolBar(name.toStdString());
    if (record.IsValid()) {
        if (record.GetOrientation() == "Vertical")
            orientation = Qt::Vertical;
        if (record.GetDockArea() == "LeftToolBarArea")
            area = Qt::LeftToolBarArea;
    }
    QToolBar* toolBar = KyMainWindow::Instance()->AddToolBar(name, orientation, area);
    m_ToolBars.insert(name, toolBar);
    return toolBar;
}

API::UiCommand KyCommandBuilder::FindUiCommand(const QString& id) const
{
    return m_CommandManager.FindUiCommand(KyApp::ToString(id));
}

} // namespace QtUi
} // namespace Tarvo
