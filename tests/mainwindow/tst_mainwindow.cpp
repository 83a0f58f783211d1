/*
 * Drives a main window through its life: construction, which builds nothing visible, then
 * InitializeWindow, which reads a command file and adds the status bar, docks, central view and
 * menus, and then the events that reach the finished window. The cases look at the result through
 * Qt's object tree and send platform events through Probe, which reach the window as the current
 * listener. Flags such as withConsole must be set before InitializeWindow, since the window is
 * built there. The process-wide window pointer is shared between cases, so they keep their windows
 * local and leave none behind. A load failure opens a modal box that blocks the build, so cases
 * that expect one start a catcher first.
 */
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "mainwindow/TestSupport.h"
#include "support/EchoTranslator.h"

#include <VelmoraAPI/Probe.h>

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>

using Tarvo::API::Probe;
using Tarvo::API::Vector3;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWindow3d;
using TestSupport::FixtureUiFile;

namespace {

// Closes every message box that shows up while it runs, and remembers them.
class MessageBoxCatcher : public QObject
{
public:
    // Copies of what the box showed, taken while it is open, so that a case can check them after
    // the box is gone. The parent is a bare pointer and is meant for comparing with a window that
    // is still alive.
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QWidget* parent;
    };
    // One entry per box in the order they appeared, so the size tells how often the window warned.
    QList<Box> boxes;

    // Has to exist before the call that may raise a box. That call is stuck in the box's own event
    // loop, and the timer still fires there, so Poll can close the box and let the call return.
    MessageBoxCatcher()
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }

private:
    // Notes each new visible box before closing it, because closing may destroy it. A box that is
    // still visible at the next tick is skipped through m_Seen and so not counted twice.
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || m_Seen.contains(box))
                continue;
            m_Seen << box;
            boxes << Box{box->windowTitle(), box->text(), box->standardButtons(), box->icon(), box->parentWidget()};
            // A box without an OK button is rejected instead, so that it too ends its loop and the
            // test goes on.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        }
    }

    QTimer m_Timer;
    // QPointer turns null when its box is destroyed. With plain pointers, a later box that
    // happened to get the same address would pass for one already seen and would stay open.
    QList<QPointer<QMessageBox>> m_Seen;
};

// Notes the order in which InitializeWindow calls the overridable build steps. The three Create
// steps still run the base version, so a real window comes out.
class OrderWindow : public KyMainWindow
{
public:
    QStringList calls;
    void CreateStatusBar() override
    {
        calls << QStringLiteral("CreateStatusBar");
        KyMainWindow::CreateStatusBar();
    }
    void CreateDockWindows() override
    {
        calls << QStringLiteral("CreateDockWindows");
        KyMainWindow::CreateDockWindows();
    }
    QWidget* CreateCentralWidget() override
    {
        calls << QStringLiteral("CreateCentralWidget");
        return KyMainWindow::CreateCentralWidget();
    }
    void OnInitilizedUI() override
    {
        // The entry tells whether the central widget was already in place when this hook ran,
        // which a bare name in the list could not show.
        calls << (centralWidget() ? QStringLiteral("OnInitilizedUI with central") : QStringLiteral("OnInitilizedUI"));
    }
};

// Titles keep their ampersand mnemonics, as in "&File". menuBar() creates an empty bar if the
// window has none, so the result is then an empty list and not a crash.
QStringList MenuTitles(QMainWindow& window)
{
    QStringList result;
    for (QAction* action : window.menuBar()->actions())
        result << action->text();
    return result;
}

} // namespace

// Qt Test runs initTestCase first and the other slots in the order declared. A slot ending in
// _data fills a table, and the case of the same name then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void instanceFollowsTheLatestWindow();
    void constructorBuildsNothing();
    void initializeWindowBuildsTheFrame();
    void windowMenuJoinsTheFilesMenu();
    void missingCommandFileWarnsOnce();
    void commandFilePath_data();
    void commandFilePath();
    void loadFailureReasonInConsole_data();
    void loadFailureReasonInConsole();
    void translatedAndFixedTexts();
    void positionLabel_data();
    void positionLabel();
    void positionLabelKeepsItsWidth();
    void positionBeforeStatusBarIsIgnored();
    void warningsReachTheConsole();
    void withoutConsole();
    void withoutCentralWidget();
    void baseToolBarPlacement_data();
    void baseToolBarPlacement();
};

