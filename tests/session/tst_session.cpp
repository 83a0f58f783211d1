// A long randomized session on the multi-document window with the demo's
// command file: menu and toolbar actions, view toolbar buttons, console lines,
// platform prompts (answered, answered again before the answer is collected,
// or cut short by a command), new and
// closed tabs, tab switches, mouse, wheel and keys on views, test-case runs,
// wait cursors, warnings and position reports. After every step it checks
// that no nested loop is left unreachable, that the console's prompt state
// matches the waits that run, that the active view is the current tab's, that
// the override cursor matches the live wait cursors, that every line typed is
// echoed the moment it is typed, and that every line typed is delivered
// exactly once (as an answer or as a command) unless a later line replaced it
// as the answer before the platform collected it: nothing typed runs later
// unseen.
//
// The seed is printed; VELMORA_SESSION_SEED=<n> replays a session,
// VELMORA_SESSION_SEED=random runs one with a new seed, and
// VELMORA_SESSION_STEPS=<n> changes its length.

#include <KyAction.h>
#include <KyMainWindowMDI.h>
#include <KyTestCaseModel.h>
#include <KyTestManagerPane.h>
#include <KyWaitCursor.h>
#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "core/KyQtCompat.h"
#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/Probe.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest>

#include <memory>
#include <random>
#include <vector>

using Tarvo::API::Probe;
using Tarvo::QtUi::IsActionPlaced;
using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyEventLoopRegistry;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyOutputDockPane;
using Tarvo::QtUi::KyTestCaseModel;
using Tarvo::QtUi::KyTestManagerPane;
using Tarvo::QtUi::KyWaitCursor;
using Tarvo::QtUi::KyWindow3d;

namespace {

class Session;

// The demo's window, watched: every command that reaches dispatch, every
// loop end the platform asks for and every prompt goes through the session's
// model. Handlers that would open a modal dialog, the desktop browser or close
// the window are kept out; their dispatch still runs.
class SessionWindow : public KyMainWindowMDI
{
public:
    Session* session = nullptr;

    bool ExecuteCommand(const QString& commandId, const QString& params) override;
    void OnExitLoopEvent(int loopId, int code) override;
    std::string OnGetInput(const std::string& prompt, int option, int loopId) override;
    KyWindow3d* ActiveView() { return GetActiveView(); }

    void OnAbout() override {}
    void OnStartPage() override {}
    void OnOnlineExchange() override {}
    void OnClose() override {}
};

class Session : public QObject
{
public:
    Session(quint32 seed, int steps) : m_Rng(seed), m_Seed(seed), m_Steps(steps) {}

    QString failure;
    int stepsDone = 0;
    int prompts = 0;
    int answersDelivered = 0;
    int emptyAnswers = 0;
    int commands = 0;
    int maxDepth = 0;

    void Run()
    {
        m_Window.reset(new SessionWindow);
        m_Window->session = this;
        m_Window->InitializeWindow(QStringLiteral("Session"),
                                   QDir(QCoreApplication::applicationDirPath())
                                       .relativeFilePath(QStringLiteral(VELMORA_SOURCE_DIR "/examples/demo/velmora-demo-ui.xml")));
        m_Area = qobject_cast<QMdiArea*>(m_Window->centralWidget());
        m_Pane = m_Window->GetOutputPane();
        auto* tests = new KyTestManagerPane(m_Window.get());
        m_Window->addDockWidget(Qt::LeftDockWidgetArea, tests);
        m_Window->resize(640, 480);
        m_Window->show();
        if (!m_Area || !m_Pane) {
            Fail(QStringLiteral("the window has no MDI area or no console"));
            return;
        }
        for (KyAction* action : m_Window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (IsActionPlaced(action))
                m_Actions << action;
        connect(m_Pane->GetForm()->listWidget->model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int) { OnRowsInserted(first); });

        QTimer::singleShot(0, this, [this] { Step(); });
        m_Done.exec();

        m_Cursors.clear();
        m_Window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Called by the window.
    void OnCommand(const QString& id, const QString& params)
    {
        ++commands;
        if (m_MenuCommandPending) {
            m_MenuCommandPending = false;
        } else if (params.isEmpty()) {
            // A line entered on the console and executed.
            Consume(id, QStringLiteral("executed as a command"));
        }
        // Dispatch clears the registry: every wait still running ends here.
        for (Wait& wait : m_Waits)
            wait.ended = true;
    }

    void OnExitLoop(int loopId)
    {
        for (Wait& wait : m_Waits)
            if (wait.id == loopId)
                wait.ended = true;
    }

    void OnPromptBegins(int loopId, const std::string& prompt)
    {
        ++prompts;
        m_Waits.push_back(Wait{loopId, QString::fromStdString(prompt), false, false, QString()});
        maxDepth = std::max(maxDepth, static_cast<int>(m_Waits.size()));
    }

    void OnPromptEnds(int loopId, const std::string& answer)
    {
        if (m_Waits.empty() || m_Waits.back().id != loopId) {
            Fail(QStringLiteral("prompt %1 ended out of order").arg(loopId));
            return;
        }
        const Wait wait = m_Waits.back();
        m_Waits.pop_back();
        const QString text = QString::fromStdString(answer);
        if (wait.answered && text != wait.answer)
            Fail(QStringLiteral("prompt \"%1\" was answered \"%2\" but received \"%3\"").arg(wait.prompt, wait.answer, text));
        if (text.isEmpty()) {
            ++emptyAnswers;
        } else {
            ++answersDelivered;
            Consume(text, QStringLiteral("delivered as an answer to \"%1\"").arg(wait.prompt));
        }
    }

private:
    struct Wait
    {
        int id;
        QString prompt;
        bool ended = false;
        bool answered = false;
        QString answer;
    };

    int Random(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_Rng); }
    bool Chance(int percent) { return Random(100) < percent; }

