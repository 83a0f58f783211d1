// The fault cases the shell must survive: windows, views and the application
// going away while the platform waits for an answer, prompts that nest, loop
// ids nobody ran, a console left running all day, and hostile command files
// and icons. docs/reliability.md has one line per case.

#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyTestCaseModel.h>
#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "core/KyQtCompat.h"
#include "mainwindow/TestSupport.h"
#include "support/ImageHeaders.h"
#include "support/Watchdog.h"
#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/UiCommand.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

using Tarvo::API::Probe;
using TestSupport::PngHeaderDeclaring;
using Tarvo::QtUi::IsActionPlaced;
using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyEventLoopRegistry;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyOutputDockPane;
using Tarvo::QtUi::KyTestCaseModel;
using Tarvo::QtUi::KyWindow3d;
using TestSupport::Items;

namespace {

// InitializeWindow wants the command file relative to the application folder.
// The active view as the dispatch sees it (public on the base window).
KyWindow3d* Active(KyMainWindow* window)
{
    return window->GetActiveView();
}

QString UiFileFor(const QString& absolute)
{
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(absolute);
}

QString DemoUiFile()
{
    return UiFileFor(QStringLiteral(VELMORA_SOURCE_DIR "/examples/demo/velmora-demo-ui.xml"));
}

QString FaultFixture(const QString& name)
{
    return UiFileFor(QStringLiteral(VELMORA_FIXTURES_DIR "/faults/") + name);
}

void Type(KyOutputDockPane* pane, const QString& line)
{
    QLineEdit* edit = pane->GetForm()->lineEdit;
    edit->setText(line);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Ends a wait that nothing else ended; these waits get twice the usual time.
struct Watchdog : TestSupport::Watchdog
{
    Watchdog() : TestSupport::Watchdog(20000) {}
};

// Closes the message boxes that InitializeWindow shows for a command file
// that does not load, and counts them.
struct BoxCloser
{
    int boxes = 0;
    QStringList texts;
    QTimer timer;
    BoxCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(5);
    }
};

// A multi-document window built from the demo's command file, with one view tab.
struct MdiWindow
{
    QPointer<KyMainWindowMDI> window = new KyMainWindowMDI;
    QMdiArea* area = nullptr;

    MdiWindow()
    {
        window->InitializeWindow(QStringLiteral("Faults"), DemoUiFile());
        area = qobject_cast<QMdiArea*>(window->centralWidget());
        window->resize(900, 700);
        window->show();
    }
    ~MdiWindow() { delete window.data(); }
    KyOutputDockPane* Pane() const { return window->GetOutputPane(); }
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowDestroyedWhilePromptWaits_data();
    void windowDestroyedWhilePromptWaits();
    void windowDestroyedDuringShapeCommand_data();
    void windowDestroyedDuringShapeCommand();
    void quitWhilePromptWaits();
    void secondPromptWhileOneWaits_data();
    void secondPromptWhileOneWaits();
    void exitForIdThatNeverRan();
    void viewDestroyedWhileItsTabIsCurrent_data();
    void viewDestroyedWhileItsTabIsCurrent();
    void viewClosedWhileItsShapePromptWaits();
    void longConsoleSession();
    void commandFileOfTenMegabytes();
    void commandFileWithHugeAttribute();
    void commandFileWithInvalidUtf8_data();
    void commandFileWithInvalidUtf8();
    void iconPathThatIsNoImageFile_data();
    void iconPathThatIsNoImageFile();
};

void TestFaults::init()
{
    Probe::SetRecording(false);
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
}

void TestFaults::cleanup()
{
    // No test may leave a wait behind for the next one.
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    QCOMPARE(QGuiApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
}

void TestFaults::windowDestroyedWhilePromptWaits_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::newRow("delete") << false;
    QTest::newRow("deleteLater") << true;
}

// The console ends its waits as it goes: the platform's call returns with an
// empty answer at once, and nothing reaches the destroyed window.
void TestFaults::windowDestroyedWhilePromptWaits()
{
    QFETCH(bool, deferred);
    auto* window = new KyMainWindowMDI;
    window->InitializeWindow(QStringLiteral("Faults"), DemoUiFile());
    QPointer<KyMainWindowMDI> guard(window);
    Watchdog watchdog;
    QTimer::singleShot(0, [&] {
        if (deferred)
            window->deleteLater();
        else
            delete window;
    });
    const std::string answer = Probe::TriggerGetInput("Width?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(answer, std::string());
    QVERIFY(!guard);
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(nullptr));
    // With no main window a later prompt answers at once.
    QCOMPARE(Probe::TriggerGetInput("Again?", 0), std::string());
}

void TestFaults::windowDestroyedDuringShapeCommand_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("typed on the console") << "console";
    QTest::newRow("menu action") << "menu";
    QTest::newRow("toolbar button clicked") << "toolbar";
}

