// The demo's window in process, offscreen: STL files open into view tabs,
// damaged ones change nothing and say why on the console, the theme commands
// switch the style sheet, the test manager is docked at the left, and the
// command file gives every command the demo offers.

#include "DemoWindow.h"
#include "support/EchoTranslator.h"

#include <KyAction.h>
#include <KyRecentFiles.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>
#include <KyMainWindow.h>
#include <KyTestCaseModel.h>
#include <KyTestManagerPane.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSettings>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyTestCaseModel;
using Tarvo::QtUi::KyTestManagerPane;
using Tarvo::QtUi::KyWindow3d;

namespace {

// Gives the compiled-in path of the command file relative to the folder of the test program, the
// form in which the tests hand it to InitializeWindow.
QString CommandFileFromAppDir()
{
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(QStringLiteral(VELMORA_DEMO_COMMAND_FILE));
}

// Null if the central widget is not an MDI area. The tests use the result directly, so they rely
// on InitializeWindow having run.
QMdiArea* Area(Demo::DemoWindow& window)
{
    return qobject_cast<QMdiArea*>(window.centralWidget());
}

// Newest line of the console, or an empty string if the list is missing or has no lines. Tests
// that compare it with a text then fail with a message instead of crashing.
QString LastConsoleLine(Demo::DemoWindow& window)
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    return list && list->count() ? list->item(list->count() - 1)->text() : QString();
}

// The MDI window's override is protected; the main window's interface is public.
KyWindow3d* ActiveView(Demo::DemoWindow& window)
{
    return static_cast<KyMainWindow&>(window).GetActiveView();
}

// Counts scene nodes, not triangles: one opened file or one added box makes one node.
int SceneSize(KyWindow3d* view)
{
    return view->GetView().GetSceneManager().GetNodeCount();
}

// Every QSettings of the test reads and writes below the folder.
void UseSettingsIn(const QTemporaryDir& folder)
{
    // The default format decides where a QSettings made without arguments goes, and the
    // organisation and application names complete its path. All four values hold for the whole
    // process and are not put back, so the tests that call this clear the settings before their
    // folder goes.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("demo"));
}

} // namespace

// Every test function and data row works on a fresh window from init, which cleanup deletes. A
// test may replace the window or delete it early, but must then leave m_Window pointing to the new
// one or null.
class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandFileGivesEveryCommand();
    void toolBarsAndDocks();
    void oneWindowMenuInTheUsersLanguage();
    void openWithoutCurrentTabMakesOne();
    void openIntoTheCurrentTab();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void openSaysWhatWasFound();
    void backgroundLoadKeepsTheWindowLive();
    void cancelStopsTheLoad();
    void closingTheWindowDuringALoad();
    void edgesFollowTheShownMesh();
    void closingTheWindowWhileEdgesAreFound();
    void themeCommands();
    void themeEntriesAreOneChoice();
    void laterFilesGetTabsOfTheirOwn();
    void messagesHaveTheirKinds();
    void shapeCommandPromptsOnTheConsole();
    void expressionsOnTheConsole();
    void withoutAViewTabTheConsoleSaysWhy_data();
    void withoutAViewTabTheConsoleSaysWhy();
    void demoTestCaseRunsOnTheCurrentTab();
    void openTitlesTheCurrentTabAfterTheFile();
    void pickMessages();
    void startPageFitsASmallWindow_data();
    void startPageFitsASmallWindow();
    void customisationMenusAndRecentFiles();
    void fileNamedByBytesTheLocaleCannotHold_data();
    void fileNamedByBytesTheLocaleCannotHold();

private:
    // Owned by the test object through init and cleanup. Null between tests, and after the tests
    // that close the window themselves.
    Demo::DemoWindow* m_Window = nullptr;
    // Shared by all test functions. File names such as many.stl are used more than once, so the
    // writers truncate what an earlier test left.
    QTemporaryDir m_Dir;
};

void TestDemo::init()
{
    KyMainWindow::InitializeApplication(QStringLiteral("velmora-demo.cfg"));
    // Runs again for every test function, so registering must not pile up copies:
    // demoTestCaseRunsOnTheCurrentTab expects to find its case exactly once.
    Demo::DemoWindow::RegisterTestCases();
    m_Window = new Demo::DemoWindow;
    m_Window->InitializeWindow(QStringLiteral("Demo"), CommandFileFromAppDir());
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
}

void TestDemo::cleanup()
{
    // Deleting null does nothing, which is why tests that close the window themselves set the
    // pointer to null.
    delete m_Window;
    m_Window = nullptr;
    // The theme is set on the application, not on the window, and would otherwise carry over into
    // the next test.
    qApp->setStyleSheet(QString());
}

