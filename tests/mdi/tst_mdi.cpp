// The multi-document window: the tabbed area, the start page tab, a view tab
// per "New" with its own toolbar, the active view, and tab closability.

#include "support/EchoTranslator.h"
#include "support/MdiTestSupport.h"

#include "panes/KyStartPage.h"
#include "support/ActiveWindow.h"

#include <KyAction.h>
#include <KyMainWindowMDI.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/Probe.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::API::ProbeCall;
using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyStartPage;
using Tarvo::QtUi::KyWindow3d;

namespace {

// The commands a view received from its toolbar or from dispatch, in order.
QStringList ViewCommands(KyWindow3d* view)
{
    QStringList ids;
    for (const ProbeCall& call : Probe::ViewJournal(view->GetView()))
        if (call.name == "ExecuteCommand" && !call.args.empty())
            ids << QString::fromStdString(call.args.front());
    return ids;
}

QAction* ToolBarAction(KyWindow3d* view, const QString& commandId)
{
    QToolBar* toolBar = view->findChild<QToolBar*>();
    if (!toolBar)
        return nullptr;
    for (QAction* action : toolBar->actions())
        if (auto* command = qobject_cast<KyAction*>(action))
            if (command->GetCommandId() == commandId)
                return command;
    return nullptr;
}

struct MdiFixture
{
    KyMainWindowMDI window;
    QMdiArea* area = nullptr;

    MdiFixture()
    {
        window.InitializeWindow(QStringLiteral("MDI"), MdiCommandFile());
        area = qobject_cast<QMdiArea*>(window.centralWidget());
        window.resize(800, 600);
        window.show();
    }
    KyMainWindow& Base() { return window; }
    KyWindow3d* View(int tab) { return qobject_cast<KyWindow3d*>(area->subWindowList().value(tab)->widget()); }
    void Activate(int tab) { area->setActiveSubWindow(area->subWindowList().value(tab)); }
};

// A derived window that adds no start page: the area as it was made.
class NoStartPageWindow : public KyMainWindowMDI
{
protected:
    void OnInitilizedUI() override {}
};

// A derived window that wants no MDI area in its centre.
class LabelCentreWindow : public KyMainWindowMDI
{
protected:
    QWidget* CreateCentralWidget() override { return new QLabel(QStringLiteral("centre"), this); }
};

} // namespace

class TestMdi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void metaObject();
    void initialState();
    void areaMadeWithClosableTabs();
    void tabTitlesAreTranslated();
    void newAddsViewTabs();
    void viewToolBarActsOnItsOwnView();
    void commandsGoToCurrentTab();
    void closabilityFollowsActiveTab();
    void startPageClosability_data();
    void startPageClosability();
    void nullActivationChangesNothing();
    void startPageOpensFromItsButton();
    void withoutMdiArea();
    void viewShortcutReachesOnlyTheCurrentTab();
};

void TestMdi::initTestCase()
{
    Probe::SetRecording(true);
}

void TestMdi::init()
{
    Probe::ClearJournal();
    // A command file that failed to load would stop here on a modal warning:
    // report it instead.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
            QFAIL("the command file of the fixture did not load");
        }
    });
}

void TestMdi::cleanup()
{
    Probe::ClearJournal();
}

void TestMdi::metaObject()
{
    const QMetaObject& meta = KyMainWindowMDI::staticMetaObject;
    QCOMPARE(meta.className(), "Tarvo::QtUi::KyMainWindowMDI");
    QCOMPARE(meta.superClass(), &KyMainWindow::staticMetaObject);
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 1);
    QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("OnSubWindowActivated(QMdiSubWindow*)"));
    QCOMPARE(meta.method(meta.methodOffset()).access(), QMetaMethod::Private);
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());

    KyMainWindowMDI window;
    QCOMPARE(KyMainWindow::Instance(), &window);
}