    void Fail(const QString& what)
    {
        if (!failure.isEmpty())
            return;
        failure = QStringLiteral("seed %1, step %2: %3\nlast steps: %4")
                      .arg(m_Seed)
                      .arg(stepsDone)
                      .arg(what, m_History.join(QStringLiteral(" | ")));
        // End every wait so that the session can unwind and stop.
        KyEventLoopRegistry::Instance().Clear();
    }

    void Note(const QString& what)
    {
        m_History << QStringLiteral("%1:%2").arg(stepsDone).arg(what);
        if (m_History.size() > 12)
            m_History.removeFirst();
    }

    // A typed line leaves the model's set of lines in flight exactly once.
    void Consume(const QString& line, const QString& how)
    {
        const int index = m_InFlight.indexOf(line);
        if (index < 0) {
            Fail(QStringLiteral("\"%1\" %2, but it was not typed (or was taken before)").arg(line, how));
            return;
        }
        m_InFlight.removeAt(index);
    }

    void Type(const QString& line)
    {
        QLineEdit* edit = m_Pane->GetForm()->lineEdit;
        QString echo;
        if (line != QLatin1String("clear") && !line.isEmpty()) {
            m_InFlight << line;
            if (m_Pane->GetPromptDepth() > 0) {
                echo = QStringLiteral("       ") + line;
                // The line answers the innermost prompt; an answer typed
                // before and not yet collected is replaced by it.
                if (!m_Waits.empty()) {
                    Wait& wait = m_Waits.back();
                    if (wait.answered)
                        Consume(wait.answer, QStringLiteral("replaced by the later answer \"%1\"").arg(line));
                    wait.answered = true;
                    wait.answer = line;
                }
            } else {
                echo = QStringLiteral(">> ") + line;
            }
        }
        // The echo is the first line the console adds for it, at once (a
        // command goes on to run, and may prompt, only after that).
        m_ExpectedEcho = echo;
        edit->setText(line);
        QTest::keyClick(edit, Qt::Key_Return);
        if (!m_ExpectedEcho.isEmpty())
            Fail(QStringLiteral("\"%1\" was typed but not echoed").arg(line));
        m_ExpectedEcho.clear();
    }

    void OnRowsInserted(int first)
    {
        if (m_ExpectedEcho.isEmpty())
            return;
        const QString shown = m_Pane->GetForm()->listWidget->item(first)->text();
        if (shown != m_ExpectedEcho)
            Fail(QStringLiteral("the echo of a typed line reads \"%1\", expected \"%2\"").arg(shown, m_ExpectedEcho));
        m_ExpectedEcho.clear();
    }

    KyWindow3d* CurrentTabView() const
    {
        QMdiSubWindow* sub = m_Area->currentSubWindow();
        return sub ? qobject_cast<KyWindow3d*>(sub->widget()) : nullptr;
    }