void TestDemo::commandFileGivesEveryCommand()
{
    QSet<QString> ids;
    // The search goes through all descendants, so actions with another parent are dropped. A
    // command counts if it belongs to the window itself.
    for (KyAction* action : m_Window->findChildren<KyAction*>()) {
        if (action->parent() == m_Window)
            ids.insert(action->GetCommandId());
    }
    const QStringList wanted = {
        "Open", "New", "Save", "SaveAs", "Undo", "Redo", "About", "Quit", "Start", "OnlineExchange",
        "TopView", "BottomView", "FrontView", "BackView", "RightView", "LeftView", "IsoView",
        "ZoomToFit", "ZoomByRect", "Pick", "DarkTheme", "LightTheme"};
    // Checks for presence alone: further commands in the file do no harm. The menu titles below
    // are compared exactly, in number and order.
    for (const QString& id : wanted)
        QVERIFY2(ids.contains(id), qPrintable(id));

    QStringList menus;
    for (QAction* action : m_Window->menuBar()->actions())
        menus.append(action->text());
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Shapes", "&Window", "&Help"}));
}

void TestDemo::toolBarsAndDocks()
{
    QToolBar* top = nullptr;
    QToolBar* left = nullptr;
    // Toolbars deeper in the window, such as those of a view, are skipped. If an area holds
    // several toolbars of the window, the last one found is the one checked.
    for (QToolBar* bar : m_Window->findChildren<QToolBar*>()) {
        if (bar->parent() != m_Window)
            continue;
        if (m_Window->toolBarArea(bar) == Qt::TopToolBarArea)
            top = bar;
        if (m_Window->toolBarArea(bar) == Qt::LeftToolBarArea)
            left = bar;
    }
    QVERIFY(top);
    QVERIFY(left);
    QCOMPARE(top->orientation(), Qt::Horizontal);
    QCOMPARE(left->orientation(), Qt::Vertical);

    auto* manager = m_Window->findChild<KyTestManagerPane*>();
    QVERIFY(manager);
    QCOMPARE(m_Window->dockWidgetArea(manager), Qt::LeftDockWidgetArea);
    // The library's triangular tabs: the themes make their titles readable.
    QCOMPARE(Area(*m_Window)->tabShape(), QTabWidget::Triangular);
    // The menu is looked up by its title, which works here because no translator is installed. The
    // next test covers the translated title.
    QMenu* windowMenu = nullptr;
    for (QAction* action : m_Window->menuBar()->actions()) {
        if (action->text() == QLatin1String("&Window"))
            windowMenu = action->menu();
    }
    QVERIFY(windowMenu);
    QVERIFY(windowMenu->actions().contains(manager->toggleViewAction()));
}

void TestDemo::oneWindowMenuInTheUsersLanguage()
{
    // The command file's "&Window" and the library's translated window menu
    // are one menu, in the file's place, holding the themes and both toggles.
    delete m_Window;
    m_Window = nullptr;
    // The translator has to exist before the window does, since the titles are fixed while the
    // menus are built. That is also why the window made by init is thrown away first.
    EchoTranslator translator;
    m_Window = new Demo::DemoWindow;
    m_Window->InitializeWindow(QStringLiteral("Demo"), CommandFileFromAppDir());

    // The expected title is the marked form of the library's own text. The other menus keep the
    // plain titles from the command file.
    const QString title = EchoTranslator::Marked("Tarvo::QtUi::KyMainWindow", QStringLiteral("&Window"));
    QStringList menus;
    QMenu* windowMenu = nullptr;
    for (QAction* action : m_Window->menuBar()->actions()) {
        menus.append(action->text());
        if (action->text() == title)
            windowMenu = action->menu();
    }
    // Comparing the whole list also shows that there is no second window menu: still six titles,
    // with the translated one in fifth place.
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Shapes", title, "&Help"}));
    QVERIFY(windowMenu);
    QStringList ids;
    for (QAction* action : windowMenu->actions()) {
        // The cast leaves out separators and the docks' toggle actions, which are not KyAction
        // objects, so the command file's entries remain.
        if (auto* command = qobject_cast<KyAction*>(action))
            ids.append(command->GetCommandId());
    }
    QCOMPARE(ids, (QStringList{"DarkTheme", "LightTheme"}));
    auto* console = m_Window->findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(console);
    QVERIFY(windowMenu->actions().contains(console->toggleViewAction()));
    QVERIFY(windowMenu->actions().contains(m_Window->findChild<KyTestManagerPane*>()->toggleViewAction()));
}

void TestDemo::openWithoutCurrentTabMakesOne()
{
    // Right after start the start page is current: there is no view.
    QVERIFY(!ActiveView(*m_Window));
    // Counted rather than assumed, because the start page already takes up a tab.
    const int tabs = Area(*m_Window)->subWindowList().size();

    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs + 1);
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    // The tab is named after the file alone, without its folder.
    QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QStringLiteral("bracket.stl"));
    QCOMPARE(SceneSize(view), 1);
    QVERIFY(LastConsoleLine(*m_Window).contains(QStringLiteral("bracket.stl")));
}

// Opening adds to the current view and does not replace its scene: the same file opened twice
// gives two nodes in one unchanged tab.
void TestDemo::openIntoTheCurrentTab()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    const int tabs = Area(*m_Window)->subWindowList().size();

    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
    QCOMPARE(ActiveView(*m_Window), view);
    QCOMPARE(SceneSize(view), 2);
}