// Must run before the first window is made: it pins that asking for the instance does not create
// one.
void TestMainWindow::initTestCase()
{
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(nullptr));
    QCOMPARE(KyMainWindow::s_MainWindow, static_cast<KyMainWindow*>(nullptr));
}

// The windows are made with new so that the older one can go first; locals would be destroyed
// newest first. The last check makes sure that the pointer is cleared and does not dangle.
void TestMainWindow::instanceFollowsTheLatestWindow()
{
    auto* first = new KyMainWindow;
    QCOMPARE(KyMainWindow::Instance(), first);
    auto* second = new KyMainWindow;
    QCOMPARE(KyMainWindow::Instance(), second);
    QCOMPARE(KyMainWindow::s_MainWindow, second);
    // Destroying a window that is no longer the process-wide one changes nothing.
    delete first;
    QCOMPARE(KyMainWindow::Instance(), second);
    delete second;
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(nullptr));
}

void TestMainWindow::constructorBuildsNothing()
{
    KyMainWindow window;
    QVERIFY(!window.parentWidget());
    QVERIFY(window.isWindow());
    QCOMPARE(window.metaObject()->className(), "Tarvo::QtUi::KyMainWindow");
    QCOMPARE(window.metaObject()->superClass(), &QMainWindow::staticMetaObject);
    // One private slot, no signals, no properties.
    const QMetaObject* meta = window.metaObject();
    // The offset is the number of inherited methods, so the difference counts those the class
    // declares itself. A new slot, signal or invokable method in the window changes it and fails
    // here.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod slot = meta->method(meta->methodOffset());
    QCOMPARE(slot.methodSignature(), QByteArray("execute(QString,QString)"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Private);
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 0);
    QVERIFY(!window.centralWidget());
    QVERIFY(!window.GetOutputPane());
    QVERIFY(!window.GetPositionLabel());
    // Uses findChild because QMainWindow::statusBar() would create the missing bar by being asked
    // for it.
    QVERIFY(!window.findChild<QStatusBar*>());
    QVERIFY(!window.findChild<QDockWidget*>());
    QCOMPARE(window.GetWidget(), static_cast<QWidget*>(&window));
    QCOMPARE(window.GetInput(), QString());
}

void TestMainWindow::initializeWindowBuildsTheFrame()
{
    OrderWindow window;
    window.InitializeWindow(QStringLiteral("Velmora Test"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    // The status bar comes first and the hook last, after the central widget has been set. Derived
    // windows can rely on this order, so a change in it fails here.
    QCOMPARE(window.calls, (QStringList{"CreateStatusBar", "CreateDockWindows", "CreateCentralWidget",
                                        "OnInitilizedUI with central"}));
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora Test"));

    QLabel* label = window.GetPositionLabel();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("X:0, Y:0, Z:0"));
    QCOMPARE(label->parentWidget(), static_cast<QWidget*>(window.statusBar()));

    QDockWidget* dock = window.findChild<QDockWidget*>();
    QVERIFY(dock);
    // Compared as bare addresses, so the pane's own type need not match QDockWidget.
    QCOMPARE(static_cast<void*>(window.GetOutputPane()), static_cast<void*>(dock));
    QCOMPARE(dock->parentWidget(), static_cast<QWidget*>(&window));
    QCOMPARE(window.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Output"));

    // The file's menus first, then the window menu with the console toggle,
    // which shows the console's key.
    QCOMPARE(MenuTitles(window), (QStringList{"&File", "&View", "&Window"}));
    QMenu* windowMenu = window.menuBar()->actions().last()->menu();
    // A dock hands out the same toggle action at each call, so comparing pointers proves that the
    // menu holds the dock's own action and not a look-alike.
    QCOMPARE(windowMenu->actions(), QList<QAction*>{dock->toggleViewAction()});
    QCOMPARE(dock->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));

    auto* view = qobject_cast<KyWindow3d*>(window.centralWidget());
    QVERIFY(view);
    QCOMPARE(window.GetActiveView(), view);

    // The permanent label stays while a temporary message shows.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QStatusBar hides widgets added the normal way during such a message. isVisible also needs
    // the window to be shown, or the next check would fail whatever the status bar did.
    window.statusBar()->showMessage(QStringLiteral("busy"));
    QVERIFY(label->isVisible());
}

// The fixture already brings a "&Window" menu. The console toggle goes behind its one command, and
// no second menu with that title appears.
void TestMainWindow::windowMenuJoinsTheFilesMenu()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/window-menu.xml")));
    QCOMPARE(MenuTitles(window), (QStringList{"&Window", "&Help"}));
    QMenu* windowMenu = window.menuBar()->actions().first()->menu();
    const QList<QAction*> entries = windowMenu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(qobject_cast<Tarvo::QtUi::KyAction*>(entries.at(0))->GetCommandId(), QStringLiteral("Cascade"));
    QCOMPARE(entries.at(1), window.findChild<QDockWidget*>()->toggleViewAction());
}