void TestMdi::initialState()
{
    MdiFixture f;
    QVERIFY(f.area);
    QCOMPARE(f.area->parentWidget(), &f.window);
    QCOMPARE(f.area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(f.area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(f.area->viewMode(), QMdiArea::TabbedView);
    QCOMPARE(f.area->tabShape(), QTabWidget::Triangular);
    QVERIFY(f.area->tabsMovable());
    QVERIFY(!f.area->documentMode());

    // One tab, the start page, maximised, and no tab closable.
    const QList<QMdiSubWindow*> tabs = f.area->subWindowList();
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs[0]->windowTitle(), QStringLiteral("Start"));
    QVERIFY(tabs[0]->isMaximized());
    QVERIFY(dynamic_cast<KyStartPage*>(tabs[0]->widget()));
    QVERIFY(!f.area->tabsClosable());

    // No active view: a command that is not built in finds no taker.
    QVERIFY(!f.Base().GetActiveView());
    QVERIFY(!f.Base().ExecuteCommand(QStringLiteral("ZoomToFit"), QString()));
}

void TestMdi::areaMadeWithClosableTabs()
{
    // The area starts with closable tabs; only the start page tab switches them off.
    NoStartPageWindow window;
    window.InitializeWindow(QStringLiteral("MDI"), MdiCommandFile());
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    QVERIFY(area);
    QVERIFY(area->subWindowList().isEmpty());
    QVERIFY(area->tabsClosable());
    QVERIFY(window.AddViewTab(QStringLiteral("only")));
    QCOMPARE(area->subWindowList().size(), 1);
    QCOMPARE(area->subWindowList()[0]->windowTitle(), QStringLiteral("only"));
    QVERIFY(area->tabsClosable());
}

void TestMdi::tabTitlesAreTranslated()
{
    EchoTranslator translator;
    MdiFixture f;
    QVERIFY(f.Base().ExecuteCommand(QStringLiteral("New"), QString()));
    const QList<QMdiSubWindow*> tabs = f.area->subWindowList();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0]->windowTitle(), EchoTranslator::Marked("Tarvo::QtUi::KyMainWindowMDI", QStringLiteral("Start")));
    QCOMPARE(tabs[1]->windowTitle(), EchoTranslator::Marked("Tarvo::QtUi::KyMainWindowMDI", QStringLiteral("{3D}")));
    // The page's own title is not what its tab shows.
    QCOMPARE(tabs[0]->widget()->windowTitle(), EchoTranslator::Marked("StartPage", QStringLiteral("Form")));
}

void TestMdi::newAddsViewTabs()
{
    MdiFixture f;
    // Parameters are ignored: one "New" is one tab.
    QVERIFY(f.Base().ExecuteCommand(QStringLiteral("New"), QStringLiteral("two tabs please")));
    QCOMPARE(f.area->subWindowList().size(), 2);
    // A new tab is shown maximised (the area keeps only the current tab so).
    QVERIFY(f.area->subWindowList().last()->isMaximized());
    QVERIFY(f.Base().ExecuteCommand(QStringLiteral("New"), QString()));
    QVERIFY(f.area->subWindowList().last()->isMaximized());
    const QList<QMdiSubWindow*> tabs = f.area->subWindowList();
    QCOMPARE(tabs.size(), 3);

    KyWindow3d* first = f.View(1);
    KyWindow3d* second = f.View(2);
    QVERIFY(first && second && first != second);
    QVERIFY(first->GetView().IsValid() && second->GetView().IsValid());
    QVERIFY(Probe::ViewId(first->GetView()) != Probe::ViewId(second->GetView()));
    for (int tab = 1; tab < 3; ++tab) {
        QCOMPARE(tabs[tab]->windowTitle(), QStringLiteral("{3D}"));
        // Each view carries its own toolbar of the ten view commands.
        KyWindow3d* view = f.View(tab);
        const QList<QToolBar*> toolBars = view->findChildren<QToolBar*>();
        QCOMPARE(toolBars.size(), 1);
        QCOMPARE(toolBars[0]->orientation(), Qt::Vertical);
        QStringList ids;
        for (QAction* action : toolBars[0]->actions()) {
            auto* command = qobject_cast<KyAction*>(action);
            QVERIFY(command);
            QCOMPARE(command->parent(), view);
            ids << command->GetCommandId();
        }
        QCOMPARE(ids, ViewCommandIds());
    }

    // The newest tab is the current one, and it is the active view.
    f.Activate(2);
    QCOMPARE(f.Base().GetActiveView(), second);
    f.Activate(1);
    QCOMPARE(f.Base().GetActiveView(), first);
    f.Activate(0);
    QVERIFY(!f.Base().GetActiveView());
}

void TestMdi::viewToolBarActsOnItsOwnView()
{
    MdiFixture f;
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    KyWindow3d* first = f.View(1);
    KyWindow3d* second = f.View(2);
    f.Activate(2);
    Probe::ClearJournal();

    // A button of the first tab's toolbar acts on the first view, though the second is current.
    QAction* zoom = ToolBarAction(first, QStringLiteral("ZoomToFit"));
    QVERIFY(zoom);
    zoom->trigger();
    QCOMPARE(ViewCommands(first), QStringList{QStringLiteral("ZoomToFit")});
    QVERIFY(ViewCommands(second).isEmpty());

    QAction* top = ToolBarAction(second, QStringLiteral("TopView"));
    QVERIFY(top);
    top->trigger();
    QCOMPARE(ViewCommands(second), QStringList{QStringLiteral("TopView")});
    QCOMPARE(ViewCommands(first), QStringList{QStringLiteral("ZoomToFit")});
}