// Each row is one kind of file with nothing to show in it. The withTab column tells whether a view
// tab or the start page is current, as a failed open must leave both cases alone.
void TestDemo::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("withTab");

    QByteArray truncated(80, ' ');
    // Binary STL has an 80-byte header, a little-endian facet count of four bytes, and 50 bytes
    // per facet. This file promises 84 + 500 bytes and has 84 + 150.
    truncated.append(char(0x0a)).append(char(0)).append(char(0)).append(char(0)); // 10 facets promised
    truncated.append(QByteArray(50 * 3, char(0)));                                // 3 present
    QTest::newRow("truncated binary, start page current") << truncated << false;
    QTest::newRow("truncated binary, view tab current") << truncated << true;
    QTest::newRow("empty file") << QByteArray() << false;
    // The last vertex has two coordinates instead of three, and the text ends before the loop and
    // the facet are closed.
    QTest::newRow("broken ascii") << QByteArray("solid part\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0\n")
                                  << true;
    // Binary STL whose triangles all sit in one point: nothing to show.
    QByteArray zeros(84 + 50 * 1000, char(0));
    // The count 1000 is 0x03E8, so 0xE8 goes to offset 80 and 0x03 to offset 81, while the two
    // high bytes stay zero. The length then matches the count and the facets alone are at fault.
    zeros[80] = char(1000 & 0xFF);
    zeros[81] = char(1000 >> 8);
    QTest::newRow("only degenerate triangles") << zeros << true;
    // Long enough for a binary header, so the size alone does not rule the file out. Read as a
    // facet count, the four bytes at offset 80 would be 0x78787878, far more than 300 bytes can
    // hold.
    QTest::newRow("text of more than 84 bytes") << QByteArray(300, 'x') << false;
}

void TestDemo::damagedFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, withTab);

    QVERIFY(m_Dir.isValid());
    const QString name = m_Dir.filePath(QStringLiteral("damaged.stl"));
    QFile file(name);
    // All rows write to the same name. Truncating keeps the tail of a longer earlier row out of a
    // shorter one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    if (withTab)
        QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    // Null when the start page is current. The comparison after the open then shows that no view
    // was made for a file that failed.
    KyWindow3d* before = ActiveView(*m_Window);
    const int tabs = Area(*m_Window)->subWindowList().size();

    QVERIFY(!m_Window->OpenStlFile(name));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
    QCOMPARE(ActiveView(*m_Window), before);
    if (before)
        QCOMPARE(SceneSize(before), 0);
    const QString message = LastConsoleLine(*m_Window);
    // The name has to appear exactly once: the window's text and the reader's reason must not both
    // mention it.
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open")) && message.count(QStringLiteral("damaged.stl")) == 1,
             qPrintable(message));
}

namespace {

// An ASCII STL file of count facets, a few megabytes for tens of thousands.
QByteArray ManyFacets(int count, int degenerate = 0)
{
    QByteArray text = "solid many\n";
    for (int i = 0; i < count; ++i) {
        // Facet i has its corners at (i, 0), (i + 0.5, 0) and (i, 1), so neighbouring facets share
        // no corner and each has an area of 0.25.
        const QByteArray x = QByteArray::number(i);
        // With y at 0 the third corner falls onto the first, and the facet has no area. The first
        // degenerate facets of the file are made this way.
        const QByteArray y = i < degenerate ? QByteArray("0") : QByteArray("1");
        text += "facet normal 0 0 1\n outer loop\n  vertex " + x + " 0 0\n  vertex " + x + ".5 0 0\n  vertex " + x + " " +
                y + " 0\n endloop\nendfacet\n";
    }
    return text + "endsolid many\n";
}

// Returns the path even if the file could not be written. The test then fails when it tries to
// open it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// Null while no load is shown, so the tests use it both to see the indicator appear and to wait
// until it is gone.
QWidget* LoadIndicator(Demo::DemoWindow& window)
{
    return window.statusBar()->findChild<QWidget*>(QStringLiteral("stlLoadIndicator"));
}

} // namespace

void TestDemo::openSaysWhatWasFound()
{
    QVERIFY(m_Dir.isValid());
    // Three facets, the first without area. The total in the message includes the one without
    // area.
    QVERIFY(m_Window->OpenStlFile(WriteFile(m_Dir, QStringLiteral("some.stl"), ManyFacets(3, 1))));
    QCOMPARE(LastConsoleLine(*m_Window), QStringLiteral("Opened some.stl: 3 triangles, 1 of them without area"));
    // One facet takes the singular, and the part about missing area is left out when there is
    // nothing to report.
    QVERIFY(m_Window->OpenStlFile(WriteFile(m_Dir, QStringLiteral("one.stl"), ManyFacets(1))));
    QCOMPARE(LastConsoleLine(*m_Window), QStringLiteral("Opened one.stl: 1 triangle"));
}