// The first block is the counter-check: with a file that loads, no box may appear. The second
// catcher starts empty, so its count of 1 belongs to the broken window alone.
void TestMainWindow::missingCommandFileWarnsOnce()
{
    {
        MessageBoxCatcher catcher;
        KyMainWindow window;
        window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
        QVERIFY(catcher.boxes.isEmpty());
    }
    MessageBoxCatcher catcher;
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("Broken"), FixtureUiFile(QStringLiteral("commands/no-such-file.xml")));
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes.at(0).title, QStringLiteral("Critical Error"));
    QCOMPARE(catcher.boxes.at(0).text, QStringLiteral("Failed to load User interface"));
    QCOMPARE(catcher.boxes.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(catcher.boxes.at(0).icon, QMessageBox::Warning);
    QCOMPARE(catcher.boxes.at(0).parent, static_cast<QWidget*>(&window));

    // The window is built all the same.
    QCOMPARE(window.windowTitle(), QStringLiteral("Broken"));
    // Nothing came from the file, so the window menu stands alone, with the console toggle as its
    // one entry.
    QCOMPARE(MenuTitles(window), QStringList{QStringLiteral("&Window")});
    QCOMPARE(window.menuBar()->actions().first()->menu()->actions().size(), 1);
    QVERIFY(window.GetPositionLabel());
    QVERIFY(window.GetOutputPane());
    QVERIFY(qobject_cast<KyWindow3d*>(window.centralWidget()));
}

// A relative name is taken from the application directory; an absolute path
// is used as it stands, not put under the application directory.
void TestMainWindow::commandFilePath_data()
{
    QTest::addColumn<QString>("uiFile");
    QTest::newRow("relative to the application directory") << FixtureUiFile(QStringLiteral("commands/frame.xml"));
    QTest::newRow("absolute") << TestSupport::FixturePath(QStringLiteral("commands/frame.xml"));
    // Leads to the same frame.xml: "commands/.." cancels out and the double slash counts as one.
    QTest::newRow("absolute, not clean")
        << QStringLiteral(VELMORA_FIXTURES_DIR "/commands/../commands//frame.xml");
}

void TestMainWindow::commandFilePath()
{
    QFETCH(QString, uiFile);
    MessageBoxCatcher catcher;
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), uiFile);
    QVERIFY(catcher.boxes.isEmpty());
    // A loaded file gives its own menus plus the window menu; after a failed load just the window
    // menu is left, so a size of 1 would mean failure.
    QVERIFY(MenuTitles(window).size() > 1);
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);
    QCOMPARE(list->count(), 0);
}

