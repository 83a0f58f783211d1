/*
 * Checks the toolbar of view commands that a KyMainWindow puts inside a KyWindow3d: its layout,
 * the ids it offers, and which view a button or shortcut reaches. Each test builds its own window
 * from a fixture command file, then inspects the toolbar, triggers its actions or sends keys. The
 * command tests compare two records: the Probe journal shows what a view received, and the
 * commands list of RecordingWindow shows what went through the window. A command found only in the
 * journal therefore went straight from the toolbar to its view. The journal outlives a single
 * window, so it is cleared before every test, and again after setup where only later commands may
 * count.
 */
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "mainwindow/TestSupport.h"
#include "support/ActiveWindow.h"

#include <VelmoraAPI/Probe.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyEventLoopRegistry;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWindow3d;
using TestSupport::FixtureUiFile;
using TestSupport::RecordingWindow;
using TestSupport::ViewCommands;

namespace {

// Searches direct children only, so a toolbar nested deeper in the view is not mistaken for the
// view's own. The result is null until Create3dViewToolBar has run for the view.
QToolBar* ViewToolBar(KyWindow3d* view)
{
    return view->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// Keeps the order of the buttons, so one comparison checks both which commands are present and
// where they stand. The toolbar must hold KyActions only, as the id is read from the cast result.
QStringList Ids(const QToolBar* toolBar)
{
    QStringList result;
    for (QAction* action : toolBar->actions())
        result << qobject_cast<KyAction*>(action)->GetCommandId();
    return result;
}

// A second view beside the central one, in a dock of the same window.
KyWindow3d* AddSecondView(KyMainWindow& window)
{
    // Ownership runs from window to dock to view, so the caller's window deletes both and the
    // returned pointer is valid only as long as that window.
    auto* dock = new QDockWidget(QStringLiteral("Second"), &window);
    auto* view = new KyWindow3d(dock);
    // A view constructed by hand is given its toolbar by this call; the tests look it up later
    // through ViewToolBar.
    window.Create3dViewToolBar(view);
    dock->setWidget(view);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    return view;
}

// Needs an active window, because Qt reports no focus widget otherwise; the key tests call
// ShowActive first. Focus may arrive with a later event, so the check is retried while events are
// processed. On a timeout the macro marks the test as failed but returns only from this helper, so
// the caller runs on.
void Focus(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

} // namespace

class TestViewToolBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void toolBarLayout();
    void onlyDefinedIdsInListOrder();
    void failedFileGivesAnEmptyToolBar();
    void usesTheBuilderOfItsOwnWindow();
    void buttonsActOnTheirOwnView();
    void buttonsBypassTheDispatch();
    void shortcutWithTheCommandInAMenu();
    void shortcutWithTwoViews();
    void shortcutWithTwoViewsAndAMenu();
    void shortcutFromTheConsole();
};

// Qt Test calls the slot named init before each test function, so no test sees commands recorded
// by the one before it.
void TestViewToolBar::init()
{
    Probe::SetRecording(true);
    Probe::ClearJournal();
}

void TestViewToolBar::toolBarLayout()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* view = window.GetActiveView();
    QVERIFY(view);
    auto* layout = qobject_cast<QVBoxLayout*>(view->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    // The alignment is set on the layout itself, while the toolbar's item has none (the 0 below).
    // Moving it to the item would fail both checks.
    QCOMPARE(int(layout->alignment()), 0x82);
    QCOMPARE(layout->count(), 1);
    QToolBar* toolBar = ViewToolBar(view);
    QVERIFY(toolBar);
    QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(toolBar));
    QCOMPARE(int(layout->itemAt(0)->alignment()), 0);
    QCOMPARE(layout->stretch(0), 0);
    // The main toolbars' icon size, and it follows the window's.
    QCOMPARE(toolBar->iconSize(), window.iconSize());
    window.setIconSize(QSize(32, 32));
    QCOMPARE(toolBar->iconSize(), QSize(32, 32));
    QCOMPARE(toolBar->orientation(), Qt::Vertical);
    // The toolbar's window opacity of 0.5 is set too, but Qt keeps an opacity
    // for top-level widgets only, so it cannot be read back from a child.
}

