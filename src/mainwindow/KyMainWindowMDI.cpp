#include <KyMainWindowMDI.h>

#include <KyWindow3d.h>

#include "panes/KyStartPage.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

namespace Tarvo {
namespace QtUi {

namespace {
// Adds the widget as a maximised tab with the given title.
QMdiSubWindow* AddTab(QMdiArea* area, QWidget* widget, const QString& title)
{
    QMdiSubWindow* subWindow = area->addSubWindow(widget, Qt::SubWindow);
    subWindow->setWindowTitle(title);
    subWindow->showMaximized();
    return subWindow;
}

// Keeps the start page while it is the current tab, the one state in which no
// tab shows a close button: every path that closes a tab (its Close, i.e.
// Ctrl+W and its system menu, the tab's close button, the area's
// closeActiveSubWindow and closeAllSubWindows) goes through a close event,
// refused then. While a view tab is current, the start page closes from the
// same paths as any tab, and is gone for good. Destroying the window still
// takes the sub-window with it.
class KyStartPageCloseGuard : public QObject
{
public:
    explicit KyStartPageCloseGuard(QMdiSubWindow* startPage) : QObject(startPage), m_StartPage(startPage) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_StartPage && event->type() == QEvent::Close && !AnotherTabIsCurrent()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Decided by the tab that is current, not by a flag of its own: the
    // close buttons follow the same tab (OnSubWindowActivated).
    bool AnotherTabIsCurrent() const
    {
        const QMdiArea* area = m_StartPage->mdiArea();
        const QMdiSubWindow* current = area ? area->currentSubWindow() : nullptr;
        return current && current != m_StartPage;
    }

    QMdiSubWindow* m_StartPage;
};
// Names a tab's view for screen readers after the tab's title, again
// whenever the title changes. `name` holds %1 for the title.
class KyViewTabName : public QObject
{
public:
    KyViewTabName(QMdiSubWindow* tab, KyWindow3d* view, const QString& name)
        : QObject(tab), m_View(view), m_Name(name)
    {
        tab->installEventFilter(this);
        Update(tab);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            Update(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void Update(const QWidget* tab)
    {
        if (m_View)
            m_View->setAccessibleName(m_Name.arg(tab->windowTitle()));
    }
    QPointer<KyWindow3d> m_View;
    QString m_Name;
};

} // namespace

KyMainWindowMDI::KyMainWindowMDI()
    : KyMainWindow()
{
}

KyMainWindowMDI::~KyMainWindowMDI() = default;

QWidget* KyMainWindowMDI::CreateCentralWidget()
{
    QMdiArea* area = new QMdiArea(this);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabShape(QTabWidget::Triangular);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    connect(area, SIGNAL(subWindowActivated(QMdiSubWindow*)), this, SLOT(OnSubWindowActivated(QMdiSubWindow*)));
    return area;
}

// The operations below work on the central widget as the MDI area; a derived
// window with another central widget leaves them nothing to do.

KyWindow3d* KyMainWindowMDI::GetActiveView()
{
    QMdiArea* area = qobject_cast<QMdiArea*>(centralWidget());
    if (!area)
        return nullptr;
    QMdiSubWindow* subWindow = area->currentSubWindow();
    if (!subWindow)
        return nullptr;
    return dynamic_cast<KyWindow3d*>(subWindow->widget());
}

void KyMainWindowMDI::OnInitilizedUI()
{
    QMdiArea* area = qobject_cast<QMdiArea*>(centralWidget());
    if (!area)
        return;
    QMdiSubWindow* start = AddTab(area, new KyStartPage(area), tr("Start"));
    start->installEventFilter(new KyStartPageCloseGuard(start));
    area->setTabsClosable(false);
}

KyWindow3d* KyMainWindowMDI::AddViewTab(const QString& title)
{
    QMdiArea* area = qobject_cast<QMdiArea*>(centralWidget());
    if (!area)
        return nullptr;
    KyWindow3d* view = new KyWindow3d(area);
    Create3dViewToolBar(view);
    QMdiSubWindow* tab = AddTab(area, view, title);
    new KyViewTabName(tab, view, tr("3D view: %1"));
    // A view destroyed by other means than closing its tab would leave an
    // empty tab behind: the tab goes with its view. (When the tab itself is
    // being destroyed, the deletion it posts is dropped with it.)
    if (QMdiSubWindow* subWindow = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        connect(view, &QObject::destroyed, subWindow, &QObject::deleteLater);
    return view;
}

void KyMainWindowMDI::OnNewDocument()
{
    AddViewTab(tr("{3D}"));
}

void KyMainWindowMDI::OnSaveDocument()
{
}

void KyMainWindowMDI::OnSaveAsDocument()
{
}

void KyMainWindowMDI::OnOpenDocument()
{
}

void KyMainWindowMDI::OnUndo()
{
}

void KyMainWindowMDI::OnRedo()
{
}

void KyMainWindowMDI::OnStartPage()
{
    KyMainWindow::OnStartPage();
}

void KyMainWindowMDI::OnClose()
{
    KyMainWindow::OnClose();
}

void KyMainWindowMDI::OnSubWindowActivated(QMdiSubWindow* pSubWindow)
{
    // No active sub-window any more: the closability stays as it was.
    if (!pSubWindow)
        return;
    QMdiArea* area = qobject_cast<QMdiArea*>(centralWidget());
    if (!area)
        return;
    // Closing tabs is offered while a view tab is active, never from the start page.
    area->setTabsClosable(dynamic_cast<KyStartPage*>(pSubWindow->widget()) == nullptr);
}

} // namespace QtUi
} // namespace Tarvo