// The file is read on a thread of its own: the call returns before the mesh
// is there, the status bar shows the read with a bar and a Cancel button, a
// second file waits its turn, and the mesh arrives in the view that was
// current at the start.
void TestDemo::backgroundLoadKeepsTheWindowLive()
{
    QVERIFY(m_Dir.isValid());
    // The file has to be large enough for the read to be still running during the checks below. A
    // tiny one could be finished before the second file is tried.
    const QString path = WriteFile(m_Dir, QStringLiteral("many.stl"), ManyFacets(60000));
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    // The spy is connected before the load starts, so the signal cannot be missed.
    QSignalSpy opened(m_Window, &Demo::DemoWindow::StlFileOpened);

    QVERIFY(m_Window->BeginOpenStlFile(path));
    QVERIFY(m_Window->IsOpeningStlFile());
    QCOMPARE(SceneSize(view), 0);
    QWidget* indicator = LoadIndicator(*m_Window);
    QVERIFY(indicator);
    QVERIFY(indicator->findChild<QProgressBar*>());
    QVERIFY(indicator->findChild<QPushButton*>(QStringLiteral("stlLoadCancel")));

    // A second file is refused with false and a console line while a read is running.
    QVERIFY(!m_Window->BeginOpenStlFile(WriteFile(m_Dir, QStringLiteral("other.stl"), ManyFacets(1))));
    QVERIFY(LastConsoleLine(*m_Window).startsWith(QStringLiteral("Still opening")));

    // Another tab becomes current meanwhile: the mesh still goes where the
    // file was opened.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    QVERIFY(ActiveView(*m_Window) != view);

    // Waiting runs the event loop, through which the result reaches the window. The 60000 here is
    // milliseconds, not the facet count above.
    QVERIFY(opened.wait(60000));
    // The signal carries the path as it was given and whether the file was opened.
    QCOMPARE(opened.at(0).at(0).toString(), path);
    QCOMPARE(opened.at(0).at(1).toBool(), true);
    QVERIFY(!m_Window->IsOpeningStlFile());
    QCOMPARE(SceneSize(view), 1);
    // The tab made during the load is still current and has stayed empty, so the mesh did not
    // follow the current tab.
    QCOMPARE(SceneSize(ActiveView(*m_Window)), 0);
    QVERIFY2(LastConsoleLine(*m_Window).startsWith(QStringLiteral("Opened many.stl: ")), qPrintable(LastConsoleLine(*m_Window)));
    // The indicator may go a little after the signal, so this retries instead of checking once.
    QTRY_VERIFY(!LoadIndicator(*m_Window));
}

void TestDemo::cancelStopsTheLoad()
{
    QVERIFY(m_Dir.isValid());
    const QString path = WriteFile(m_Dir, QStringLiteral("many.stl"), ManyFacets(60000));
    // The start page is current here, so a completed load would add a tab. An unchanged count at
    // the end shows that the cancelled one left none behind.
    const int tabs = Area(*m_Window)->subWindowList().size();
    QSignalSpy opened(m_Window, &Demo::DemoWindow::StlFileOpened);

    QVERIFY(m_Window->BeginOpenStlFile(path));
    QWidget* indicator = LoadIndicator(*m_Window);
    QVERIFY(indicator);
    auto* cancel = indicator->findChild<QPushButton*>(QStringLiteral("stlLoadCancel"));
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);

    // A cancelled load ends with the same signal as a finished one, with false as its second
    // value. Code waiting for the end of a load needs no separate case.
    QVERIFY(opened.wait(60000));
    QCOMPARE(opened.at(0).at(1).toBool(), false);
    // This message gives the whole path in the platform's notation, unlike the one for an opened
    // file, which gives the name alone.
    QCOMPARE(LastConsoleLine(*m_Window), QStringLiteral("Opening %1 cancelled").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
    QTRY_VERIFY(!LoadIndicator(*m_Window));
    // The next file opens as usual.
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
}