// The button order is fixed by the program and the file only decides which buttons exist. The full
// list at the end has TopView first, IsoView seventh and Pick tenth, so a file listing Pick,
// IsoView, TopView still gives TopView, IsoView, Pick.
void TestViewToolBar::onlyDefinedIdsInListOrder()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* view = window.GetActiveView();
    QToolBar* toolBar = ViewToolBar(view);
    // The file lists them as Pick, IsoView, TopView (and a command that is no view command).
    QCOMPARE(Ids(toolBar), (QStringList{"TopView", "IsoView", "Pick"}));
    for (QAction* action : toolBar->actions()) {
        // The view is the parent of its actions, so they are deleted with it, and each view has
        // its own set.
        QCOMPARE(action->parent(), static_cast<QObject*>(view));
        QCOMPARE(qobject_cast<KyAction*>(action)->GetParameters(), QString());
    }
    QCOMPARE(toolBar->actions().first()->text(), QStringLiteral("Top"));
    QCOMPARE(toolBar->actions().first()->toolTip(), QStringLiteral("Look from the top"));

    KyMainWindow full;
    full.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-all.xml")));
    QCOMPARE(Ids(ViewToolBar(full.GetActiveView())),
             (QStringList{"TopView", "BottomView", "FrontView", "BackView", "RightView", "LeftView", "IsoView",
                          "ZoomToFit", "ZoomByRect", "Pick"}));
}

void TestViewToolBar::failedFileGivesAnEmptyToolBar()
{
    // The failed load opens a modal box that blocks InitializeWindow. The timer still fires in the
    // box's own event loop and closes it, so it has to be started before that call.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(5);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/no-such-file.xml")));
    closer.stop();
    KyWindow3d* view = window.GetActiveView();
    // A failed load still yields the view, its layout and the toolbar; only the buttons are
    // missing.
    QVERIFY(view);
    QVERIFY(qobject_cast<QVBoxLayout*>(view->layout()));
    QToolBar* toolBar = ViewToolBar(view);
    QVERIFY(toolBar);
    QVERIFY(toolBar->actions().isEmpty());
}

// The view commands come from the builder of the window that makes the
// toolbar, even when another window is the process-wide one.
void TestViewToolBar::usesTheBuilderOfItsOwnWindow()
{
    KyMainWindow first;
    KyMainWindow second;
    // The window constructed last is the process-wide one. It has loaded no file, so a toolbar
    // filled from its builder would be empty and fail the id check below.
    QCOMPARE(KyMainWindow::Instance(), &second);
    first.InitializeWindow(QStringLiteral("First"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* view = first.GetActiveView();
    QVERIFY(view);
    QCOMPARE(Ids(ViewToolBar(view)), (QStringList{"TopView", "IsoView", "Pick"}));

    // The second window's builder has loaded nothing: its views get no buttons.
    auto* other = new KyWindow3d(&second);
    second.Create3dViewToolBar(other);
    QVERIFY(ViewToolBar(other)->actions().isEmpty());
}

void TestViewToolBar::buttonsActOnTheirOwnView()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* first = window.GetActiveView();
    KyWindow3d* second = AddSecondView(window);
    Probe::ClearJournal();
    // Index 1 is IsoView and index 0 is TopView in the order TopView, IsoView, Pick. Using
    // different commands for the two views makes a mix-up visible in the journals.
    ViewToolBar(second)->actions().at(1)->trigger();
    QCOMPARE(ViewCommands(second->GetView()), QStringList{QStringLiteral("IsoView|")});
    QVERIFY(ViewCommands(first->GetView()).isEmpty());
    ViewToolBar(first)->actions().at(0)->trigger();
    QCOMPARE(ViewCommands(first->GetView()), QStringList{QStringLiteral("TopView|")});
    QCOMPARE(ViewCommands(second->GetView()).size(), 1);
    QVERIFY(window.commands.isEmpty());
}

void TestViewToolBar::buttonsBypassTheDispatch()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* view = window.GetActiveView();
    bool stillRegistered = false;
    // Execute blocks, so the click is queued first and runs inside the loop. The captured
    // references stay valid because Execute returns only after the lambda has called Exit.
    QTimer::singleShot(0, [&] {
        ViewToolBar(view)->actions().at(0)->trigger();
        // Read after the click and before Exit: true means the button did not end the waiting
        // loop.
        stillRegistered = KyEventLoopRegistry::Instance().Contains(4711);
        KyEventLoopRegistry::Instance().Exit(4711, 9);
    });
    // Execute returns the value given to Exit, so 9 shows that the explicit call ended the loop.
    QCOMPARE(KyEventLoopRegistry::Instance().Execute(4711), 9);
    QVERIFY(stillRegistered);
    QVERIFY(window.commands.isEmpty());
    QCOMPARE(ViewCommands(view->GetView()), QStringList{QStringLiteral("TopView|")});
}

