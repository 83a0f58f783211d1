/*
 * Exercises the console's prompt, where the platform asks for a line of text and waits in an event
 * loop until the console supplies it. As that request blocks the only thread, a test queues its
 * keystrokes or menu trigger with a zero timer first, and the timer fires inside the wait. The
 * tests then compare the returned answer with what the window recorded, the console's list and
 * label, and the journal of platform calls. A loop id of 0, the label "Input:" and an empty loop
 * registry stand for a console that is idle again.
 */
#include <KyAction.h>
#include <KyApp.h>
#include <KyEventListener.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "support/Watchdog.h"
#include "core/KyQtCompat.h"
#include "mainwindow/TestSupport.h"
#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/Probe.h>

#include <QTimer>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::QtUi::IsActionPlaced;
using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyEventListener;
using TestSupport::Watchdog;
using Tarvo::QtUi::KyEventLoopRegistry;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyOutputDockPane;
using TestSupport::ApplicationCalls;
using TestSupport::FixtureUiFile;
using TestSupport::Items;
using TestSupport::RecordingWindow;

namespace {

// Enters a line as a user would, replacing what the edit held, and submits it. Return is delivered
// synchronously, so if the line is a command that prompts, this call does not come back until that
// prompt has ended. Whatever ends it must therefore be queued beforehand.
void Type(KyOutputDockPane* pane, const QString& line)
{
    QLineEdit* edit = pane->GetForm()->lineEdit;
    edit->setFocus();
    edit->clear();
    // QTest types Latin-1 keys only; other text goes in as an input method would put it.
    bool latin1 = true;
    // The bound is 0x80, so a single character such as ö (U+00F6) sends the whole line through
    // insert(). An empty line stays on the key path, types nothing and submits just Return.
    for (QChar c : line)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1)
        QTest::keyClicks(edit, line);
    else
        edit->insert(line);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Looks among the window's direct children for an action with this command id that is also placed,
// passing over an unplaced one with the same id. Gives null when there is none, so callers check
// the result before a timer uses it.
KyAction* FileAction(KyMainWindow& window, const QString& id)
{
    for (KyAction* action : window.findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action->GetCommandId() == id && IsActionPlaced(action))
            return action;
    }
    return nullptr;
}

} // namespace

// QtTest finds the tests through the private slots. It runs init() and cleanup() around each test,
// and for a slot with a _data partner around each row, so every row starts with an empty journal.
class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedAnswerReachesThePlatform_data();
    void typedAnswerReachesThePlatform();
    void clearWhilePrompting();
    void laterLineBeforeCollectionReplacesTheAnswer();
    void menuCommandEndsTheWait();
    void nestedPrompts();
    void platformCommandPrompts_data();
    void platformCommandPrompts();
    void menuCommandCancelsAPlatformPrompt();
    void withoutConsoleAnswersAtOnce();
    void withoutMainWindowAnswersAtOnce();
    void windowDestroyedDuringTheWait();
};

void TestPrompt::init()
{
    Probe::SetRecording(true);
    Probe::ClearJournal();
}

// Runs even when a failed check has left the test early, so recording does not stay on for the
// next one.
void TestPrompt::cleanup()
{
    Probe::SetRecording(false);
}

void TestPrompt::typedAnswerReachesThePlatform_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("option");
    QTest::newRow("number") << "42" << 0;
    QTest::newRow("blanks kept") << "  3 4  " << 7;
    QTest::newRow("non-ascii") << QStringLiteral("Größe ü") << -2;
    // Differs from the word in clearWhilePrompting() by its capital alone: "clear" empties the
    // list, while "Clear" is delivered as an answer.
    QTest::newRow("capital Clear") << "Clear" << 1;
}