void TestMdi::commandsGoToCurrentTab()
{
    MdiFixture f;
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    KyWindow3d* first = f.View(1);
    KyWindow3d* second = f.View(2);
    QLineEdit* console = f.window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(console);

    f.Activate(1);
    Probe::ClearJournal();
    QTest::keyClicks(console, QStringLiteral("FrontView"));
    QTest::keyClick(console, Qt::Key_Return);
    QCOMPARE(ViewCommands(first), QStringList{QStringLiteral("FrontView")});
    QVERIFY(ViewCommands(second).isEmpty());

    f.Activate(2);
    Probe::ClearJournal();
    QVERIFY(f.Base().ExecuteCommand(QStringLiteral("BackView"), QString()));
    QCOMPARE(ViewCommands(second), QStringList{QStringLiteral("BackView")});
    QVERIFY(ViewCommands(first).isEmpty());

    // With the start page current, nothing takes it.
    f.Activate(0);
    Probe::ClearJournal();
    QVERIFY(!f.Base().ExecuteCommand(QStringLiteral("BackView"), QString()));
    QVERIFY(ViewCommands(first).isEmpty() && ViewCommands(second).isEmpty());
}

void TestMdi::closabilityFollowsActiveTab()
{
    MdiFixture f;
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    f.Activate(1);
    QVERIFY(f.area->tabsClosable());
    f.Activate(0);
    QVERIFY(!f.area->tabsClosable());
    f.Activate(1);
    QVERIFY(f.area->tabsClosable());

    // While a view tab is active the tabs show close buttons, and the start
    // page closes like any tab, for good (see startPageClosability).
    QPointer<QMdiSubWindow> start = f.area->subWindowList().value(0);
    QVERIFY(start->close());
    QTRY_VERIFY(!start);
    QCOMPARE(f.area->subWindowList().size(), 1);
    QVERIFY(f.area->tabsClosable());
    QVERIFY(f.View(0));
}

void TestMdi::startPageClosability_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("startCurrent");  // else the view tab is current
    QTest::addColumn<bool>("startStays");
    QTest::addColumn<bool>("viewStays");
    // While the start page is current (no close buttons) nothing closes it.
    QTest::newRow("start current: Ctrl+W") << "shortcut" << true << true << true;
    QTest::newRow("start current: its system menu") << "system menu" << true << true << true;
    QTest::newRow("start current: its tab's close button") << "tab" << true << true << true;
    QTest::newRow("start current: closeActiveSubWindow") << "active" << true << true << true;
    QTest::newRow("start current: closeAllSubWindows") << "all" << true << true << false;
    // While a view tab is current, the paths that reach the start page close
    // it; those that close the current tab close the view.
    QTest::newRow("view current: Ctrl+W") << "shortcut" << false << true << false;
    QTest::newRow("view current: the start page's system menu") << "system menu" << false << false << true;
    QTest::newRow("view current: the start page's close button") << "tab" << false << false << true;
    QTest::newRow("view current: closeActiveSubWindow") << "active" << false << true << false;
    QTest::newRow("view current: closeAllSubWindows") << "all" << false << false << false;
}

// The start page's closability follows the current tab, for every path that
// closes a tab; once closed it is gone for good.
void TestMdi::startPageClosability()
{
    QFETCH(QString, path);
    QFETCH(bool, startCurrent);
    QFETCH(bool, startStays);
    QFETCH(bool, viewStays);
    MdiFixture f;
    f.window.activateWindow();
    QApplication::setActiveWindow(&f.window);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    KyWindow3d* view = f.window.AddViewTab(QStringLiteral("view"));
    QPointer<QMdiSubWindow> start = f.area->subWindowList().value(0);
    QPointer<QMdiSubWindow> viewTab = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    QVERIFY(start && viewTab);
    QMdiSubWindow* current = startCurrent ? start.data() : viewTab.data();
    f.area->setActiveSubWindow(current);
    QCOMPARE(f.area->activeSubWindow(), current);
    QCOMPARE(f.area->tabsClosable(), !startCurrent);

    // Asks the way the row says: the keys and closeActiveSubWindow reach the
    // current tab; the system menu and the close button are the start page's.
    if (path == QLatin1String("shortcut")) {
        current->widget()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    } else if (path == QLatin1String("system menu")) {
        QAction* close = nullptr;
        for (QAction* action : start->systemMenu()->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Close))
                close = action;
        QVERIFY(close);
        close->trigger();
    } else if (path == QLatin1String("tab")) {
        auto* bar = f.area->findChild<QTabBar*>();
        QVERIFY(bar);
        // Also when a caller shows the buttons while the start page is current.
        f.area->setTabsClosable(true);
        emit bar->tabCloseRequested(f.area->subWindowList().indexOf(start));
    } else if (path == QLatin1String("active")) {
        f.area->closeActiveSubWindow();
    } else {
        f.area->closeAllSubWindows();
    }
    QCoreApplication::processEvents();

    if (startStays) {
        QVERIFY(start);
        QVERIFY(f.area->subWindowList().contains(start));
        QVERIFY(start->isVisible());
    } else {
        QTRY_VERIFY(!start || !f.area->subWindowList().contains(start));
    }
    if (viewStays)
        QVERIFY(viewTab && f.area->subWindowList().contains(viewTab));
    else
        QTRY_VERIFY(!viewTab || !f.area->subWindowList().contains(viewTab));
    QTRY_VERIFY(!start || startStays);

    // Gone for good: a new view tab brings no start page back.
    if (!startStays) {
        f.Base().ExecuteCommand(QStringLiteral("New"), QString());
        for (QMdiSubWindow* tab : f.area->subWindowList())
            QVERIFY(!qobject_cast<KyStartPage*>(tab->widget()));
    }
}