// TopView (Ctrl+T) is in the file's "&View" menu and in the view toolbar.
void TestViewToolBar::shortcutWithTheCommandInAMenu()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-in-menu.xml")));
    KyWindow3d* view = window.GetActiveView();
    QVERIFY(TestSupport::ShowActive(window, QSize(900, 700)));
    Probe::ClearJournal();

    // One entry in each record means the menu entry ran through the window and the toolbar's copy
    // stayed quiet. If both were live for the same key, Qt would treat it as ambiguous and trigger
    // neither.
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(window.commands, QStringList{QStringLiteral("TopView|")});
    QCOMPARE(ViewCommands(view->GetView()), QStringList{QStringLiteral("TopView|")});

    Focus(view);
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    // The counts go from 1 to 2, not 3: focus inside the view does not wake the toolbar's copy as
    // well.
    QCOMPARE(window.commands.size(), 2);
    QCOMPARE(ViewCommands(view->GetView()).size(), 2);

    // Menu and view toolbar still show the command's shortcut where it acts.
    QMenu* menu = window.menuBar()->actions().first()->menu();
    QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

// TopView (Ctrl+T) only in the view toolbars: the view with the focus gets it.
void TestViewToolBar::shortcutWithTwoViews()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-some.xml")));
    KyWindow3d* first = window.GetActiveView();
    KyWindow3d* second = AddSecondView(window);
    QVERIFY(TestSupport::ShowActive(window, QSize(900, 700)));
    QCOMPARE(ViewToolBar(first)->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    Probe::ClearJournal();

    Focus(second);
    QTest::keyClick(second, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(ViewCommands(second->GetView()), QStringList{QStringLiteral("TopView|")});
    QVERIFY(ViewCommands(first->GetView()).isEmpty());

    Focus(first);
    QTest::keyClick(first, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(ViewCommands(first->GetView()), QStringList{QStringLiteral("TopView|")});
    QCOMPARE(ViewCommands(second->GetView()).size(), 1);
    // With no menu entry for TopView, neither key press passes through the window.
    QVERIFY(window.commands.isEmpty());
}

void TestViewToolBar::shortcutWithTwoViewsAndAMenu()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-in-menu.xml")));
    KyWindow3d* first = window.GetActiveView();
    KyWindow3d* second = AddSecondView(window);
    QVERIFY(TestSupport::ShowActive(window, QSize(900, 700)));
    Probe::ClearJournal();

    // The menu entry acts and hands the command to the active view, once.
    Focus(second);
    QTest::keyClick(second, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(window.commands, QStringList{QStringLiteral("TopView|")});
    // Focus in the docked view does not make it the active view, so the command lands in the first
    // one although the key was sent to the second.
    QCOMPARE(ViewCommands(first->GetView()), QStringList{QStringLiteral("TopView|")});
    QVERIFY(ViewCommands(second->GetView()).isEmpty());

    // Shortcuts of view commands that are in no menu still act on the focused view.
    QTest::keyClick(second, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(ViewCommands(second->GetView()), QStringList{QStringLiteral("IsoView|")});
    // Still the single TopView from before; IsoView went directly to the view.
    QCOMPARE(window.commands.size(), 1);
}

// The single view's copies act wherever the focus is in the window: with the
// focus in the console, IsoView (Ctrl+I, in no menu) reaches the view.
void TestViewToolBar::shortcutFromTheConsole()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/view-in-menu.xml")));
    KyWindow3d* view = window.GetActiveView();
    // value() gives null when there are fewer than two actions, so the next check fails cleanly
    // where at() would assert.
    QAction* iso = ViewToolBar(view)->actions().value(1);
    QVERIFY(iso);
    QCOMPARE(iso->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    // The window-wide context is what lets the shortcut fire while the focus is outside the view.
    QCOMPARE(iso->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(TestSupport::ShowActive(window, QSize(900, 700)));
    auto* console = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(console);
    Focus(console);
    Probe::ClearJournal();

    QTest::keyClick(console, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(ViewCommands(view->GetView()), QStringList{QStringLiteral("IsoView|")});
    QVERIFY(window.commands.isEmpty());
    QVERIFY(console->text().isEmpty());
    // The menu's TopView still goes through the window, once.
    QTest::keyClick(console, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(window.commands, QStringList{QStringLiteral("TopView|")});
    // The journal was not cleared between the two keys, so it lists both in order, while the
    // window saw only TopView.
    QCOMPARE(ViewCommands(view->GetView()), (QStringList{QStringLiteral("IsoView|"), QStringLiteral("TopView|")}));
}

// Supplies main() with a QApplication and runs the private slots. The moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestViewToolBar)
#include "tst_viewtoolbar.moc"
