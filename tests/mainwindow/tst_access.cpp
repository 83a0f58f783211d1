// Assistive technology and the keyboard: every widget the window makes is
// named for screen readers, and views, test cases and view toolbar buttons
// are reached and worked with keys alone.

#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyShortcutEditor.h>
#include <KyTestManagerPane.h>
#include <KyToolBarEditor.h>
#include <KyWindow3d.h>

#include "mainwindow/TestSupport.h"
#include "support/MdiTestSupport.h"

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/View3d.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

using Tarvo::API::Probe;
using Tarvo::API::TestCaseManager;
using Tarvo::API::View3d;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyShortcutEditor;
using Tarvo::QtUi::KyTestManagerPane;
using Tarvo::QtUi::KyToolBarEditor;
using Tarvo::QtUi::KyWindow3d;
using TestSupport::FixtureUiFile;

namespace {

// The callbacks registered in initTestCase append to this list, and init empties it before every
// test row, so a row sees only the cases that it ran itself.
QStringList g_Runs;

// What a screen reader finds: the focusable, visible widgets of the tree
// under the interface that have no name, each as its path of roles and
// object names. (Items of lists and trees are named by their data.)
void Walk(QAccessibleInterface* node, const QString& path, QStringList& unnamed, int depth = 0)
{
    // A null interface is skipped, and the depth limit ends the recursion even if a tree should
    // lead back into itself: the root has depth 0, so levels 0 to 40 are looked at.
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    const QString name = node->text(QAccessible::Name).trimmed();
    // The role is written in hexadecimal, followed by the object name if there is an object: a
    // push button (role 0x2B) called openButton adds "/2b:openButton". The growing path lets a
    // failure message point to the widget.
    const QString here = path + QLatin1Char('/') + QString::number(int(node->role()), 16)
                         + (node->object() ? QLatin1Char(':') + node->object()->objectName() : QString());
    // Interfaces without a widget behind them, such as list items, are not reported, but their
    // children are still walked below.
    const bool widget = node->object() && node->object()->isWidgetType();
    // The name was trimmed above, so one made of spaces alone counts as missing.
    if (widget && state.focusable && !state.invisible && name.isEmpty())
        unnamed << here;
    for (int index = 0; index < node->childCount(); ++index)
        Walk(node->child(index), here, unnamed, depth + 1);
}

// Starts the walk with an empty path, so each entry begins with the role of the window itself. An
// empty result means that every widget that Walk checks has a name.
QStringList Unnamed(QWidget* window)
{
    QStringList unnamed;
    Walk(QAccessible::queryAccessibleInterface(window), QString(), unnamed);
    return unnamed;
}

// Qt owns the interface that comes back, so callers use the pointer without deleting it.
QAccessibleInterface* Access(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A multi-document window as an application makes it: view tabs, the start
// page, the test manager.
struct MdiWindow
{
    KyMainWindowMDI window;
    KyTestManagerPane* tests = nullptr;
    MdiWindow()
    {
        window.InitializeWindow(QStringLiteral("Access"), MdiCommandFile());
        tests = new KyTestManagerPane(&window);
        // Docking makes the pane a child of the window, which deletes it, so the raw pointer in
        // tests needs no cleanup here.
        window.addDockWidget(Qt::LeftDockWidgetArea, tests);
        window.resize(1000, 700);
    }
    // Finds the tree by its object name on each call; renaming that object in the pane would make
    // this return null.
    QTreeView* Tree() const { return tests->findChild<QTreeView*>(QStringLiteral("treeView")); }
};

// Searches depth first through column 0 and returns the first row with exactly this text: a row is
// compared before the rows below it, and those before its next sibling. "Cone" is thus found under
// "Primitives" without naming the category. The index is invalid if nothing matches, and an
// invalid parent stands for the top level.
QModelIndex FindRow(const QAbstractItemModel* model, const QString& text, const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        const QModelIndex below = FindRow(model, text, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

} // namespace

// Each test function builds its own windows. What outlives them is shared: the registered test
// cases, g_Runs, the application's style sheet, and the journal and recording switch of Probe. A
// new test must set these up for itself or leave them as it found them.
class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noFocusableWidgetWithoutAName_data();
    void noFocusableWidgetWithoutAName();
    void namesRolesAndActions();
    void viewNamesFollowTheirTabs();
    void viewKeys_data();
    void viewKeys();
    void windowShortcutsKeepTheirKeys();
    void testCasesRunFromTheKeyboard_data();
    void testCasesRunFromTheKeyboard();
    void viewToolBarByTab();
    void outputToggleShowsTheConsoleKey();
};

// Runs once before all tests, so the application is initialized and the "Primitives" cases are
// registered before the first window and its test manager are made.
void TestAccess::initTestCase()
{
    KyMainWindow::InitializeApplication(QStringLiteral("access.cfg"));
    for (const char* name : {"Box", "Cone"}) {
        // The lambda copies the pointer, not the text. That is enough because it points to a
        // string literal, which lives as long as the program, while the loop variable does not.
        TestCaseManager::RegisterTestCase("Primitives", name, [name](View3d&) { g_Runs << QLatin1String(name); });
    }
}

void TestAccess::init()
{
    g_Runs.clear();
}

// A style sheet set on the application applies to its widgets everywhere, so one left behind would
// carry over into the windows of the next test.
void TestAccess::cleanup()
{
    qApp->setStyleSheet(QString());
}

// The row name is also the value that the test branches on. Its last branch takes whatever the
// others don't, so a new kind of window needs a branch of its own, not just a row here.
void TestAccess::noFocusableWidgetWithoutAName_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"single view", "view tabs", "shortcut editor", "toolbar editor"})
        QTest::newRow(window) << window;
}