// A shape command prompts inside the handler that started it (the console's
// key handler, a menu action, a toolbar button's mouse handler); the window
// goes while it waits, and control comes back into that handler, which must
// not touch what was destroyed.
void TestFaults::windowDestroyedDuringShapeCommand()
{
    QFETCH(QString, source);
    auto* window = new KyMainWindowMDI;
    window->InitializeWindow(QStringLiteral("Faults"), DemoUiFile());
    window->resize(900, 700);
    window->show();
    window->ExecuteCommand(QStringLiteral("New"), QString());
    QVERIFY(Active(window));
    QPointer<KyMainWindowMDI> guard(window);
    KyOutputDockPane* pane = window->GetOutputPane();
    KyAction* box = nullptr;
    for (KyAction* action : window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->GetCommandId() == QLatin1String("Box") && IsActionPlaced(action))
            box = action;
    QVERIFY(box);
    QWidget* button = nullptr;
    for (QToolBar* toolBar : window->findChildren<QToolBar*>())
        if (QWidget* widget = toolBar->widgetForAction(box))
            button = widget;
    QVERIFY(button);

    Watchdog watchdog;
    bool prompted = false;
    QTimer::singleShot(0, [&] {
        prompted = pane->GetLoopId() != 0;
        delete window;
    });
    if (source == QLatin1String("console"))
        Type(pane, QStringLiteral("Box"));
    else if (source == QLatin1String("menu"))
        box->trigger();
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!watchdog.fired);
    QVERIFY(prompted);
    QVERIFY(!guard);
}

// Quitting ends every event loop: the nested one returns without an answer,
// the platform's call returns an empty string, and the console is idle again.
void TestFaults::quitWhilePromptWaits()
{
    MdiWindow mdi;
    KyOutputDockPane* pane = mdi.Pane();
    Watchdog watchdog;
    std::string answer = "unset";
    bool returned = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            // Typed but not entered: quitting must not take it as an answer.
            pane->GetForm()->lineEdit->setText(QStringLiteral("half typed"));
            QCoreApplication::quit();
        });
        answer = Probe::TriggerGetInput("Depth?", 0);
        returned = true;
    });
    // The application's own loop, as an application runs it.
    QCoreApplication::exec();
    QVERIFY(!watchdog.fired);
    QVERIFY(returned);
    QCOMPARE(answer, std::string());
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetPromptDepth(), 0);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QCOMPARE(pane->GetForm()->lineEdit->text(), QStringLiteral("half typed"));
    // The entry of a loop that Qt ended stays until the next command clears the registry.
    QVERIFY(KyEventLoopRegistry::Instance().Count() <= 1);
    mdi.window->ExecuteCommand(QStringLiteral("Undo"), QString());
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    // Nested loops work again afterwards.
    QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("7")); });
    QCOMPARE(Probe::TriggerGetInput("Again?", 0), std::string("7"));
}

void TestFaults::secondPromptWhileOneWaits_data()
{
    // Lines typed once the inner prompt shows (all in one pass when typeAhead,
    // else one per pass), then lines typed one per pass afterwards. Then the
    // expected answers.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("typeAhead");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<QString>("innerAnswer");
    QTest::addColumn<QString>("outerAnswer");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("inner then outer") << QStringList{"in", "out"} << false << QStringList{} << "in" << "out"
                                      << QStringList{};
    // A line typed after an answer, before the platform collects it, replaces
    // that answer: the last one typed is delivered.
    QTest::newRow("both typed before the inner is collected")
        << QStringList{"in", "out"} << true << QStringList{"after"} << "out" << "after" << QStringList{};
    QTest::newRow("three typed before the inner is collected, then a command")
        << QStringList{"in", "out", "Undo"} << true << QStringList{"outer", "Redo"} << "Undo" << "outer"
        << QStringList{"Redo"};
    QTest::newRow("clear keeps both prompts") << QStringList{"clear", "in", "clear", "out"} << false << QStringList{}
                                              << "in" << "out" << QStringList{};
    QTest::newRow("menu command ends both") << QStringList{"#Redo"} << false << QStringList{} << "" << ""
                                            << QStringList{"Redo"};
    QTest::newRow("inner answered, menu command ends the outer")
        << QStringList{"in", "#Redo"} << false << QStringList{} << "in" << "" << QStringList{"Redo"};
}