// The warning box says that the file did not load; the console then keeps
// the platform's reason, "file:line: reason", as its one line.
void TestMainWindow::loadFailureReasonInConsole_data()
{
    // The kind selects what is put at the path, and the line is the number expected in the reason,
    // 0 where the failure belongs to no line of text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::newRow("no such file") << "missing" << 0;
    QTest::newRow("broken on line 3") << "broken" << 3;
    // Never opened by the shell: the load is refused at once, nothing blocks.
    QTest::newRow("named pipe") << "fifo" << 0;
    QTest::newRow("directory") << "directory" << 0;
    QTest::newRow("device") << "device" << 0;
}

void TestMainWindow::loadFailureReasonInConsole()
{
    QFETCH(QString, kind);
    QFETCH(int, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("ui.xml"));
    // "missing" has no branch here: the path stays at ui.xml in a fresh folder, where no such file
    // exists.
    if (kind == QLatin1String("broken")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text breaks off on its third line, after "Id=". The file object ends with this
        // branch, which flushes and closes the file before the window reads it.
        file.write("<UiCommands>\n  <Command Id=\"A\"/>\n  <Command Id=\n");
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits for a writer, and none comes here, so a load
        // that tried it would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        path = dir.path();
    } else if (kind == QLatin1String("device")) {
        // Reading this device never reaches an end, so the load has to be refused by file type and
        // not after reading.
        path = QStringLiteral("/dev/zero");
    }

    MessageBoxCatcher catcher;
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), path);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes.at(0).text, QStringLiteral("Failed to load User interface"));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);
    QCOMPARE(list->count(), 1);
    const QString item = list->item(0)->text();
    // For the broken file this gives "<folder>/ui.xml:3: ". The item must also be longer than the
    // prefix, so an empty reason fails.
    const QString prefix = path + QStringLiteral(":%1: ").arg(line);
    QVERIFY2(item.startsWith(prefix) && item.size() > prefix.size(), qPrintable(item));
    if (kind == QLatin1String("fifo") || kind == QLatin1String("directory") || kind == QLatin1String("device"))
        QVERIFY2(item.contains(QLatin1String("not a regular file")), qPrintable(item));

    // A window without the console is built all the same.
    TestSupport::RecordingWindow bare;
    bare.withConsole = false;
    // Without a console the reason has no list to go to, but the warning box still appears: the
    // same catcher goes from 1 to 2.
    bare.InitializeWindow(QStringLiteral("T"), path);
    QVERIFY(!bare.GetOutputPane());
    QCOMPARE(catcher.boxes.size(), 2);
}

// The window menu and the console go through translation in their own
// contexts; the warning box and the position label are shown as they stand.
void TestMainWindow::translatedAndFixedTexts()
{
    MessageBoxCatcher catcher;
    KyMainWindow window;
    {
        // The missing file serves two ends: it raises the warning box, and it leaves the window
        // menu as the sole menu to compare. The checks come after the translator's scope, so they
        // read texts set during the build.
        EchoTranslator translator;
        window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/no-such-file.xml")));
    }

    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes.at(0).title, QStringLiteral("Critical Error"));
    QCOMPARE(catcher.boxes.at(0).text, QStringLiteral("Failed to load User interface"));
    QCOMPARE(window.GetPositionLabel()->text(), QStringLiteral("X:0, Y:0, Z:0"));
    QCOMPARE(MenuTitles(window),
             QStringList{EchoTranslator::Marked("Tarvo::QtUi::KyMainWindow", QStringLiteral("&Window"))});
    QCOMPARE(window.findChild<QDockWidget*>()->windowTitle(),
             EchoTranslator::Marked("OutputDockWidget", QStringLiteral("Output")));
}

