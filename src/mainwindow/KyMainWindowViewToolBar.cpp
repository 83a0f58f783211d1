// The toolbar of standard view commands that every 3D view carries.
#include <KyMainWindow.h>

#include <KyAction.h>
#include <KyWindow3d.h>

#include "customisation/KyCommandCatalog.h"
#include "mainwindow/KyViewCommandIds.h"
#include "mainwindow/KyViewCopyShortcut.h"

#include <QEvent>
#include <QStyle>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tarvo {
namespace QtUi {

namespace {

// The window's own actions of the command, the ones the command file made.
QList<KyAction*> WindowActionsOf(const QObject* window, const QString& commandId)
{
    QList<KyAction*> result;
    for (KyAction* action : window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action->GetCommandId() == commandId)
            result << action;
    }
    return result;
}

// A toolbar button takes no focus in Qt; this one joins the Tab chain (after
// its view), so that Tab, then Space, runs it, and it is named for screen
// readers after its command, or its id when the command file gives no text.
void ReachableByKeyboard(QWidget* button, const KyAction* action)
{
    if (!button)
        return;
    button->setFocusPolicy(Qt::TabFocus);
    QString name = action->text();
    name.remove(QLatin1Char('&'));
    button->setAccessibleName(name.isEmpty() ? action->GetCommandId() : name);
}

// Qt never paints a view (the platform draws into it), so a style sheet
// cannot frame a view that has the focus. Its toolbar shows it instead: the
// toolbar's property "viewFocused" follows the view's focus, and the themes
// frame a toolbar whose view has it.
class KyViewFocusCue : public QObject
{
public:
    KyViewFocusCue(QWidget* view, QToolBar* toolBar) : QObject(toolBar), m_ToolBar(toolBar)
    {
        view->installEventFilter(this);
        toolBar->setProperty("viewFocused", false);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_ToolBar->setProperty("viewFocused", event->type() == QEvent::FocusIn);
            // A property selector is matched when the widget is polished.
            m_ToolBar->style()->unpolish(m_ToolBar);
            m_ToolBar->style()->polish(m_ToolBar);
            m_ToolBar->update();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolBar* m_ToolBar;
};

} // namespace

void KyMainWindow::Create3dViewToolBar(KyWindow3d* view)
{
    QVBoxLayout* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* toolBar = new QToolBar(view);
    layout->addWidget(toolBar, 0, Qt::Alignment());
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The icons of the window's own toolbars (their @2x images included), now
    // and when the window's icon size changes.
    toolBar->setIconSize(iconSize());
    connect(this, SIGNAL(iconSizeChanged(const QSize&)), toolBar, SLOT(setIconSize(const QSize&)));
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setWindowOpacity(0.5);
    toolBar->setAccessibleName(tr("View toolbar"));
    new KyViewFocusCue(view, toolBar);

    for (const QString& id : ViewCommandIds()) {
        const API::UiCommand record = m_CommandBuilder.FindUiCommand(id);
        if (!record.IsValid())
            continue;
        KyAction* action = KyCommandBuilder::CreateAction(record, view);
        connect(action, SIGNAL(execute(const QString&, const QString&)), view,
                SLOT(ExecuteCommand(const QString&, const QString&)));
        toolBar->addAction(action);
        ReachableByKeyboard(toolBar->widgetForAction(action), action);
        if (!action->shortcut().isEmpty())
            GiveViewCopyShortcut(this, view, action, action->shortcut(), WindowActionsOf(this, id));
    }
    // The user's own shortcuts, where the window has any, over the file's.
    KyCommandCatalog::ViewToolBarMade(this, view);
}

} // namespace QtUi
} // namespace Tarvo