void TestPrompt::typedAnswerReachesThePlatform()
{
    QFETCH(QString, answer);
    QFETCH(int, option);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Watchdog watchdog;

    QString labelDuringPrompt;
    QStringList itemsDuringPrompt;
    long loopDuringPrompt = 0;
    // Has to be queued before TriggerGetInput(), which returns only once the answer is in.
    // Capturing locals by reference is sound because they outlive that blocking call.
    QTimer::singleShot(0, [&] {
        labelDuringPrompt = pane->GetForm()->label->text();
        itemsDuringPrompt = Items(pane->GetForm()->listWidget);
        loopDuringPrompt = pane->GetLoopId();
        Type(pane, answer);
    });
    const std::string result = Probe::TriggerGetInput("Width of the box:", option);

    QVERIFY(!watchdog.fired);
    QCOMPARE(result, KyApp::ToString(answer));
    // Reads the bytes back in the local 8-bit encoding, so the "non-ascii" row needs a locale that
    // can represent ö, ß and ü.
    QCOMPARE(QString::fromLocal8Bit(result.c_str()), answer);
    QCOMPARE(window.options, QList<int>{option});
    QCOMPARE(labelDuringPrompt, QStringLiteral("Width of the box:"));
    QCOMPARE(itemsDuringPrompt, QStringList{QStringLiteral("---> Width of the box:")});
    QVERIFY(loopDuringPrompt != 0);
    // The echo is the indent followed by the untouched answer, so the blanks around "  3 4  " must
    // still be there.
    QCOMPARE(Items(pane->GetForm()->listWidget),
             (QStringList{QStringLiteral("---> Width of the box:"), QStringLiteral("       ") + answer}));
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QCOMPARE(pane->GetLoopId(), 0L);
    QVERIFY(window.commands.isEmpty());
    const QStringList calls = ApplicationCalls();
    // One wait paired with one exit: the answer neither restarted the wait nor ended it twice.
    QCOMPARE(calls.count(QStringLiteral("WaitForEventLoop")), 1);
    QCOMPARE(calls.count(QStringLiteral("ExitEventLoop")), 1);
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);

    // Back to idle: the next line is a command.
    Type(pane, QStringLiteral("Undo"));
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnUndo")});
}

void TestPrompt::clearWhilePrompting()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    Watchdog watchdog;
    long loopAfterClear = 0;
    QTimer::singleShot(0, [&] {
        Type(pane, QStringLiteral("clear"));
        loopAfterClear = pane->GetLoopId();
        // Queued from inside the first callback, so the answer arrives on a later pass of the same
        // wait, after the line "clear" has been dealt with.
        QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("5")); });
    });
    const std::string result = Probe::TriggerGetInput("Radius?", 0);
    QVERIFY(!watchdog.fired);
    // A loop id other than 0 shows that clearing the list left the prompt waiting.
    QVERIFY(loopAfterClear != 0);
    QCOMPARE(result, std::string("5"));
    // The echoed prompt "---> Radius?" went with the clear, which leaves the answer as the sole
    // item.
    QCOMPARE(Items(pane->GetForm()->listWidget), QStringList{QStringLiteral("       5")});
}

// A line entered after the answer, before the platform has collected it, is
// echoed at once as an answer and replaces the earlier one: the last answer
// typed is delivered, the wait is asked again to end, and nothing runs later.
void TestPrompt::laterLineBeforeCollectionReplacesTheAnswer()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    Watchdog watchdog;
    QStringList itemsAfterTyping;
    QTimer::singleShot(0, [&] {
        Type(pane, QStringLiteral("first"));
        // "Undo" is a command when the console is idle, so the empty handlers list below proves
        // that it was taken as text here.
        Type(pane, QStringLiteral("Undo"));
        itemsAfterTyping = Items(pane->GetForm()->listWidget);
    });
    const std::string result = Probe::TriggerGetInput("Name?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(result, std::string("Undo"));
    QCOMPARE(itemsAfterTyping, (QStringList{"---> Name?", "       first", "       Undo"}));
    // One exit request for "first" and another for "Undo".
    QCOMPARE(ApplicationCalls().count(QStringLiteral("ExitEventLoop")), 2);
    // Nothing is left to run afterwards.
    QTest::qWait(50);
    // The 50 ms of event processing above would have let a command queued by "Undo" run and be
    // recorded.
    QVERIFY(window.commands.isEmpty());
    QVERIFY(window.handlers.isEmpty());
    QCOMPARE(Items(pane->GetForm()->listWidget), itemsAfterTyping);
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
}