// The window goes while its file is read: the read stops and nothing is left
// running (the sanitizer build watches the thread).
void TestDemo::closingTheWindowDuringALoad()
{
    QVERIFY(m_Dir.isValid());
    QVERIFY(m_Window->BeginOpenStlFile(WriteFile(m_Dir, QStringLiteral("many.stl"), ManyFacets(60000))));
    // Deleted without waiting, while the read is expected to be still going on. The window's
    // destruction has to bring the thread to its end.
    delete m_Window;
    m_Window = nullptr;
    // No event loop runs between here and the end of the test, so objects left to deleteLater are
    // destroyed explicitly, while the sanitizer can still tie them to this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The mesh is shown as soon as it is read; its feature edges, found on a
// thread of their own, follow: the very edges a full read gives.
void TestDemo::edgesFollowTheShownMesh()
{
    QSignalSpy found(m_Window, &Demo::DemoWindow::StlEdgesFound);
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    const std::vector<Tarvo::API::SceneNode> nodes = view->GetView().GetSceneManager().GetNodes();
    QCOMPARE(nodes.size(), std::size_t(1));
    const Tarvo::API::EntitySceneNode node(nodes.front());
    // No edges yet right after the open: the mesh is shown without them. If the open waited for
    // the edges, this would fail.
    QVERIFY(node.GetMesh()->edges.empty());
    // Retries while events are processed, until the edges have been reported once.
    QTRY_COMPARE(found.count(), 1);
    QCOMPARE(found.first().first().toString(), QStringLiteral(VELMORA_DEMO_SAMPLE));

    std::string error;
    const Tarvo::API::TopoShape full = Tarvo::API::StlReader::ReadFile(VELMORA_DEMO_SAMPLE, error);
    QVERIFY(!full.IsNull());
    // The full read computes its edges in one go and serves as the reference for those found in
    // the background.
    const std::vector<std::array<int, 2>> expected = Tarvo::API::TopoShapeConvert().ToEntityNode(full, 0).GetMesh()->edges;
    // Without this, two empty lists would compare equal and the test would prove nothing.
    QVERIFY(!expected.empty());
    // The node was made before the edges were found and shows them all the same, so it refers to
    // the scene's data and is not a snapshot of it.
    QVERIFY(node.GetFeatureEdges() == expected);
}

// The window goes while the edges of a shown file are looked for: the search
// stops and nothing is left running (the sanitizer build watches the thread).
void TestDemo::closingTheWindowWhileEdgesAreFound()
{
    QVERIFY(m_Dir.isValid());
    // Returns once the mesh is shown, with the search for edges still to finish. The many separate
    // facets give that search enough work to be caught in the middle.
    QVERIFY(m_Window->OpenStlFile(WriteFile(m_Dir, QStringLiteral("many.stl"), ManyFacets(60000))));
    delete m_Window;
    m_Window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Delivers whatever the search had already queued, now that the window is gone. A result
    // addressed to the deleted window would show up here.
    QCoreApplication::processEvents();
}

void TestDemo::themeCommands()
{
    // The light theme goes first, so that the last check below means something: its rule for
    // execCommand must be gone after the switch, which shows that a theme replaces the style sheet
    // and does not add to it.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("LightTheme"), QString()));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QToolButton#execCommand")));
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("DarkTheme"), QString()));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("rgb(50,50,50)")));
    QVERIFY(!qApp->styleSheet().contains(QStringLiteral("QToolButton#execCommand")));
}

// The Window menu's Dark and Light Theme entries show the current theme, one at a time.
void TestDemo::themeEntriesAreOneChoice()
{
    // Searches the window's direct children and gives null for an unknown id, which the check
    // below turns into a failure.
    auto entry = [this](const char* id) -> KyAction* {
        for (KyAction* action : m_Window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (action->GetCommandId() == QLatin1String(id))
                return action;
        return nullptr;
    };
    KyAction* dark = entry("DarkTheme");
    KyAction* light = entry("LightTheme");
    QVERIFY(dark && light);
    // Starts from a known theme instead of relying on which one the window comes up with.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("LightTheme"), QString()));
    QVERIFY(dark->isCheckable() && light->isCheckable());
    QVERIFY(light->isChecked());
    QVERIFY(!dark->isChecked());
    dark->trigger();
    QVERIFY(dark->isChecked());
    QVERIFY(!light->isChecked());
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("rgb(50,50,50)")));
    // Choosing the current one again keeps it chosen.
    dark->trigger();
    // A checkable action on its own flips with every trigger, so the second one would switch the
    // entry off. Something has to keep the current theme's entry on.
    QVERIFY(dark->isChecked());
}

// The command line's first file goes into the current tab, each later one
// into a tab of its own, titled after it.
void TestDemo::laterFilesGetTabsOfTheirOwn()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* first = ActiveView(*m_Window);
    const int tabs = Area(*m_Window)->subWindowList().size();
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    // A request for one file, made before the open it applies to. The third open below goes into
    // the current tab without it.
    m_Window->OpenNextFileInNewTab();
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs + 1);
    KyWindow3d* second = ActiveView(*m_Window);
    QVERIFY(second && second != first);
    // The first view still has one node, so the second file did not go into both.
    QCOMPARE(SceneSize(first), 1);
    QCOMPARE(SceneSize(second), 1);
    QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QFileInfo(QStringLiteral(VELMORA_DEMO_SAMPLE)).fileName());
    // Only the next file: the one after goes into the current tab again.
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs + 1);
    QCOMPARE(SceneSize(second), 2);
}

// The demo's own lines are information or errors, not platform warnings.
void TestDemo::messagesHaveTheirKinds()
{
    auto* list = m_Window->findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"))->findChild<QListWidget*>();
    QVERIFY(list);
    // The console list stores the kind of a line as a number one role above UserRole.
    auto lastKind = [list] { return list->item(list->count() - 1)->data(Qt::UserRole + 1).toInt(); };
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(lastKind(), 7);
    // No test writes missing.stl into the shared folder, so this open fails. It gives kind 8,
    // while the successful open above and Undo below give 7.
    QVERIFY(!m_Window->OpenStlFile(m_Dir.filePath(QStringLiteral("missing.stl"))));
    QCOMPARE(lastKind(), 8);
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("Undo"), QString()));
    QCOMPARE(lastKind(), 7);
}