void TestMdi::nullActivationChangesNothing()
{
    MdiFixture f;
    f.Base().ExecuteCommand(QStringLiteral("New"), QString());
    for (int tab : {0, 1}) {
        f.Activate(tab);
        const bool closable = f.area->tabsClosable();
        QCOMPARE(closable, tab == 1);
        QVERIFY(QMetaObject::invokeMethod(&f.window, "OnSubWindowActivated", Qt::DirectConnection,
                                          Q_ARG(QMdiSubWindow*, nullptr)));
        QCOMPARE(f.area->tabsClosable(), closable);
    }
}

void TestMdi::startPageOpensFromItsButton()
{
    // The start page's Open runs the window's "Open", which does nothing here.
    struct OpenCounter : KyMainWindowMDI
    {
        int opened = 0;
        void OnOpenDocument() override { ++opened; }
    } window;
    window.InitializeWindow(QStringLiteral("MDI"), MdiCommandFile());
    window.show();
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    QPushButton* open = area->subWindowList().value(0)->widget()->findChild<QPushButton*>(QStringLiteral("openButton"));
    QVERIFY(open);
    QTest::mousePress(open, Qt::LeftButton);
    QCOMPARE(window.opened, 1);
}

void TestMdi::withoutMdiArea()
{
    // Before InitializeWindow there is no area: nothing to add to.
    {
        KyMainWindowMDI window;
        QVERIFY(!window.AddViewTab(QStringLiteral("early")));
        QVERIFY(!static_cast<KyMainWindow&>(window).GetActiveView());
    }

    // A derived window with another central widget: the MDI operations do nothing.
    LabelCentreWindow window;
    window.InitializeWindow(QStringLiteral("Plain"), MdiCommandFile());
    KyMainWindow& base = window;
    QVERIFY(qobject_cast<QLabel*>(window.centralWidget()));
    QVERIFY(!base.GetActiveView());
    QVERIFY(!window.AddViewTab(QStringLiteral("tab")));
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    QVERIFY(!base.ExecuteCommand(QStringLiteral("ZoomToFit"), QString()));
    QCOMPARE(window.findChildren<KyWindow3d*>().size(), 0);
    QCOMPARE(window.findChildren<KyStartPage*>().size(), 0);

    // An activation from some other area finds nothing to switch.
    QMdiArea other;
    QMdiSubWindow* sub = other.addSubWindow(new QLabel(QStringLiteral("other")));
    QVERIFY(QMetaObject::invokeMethod(&window, "OnSubWindowActivated", Qt::DirectConnection, Q_ARG(QMdiSubWindow*, sub)));
    QVERIFY(qobject_cast<QLabel*>(window.centralWidget()));
}

// Two view tabs carry IsoView (Ctrl+I, in no menu) in their toolbars: the
// key reaches the current tab's view only.
void TestMdi::viewShortcutReachesOnlyTheCurrentTab()
{
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("MDI"),
                            QDir(QCoreApplication::applicationDirPath())
                                .relativeFilePath(QStringLiteral(VELMORA_FIXTURES_DIR "/commands/view-in-menu.xml")));
    KyWindow3d* first = window.AddViewTab(QStringLiteral("one"));
    KyWindow3d* second = window.AddViewTab(QStringLiteral("two"));
    QVERIFY(first && second);
    QCOMPARE(ToolBarAction(first, QStringLiteral("IsoView"))->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(TestSupport::ShowActive(window, QSize(800, 600)));
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());

    for (KyWindow3d* current : {second, first}) {
        KyWindow3d* other = current == first ? second : first;
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(current->parentWidget()));
        current->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(current));
        Probe::ClearJournal();
        QTest::keyClick(current, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(ViewCommands(current), QStringList{QStringLiteral("IsoView")});
        QVERIFY(ViewCommands(other).isEmpty());
    }
}

QTEST_MAIN(TestMdi)
#include "tst_mdi.moc"