    void Check()
    {
        if (!failure.isEmpty())
            return;
        // No wait unreachable, none left over: the registry holds exactly the
        // waits that run and have not been asked to end.
        int running = 0;
        for (const Wait& wait : m_Waits) {
            if (!wait.ended) {
                ++running;
                if (!KyEventLoopRegistry::Instance().Contains(wait.id))
                    return Fail(QStringLiteral("wait %1 runs but the registry cannot reach it").arg(wait.id));
            }
        }
        if (KyEventLoopRegistry::Instance().Count() != running)
            return Fail(QStringLiteral("the registry holds %1 loops, %2 run").arg(KyEventLoopRegistry::Instance().Count()).arg(running));

        // The console shows the innermost waiting prompt, or is idle.
        const int depth = static_cast<int>(m_Waits.size());
        if (m_Pane->GetPromptDepth() != depth)
            return Fail(QStringLiteral("the console holds %1 prompts, %2 wait").arg(m_Pane->GetPromptDepth()).arg(depth));
        const long loopId = m_Waits.empty() ? 0 : m_Waits.back().id;
        if (m_Pane->GetLoopId() != loopId)
            return Fail(QStringLiteral("the console prompts for loop %1, the innermost wait is %2").arg(m_Pane->GetLoopId()).arg(loopId));
        const QString label = m_Waits.empty() ? QStringLiteral("Input:") : m_Waits.back().prompt;
        if (m_Pane->GetForm()->label->text() != label)
            return Fail(QStringLiteral("the console's label reads \"%1\", expected \"%2\"").arg(m_Pane->GetForm()->label->text(), label));

        // The active view is the view of the tab the tab bar shows as current.
        QTabBar* tabBar = m_Area->findChild<QTabBar*>();
        KyWindow3d* tabView = nullptr;
        if (tabBar && tabBar->currentIndex() >= 0 && tabBar->currentIndex() < m_Area->subWindowList().size())
            tabView = qobject_cast<KyWindow3d*>(m_Area->subWindowList().at(tabBar->currentIndex())->widget());
        if (m_Window->ActiveView() != tabView)
            return Fail(QStringLiteral("the active view is not the current tab's"));
        for (QMdiSubWindow* sub : m_Area->subWindowList())
            if (!sub->widget())
                return Fail(QStringLiteral("a tab without its widget"));

        // One override cursor level per live wait cursor.
        QCursor* cursor = QGuiApplication::overrideCursor();
        if ((cursor != nullptr) != !m_Cursors.empty())
            return Fail(QStringLiteral("override cursor %1 with %2 wait cursors").arg(cursor ? "shown" : "gone").arg(m_Cursors.size()));
        if (cursor && cursor->shape() != Qt::WaitCursor)
            return Fail(QStringLiteral("the override cursor is not the wait cursor"));
    }

    bool Draining() const { return stepsDone >= m_Steps || !failure.isEmpty(); }

    void Step()
    {
        if (Draining()) {
            Drain();
            return;
        }
        ++stepsDone;
        // The next step is queued first: this one may wait in a nested loop,
        // and the session goes on inside it.
        QTimer::singleShot(0, this, [this] { Step(); });
        Check();
        Act();
        Check();
    }

    // After the last step: answer what still waits, let typed-ahead lines
    // land, end the wait cursors, then stop.
    void Drain()
    {
        Check();
        if (++m_DrainSteps > 5000) {
            Fail(QStringLiteral("the session does not wind down"));
            KyEventLoopRegistry::Instance().Clear();
        }
        if (!m_Waits.empty()) {
            if (!m_Waits.back().answered && !m_Waits.back().ended)
                Type(QStringLiteral("d%1").arg(m_DrainSteps));
            QTimer::singleShot(0, this, [this] { Step(); });
            return;
        }
        if (!m_InFlight.isEmpty() && m_DrainSteps < 4000) {
            QTimer::singleShot(0, this, [this] { Step(); });
            return;
        }
        if (!m_InFlight.isEmpty())
            Fail(QStringLiteral("typed but never delivered: %1").arg(m_InFlight.join(QStringLiteral(", "))));
        m_Cursors.clear();
        Check();
        m_Done.quit();
    }