namespace {

// Types a line into the console and presses Enter.
void Type(Demo::DemoWindow& window, const QString& line)
{
    auto* input = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(input);
    // The focus goes to the input line first, as it would when a user clicks into it before
    // typing.
    input->setFocus();
    QTest::keyClicks(input, line);
    // Return submits the line. If the command asks for input, this call does not come back until
    // the command has ended, so a test that wants to answer must arrange that beforehand.
    QTest::keyClick(input, Qt::Key_Return);
}

} // namespace

void TestDemo::shapeCommandPromptsOnTheConsole()
{
    // Shapes and expressions need a view to work on. withoutAViewTabTheConsoleSaysWhy shows what
    // happens without one.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    auto* list = m_Window->findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);

    // The command waits for its answer in a nested loop; the answer is typed
    // from inside it.
    QString prompt;
    // Set up before Box is typed, because typing it blocks until the command is done. The timer
    // fires inside the command's own loop, notes the prompt and types the three sizes.
    QTimer::singleShot(50, this, [&] {
        prompt = list->item(list->count() - 1)->text();
        Type(*m_Window, QStringLiteral("40 20 10"));
    });
    Type(*m_Window, QStringLiteral("Box"));

    // The prompt stays empty if the timer did not fire during the command, and the check then
    // fails.
    QVERIFY2(prompt.startsWith(QStringLiteral("---> Box size")), qPrintable(prompt));
    QCOMPARE(SceneSize(view), 1);
    QVERIFY2(LastConsoleLine(*m_Window).startsWith(QStringLiteral("Box added")), qPrintable(LastConsoleLine(*m_Window)));
}

void TestDemo::expressionsOnTheConsole()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    // The value 42 has to survive from one console line to the next, so that x / 2 gives 21.
    Type(*m_Window, QStringLiteral("x = 6 * 7"));
    Type(*m_Window, QStringLiteral("x / 2"));
    QVERIFY2(LastConsoleLine(*m_Window).contains(QStringLiteral("21")), qPrintable(LastConsoleLine(*m_Window)));
}

// The three rows take different ways through the console: a command that prompts, an expression,
// and a view command. In all of them the message must quote the typed line.
void TestDemo::withoutAViewTabTheConsoleSaysWhy_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("subject");
    QTest::newRow("shape command") << "Box" << "Box";
    QTest::newRow("expression") << "x = 1" << "x = 1";
    QTest::newRow("view command") << "TopView" << "TopView";
}

void TestDemo::withoutAViewTabTheConsoleSaysWhy()
{
    QFETCH(QString, line);
    QFETCH(QString, subject);

    // The start page is current: nothing can run, and the console says so
    // once, right after the typed line.
    QVERIFY(!ActiveView(*m_Window));
    auto* list = m_Window->findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);
    const int tabs = Area(*m_Window)->subWindowList().size();
    Type(*m_Window, line);

    // Guards the index below: the echo of the typed line and the message after it make at least
    // two lines.
    QVERIFY(list->count() >= 2);
    // The echo stands directly before the message, so exactly one line was written in reply.
    QCOMPARE(list->item(list->count() - 2)->text(), QStringLiteral(">> ") + line);
    const QString message = LastConsoleLine(*m_Window);
    QVERIFY2(message.startsWith(QStringLiteral("No view tab is current for \"%1\"").arg(subject)), qPrintable(message));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
}

void TestDemo::demoTestCaseRunsOnTheCurrentTab()
{
    auto* model = m_Window->findChild<KyTestCaseModel*>();
    QVERIFY(model);
    // The case sits below a group item in the tree, so the search has to be recursive. The
    // parent's text is checked further down.
    const QList<QStandardItem*> found = model->findItems(QStringLiteral("Box, cylinder and sphere"),
                                                         Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->parent()->text(), QStringLiteral("Demo"));

    // Nothing to run it on while the start page is current.
    QVERIFY(!model->Run(found[0]->index()));
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* first = ActiveView(*m_Window);
    QVERIFY(model->Run(found[0]->index()));
    // One node each for the box, the cylinder and the sphere.
    QCOMPARE(SceneSize(first), 3);

    // With two view tabs, the case goes to the current one only.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* second = ActiveView(*m_Window);
    QVERIFY(second && second != first);
    QMdiSubWindow* firstTab = nullptr;
    for (QMdiSubWindow* tab : Area(*m_Window)->subWindowList()) {
        // The tab's widget may be the view itself or a container around it, so both are accepted.
        if (tab->widget() && (tab->widget() == first || tab->widget()->isAncestorOf(first)))
            firstTab = tab;
    }
    QVERIFY(firstTab);
    Area(*m_Window)->setActiveSubWindow(firstTab);
    QCOMPARE(ActiveView(*m_Window), first);
    QVERIFY(model->Run(found[0]->index()));
    // The second run adds three more shapes to the first view, 3 + 3, and the tab that was made
    // last stays empty.
    QCOMPARE(SceneSize(first), 6);
    QCOMPARE(SceneSize(second), 0);
}