// A menu command given while the console prompts ends the wait with an
// empty answer, and the console goes back to idle.
void TestPrompt::menuCommandEndsTheWait()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    // Looked up before the wait starts, because a failed QVERIFY inside the timer's lambda would
    // leave just the lambda and not the test.
    KyAction* open = FileAction(window, QStringLiteral("Open"));
    QVERIFY(open);
    Watchdog watchdog;
    QTimer::singleShot(0, [&] { open->trigger(); });
    const std::string result = Probe::TriggerGetInput("Depth?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(result, std::string());
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnOpenDocument")});
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    Type(pane, QStringLiteral("Redo"));
    // The list accumulates: OnOpenDocument came from the menu during the wait, OnRedo from the
    // line typed once the console was idle.
    QCOMPARE(window.handlers, (QStringList{"OnOpenDocument", "OnRedo"}));
}

// A prompt raised while another waits: the console answers the newer one;
// collecting that answer brings the older prompt back, and the next line
// answers it.
void TestPrompt::nestedPrompts()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    Watchdog watchdog;
    // A start value that is neither empty nor the expected answer, so an inner prompt that never
    // ran cannot pass for one that did.
    std::string inner = "unset";
    long loopAfterInner = 0;
    QString labelAfterInner;
    // Runs inside the outer wait. It queues the line "inner", then opens the second prompt, whose
    // own wait delivers that line. Only after the second prompt has returned is "Redo" queued, so
    // that it reaches the outer prompt.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("inner")); });
        inner = Probe::TriggerGetInput("Inner?", 0);
        loopAfterInner = pane->GetLoopId();
        labelAfterInner = pane->GetForm()->label->text();
        QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("Redo")); });
    });
    const std::string outer = Probe::TriggerGetInput("Outer?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(inner, std::string("inner"));
    QCOMPARE(outer, std::string("Redo"));
    // The outer prompt is in force again before its answer is typed: its loop id is not 0 and its
    // text is back on the label.
    QVERIFY(loopAfterInner != 0);
    QCOMPARE(labelAfterInner, QStringLiteral("Outer?"));
    QVERIFY(window.handlers.isEmpty());
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
}

// The whole road with a platform command that asks for its sizes: the line
// typed on the console is the command, the next line its answer.
void TestPrompt::platformCommandPrompts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("added");
    QTest::newRow("sizes") << "1 2 3" << "Box added as node 1" << true;
    QTest::newRow("blanks around") << "  4 5 6 " << "Box added as node 1" << true;
    QTest::newRow("not numbers") << "1 x" << "Box cancelled: \"1 x\" is not three positive numbers (length width height)"
                                 << false;
    // The text travels to the platform as the answer and returns inside the report, so it has to
    // survive the conversion in both directions.
    QTest::newRow("non-ascii comes back unchanged")
        << QStringLiteral("Größe") << QStringLiteral("Box cancelled: \"Größe\" is not three positive numbers (length width height)")
        << false;
}

void TestPrompt::platformCommandPrompts()
{
    QFETCH(QString, answer);
    QFETCH(QString, report);
    QFETCH(bool, added);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    Watchdog watchdog;
    QStringList duringPrompt;
    // Must come before Type(pane, "Box"): that call runs the command and stays inside its prompt
    // until this callback has typed the answer, one Type() nested in the other.
    QTimer::singleShot(0, [&] {
        duringPrompt = Items(pane->GetForm()->listWidget);
        Type(pane, answer);
    });
    Type(pane, QStringLiteral("Box"));
    QVERIFY(!watchdog.fired);
    QCOMPARE(duringPrompt, (QStringList{">> Box", "---> Box size (length width height):"}));
    QCOMPARE(Items(pane->GetForm()->listWidget),
             (QStringList{QStringLiteral(">> Box"), QStringLiteral("---> Box size (length width height):"),
                          QStringLiteral("       ") + answer, report}));
    // The platform handled the command: no "expr" retry.
    QCOMPARE(window.commands, QStringList{QStringLiteral("Box|")});
    // Node 1 exists in the scene exactly when the row expects a box to be added.
    QCOMPARE(!window.GetActiveView()->FindSceneNode(1).IsNull(), added);
    QCOMPARE(pane->GetLoopId(), 0L);
    QCOMPARE(pane->GetForm()->label->text(), QStringLiteral("Input:"));
}

