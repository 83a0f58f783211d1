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

#include <VelmoraAPI/SceneManager.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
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

QString CommandFileFromAppDir()
{
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(QStringLiteral(VELMORA_DEMO_COMMAND_FILE));
}

QMdiArea* Area(Demo::DemoWindow& window)
{
    return qobject_cast<QMdiArea*>(window.centralWidget());
}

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

int SceneSize(KyWindow3d* view)
{
    return view->GetView().GetSceneManager().GetNodeCount();
}

} // namespace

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
    void themeCommands();
    void shapeCommandPromptsOnTheConsole();
    void expressionsOnTheConsole();
    void withoutAViewTabTheConsoleSaysWhy_data();
    void withoutAViewTabTheConsoleSaysWhy();
    void demoTestCaseRunsOnTheCurrentTab();
    void customisationMenusAndRecentFiles();

private:
    Demo::DemoWindow* m_Window = nullptr;
    QTemporaryDir m_Dir;
};

void TestDemo::init()
{
    KyMainWindow::InitializeApplication(QStringLiteral("velmora-demo.cfg"));
    Demo::DemoWindow::RegisterTestCases();
    m_Window = new Demo::DemoWindow;
    m_Window->InitializeWindow(QStringLiteral("Demo"), CommandFileFromAppDir());
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
}

void TestDemo::cleanup()
{
    delete m_Window;
    m_Window = nullptr;
    qApp->setStyleSheet(QString());
}

void TestDemo::commandFileGivesEveryCommand()
{
    QSet<QString> ids;
    for (KyAction* action : m_Window->findChildren<KyAction*>()) {
        if (action->parent() == m_Window)
            ids.insert(action->GetCommandId());
    }
    const QStringList wanted = {
        "Open", "New", "Save", "SaveAs", "Undo", "Redo", "About", "Quit", "Start", "OnlineExchange",
        "TopView", "BottomView", "FrontView", "BackView", "RightView", "LeftView", "IsoView",
        "ZoomToFit", "ZoomByRect", "Pick", "DarkTheme", "LightTheme"};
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
    EchoTranslator translator;
    m_Window = new Demo::DemoWindow;
    m_Window->InitializeWindow(QStringLiteral("Demo"), CommandFileFromAppDir());

    const QString title = EchoTranslator::Marked("Tarvo::QtUi::KyMainWindow", QStringLiteral("&Window"));
    QStringList menus;
    QMenu* windowMenu = nullptr;
    for (QAction* action : m_Window->menuBar()->actions()) {
        menus.append(action->text());
        if (action->text() == title)
            windowMenu = action->menu();
    }
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Shapes", title, "&Help"}));
    QVERIFY(windowMenu);
    QStringList ids;
    for (QAction* action : windowMenu->actions()) {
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
    const int tabs = Area(*m_Window)->subWindowList().size();

    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs + 1);
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    QCOMPARE(Area(*m_Window)->currentSubWindow()->windowTitle(), QStringLiteral("bracket.stl"));
    QCOMPARE(SceneSize(view), 1);
    QVERIFY(LastConsoleLine(*m_Window).contains(QStringLiteral("bracket.stl")));
}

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

void TestDemo::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("withTab");

    QByteArray truncated(80, ' ');
    truncated.append(char(0x0a)).append(char(0)).append(char(0)).append(char(0)); // 10 facets promised
    truncated.append(QByteArray(50 * 3, char(0)));                                // 3 present
    QTest::newRow("truncated binary, start page current") << truncated << false;
    QTest::newRow("truncated binary, view tab current") << truncated << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("broken ascii") << QByteArray("solid part\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0\n")
                                  << true;
}

void TestDemo::damagedFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, withTab);

    QVERIFY(m_Dir.isValid());
    const QString name = m_Dir.filePath(QStringLiteral("damaged.stl"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    if (withTab)
        QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* before = ActiveView(*m_Window);
    const int tabs = Area(*m_Window)->subWindowList().size();

    QVERIFY(!m_Window->OpenStlFile(name));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
    QCOMPARE(ActiveView(*m_Window), before);
    if (before)
        QCOMPARE(SceneSize(before), 0);
    const QString message = LastConsoleLine(*m_Window);
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open")) && message.count(QStringLiteral("damaged.stl")) == 1,
             qPrintable(message));
}

void TestDemo::themeCommands()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("LightTheme"), QString()));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QToolButton#execCommand")));
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("DarkTheme"), QString()));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("rgb(50,50,50)")));
    QVERIFY(!qApp->styleSheet().contains(QStringLiteral("QToolButton#execCommand")));
}

namespace {

// Types a line into the console and presses Enter.
void Type(Demo::DemoWindow& window, const QString& line)
{
    auto* input = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(input);
    input->setFocus();
    QTest::keyClicks(input, line);
    QTest::keyClick(input, Qt::Key_Return);
}

} // namespace

void TestDemo::shapeCommandPromptsOnTheConsole()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    auto* list = m_Window->findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);

    // The command waits for its answer in a nested loop; the answer is typed
    // from inside it.
    QString prompt;
    QTimer::singleShot(50, this, [&] {
        prompt = list->item(list->count() - 1)->text();
        Type(*m_Window, QStringLiteral("40 20 10"));
    });
    Type(*m_Window, QStringLiteral("Box"));

    QVERIFY2(prompt.startsWith(QStringLiteral("---> Box size")), qPrintable(prompt));
    QCOMPARE(SceneSize(view), 1);
    QVERIFY2(LastConsoleLine(*m_Window).startsWith(QStringLiteral("Box added")), qPrintable(LastConsoleLine(*m_Window)));
}