void TestDemo::openTitlesTheCurrentTabAfterTheFile()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    // Title of a new view tab before a file is opened into it.
    QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QStringLiteral("{3D}"));
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QStringLiteral("bracket.stl"));
    // The start page keeps its title.
    QCOMPARE(Area(*m_Window)->subWindowList().first()->windowTitle(), QStringLiteral("Start"));
}

void TestDemo::pickMessages()
{
    // The handler is called directly with the picked ids, so the wording is tested without a real
    // pick: none, one, then several joined by commas.
    m_Window->OnSelectElement({});
    QVERIFY2(LastConsoleLine(*m_Window).startsWith(QStringLiteral("Nothing picked")), qPrintable(LastConsoleLine(*m_Window)));
    m_Window->OnSelectElement({7});
    QCOMPARE(LastConsoleLine(*m_Window), QStringLiteral("Picked part 7 (highlighted in the view)"));
    m_Window->OnSelectElement({3, 9});
    QCOMPARE(LastConsoleLine(*m_Window), QStringLiteral("Picked parts 3, 9 (highlighted in the view)"));
}

void TestDemo::startPageFitsASmallWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("large") << QSize(1200, 800);
    // 1280 x 1024 at scale 2 leaves 640 x 512 logical pixels, the unit in which Qt lays out
    // widgets.
    QTest::newRow("a 1280 x 1024 screen at scale 2") << QSize(640, 512);
}

void TestDemo::startPageFitsASmallWindow()
{
    // Whatever room the start page gets, it is not larger than its tab, its
    // banner is shown whole (scaled down where needed) and the Open button
    // stays on the page.
    QFETCH(QSize, windowSize);
    m_Window->resize(windowSize);
    // Gives the layout time to settle. Sizes read straight after the resize could still be the old
    // ones.
    QTest::qWait(50);
    // The start page is the first tab, as openTitlesTheCurrentTabAfterTheFile also relies on.
    QMdiSubWindow* tab = Area(*m_Window)->subWindowList().first();
    Area(*m_Window)->setActiveSubWindow(tab);
    QTest::qWait(50);
    QWidget* page = tab->widget();
    QVERIFY(page);
    QVERIFY2(page->height() <= Area(*m_Window)->viewport()->height(), "the page is taller than its tab");
    auto* banner = page->findChild<QLabel*>(QStringLiteral("label"));
    auto* open = page->findChild<QPushButton*>(QStringLiteral("openButton"));
    QVERIFY(banner && open);
    // Read through the property because QLabel::pixmap() returns a pointer in Qt 5 and a value in
    // Qt 6, while the property reads the same in both.
    const QPixmap shown = banner->property("pixmap").value<QPixmap>();
    QVERIFY(!shown.isNull());
    // The label must be as wide as the picture. In height it needs the picture's own or 200,
    // whichever is less: a picture 150 high needs 150, one 400 high needs 200.
    QVERIFY2(banner->width() >= shown.width() && banner->height() >= std::min(shown.height(), 200),
             qPrintable(QStringLiteral("a banner of %1x%2 in a label of %3x%4")
                            .arg(shown.width()).arg(shown.height()).arg(banner->width()).arg(banner->height())));
    QVERIFY(page->rect().contains(open->geometry()));
    // The banner keeps its proportions: the demo shows its own, whole.
    const QSize source = QPixmap(QStringLiteral(":/demo/banner.svg")).size();
    // An empty size would mean that the banner could not be loaded, and the ratio below would
    // divide by zero.
    QVERIFY(!source.isEmpty());
    const double ratio = double(shown.width()) / shown.height();
    // Scaling to whole pixels shifts the ratio a little: a 4:1 banner scaled to 333 x 83 has
    // 4.012. The tolerance allows for that but not for a visible distortion.
    QVERIFY2(std::abs(ratio - double(source.width()) / source.height()) < 0.05, qPrintable(QString::number(ratio)));
}