void TestAccess::noFocusableWidgetWithoutAName()
{
    QFETCH(QString, window);
    // Declared before the two scoped pointers so that it is destroyed after them: the editors are
    // built on mdi.window and have to go first.
    MdiWindow mdi;
    QScopedPointer<KyMainWindow> single;
    QScopedPointer<QWidget> dialog;
    QWidget* shown = &mdi.window;
    if (window == QLatin1String("single view")) {
        single.reset(new KyMainWindow);
        single->InitializeWindow(QStringLiteral("Single"), MdiCommandFile());
        shown = single.data();
    } else if (window == QLatin1String("view tabs")) {
        mdi.window.AddViewTab(QStringLiteral("part.stl"));
        mdi.window.AddViewTab(QStringLiteral("bracket.stl"));
    } else if (window == QLatin1String("shortcut editor")) {
        dialog.reset(new KyShortcutEditor(&mdi.window, QStringLiteral("Access")));
        shown = dialog.data();
    } else {
        dialog.reset(new KyToolBarEditor(&mdi.window, QStringLiteral("Access")));
        shown = dialog.data();
    }
    // Walk ignores invisible widgets, so without showing the window first the list would be empty
    // and the test would pass without having checked anything.
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList unnamed = Unnamed(shown);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

// What a screen reader says of the widgets that need more than Qt's defaults.
void TestAccess::namesRolesAndActions()
{
    MdiWindow mdi;
    KyWindow3d* view = mdi.window.AddViewTab(QStringLiteral("part.stl"));
    mdi.window.show();
    // QVERIFY and QCOMPARE return from the test function when they fail. The later null checks
    // rely on this: a missing console or action interface ends the test before it is dereferenced.
    QVERIFY(QTest::qWaitForWindowExposed(&mdi.window));
    auto* console = mdi.window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(console);

    QAccessibleInterface* viewAccess = Access(view);
    QCOMPARE(viewAccess->text(QAccessible::Name), QStringLiteral("3D view: part.stl"));
    QVERIFY(viewAccess->state().focusable);
    const QString keys = viewAccess->text(QAccessible::Description);
    // The description has to mention each of these keys, since it is where a screen reader user
    // learns how to move the camera; viewKeys checks that such keys work.
    for (const char* key : {"Arrow keys", "Shift", "+", "-", "Home"})
        QVERIFY2(keys.contains(QLatin1String(key)), qPrintable(keys));

    QAccessibleInterface* list = Access(console->findChild<QListWidget*>(QStringLiteral("listWidget")));
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Console output"));

    // The input line is named by its label, which is its buddy; a prompt names it anew.
    auto* edit = console->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    auto* label = console->findChild<QLabel*>(QStringLiteral("label"));
    QCOMPARE(label->buddy(), static_cast<QWidget*>(edit));
    QCOMPARE(Access(edit)->role(), QAccessible::EditableText);
    QCOMPARE(Access(edit)->text(QAccessible::Name), QStringLiteral("Input:"));
    mdi.window.WantInput(QStringLiteral("Height?"), 0, 71);
    QCOMPARE(Access(edit)->text(QAccessible::Name), QStringLiteral("Height?"));

    QAccessibleInterface* run = Access(console->findChild<QToolButton*>(QStringLiteral("execCommand")));
    QCOMPARE(run->role(), QAccessible::Button);
    QCOMPARE(run->text(QAccessible::Name), QStringLiteral("Run command"));
    QVERIFY(run->actionInterface());
    QVERIFY(run->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QAccessibleInterface* tree = Access(mdi.Tree());
    QCOMPARE(tree->role(), QAccessible::Tree);
    QCOMPARE(tree->text(QAccessible::Name), QStringLiteral("Test cases"));
    QVERIFY(!tree->text(QAccessible::Description).isEmpty());

    auto* toolBar = view->findChild<QToolBar*>();
    QCOMPARE(Access(toolBar)->text(QAccessible::Name), QStringLiteral("View toolbar"));
    // Each button is named after its command and can be pressed.
    QStringList names;
    // The accessible interface is that of the button which the toolbar made for the action, not of
    // the action itself, so the widget is looked up first.
    for (QAction* action : toolBar->actions()) {
        QAccessibleInterface* button = Access(toolBar->widgetForAction(action));
        QVERIFY(button->state().focusable);
        QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        names << button->text(QAccessible::Name);
    }
    // Adding a command to the view toolbar or taking one away changes this count, so the number
    // has to be kept in step with the toolbar.
    QCOMPARE(names.size(), 10);
    // A null QString compares equal to an empty one, so this finds buttons with an empty name. In
    // the joined message such a button shows as a gap between two commas.
    QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char(','))));

    // The start page's button says what it does.
    auto* open = mdi.window.findChild<QPushButton*>(QStringLiteral("openButton"));
    QCOMPARE(Access(open)->text(QAccessible::Name), QStringLiteral("Open"));
    QCOMPARE(Access(open)->text(QAccessible::Description), QStringLiteral("Open an existing file"));
}