// A prompt raised while another waits: the newer one is answered first, then
// the older one shows again; no line is lost or taken twice, no wait is lost.
void TestFaults::secondPromptWhileOneWaits()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, typeAhead);
    QFETCH(QStringList, later);
    QFETCH(QString, innerAnswer);
    QFETCH(QString, outerAnswer);
    QFETCH(QStringList, commands);

    struct Window : KyMainWindowMDI
    {
        QStringList commands;
        bool ExecuteCommand(const QString& id, const QString& params) override
        {
            commands << id;
            return KyMainWindowMDI::ExecuteCommand(id, params);
        }
    };
    Window window;
    window.InitializeWindow(QStringLiteral("Faults"), DemoUiFile());
    KyOutputDockPane* pane = window.GetOutputPane();
    KyAction* redo = nullptr;
    for (KyAction* action : window.findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->GetCommandId() == QLatin1String("Redo") && IsActionPlaced(action))
            redo = action;
    QVERIFY(redo);

    Watchdog watchdog;
    std::string inner = "unset", outer = "unset";
    int depthInside = 0;
    QString labelInside;
    int fed = 0;
    int collectedBelow = -1;
    auto enter = [&](const QString& line) {
        if (line.startsWith(QLatin1Char('#')))
            redo->trigger();
        else
            Type(pane, line);
    };
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            depthInside = pane->GetPromptDepth();
            labelInside = pane->GetForm()->label->text();
            if (typeAhead) {
                for (const QString& line : lines)
                    enter(line);
                for (int index = 0; index < later.size(); ++index)
                    QTimer::singleShot(50 * (index + 1), [&, index] { enter(later.at(index)); });
            } else {
                // One line per pass, each after the previous one was handled:
                // an answer counts as handled once the platform has collected
                // it (the prompt depth fell). Timers of a few milliseconds
                // apart are no such order on a loaded machine: they can all
                // fire in one pass, which is typing ahead.
                auto* feeder = new QTimer(&window);
                QObject::connect(feeder, &QTimer::timeout, [&, feeder] {
                    if (collectedBelow >= 0 && pane->GetPromptDepth() > collectedBelow)
                        return;
                    collectedBelow = -1;
                    if (fed >= lines.size()) {
                        feeder->stop();
                        return;
                    }
                    const QString line = lines.at(fed++);
                    const int depth = pane->GetPromptDepth();
                    enter(line);
                    if (depth > 0 && line != QLatin1String("clear") && !line.startsWith(QLatin1Char('#')))
                        collectedBelow = depth - 1;
                });
                feeder->start(1);
            }
        });
        inner = Probe::TriggerGetInput("Inner?", 0);
    });
    outer = Probe::TriggerGetInput("Outer?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(depthInside, 2);
    QCOMPARE(labelInside, QStringLiteral("Inner?"));
    QCOMPARE(QString::fromStdString(inner), innerAnswer);
    QCOMPARE(QString::fromStdString(outer), outerAnswer);
    QTRY_COMPARE(window.commands, commands);
    QCOMPARE(pane->GetPromptDepth(), 0);
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
    // Every typed line is in the list exactly once (unless a "clear" took it away).
    if (lines.contains(QStringLiteral("clear")))
        return;
    const QStringList items = Items(pane->GetForm()->listWidget);
    for (const QString& line : lines + later) {
        if (line.startsWith(QLatin1Char('#')) || line == QLatin1String("clear"))
            continue;
        int seen = items.count(QStringLiteral("       ") + line) + items.count(QStringLiteral(">> ") + line);
        QVERIFY2(seen == 1, qPrintable(line + QLatin1String(": ") + items.join(QLatin1Char('/'))));
    }
}