void TestDemo::customisationMenusAndRecentFiles()
{
    QTemporaryDir settingsDir;
    QVERIFY(settingsDir.isValid());
    // Has to come before EnableCustomisation, so that what it reads and writes lies in the
    // temporary folder and not in the user's own settings.
    UseSettingsIn(settingsDir);

    m_Window->EnableCustomisation(true);
    QMenu* fileMenu = nullptr;
    for (QAction* action : m_Window->menuBar()->actions()) {
        if (action->text() == QLatin1String("&File"))
            fileMenu = action->menu();
    }
    QVERIFY(fileMenu);
    // "Open Recent" right below Open.
    const QList<QAction*> entries = fileMenu->actions();
    // Stays at -1 if the menu has no Open entry.
    int open = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (auto* command = qobject_cast<KyAction*>(entries[i]); command && command->GetCommandId() == "Open")
            open = i;
    }
    // Covers both a missing Open and an Open in last place, where the next index would be outside
    // the list.
    QVERIFY(open >= 0 && open + 1 < entries.size());
    QMenu* recentMenu = entries[open + 1]->menu();
    QVERIFY(recentMenu);
    QCOMPARE(recentMenu->title(), QStringLiteral("Open &Recent"));

    // Every opened file is listed; choosing it opens it again.
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    // The list holds cleaned paths, so the compiled-in path is cleaned before comparing, in case
    // it contains parts such as "..".
    const QString sample = QDir::cleanPath(QStringLiteral(VELMORA_DEMO_SAMPLE));
    QCOMPARE(m_Window->GetRecentFiles()->GetFiles(), QStringList({sample}));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    const int before = SceneSize(view);
    // The menu is not popped up here. Sending its signal by name makes it fill itself as it would
    // for a user.
    QMetaObject::invokeMethod(recentMenu, "aboutToShow");
    // value() gives null for an empty menu, where at() would stop the program.
    QAction* entry = recentMenu->actions().value(0);
    QVERIFY(entry);
    QCOMPARE(entry->data().toString(), sample);
    entry->trigger();
    // Choosing the entry opens the file into the current tab, so the same view gains a second
    // node.
    QCOMPARE(SceneSize(view), before + 1);

    // The two editors open from their commands; the dialog is closed by the user.
    for (const char* id : {"ConfigureShortcuts", "ConfigureToolbars"}) {
        QString shown;
        // The editor is modal, so ExecuteCommand returns when it has been closed. The timer fires
        // inside the dialog's loop, notes which editor is open and closes it; the captured string
        // is still alive because the call is waiting.
        QTimer::singleShot(0, [&shown]() {
            QWidget* dialog = QApplication::activeModalWidget();
            if (qobject_cast<Tarvo::QtUi::KyShortcutEditor*>(dialog))
                shown = QStringLiteral("shortcuts");
            else if (qobject_cast<Tarvo::QtUi::KyToolBarEditor*>(dialog))
                shown = QStringLiteral("toolbars");
            // Rejects whatever dialog is open, even an unexpected one. The test then fails on the
            // comparison below instead of hanging.
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        QVERIFY(m_Window->ExecuteCommand(QString::fromLatin1(id), QString()));
        QCOMPARE(shown, QString::fromLatin1(id) == QLatin1String("ConfigureShortcuts") ? QStringLiteral("shortcuts")
                                                                                    : QStringLiteral("toolbars"));
    }
    // Clears the settings while the temporary folder still exists.
    QSettings().clear();
}

void TestDemo::fileNamedByBytesTheLocaleCannotHold_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing file") << true;
    QTest::newRow("no such file") << false;
}

void TestDemo::fileNamedByBytesTheLocaleCannotHold()
{
    // Latin-1 bytes under a UTF-8 locale: the reader gets the bytes as they
    // are, and everything the user sees names the file as Latin-1 reads it.
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The byte 0xE4 followed by "r" is not valid UTF-8, so a QString cannot carry this name to the
    // file system and back. The escape ends at the "r", which is not a hexadecimal digit.
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/p\xe4rt.stl";
    if (exists) {
        QFile sample(QStringLiteral(VELMORA_DEMO_SAMPLE));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray data = sample.readAll();
        // Written with the C library, which takes the name as bytes. QFile would encode a QString
        // and produce another name.
        FILE* out = std::fopen(path.c_str(), "wb");
        QVERIFY(out);
        std::fwrite(data.constData(), 1, size_t(data.size()), out);
        std::fclose(out);
    }
    // The same name with the character that 0xE4 stands for in Latin-1. This is the form for
    // display; under UTF-8 it encodes to two bytes and so names a different file.
    const QString shown = dir.path() + QStringLiteral("/p\u00e4rt.stl");

    QTemporaryDir settingsDir;
    QVERIFY(settingsDir.isValid());
    // The recent files checked at the end are then those of this test alone.
    UseSettingsIn(settingsDir);
    m_Window->EnableCustomisation(false);

    // The first argument is what the user sees, the second is what the reader opens. Passing the
    // shown name alone would look for a file that does not exist.
    QCOMPARE(m_Window->OpenStlFile(shown, path), exists);
    const QString message = LastConsoleLine(*m_Window);
    if (exists) {
        QVERIFY2(message.startsWith(QStringLiteral("Opened p\u00e4rt.stl: ")), qPrintable(message));
        QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QStringLiteral("p\u00e4rt.stl"));
        QCOMPARE(SceneSize(ActiveView(*m_Window)), 1);
    } else {
        // The failure message gives the full path in its shown form, followed by the reader's
        // reason with the system's own text for a missing file.
        QCOMPARE(message, QStringLiteral("Cannot open ") + QDir::toNativeSeparators(shown)
                              + QStringLiteral(": cannot open the file: No such file or directory"));
    }
    // The shown name would not open the file again: it is not kept.
    QCOMPARE(m_Window->GetRecentFiles()->GetFiles(), QStringList());
    // Clears the settings before the temporary folder goes.
    QSettings().clear();
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