// Both tabs start with the same title, so renaming the second shows two things: its view takes up
// the new name, and the first view, still "{3D}", is not touched by it.
void TestAccess::viewNamesFollowTheirTabs()
{
    MdiWindow mdi;
    KyWindow3d* first = mdi.window.AddViewTab(QStringLiteral("{3D}"));
    KyWindow3d* second = mdi.window.AddViewTab(QStringLiteral("{3D}"));
    // The view sits directly in its subwindow, so the parent is the tab whose title names it. The
    // cast gives null if another widget ever comes between them.
    auto* tab = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    QVERIFY(tab);
    tab->setWindowTitle(QStringLiteral("bracket.stl"));
    QCOMPARE(Access(second)->text(QAccessible::Name), QStringLiteral("3D view: bracket.stl"));
    QCOMPARE(Access(first)->text(QAccessible::Name), QStringLiteral("3D view: {3D}"));
    // The single-document window's view has no tab.
    KyMainWindow single;
    single.InitializeWindow(QStringLiteral("Single"), MdiCommandFile());
    QCOMPARE(Access(single.GetActiveView())->text(QAccessible::Name), QStringLiteral("3D view"));
}

void TestAccess::viewKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("undoKey");
    QTest::newRow("Left orbits") << int(Qt::Key_Left) << 0 << int(Qt::Key_Right);
    QTest::newRow("Up orbits") << int(Qt::Key_Up) << 0 << int(Qt::Key_Down);
    QTest::newRow("Shift+Right pans") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << int(Qt::Key_Left);
    QTest::newRow("Shift+Down pans") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << int(Qt::Key_Up);
    QTest::newRow("+ zooms in") << int(Qt::Key_Plus) << 0 << int(Qt::Key_Minus);
    // Only Shift is carried over to the undo key, so the keypad modifier is dropped and keypad +
    // is undone by the ordinary - key.
    QTest::newRow("keypad + zooms in") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << int(Qt::Key_Minus);
    QTest::newRow("- zooms out") << int(Qt::Key_Minus) << 0 << int(Qt::Key_Plus);
}