    QString AnswerFor(const QString& prompt)
    {
        const QString n = QString::number(stepsDone);
        if (Chance(8))
            return Chance(50) ? QStringLiteral("   ") : QStringLiteral("no%1").arg(n);
        if (prompt.startsWith(QLatin1String("Box")))
            return QStringLiteral("%1 2 3").arg(n);
        if (prompt.startsWith(QLatin1String("Cylinder")))
            return QStringLiteral("%1 2").arg(n);
        if (prompt.startsWith(QLatin1String("Sphere")))
            return n;
        return QStringLiteral("a%1").arg(n);
    }

    QString CommandLine()
    {
        const QString n = QString::number(stepsDone);
        switch (Random(14)) {
        case 0: return QStringLiteral("New");
        case 1: return QStringLiteral("TopView");
        case 2: return QStringLiteral("IsoView");
        case 3: return QStringLiteral("ZoomToFit");
        case 4: return QStringLiteral("x = %1").arg(n);
        case 5: return QStringLiteral("x * 2 + %1").arg(n);
        case 6: return QStringLiteral("sqrt(%1)").arg(n);
        case 7: return QStringLiteral("nonsense %1").arg(n);
        case 8: return QStringLiteral("Undo");
        case 9: return QStringLiteral("Box");
        case 10: return QStringLiteral("Sphere");
        case 11: return QStringLiteral("clear");
        case 12: return QStringLiteral("Cylinder");
        default: return QStringLiteral("1 / 0");
        }
    }

