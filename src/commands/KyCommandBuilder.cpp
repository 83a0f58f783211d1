#include <KyCommandBuilder.h>

#include "commands/KyIconGuard.h"
#include "core/KyPlatformText.h"

#include <KyAction.h>
#include <KyApp.h>
#include <KyMainWindow.h>

#include <VelmoraAPI/UiToolBar.h>

#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>

namespace Tarvo {
namespace QtUi {

namespace {


// Qt reads a key name it does not know as Qt::Key_unknown instead of failing;
// such a sequence would match stray unmapped keys, so it counts as unreadable.
bool IsReadable(const QKeySequence& sequence)
{
    for (int index = 0; index < sequence.count(); ++index) {
        if ((sequence[index] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return false;
    }
    return !sequence.isEmpty();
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

    const int count = m_CommandManager.GetUiCommandCount();
    for (int index = 0; index < count; ++index) {
        const API::UiCommand record = m_CommandManager.GetUiCommand(index);
        const QString id = FromPlatform(record.GetId());
        const QString menuName = FromPlatform(record.GetMenuBar());
        const QString toolBarName = FromPlatform(record.GetToolBar());

        if (id == QLatin1String("-")) {
            if (!menuName.isEmpty()) {
                if (QMenu* menu = GetOrCreateMenu(menuName))
                    menu->addSeparator();
            }
            if (!toolBarName.isEmpty()) {
                if (QToolBar* toolBar = GetOrCreateToolBar(toolBarName))
                    toolBar->addSeparator();
            }
            continue;
        }

        KyAction* action = CreateAction(record, window);
        QObject::connect(action, SIGNAL(execute(const QString&, const QString&)),
                         window, SLOT(execute(const QString&, const QString&)));
        m_Actions[id] = action;
        if (!menuName.isEmpty()) {
            if (QMenu* menu = GetOrCreateMenu(menuName))
                menu->addAction(action);
        }
        if (!toolBarName.isEmpty()) {
            if (QToolBar* toolBar = GetOrCreateToolBar(toolBarName))
                toolBar->addAction(action);
        }
    }
    return true;
}

QString KyCommandBuilder::GetLastError() const
{
    return FromPlatform(m_CommandManager.GetLastError());
}

KyAction* KyCommandBuilder::CreateAction(const API::UiCommand& command, QObject* parent)
{
    KyAction* action = new KyAction(parent, FromPlatform(command.GetId()), QString());
    action->setText(FromPlatform(command.GetUiName()));
    action->setToolTip(FromPlatform(command.GetTooltip()));
    // Checked before anything decodes it, and decoded once per window.
    const QString icon = FromPlatform(command.GetIcon());
    if (KyIconCache* cache = KyIconCache::For(parent))
        action->setIcon(cache->Icon(icon));
    else
        action->setIcon(KyIconGuard::Load(icon));
    // toolTip() falls back to the text without mnemonics when the record has none.
    action->setStatusTip(action->toolTip());
    const QString shortcut = FromPlatform(command.GetShortCut());
    if (!shortcut.isEmpty()) {
        const QKeySequence sequence = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
        if (IsReadable(sequence))
            action->setShortcut(sequence);
    }
    action->setCheckable(command.GetCheckable());
    return action;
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