void TestPrompt::menuCommandCancelsAPlatformPrompt()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    KyOutputDockPane* pane = window.GetOutputPane();
    KyAction* save = FileAction(window, QStringLiteral("Save"));
    QVERIFY(save);
    Watchdog watchdog;
    QTimer::singleShot(0, [&] { save->trigger(); });
    Type(pane, QStringLiteral("Sphere"));
    QVERIFY(!watchdog.fired);
    // "Sphere" comes first because it is still waiting for its radius when the timer triggers
    // "Save".
    QCOMPARE(window.commands, (QStringList{"Sphere|", "Save|"}));
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnSaveDocument")});
    QCOMPARE(Items(pane->GetForm()->listWidget),
             (QStringList{">> Sphere", "---> Sphere radius:", "Sphere cancelled: no size given"}));
    QCOMPARE(pane->GetLoopId(), 0L);
    QVERIFY(window.GetActiveView()->FindSceneNode(1).IsNull());
    // Idle again: the next line is a command, and this one prompts anew.
    QTimer::singleShot(0, [&] { Type(pane, QStringLiteral("2")); });
    Type(pane, QStringLiteral("Sphere"));
    // The cancelled sphere used up no number, so this one becomes node 1.
    QCOMPARE(Items(pane->GetForm()->listWidget).last(), QStringLiteral("Sphere added as node 1"));
}

// The window's WantInput is asked all the same; without a console it ends
// the wait at once, and the answer is "".
void TestPrompt::withoutConsoleAnswersAtOnce()
{
    RecordingWindow window;
    window.withConsole = false;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    // Drops the calls journalled while the window was set up, so the check for WaitForEventLoop
    // sees those of the prompt alone.
    Probe::ClearJournal();
    Watchdog watchdog;
    QCOMPARE(Probe::TriggerGetInput("Width?", 0), std::string());
    QVERIFY(!watchdog.fired);
    QVERIFY(ApplicationCalls().contains(QStringLiteral("WaitForEventLoop")));
    QCOMPARE(window.options, QList<int>{0});
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
}

void TestPrompt::withoutMainWindowAnswersAtOnce()
{
    // Relies on the earlier tests having destroyed their windows, since the main window pointer is
    // shared by the whole process.
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(nullptr));
    // With no window around, the test supplies the listener itself; constructing it is enough to
    // make it the current one.
    KyEventListener listener;
    QCOMPARE(Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&listener));
    Watchdog watchdog;
    QCOMPARE(Probe::TriggerGetInput("Width?", 0), std::string());
    QVERIFY(!watchdog.fired);
    // Unlike the case without a console, no wait is begun at all.
    QVERIFY(!ApplicationCalls().contains(QStringLiteral("WaitForEventLoop")));
}

void TestPrompt::windowDestroyedDuringTheWait()
{
    // On the heap, so that the timer can delete it while the prompt is still waiting.
    auto* window = new RecordingWindow;
    window->InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    Watchdog watchdog;
    // The console ends its waits when it is destroyed; nothing else is needed.
    QTimer::singleShot(0, [&] {
        delete window;
        // Nulled so that the check after the prompt can tell that this callback ran.
        window = nullptr;
    });
    QCOMPARE(Probe::TriggerGetInput("Width?", 0), std::string());
    QVERIFY(!watchdog.fired);
    QVERIFY(!window);
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(nullptr));
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