// A key moves the camera: the point under a fixed pixel is another one, and
// the opposite key brings it back. Read through the cursor position that
// the platform reports to the status bar.
void TestAccess::viewKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, undoKey);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Keys"), MdiCommandFile());
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KyWindow3d* view = window.GetActiveView();
    view->setFocus(Qt::OtherFocusReason);
    QLabel* position = window.GetPositionLabel();
    // The pixel lies away from the middle of the view on purpose: a zoom about the centre would
    // leave the point there where it was, and the zoom rows could not see a change.
    const QPoint pixel(view->width() / 4, view->height() / 3);
    // Sends a mouse move without buttons, so that it is no drag, and reads the label afterwards.
    // sendEvent delivers the event before it returns, so the text read belongs to this move and
    // not to an earlier one.
    auto pointUnder = [&] {
        QMouseEvent move(QEvent::MouseMove, pixel, view->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        return position->text();
    };
    const QString before = pointUnder();
    const auto keyModifiers = Qt::KeyboardModifiers(modifiers);
    QTest::keyClick(view, Qt::Key(key), keyModifiers);
    const QString moved = pointUnder();
    QVERIFY2(moved != before, qPrintable(before));
    QTest::keyClick(view, Qt::Key(undoKey), keyModifiers & Qt::ShiftModifier);
    // What is compared is the text of the label, so the camera has to come back only as exactly as
    // the label shows the position.
    QCOMPARE(pointUnder(), before);
    // Home fits: here, with nothing to fit, back to the start; orientation aside.
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    // Makes sure that the pan really moved the camera. Otherwise the comparison after Home would
    // hold even if Home did nothing.
    QVERIFY(pointUnder() != before);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(pointUnder(), before);
}

// A key that a window shortcut takes goes to the shortcut, not to the view.
void TestAccess::windowShortcutsKeepTheirKeys()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Keys"), MdiCommandFile());
    auto* home = new QAction(QStringLiteral("Home"), &window);
    // Home is also the key with which a view fits its contents, so the window's action and the
    // focused view both have a use for it.
    home->setShortcut(QKeySequence(Qt::Key_Home));
    window.addAction(home);
    QSignalSpy triggered(home, &QAction::triggered);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KyWindow3d* view = window.GetActiveView();
    view->setFocus(Qt::OtherFocusReason);
    // Recording starts right before the key press and the journal is emptied, so the calls read
    // below come after the window was set up and shown.
    Probe::SetRecording(true);
    Probe::ClearJournal();
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(triggered.count(), 1);
    const std::vector<std::string> calls = Probe::ViewCallNames(view->GetView());
    // The triggered count alone would not show that the view got the key as well, so the journal
    // must hold no OnKeyDown.
    QVERIFY(std::find(calls.begin(), calls.end(), "OnKeyDown") == calls.end());
    Probe::SetRecording(false);
}