    void Act()
    {
        const int depth = static_cast<int>(m_Waits.size());
        const int roll = Random(100);
        if (roll < 10) {
            // A menu or toolbar action of the command file.
            KyAction* action = m_Actions.at(Random(m_Actions.size()));
            if (action->GetCommandId() == QLatin1String("New") && m_Area->subWindowList().size() >= 7)
                return;
            if (depth >= 4 && (action->GetCommandId() == QLatin1String("Box") || action->GetCommandId() == QLatin1String("Sphere")
                               || action->GetCommandId() == QLatin1String("Cylinder")))
                return;
            Note(QStringLiteral("menu ") + action->GetCommandId());
            m_MenuCommandPending = true;
            action->trigger();
            m_MenuCommandPending = false;
        } else if (roll < 20) {
            // A view toolbar button of the current view.
            KyWindow3d* view = CurrentTabView();
            QToolBar* bar = view ? view->findChild<QToolBar*>() : nullptr;
            if (!bar || bar->actions().isEmpty())
                return;
            QAction* action = bar->actions().at(Random(bar->actions().size()));
            Note(QStringLiteral("view button ") + action->text());
            action->trigger();
        } else if (roll < 42) {
            // A console line: an answer while a prompt waits, a command otherwise.
            QString line;
            if (depth > 0 && !m_Waits.back().answered && Chance(85))
                line = AnswerFor(m_Waits.back().prompt);
            else if (depth > 0 && Chance(60))
                line = QStringLiteral("t%1").arg(stepsDone);  // replaces an answer not yet collected, or answers
            else
                line = CommandLine();
            if (depth >= 4 && (line == QLatin1String("Box") || line == QLatin1String("Sphere") || line == QLatin1String("Cylinder")))
                return;
            if (line == QLatin1String("New") && m_Area->subWindowList().size() >= 7)
                return;
            Note(QStringLiteral("type \"%1\"").arg(line));
            Type(line);
            // Now and then a second line follows at once, before the platform
            // has collected the answer just typed: it replaces that answer.
            if (!m_Waits.empty() && m_Waits.back().answered && m_Pane->GetPromptDepth() > 0 && Chance(25)) {
                const QString second = AnswerFor(m_Waits.back().prompt);
                Note(QStringLiteral("type again \"%1\"").arg(second));
                Type(second);
            }
        } else if (roll < 49) {
            // The platform asks for text.
            if (depth >= 4)
                return;
            Note(QStringLiteral("probe prompt"));
            Probe::TriggerGetInput("Probe " + std::to_string(stepsDone) + "?", Random(3));
        } else if (roll < 53) {
            if (m_Area->subWindowList().size() >= 7)
                return;
            Note(QStringLiteral("New"));
            m_MenuCommandPending = true;
            m_Window->ExecuteCommand(QStringLiteral("New"), QString());
            m_MenuCommandPending = false;
        } else if (roll < 57) {
            // Close a tab: the start page rarely, a view tab mostly.
            const QList<QMdiSubWindow*> subs = m_Area->subWindowList();
            if (subs.size() <= 1)
                return;
            QMdiSubWindow* sub = subs.at(Random(subs.size()));
            if (!qobject_cast<KyWindow3d*>(sub->widget()) && !Chance(10))
                return;
            Note(QStringLiteral("close tab"));
            sub->close();
        } else if (roll < 65) {
            const QList<QMdiSubWindow*> subs = m_Area->subWindowList();
            if (subs.isEmpty())
                return;
            Note(QStringLiteral("activate tab"));
            m_Area->setActiveSubWindow(subs.at(Random(subs.size())));
        } else if (roll < 75) {
            MouseOnView();
        } else if (roll < 78) {
            KyWindow3d* view = CurrentTabView();
            if (!view)
                return;
            static const int keys[] = {Qt::Key_A, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Left, Qt::Key_F5, Qt::Key_Control};
            Note(QStringLiteral("key"));
            QTest::keyClick(view, static_cast<Qt::Key>(keys[Random(6)]), Chance(30) ? Qt::ControlModifier : Qt::NoModifier);
        } else if (roll < 82) {
            KyTestCaseModel model;
            if (model.rowCount() == 0)
                return;
            const QModelIndex category = model.index(Random(model.rowCount()), 0);
            const int cases = model.rowCount(category);
            Note(QStringLiteral("test case"));
            const bool ran = model.Run(cases > 0 && Chance(90) ? model.index(Random(cases), 0, category) : category);
            if (ran && !m_Window->ActiveView())
                Fail(QStringLiteral("a test case ran without an active view"));
        } else if (roll < 87) {
            // Wait cursors come and go, nested, now and then copied.
            if (!m_Cursors.empty() && (m_Cursors.size() >= 5 || Chance(50))) {
                Note(QStringLiteral("wait cursor ends"));
                m_Cursors.erase(m_Cursors.begin() + Random(static_cast<int>(m_Cursors.size())));
            } else {
                Note(QStringLiteral("wait cursor"));
                m_Cursors.emplace_back(new KyWaitCursor);
                if (m_Cursors.size() >= 2 && Chance(20))
                    *m_Cursors.back() = *m_Cursors.front();
            }
        } else if (roll < 94) {
            Note(QStringLiteral("warning"));
            std::string text = "platform warning " + std::to_string(stepsDone);
            if (Chance(20))
                text += "\nsecond line";
            Probe::TriggerDebugWarning(text);
            if (m_Pane->GetRemovedLines() != 0)
                Fail(QStringLiteral("the console removed lines of a session far below its bound"));
        } else if (roll < 98) {
            const Tarvo::API::Vector3 position(static_cast<float>(Random(2001) - 1000) / 8.0f,
                                               static_cast<float>(Random(2001) - 1000) * 1000.0f,
                                               static_cast<float>(Random(100)) / 3.0f);
            Note(QStringLiteral("position"));
            Probe::TriggerMousePosition(position);
            // Labelled, with the three decimals of a window that was told no model size.
            auto fixed = [](float value) {
                const QString text = QString::number(static_cast<double>(value), 'f', 3);
                return text == QLatin1String("-0.000") ? QStringLiteral("0.000") : text;
            };
            const QString expected
                = QStringLiteral("X:%1, Y:%2, Z:%3").arg(fixed(position.x), fixed(position.y), fixed(position.z));
            if (m_Window->GetPositionLabel()->text() != expected)
                Fail(QStringLiteral("the position label reads \"%1\", expected \"%2\"").arg(m_Window->GetPositionLabel()->text(), expected));
        } else {
            Note(QStringLiteral("selection"));
            Probe::TriggerSelectElement({Random(10), Random(10)});
        }
    }

    void MouseOnView()
    {
        KyWindow3d* view = CurrentTabView();
        if (!view || view->width() < 4 || view->height() < 4)
            return;
        const QPoint from(Random(view->width()), Random(view->height()));
        const QPoint to(Random(view->width()), Random(view->height()));
        const Qt::KeyboardModifiers modifiers = Chance(20) ? Qt::ShiftModifier : Qt::NoModifier;
        switch (Random(4)) {
        case 0:
            Note(QStringLiteral("move"));
            QTest::mouseMove(view, to);
            break;
        case 1: {
            static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton};
            const Qt::MouseButton button = buttons[Random(3)];
            Note(QStringLiteral("drag"));
            QTest::mousePress(view, button, modifiers, from);
            QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, button, modifiers);
            QCoreApplication::sendEvent(view, &move);
            QTest::mouseRelease(view, button, modifiers, to);
            break;
        }
        case 2:
            Note(QStringLiteral("click"));
            QTest::mouseClick(view, Qt::LeftButton, modifiers, from);
            break;
        default: {
            Note(QStringLiteral("wheel"));
            const int delta = Chance(50) ? 120 : -120;
            QWheelEvent wheel(QPointF(from), QPointF(view->mapToGlobal(from)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
            break;
        }
        }
    }