// Exit for a loop id that never ran finds nothing: nothing changes, and a
// later wait under that id runs until its own answer.
void TestFaults::exitForIdThatNeverRan()
{
    MdiWindow mdi;
    KyOutputDockPane* pane = mdi.Pane();
    const int id = Tarvo::API::GlobalInstance::application.NewEventLoopId();
    Tarvo::API::GlobalInstance::application.ExitEventLoop(id, true);
    KyEventLoopRegistry::Instance().Exit(id, 5);
    KyEventLoopRegistry::Instance().Exit(-1, 5);
    KyEventLoopRegistry::Instance().Exit(0, 5);
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    QCOMPARE(pane->GetLoopId(), 0L);

    Watchdog watchdog;
    bool stillWaiting = false;
    QTimer::singleShot(0, [&] {
        // An exit for another id that never ran leaves this wait alone.
        Tarvo::API::GlobalInstance::application.ExitEventLoop(id + 1000, true);
        QTimer::singleShot(0, [&] {
            stillWaiting = KyEventLoopRegistry::Instance().Contains(id);
            Type(pane, QStringLiteral("42"));
        });
    });
    QCOMPARE(Probe::TriggerGetInput("Answer?", 0, id), std::string("42"));
    QVERIFY(!watchdog.fired);
    QVERIFY(stillWaiting);
}

void TestFaults::viewDestroyedWhileItsTabIsCurrent_data()
{
    QTest::addColumn<bool>("closeTab");
    QTest::newRow("view deleted") << false;
    QTest::newRow("tab closed") << true;
}

// The current tab's view goes: the window keeps working, commands find no
// destroyed view, and the area does not keep an empty tab.
void TestFaults::viewDestroyedWhileItsTabIsCurrent()
{
    QFETCH(bool, closeTab);
    MdiWindow mdi;
    mdi.window->ExecuteCommand(QStringLiteral("New"), QString());
    KyWindow3d* first = Active(mdi.window);
    mdi.window->ExecuteCommand(QStringLiteral("New"), QString());
    QPointer<KyWindow3d> second = Active(mdi.window);
    QVERIFY(first && second && first != second);
    QCOMPARE(mdi.area->subWindowList().size(), 3);
    second->setFocus();

    if (closeTab)
        mdi.area->currentSubWindow()->close();
    else
        delete second.data();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);

    QCOMPARE(mdi.area->subWindowList().size(), 2);
    for (QMdiSubWindow* sub : mdi.area->subWindowList())
        QVERIFY(sub->widget());
    KyWindow3d* active = Active(mdi.window);
    QVERIFY(active == nullptr || active == first);
    Type(mdi.Pane(), QStringLiteral("TopView"));
    Type(mdi.Pane(), QStringLiteral("1 + 1"));
    KyTestCaseModel model;
    for (int row = 0; row < model.rowCount(); ++row)
        model.Run(model.index(0, 0, model.index(row, 0)));
    QTest::qWait(120);  // a few draw ticks of the remaining view
    mdi.window->ExecuteCommand(QStringLiteral("New"), QString());
    QVERIFY(Active(mdi.window));
    QVERIFY(Active(mdi.window)->ExecuteCommand(QStringLiteral("IsoView"), QString()));
}

// A shape command prompts for its size on the view of the current tab; the
// tab is closed while it waits. The answer still ends the wait, and the
// platform cancels the shape instead of adding it to a view that is gone.
void TestFaults::viewClosedWhileItsShapePromptWaits()
{
    MdiWindow mdi;
    mdi.window->ExecuteCommand(QStringLiteral("New"), QString());
    QPointer<KyWindow3d> view = Active(mdi.window);
    QVERIFY(view);
    KyOutputDockPane* pane = mdi.Pane();
    Watchdog watchdog;
    QTimer::singleShot(0, [&] {
        mdi.area->currentSubWindow()->close();
        QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("1 2 3")); });
    });
    Type(pane, QStringLiteral("Box"));
    QVERIFY(!watchdog.fired);
    QTRY_VERIFY(!view);
    QCOMPARE(pane->GetLoopId(), 0L);
    const QStringList items = Items(pane->GetForm()->listWidget);
    QVERIFY2(items.last().contains(QStringLiteral("cancelled")), qPrintable(items.join(QLatin1Char('/'))));
}