void TestMainWindow::positionLabel_data()
{
    // Row values must have exactly the column's type, hence the f suffixes below.
    QTest::addColumn<double>("modelSize");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("z");
    QTest::addColumn<QString>("text");
    // Three decimals until the window is told the model's size.
    QTest::newRow("mixed") << 0.0 << 1.0f << 2.5f << -0.125f << "X:1.000, Y:2.500, Z:-0.125";
    QTest::newRow("million") << 0.0 << 1000000.0f << 0.0f << 0.0f << "X:1000000.000, Y:0.000, Z:0.000";
    // -0.0001 rounds to zero at three decimals but would still print as "-0.000". The sign
    // therefore has to be judged after rounding, not on the raw value.
    QTest::newRow("no minus zero") << 0.0 << -0.0001f << -0.0f << 0.0f << "X:0.000, Y:0.000, Z:0.000";
    // A float widened to double keeps its binary value; rounding hides it.
    QTest::newRow("tenth") << 0.0 << 0.1f << 0.0f << 0.0f << "X:0.100, Y:0.000, Z:0.000";
    // The rows with a size fit 4 - floor(log10(size)) decimals, held between 0 and 6: 100 gives 2,
    // 2500 gives 1, 0.5 gives 5. As a float, 12.345 is slightly above its decimal value, so two
    // decimals show 12.35.
    QTest::newRow("model of 100") << 100.0 << 12.345f << -3.0f << 0.0f << "X:12.35, Y:-3.00, Z:0.00";
    QTest::newRow("model of 2500") << 2500.0 << 12.345f << -3.0f << 0.0f << "X:12.3, Y:-3.0, Z:0.0";
    QTest::newRow("model of 0.5") << 0.5 << 0.125f << 0.0f << 0.0f << "X:0.12500, Y:0.00000, Z:0.00000";
    // The size would call for fewer than zero decimals, so none are shown. 12.5 is exact in
    // binary, which makes this a true tie, and it goes to 13, not to the even 12.
    QTest::newRow("huge model") << 1e7 << 12.5f << 0.0f << 0.0f << "X:13, Y:0, Z:0";
    QTest::newRow("tiny model") << 1e-9 << 0.25f << 0.0f << 0.0f << "X:0.250000, Y:0.000000, Z:0.000000";
    // A negative size counts as no size at all and leaves the three decimals.
    QTest::newRow("nonsense size") << -4.0 << 1.0f << 0.0f << 0.0f << "X:1.000, Y:0.000, Z:0.000";
}

void TestMainWindow::positionLabel()
{
    QFETCH(double, modelSize);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, z);
    QFETCH(QString, text);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    // 0.0 in a row means that the window is never told a size, not that it is told zero.
    if (modelSize != 0.0)
        window.SetModelSize(modelSize);
    Probe::TriggerMousePosition(Vector3(x, y, z));
    QCOMPARE(window.GetPositionLabel()->text(), text);
}

// The label keeps its width while the cursor moves over a model of the size
// it was told: the numbers do not jitter.
void TestMainWindow::positionLabelKeepsItsWidth()
{
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    window.SetModelSize(120.0);
    QLabel* label = window.GetPositionLabel();
    Probe::TriggerMousePosition(Vector3(1.0f, 1.0f, 1.0f));
    // The text for (1, 1, 1) is shorter than those that follow, so the width must already be
    // reserved from the model's size and not taken from the text shown.
    const int width = label->minimumWidth();
    QVERIFY(width >= label->fontMetrics().horizontalAdvance(label->text()));
    // -239.99 lies just inside twice the model's size of 120 and needs a sign and three digits on
    // each axis, about the longest text the reserved width has to hold.
    for (const Vector3& position : {Vector3(-239.99f, -239.99f, -239.99f), Vector3(0, 0, 0), Vector3(99.5f, -7, 3)}) {
        Probe::TriggerMousePosition(position);
        QCOMPARE(label->minimumWidth(), width);
    }
    // Far outside the model the label widens once, and keeps that width.
    Probe::TriggerMousePosition(Vector3(-123456.0f, -123456.0f, -123456.0f));
    const int wider = label->minimumWidth();
    QVERIFY(wider > width);
    QVERIFY(wider >= label->fontMetrics().horizontalAdvance(label->text()));
    Probe::TriggerMousePosition(Vector3(0, 0, 0));
    // The width grows but does not shrink back: the short text for the origin keeps the room made
    // for -123456.
    QCOMPARE(label->minimumWidth(), wider);
}