// row is the text of the tree row that is current when the key is pressed, runs the cases expected
// to run, and expandedAfter whether the category is still open afterwards.
void TestAccess::testCasesRunFromTheKeyboard_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<bool>("expandedAfter");
    QTest::newRow("Return on a case") << "Cone" << int(Qt::Key_Return) << 0 << QStringList{"Cone"} << true;
    QTest::newRow("keypad Enter on a case") << "Box" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                            << QStringList{"Box"} << true;
    QTest::newRow("Space on a case") << "Box" << int(Qt::Key_Space) << 0 << QStringList{"Box"} << true;
    QTest::newRow("Ctrl+Return runs nothing") << "Box" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                              << QStringList{} << true;
    QTest::newRow("Return on a category closes it") << "Primitives" << int(Qt::Key_Return) << 0 << QStringList{}
                                                    << false;
}

void TestAccess::testCasesRunFromTheKeyboard()
{
    QFETCH(QString, row);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, runs);
    QFETCH(bool, expandedAfter);
    MdiWindow mdi;
    // The registered callbacks take a View3d&, so a view is opened for the cases to run on.
    mdi.window.AddViewTab(QStringLiteral("{3D}"));
    mdi.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mdi.window));
    QTreeView* tree = mdi.Tree();
    const QModelIndex category = FindRow(tree->model(), QStringLiteral("Primitives"));
    // Opened beforehand so that the category row has something to close, and so that the other
    // rows can show that a key on a case leaves the category open.
    tree->expand(category);
    tree->setCurrentIndex(FindRow(tree->model(), row));
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The whole list is compared, so a case that ran twice for one key press would fail too.
    QCOMPARE(g_Runs, runs);
    QCOMPARE(tree->isExpanded(category), expandedAfter);
}

// Tab goes from a view to its toolbar's buttons, and Space runs one on that
// view, without the command file putting the commands in a menu.
void TestAccess::viewToolBarByTab()
{
    MdiWindow mdi;
    KyWindow3d* view = mdi.window.AddViewTab(QStringLiteral("{3D}"));
    mdi.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mdi.window));
    auto* toolBar = view->findChild<QToolBar*>();
    QWidget* first = toolBar->widgetForAction(toolBar->actions().first());
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), toolBar->widgetForAction(toolBar->actions().at(1)));
    // The Tab presses are over by now, so the journal holds what follows from Space and not the
    // calls made while the focus moved.
    Probe::SetRecording(true);
    Probe::ClearJournal();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const std::vector<Tarvo::API::ProbeCall> calls = Probe::ViewJournal(view->GetView());
    Probe::SetRecording(false);
    // The second button is expected to send BottomView, so a new order of the toolbar needs a
    // change here. Other calls may stand in the journal beside it; the check for empty arguments
    // keeps front() valid.
    const bool ran = std::any_of(calls.begin(), calls.end(), [](const Tarvo::API::ProbeCall& call) {
        return call.name == "ExecuteCommand" && !call.args.empty() && call.args.front() == "BottomView";
    });
    QVERIFY(ran);
}

// The Window menu's Output entry shows Ctrl+Shift+O, and that key still
// brings up the console, once.
void TestAccess::outputToggleShowsTheConsoleKey()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Menu"), MdiCommandFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu* windowMenu = nullptr;
    for (QAction* entry : window.menuBar()->actions())
        if (entry->text() == QLatin1String("&Window"))
            windowMenu = entry->menu();
    QVERIFY(windowMenu);
    auto* console = window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(windowMenu->actions().contains(console->toggleViewAction()));
    // The portable form reads the same on each platform, whereas the native one may use symbols,
    // as on macOS.
    QCOMPARE(console->toggleViewAction()->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+Shift+O"));
    // Hidden first, so that the key has to bring the console up; the focus then goes to the view,
    // so that the last check shows the key moving it into the input line.
    console->hide();
    window.GetActiveView()->setFocus(Qt::OtherFocusReason);
    // If two active actions of the window held this key, Qt would treat it as ambiguous and
    // trigger neither, and the console would stay hidden.
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(console->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console->findChild<QLineEdit*>(QStringLiteral("lineEdit"))));
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