// 100,000 lines of commands, answers and warnings: the list keeps every one
// of them, shows the newest, never touches the line being typed, and the
// console still executes and answers afterwards. A lower bound set by the
// application removes the oldest lines and says how many went.
void TestFaults::longConsoleSession()
{
    MdiWindow mdi;
    KyOutputDockPane* pane = mdi.Pane();
    QListWidget* list = pane->GetForm()->listWidget;
    QLineEdit* edit = pane->GetForm()->lineEdit;
    mdi.window->ExecuteCommand(QStringLiteral("New"), QString());

    const int lines = 100000;
    for (int index = 0; index < lines; ++index) {
        if (index % 1000 == 0) {
            // A command typed on the console now and then, with its echo.
            Type(pane, QStringLiteral("%1 + 1").arg(index));
            // The user is half-way through the next line meanwhile.
            edit->setText(QStringLiteral("Box"));
            edit->setCursorPosition(2);
            QCoreApplication::processEvents();
        } else {
            Probe::TriggerDebugWarning("warning " + std::to_string(index));
        }
        if (index % 1000 != 0)
            QCOMPARE(edit->text(), QStringLiteral("Box"));
    }
    // Every line is there: the echo of the first command is the first item.
    QVERIFY(list->count() >= lines);
    QCOMPARE(pane->GetRemovedLines(), qint64(0));
    QCOMPARE(list->item(0)->text(), QStringLiteral(">> 0 + 1"));
    QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("warning 99999"));
    QCOMPARE(edit->text(), QStringLiteral("Box"));
    QCOMPARE(edit->cursorPosition(), 2);
    // The newest line is in sight once control is back in the event loop.
    QScrollBar* bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

    // Still usable: a prompt is shown, answered and collected.
    Watchdog watchdog;
    QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("3")); });
    QCOMPARE(Probe::TriggerGetInput("Radius?", 0), std::string("3"));
    QVERIFY(!watchdog.fired);
    QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("       3"));
    QCOMPARE(list->item(list->count() - 2)->text(), QStringLiteral("---> Radius?"));

    // The application lowers the bound: the oldest lines go, the first item counts them.
    const int before = list->count();
    pane->setProperty("maximumLines", 5000);
    QCOMPARE(list->count(), 5001);
    QCOMPARE(pane->GetRemovedLines(), qint64(before - 5000));
    QCOMPARE(list->item(0)->text(),
             QStringLiteral("\u2026 %1 earlier lines removed").arg(QLocale().toString(before - 5000)));
    QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("       3"));
    Type(pane, QStringLiteral("clear"));
    QCOMPARE(list->count(), 0);
}

// A command file of about 10 MB of ordinary records loads and builds every
// action; the window stays usable.
void TestFaults::commandFileOfTenMegabytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n");
    file.write("  <ToolBar Name=\"Bar 0\" Orientation=\"Vertical\" DockArea=\"LeftToolBarArea\"/>\n");
    const QByteArray padding(120, 'x');
    int records = 0;
    while (file.size() < 10 * 1000 * 1000) {
        QByteArray line = "  <Command Id=\"Cmd" + QByteArray::number(records) + "\" UiName=\"Command &amp;"
                          + QByteArray::number(records) + "\" Tooltip=\"Does " + padding + "\" Icon=\":/res/view/TopView.png\""
                          + " MenuBar=\"Menu " + QByteArray::number(records % 20) + "\"";
        if (records % 500 == 0)
            line += " ToolBar=\"Bar " + QByteArray::number(records % 10) + "\"";
        if (records % 1000 == 0)
            line += " ShortCut=\"Ctrl+Alt+F" + QByteArray::number(records / 1000 % 12 + 1) + "\"";
        file.write(line + "/>\n");
        ++records;
    }
    file.write("  <Command Id=\"New\" UiName=\"New\" MenuBar=\"Menu 0\"/>\n</UiCommands>\n");
    file.close();
    QVERIFY(file.size() >= 10 * 1000 * 1000);

    BoxCloser closer;
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Big"), UiFileFor(path));
    QCOMPARE(closer.boxes, 0);
    int actions = 0;
    for (KyAction* action : window.findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        actions += IsActionPlaced(action) ? 1 : 0;
    QCOMPARE(actions, records + 1);
    QCOMPARE(window.menuBar()->actions().size(), 21);  // Menu 0 to Menu 19 and &Window
    window.ExecuteCommand(QStringLiteral("New"), QString());
    QVERIFY(Active(&window));
}