    std::mt19937 m_Rng;
    quint32 m_Seed;
    int m_Steps;
    int m_DrainSteps = 0;
    std::unique_ptr<SessionWindow> m_Window;
    QMdiArea* m_Area = nullptr;
    KyOutputDockPane* m_Pane = nullptr;
    QList<KyAction*> m_Actions;
    std::vector<Wait> m_Waits;
    QStringList m_InFlight;
    QString m_ExpectedEcho;
    QStringList m_History;
    std::vector<std::unique_ptr<KyWaitCursor>> m_Cursors;
    bool m_MenuCommandPending = false;
    QEventLoop m_Done;
};

bool SessionWindow::ExecuteCommand(const QString& commandId, const QString& params)
{
    session->OnCommand(commandId, params);
    return KyMainWindowMDI::ExecuteCommand(commandId, params);
}

void SessionWindow::OnExitLoopEvent(int loopId, int code)
{
    session->OnExitLoop(loopId);
    KyMainWindowMDI::OnExitLoopEvent(loopId, code);
}

std::string SessionWindow::OnGetInput(const std::string& prompt, int option, int loopId)
{
    session->OnPromptBegins(loopId, prompt);
    const std::string answer = KyMainWindowMDI::OnGetInput(prompt, option, loopId);
    session->OnPromptEnds(loopId, answer);
    return answer;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

    static QtMessageHandler s_Previous;
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
            return;
        s_Previous(type, context, message);
    }

private slots:
    void initTestCase()
    {
        // The demo's own icons are compiled into the demo, not into this test,
        // and the offscreen platform says what it cannot do with windows; a
        // session of thousands of steps would drown its own report in both.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
        s_Previous = qInstallMessageHandler(&TestSession::Filter);
    }
    void cleanupTestCase() { qInstallMessageHandler(s_Previous); }
    void randomSession_data();
    void randomSession();
};

QtMessageHandler TestSession::s_Previous = nullptr;

void TestSession::randomSession_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const int steps = qEnvironmentVariableIsSet("VELMORA_SESSION_STEPS")
                          ? qEnvironmentVariableIntValue("VELMORA_SESSION_STEPS")
                          : 2500;
    if (qEnvironmentVariableIsSet("VELMORA_SESSION_SEED")) {
        const QString given = qEnvironmentVariable("VELMORA_SESSION_SEED");
        const quint32 seed = given == QLatin1String("random") ? quint32(std::random_device()()) : given.toUInt();
        QTest::newRow("given seed") << seed << steps;
        return;
    }
    // The suite's sessions are the same on every run, so that a result can be
    // repeated; new seeds are explored with VELMORA_SESSION_SEED=random.
    QTest::newRow("first seed") << quint32(20261218) << steps;
    QTest::newRow("second seed") << quint32(3141592653u) << steps;
}

void TestSession::randomSession()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    qInfo("session seed %u, %d steps (VELMORA_SESSION_SEED=%u replays it)", seed, steps, seed);
    // The watchdog ends every wait if the session hangs, so it fails instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool hung = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        hung = true;
        KyEventLoopRegistry::Instance().Clear();
    });
    watchdog.start(240000);

    Session session(seed, steps);
    session.Run();
    qInfo("session seed %u: %d steps, %d prompts (up to %d nested), %d answers delivered, %d waits ended without "
          "an answer, %d commands",
          seed, session.stepsDone, session.prompts, session.maxDepth, session.answersDelivered, session.emptyAnswers,
          session.commands);
    QVERIFY2(!hung, qPrintable(QStringLiteral("seed %1: the session hung").arg(seed)));
    QVERIFY2(session.failure.isEmpty(), qPrintable(session.failure));
    QCOMPARE(session.stepsDone, steps);
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    QCOMPARE(QGuiApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