void TestMainWindow::positionBeforeStatusBarIsIgnored()
{
    KyMainWindow window;
    // The window is the current listener as soon as it is constructed, so positions can arrive
    // before there is a label to show them.
    QCOMPARE(Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&window));
    Probe::TriggerMousePosition(Vector3(1.0f, 2.0f, 3.0f));
    window.OnMousePositionChanged(Vector3(4.0f, 5.0f, 6.0f));
    QVERIFY(!window.GetPositionLabel());
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    // The early positions are dropped, not kept: the label starts with its initial text and not
    // with 4, 5, 6.
    QCOMPARE(window.GetPositionLabel()->text(), QStringLiteral("X:0, Y:0, Z:0"));
}

void TestMainWindow::warningsReachTheConsole()
{
    KyMainWindow window;
    Probe::TriggerDebugWarning("before the console");
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list);
    // The warning sent before the console existed is lost; it is not held back and added later.
    QCOMPARE(list->count(), 0);
    Probe::TriggerDebugWarning("Größe: 3\nzweite Zeile");
    // A line break inside a warning does not split it: one warning makes one item.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Größe: 3\nzweite Zeile"));
    // The text ends at its first zero byte.
    window.OnDebugWarning(std::string("cut\0off", 7));
    // The length of 7 counts c, u, t, the zero byte and o, f, f, so the full text reached the
    // window and it is the window that cuts it.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("cut"));
}

void TestMainWindow::withoutConsole()
{
    TestSupport::RecordingWindow window;
    window.withConsole = false;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QVERIFY(!window.GetOutputPane());
    QVERIFY(!window.findChild<QDockWidget*>());
    // No loop with the id 5 is running and no console can take the input; the call has to return
    // without waiting.
    window.WantInput(QStringLiteral("Width?"), 0, 5);
    QCOMPARE(window.GetInput(), QString());
    Probe::TriggerDebugWarning("dropped");
    // The file brings no window menu, and with no console toggle to put in it, none is added.
    QCOMPARE(MenuTitles(window), (QStringList{"&File", "&View"}));
}

void TestMainWindow::withoutCentralWidget()
{
    TestSupport::RecordingWindow window;
    window.withCentralView = false;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QVERIFY(!window.centralWidget());
    QVERIFY(!window.GetActiveView());
}

void TestMainWindow::baseToolBarPlacement_data()
{
    // Orientation and area travel as int and are cast the same way in the rows and in the checks.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("area");
    QTest::newRow("vertical left") << "Side" << int(Qt::Vertical) << int(Qt::LeftToolBarArea);
    // The orientation asked for holds in the top area too.
    QTest::newRow("vertical top") << "Tall" << int(Qt::Vertical) << int(Qt::TopToolBarArea);
    QTest::newRow("other area words") << "Right" << int(Qt::Horizontal) << int(Qt::TopToolBarArea);
    // This row and the one before end at the same defaults: horizontal, in the top area.
    QTest::newRow("no record") << "Loose" << int(Qt::Horizontal) << int(Qt::TopToolBarArea);
}

void TestMainWindow::baseToolBarPlacement()
{
    QFETCH(QString, name);
    QFETCH(int, orientation);
    QFETCH(int, area);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/toolbars.xml")));
    // The name in the command file serves as the object name, by which the bar is found, and also
    // as its title.
    QToolBar* toolBar = window.findChild<QToolBar*>(name);
    QVERIFY(toolBar);
    QCOMPARE(toolBar->parentWidget(), static_cast<QWidget*>(&window));
    QCOMPARE(toolBar->windowTitle(), name);
    QCOMPARE(int(window.toolBarArea(toolBar)), area);
    QCOMPARE(int(toolBar->orientation()), orientation);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Checked again after showing, because a QMainWindow sets a bar's orientation from its area
    // while laying it out, which would turn the "Tall" bar horizontal.
    QCOMPARE(int(toolBar->orientation()), orientation);
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the test class, with its Q_OBJECT, is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