// One attribute of 10 MB: the platform refuses the file, the window says so
// once and is built without the file's menus.
void TestFaults::commandFileWithHugeAttribute()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge-attribute.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<UiCommands>\n  <Command Id=\"New\" MenuBar=\"File\" Tooltip=\"");
    file.write(QByteArray(10 * 1024 * 1024, 'a'));
    file.write("\"/>\n</UiCommands>\n");
    file.close();

    BoxCloser closer;
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Huge"), UiFileFor(path));
    QCOMPARE(closer.boxes, 1);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Failed to load User interface")});
    QCOMPARE(window.menuBar()->actions().size(), 1);
    QVERIFY(window.GetOutputPane());
}

void TestFaults::commandFileWithInvalidUtf8_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("Latin-1 bytes in an attribute") << "invalid-utf8-attribute.xml";
    QTest::newRow("lone continuation byte in a comment") << "invalid-utf8-comment.xml";
    QTest::newRow("overlong encoding") << "invalid-utf8-overlong.xml";
    QTest::newRow("UTF-16 surrogate") << "invalid-utf8-surrogate.xml";
    QTest::newRow("sequence cut off at the end") << "invalid-utf8-truncated.xml";
}

// Invalid UTF-8 anywhere in the file: the platform refuses the whole file
// (nothing half-decoded reaches a menu), the window warns once and is built.
void TestFaults::commandFileWithInvalidUtf8()
{
    QFETCH(QString, fixture);
    BoxCloser closer;
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Invalid"), FaultFixture(fixture));
    QCOMPARE(closer.boxes, 1);
    QCOMPARE(window.menuBar()->actions().size(), 1);
    QCOMPARE(window.menuBar()->actions().at(0)->text(), QStringLiteral("&Window"));
    window.ExecuteCommand(QStringLiteral("New"), QString());
    QVERIFY(Active(&window));
    QVERIFY(Active(&window)->ExecuteCommand(QStringLiteral("TopView"), QString()));
}

void TestFaults::iconPathThatIsNoImageFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory";
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("huge file") << "huge";
    QTest::newRow("image declaring 30000 x 30000 pixels") << "bomb";
    QTest::newRow("plain image (control)") << "image";
}

// An icon path that names no sensible image file gives an action without an
// icon, at once: no blocking read, no huge decode.
void TestFaults::iconPathThatIsNoImageFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString icon;
    if (kind == QLatin1String("directory")) {
        icon = dir.path();
    } else if (kind == QLatin1String("fifo")) {
        icon = dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        icon = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("huge")) {
        icon = dir.filePath(QStringLiteral("huge.png"));
        QFile file(icon);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PngHeaderDeclaring(16, 16));
        // Sparse: takes no room on disk.
        QVERIFY(file.resize(3LL * 1024 * 1024 * 1024));
    } else if (kind == QLatin1String("bomb")) {
        icon = dir.filePath(QStringLiteral("bomb.png"));
        QFile file(icon);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PngHeaderDeclaring(30000, 30000));
    } else {
        icon = QStringLiteral(":/res/view/TopView.png");
    }

    const QString path = dir.filePath(QStringLiteral("icons.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<UiCommands>\n  <Command Id=\"Odd\" UiName=\"Odd\" MenuBar=\"File\" ToolBar=\"Main\" Icon=\"");
    file.write(icon.toHtmlEscaped().toUtf8());
    file.write("\"/>\n</UiCommands>\n");
    file.close();

    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Icons"), UiFileFor(path));
    KyAction* odd = nullptr;
    for (KyAction* action : window.findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->GetCommandId() == QLatin1String("Odd"))
            odd = action;
    QVERIFY(odd);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(odd->icon().isNull(), kind != QLatin1String("image"));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