void TestDemo::expressionsOnTheConsole()
{
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    Type(*m_Window, QStringLiteral("x = 6 * 7"));
    Type(*m_Window, QStringLiteral("x / 2"));
    QVERIFY2(LastConsoleLine(*m_Window).contains(QStringLiteral("21")), qPrintable(LastConsoleLine(*m_Window)));
}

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

    QVERIFY(list->count() >= 2);
    QCOMPARE(list->item(list->count() - 2)->text(), QStringLiteral(">> ") + line);
    const QString message = LastConsoleLine(*m_Window);
    QVERIFY2(message.startsWith(QStringLiteral("No view tab is current for \"%1\"").arg(subject)), qPrintable(message));
    QCOMPARE(Area(*m_Window)->subWindowList().size(), tabs);
}

void TestDemo::demoTestCaseRunsOnTheCurrentTab()
{
    auto* model = m_Window->findChild<KyTestCaseModel*>();
    QVERIFY(model);
    const QList<QStandardItem*> found = model->findItems(QStringLiteral("Box, cylinder and sphere"),
                                                         Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->parent()->text(), QStringLiteral("Demo"));

    // Nothing to run it on while the start page is current.
    QVERIFY(!model->Run(found[0]->index()));
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* first = ActiveView(*m_Window);
    QVERIFY(model->Run(found[0]->index()));
    QCOMPARE(SceneSize(first), 3);

    // With two view tabs, the case goes to the current one only.
    QVERIFY(m_Window->ExecuteCommand(QStringLiteral("New"), QString()));
    KyWindow3d* second = ActiveView(*m_Window);
    QVERIFY(second && second != first);
    QMdiSubWindow* firstTab = nullptr;
    for (QMdiSubWindow* tab : Area(*m_Window)->subWindowList()) {
        if (tab->widget() && (tab->widget() == first || tab->widget()->isAncestorOf(first)))
            firstTab = tab;
    }
    QVERIFY(firstTab);
    Area(*m_Window)->setActiveSubWindow(firstTab);
    QCOMPARE(ActiveView(*m_Window), first);
    QVERIFY(model->Run(found[0]->index()));
    QCOMPARE(SceneSize(first), 6);
    QCOMPARE(SceneSize(second), 0);
}

void TestDemo::customisationMenusAndRecentFiles()
{
    QTemporaryDir settingsDir;
    QVERIFY(settingsDir.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("demo"));

    m_Window->EnableCustomisation(true);
    QMenu* fileMenu = nullptr;
    for (QAction* action : m_Window->menuBar()->actions()) {
        if (action->text() == QLatin1String("&File"))
            fileMenu = action->menu();
    }
    QVERIFY(fileMenu);
    // "Open Recent" right below Open.
    const QList<QAction*> entries = fileMenu->actions();
    int open = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (auto* command = qobject_cast<KyAction*>(entries[i]); command && command->GetCommandId() == "Open")
            open = i;
    }
    QVERIFY(open >= 0 && open + 1 < entries.size());
    QMenu* recentMenu = entries[open + 1]->menu();
    QVERIFY(recentMenu);
    QCOMPARE(recentMenu->title(), QStringLiteral("Open &Recent"));

    // Every opened file is listed; choosing it opens it again.
    QVERIFY(m_Window->OpenStlFile(QStringLiteral(VELMORA_DEMO_SAMPLE)));
    const QString sample = QDir::cleanPath(QStringLiteral(VELMORA_DEMO_SAMPLE));
    QCOMPARE(m_Window->GetRecentFiles()->GetFiles(), QStringList({sample}));
    KyWindow3d* view = ActiveView(*m_Window);
    QVERIFY(view);
    const int before = SceneSize(view);
    QMetaObject::invokeMethod(recentMenu, "aboutToShow");
    QAction* entry = recentMenu->actions().value(0);
    QVERIFY(entry);
    QCOMPARE(entry->data().toString(), sample);
    entry->trigger();
    QCOMPARE(SceneSize(view), before + 1);

    // The two editors open from their commands; the dialog is closed by the user.
    for (const char* id : {"ConfigureShortcuts", "ConfigureToolbars"}) {
        QString shown;
        QTimer::singleShot(0, [&shown]() {
            QWidget* dialog = QApplication::activeModalWidget();
            if (qobject_cast<Tarvo::QtUi::KyShortcutEditor*>(dialog))
                shown = QStringLiteral("shortcuts");
            else if (qobject_cast<Tarvo::QtUi::KyToolBarEditor*>(dialog))
                shown = QStringLiteral("toolbars");
            if (auto* modal = qobject_cast<QDialog*>(dialog))
                modal->reject();
        });
        QVERIFY(m_Window->ExecuteCommand(QString::fromLatin1(id), QString()));
        QCOMPARE(shown, QString::fromLatin1(id) == QLatin1String("ConfigureShortcuts") ? QStringLiteral("shortcuts")
                                                                                    : QStringLiteral("toolbars"));
    }
    QSettings().clear();
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
