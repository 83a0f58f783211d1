#include <KyApp.h>
#include <KyEventListener.h>
#include <KyFrameWindow.h>
#include <KyMainWindow.h>

#include "TestSupport.h"
#include "support/LocalEncoding.h"

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyEventListener;
using Tarvo::QtUi::KyMainWindow;

namespace {

struct DialogSeen
{
    bool seen = false;
    QString caption;
    QStringList filters;
    QWidget* parent = nullptr;
    QString presetName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Picks a file as a user would: the name typed into the name field (where the
// focus is), then accepted. selectFile alone is not enough, since it leaves a
// focused name field alone.
void Choose(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

// Watches for the file dialog, notes what it shows when it first appears, and
// lets `answer` finish it.
//
// The answer must not depend on timing. A dialog on screen becomes the active
// window with the focus in its name field as soon as the window system's
// activation arrives; before, selectFile fills the name field, after, it does
// not, and an accept with an empty name field keeps the dialog open (a save
// dialog takes it as "enter the folder"). Under load the activation often came
// first and the dialog never closed. So the dialog is brought into the state a
// user meets (active, name field focused) before every answer.
//
// An answer that leaves the dialog open is repeated a bounded number of times.
// A message box the dialog raises on the way (file not found, replace?) and a
// dialog that never takes the answer end the wait with a failure that the case
// checks, instead of a hang.
class DialogHandler
{
public:
    DialogHandler(DialogSeen& seen, std::function<void(QFileDialog*)> answer) : m_Seen(seen), m_Answer(answer)
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start(10);
    }

    // Empty unless the dialog did not end the way the answer meant.
    QString Failure() const { return m_Failure; }

private:
    static const int MaxAnswers = 200;

    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                m_Failure = QStringLiteral("the file dialog asked: ") + box->text();
                box->reject();
                return;
            }
        }
        // An answer is running (the dialog's message box has a loop of its own).
        if (m_Answering)
            return;
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<QFileDialog*>(widget);
            if (candidate && candidate->isVisible())
                dialog = candidate;
        }
        if (!dialog)
            return;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!m_Seen.seen) {
            m_Seen.seen = true;
            m_Seen.caption = dialog->windowTitle();
            m_Seen.filters = dialog->nameFilters();
            m_Seen.parent = dialog->parentWidget();
            m_Seen.mode = dialog->acceptMode();
            if (edit)
                m_Seen.presetName = edit->text();
        }
        if (m_Failure.isEmpty() && ++m_Answers > MaxAnswers) {
            m_Failure = QStringLiteral("the file dialog did not take the answer: name field \"%1\", selected %2")
                            .arg(edit ? edit->text() : QString(), dialog->selectedFiles().join(QStringLiteral(", ")));
        }
        if (!m_Failure.isEmpty()) {
            dialog->reject();
            return;
        }
        m_Answering = true;
        QApplication::setActiveWindow(dialog);
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
        m_Answer(dialog);
        m_Answering = false;
    }

    DialogSeen& m_Seen;
    std::function<void(QFileDialog*)> m_Answer;
    QTimer m_Timer;
    QString m_Failure;
    int m_Answers = 0;
    bool m_Answering = false;
};

struct RemovedAtEnd
{
    explicit RemovedAtEnd(const QString& path) : m_Path(path) {}
    ~RemovedAtEnd() { QFile::remove(m_Path); }
    QString m_Path;
};

// A main window that notes which window the prompt road asked.
class PromptWindow : public TestSupport::RecordingWindow
{
public:
    mutable int answersCollected = 0;
    QString GetInput() const override
    {
        ++answersCollected;
        return RecordingWindow::GetInput();
    }
};


} // namespace

class TestEventListener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listenerSlots();
    void frameWindowIsTopLevelListener();
    void loopsThroughTheListener_data();
    void loopsThroughTheListener();
    void promptGoesToTheProcessWideWindow();
    void promptAsksTheWindowsOwnInput_data();
    void promptAsksTheWindowsOwnInput();
    void openCancelled();
    void openChosenComesBackLocal8Bit_data();
    void openChosenComesBackLocal8Bit();
    void saveIgnoresItsSecondArgument_data();
    void saveIgnoresItsSecondArgument();
    void windowIsTheDialogsParent();

private:
    QTemporaryDir m_Dir;
};

void TestEventListener::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    QVERIFY(QDir::setCurrent(m_Dir.path()));
    // The file dialog keeps its history in the user's Qt settings, behind a
    // lock file that parallel test runs would contend for: keep ours private.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_Dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir.path());
}

void TestEventListener::listenerSlots()
{
    KyEventListener listener;
    QCOMPARE(listener.GetWidget(), static_cast<QWidget*>(nullptr));
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&listener));
    {
        KyEventListener copy(listener);
        QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&copy));
    }
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&listener));
}

void TestEventListener::frameWindowIsTopLevelListener()
{
    QWidget owner;
    Tarvo::QtUi::KyFrameWindow<QMainWindow> frame(&owner);
    // The parent is not passed on: the frame is always a top-level window.
    QCOMPARE(frame.parentWidget(), static_cast<QWidget*>(nullptr));
    QVERIFY(frame.isWindow());
    QCOMPARE(frame.GetWidget(), static_cast<QWidget*>(&frame));
    QCOMPARE(frame.metaObject(), &QMainWindow::staticMetaObject);
    QCOMPARE(Tarvo::API::Probe::CurrentListener(), static_cast<Tarvo::API::EventListener*>(&frame));
}

// The platform's waits: the code given to OnExitLoopEvent is what the
// OnExecuteEventLoop of that id returns; other ids leave the loop running.
void TestEventListener::loopsThroughTheListener_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("zero") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("negative") << -7;
}

void TestEventListener::loopsThroughTheListener()
{
    QFETCH(int, code);
    KyEventListener listener;
    bool stillRunning = false;
    QTimer::singleShot(0, [&] {
        listener.OnExitLoopEvent(41, 99);
        QTimer::singleShot(0, [&] {
            stillRunning = true;
            listener.OnExitLoopEvent(40, code);
        });
    });
    // Ends the wait if the listener never does, so that the case fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(listener.OnExecuteEventLoop(40), code);
    QVERIFY(watchdog.isActive());
    QVERIFY(stillRunning);
}

// The prompt road asks the process-wide main window (the newest), not the
// listener it arrived on: here the older window's listener part.
void TestEventListener::promptGoesToTheProcessWideWindow()
{
    const QString uiFile = TestSupport::FixtureUiFile(QStringLiteral("commands/frame.xml"));
    PromptWindow older;
    older.InitializeWindow(QStringLiteral("Older"), uiFile);
    PromptWindow newer;
    newer.InitializeWindow(QStringLiteral("Newer"), uiFile);
    QCOMPARE(KyMainWindow::Instance(), static_cast<KyMainWindow*>(&newer));
    auto* dock = newer.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(dock);
    auto* edit = dock->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(edit);

    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        edit->setText(QString::fromUtf8("12,5 \xc3\xa4"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // A command ends every wait, so a prompt nobody answers fails the case.
    QObject::connect(&watchdog, &QTimer::timeout, [&] { newer.ExecuteCommand(QStringLiteral("Undo"), QString()); });
    watchdog.start(10000);
    const std::string answer = older.OnGetInput("Width?", 4, 77);
    QVERIFY(watchdog.isActive());
    QVERIFY(answered);
    QCOMPARE(answer, std::string("12,5 \xc3\xa4"));
    QCOMPARE(newer.options, QList<int>{4});
    QCOMPARE(newer.answersCollected, 1);
    QVERIFY(older.options.isEmpty());
    QCOMPARE(older.answersCollected, 0);
}

namespace {
// A window without the library's console that answers prompts itself: its
// WantInput ends the wait (as its own input widget would), its GetInput
// gives the answer.
class OwnInputWindow : public TestSupport::RecordingWindow
{
public:
    bool answers = true;
    mutable int wanted = 0;
    mutable int collected = 0;
    QString prompt;

    void WantInput(const QString& text, int option, long loopId) override
    {
        ++wanted;
        prompt = text;
        if (!answers) {
            RecordingWindow::WantInput(text, option, loopId);
            return;
        }
        options << option;
        const int id = static_cast<int>(loopId);
        QTimer::singleShot(0, [id] { Tarvo::API::GlobalInstance::application.ExitEventLoop(id, true); });
    }
    QString GetInput() const override
    {
        ++collected;
        return answers ? QStringLiteral("42") : RecordingWindow::GetInput();
    }
};
} // namespace

// The prompt road always goes through the window's own WantInput and
// GetInput, with or without the library's console; a window without a
// console that leaves them as they are answers "" at once.
void TestEventListener::promptAsksTheWindowsOwnInput_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("derived window answers") << true << QStringLiteral("42");
    QTest::newRow("base input, no console") << false << QString();
}

void TestEventListener::promptAsksTheWindowsOwnInput()
{
    QFETCH(bool, answers);
    QFETCH(QString, expected);
    OwnInputWindow window;
    window.withConsole = false;
    window.answers = answers;
    window.InitializeWindow(QStringLiteral("T"), TestSupport::FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QVERIFY(!window.GetOutputPane());
    const int loopId = 4711;
    bool fired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        fired = true;
        Tarvo::API::GlobalInstance::application.ExitEventLoop(loopId, false);
    });
    watchdog.start(10000);
    const std::string answer = Tarvo::API::Probe::TriggerGetInput("Width?", 3, loopId);
    QVERIFY(!fired);
    QCOMPARE(QString::fromStdString(answer), expected);
    QCOMPARE(window.wanted, 1);
    QCOMPARE(window.prompt, QStringLiteral("Width?"));
    QCOMPARE(window.collected, 1);
    if (answers)
        QCOMPARE(window.options, QList<int>{3});
}

void TestEventListener::openCancelled()
{
    KyEventListener listener;
    DialogSeen seen;
    DialogHandler handler1(seen, [](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(listener.OnGetOpenFileName("Open a model", "STL files (*.stl)"), std::string());
    QVERIFY2(handler1.Failure().isEmpty(), qPrintable(handler1.Failure()));
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QStringLiteral("Open a model"));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("STL files (*.stl)")});
    QCOMPARE(seen.parent, static_cast<QWidget*>(nullptr));
    QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
}

// The platform's texts are UTF-8 whatever the local encoding; the chosen name
// goes back in the local encoding, which need not be UTF-8.
void TestEventListener::openChosenComesBackLocal8Bit_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("b\xc3\xa4r.stl");
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QByteArray("b\xe4r.stl");
}

void TestEventListener::openChosenComesBackLocal8Bit()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, name);
    if (!TestSupport::CanSetLocalEncoding && codec != "UTF-8")
        QSKIP(TestSupport::LocalEncodingFixed);
    const TestSupport::ScopedLocalEncoding local(codec);
    const QString path = m_Dir.filePath(QString::fromUtf8("b\xc3\xa4r.stl"));
    // Removed while its name is still encoded the same way.
    const RemovedAtEnd removed(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    KyEventListener listener;
    DialogSeen seen;
    DialogHandler handler2(seen, [path](QFileDialog* dialog) {
        Choose(dialog, path);
    });
    const std::string chosen = listener.OnGetOpenFileName("\xc3\x96" "ffnen", "Modelle (*.stl);;Alle (*)");
    QVERIFY2(handler2.Failure().isEmpty(), qPrintable(handler2.Failure()));
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QString::fromUtf8("\xc3\x96" "ffnen"));
    QCOMPARE(seen.filters, (QStringList{QStringLiteral("Modelle (*.stl)"), QStringLiteral("Alle (*)")}));
    // The temporary folder's path is plain ASCII.
    QCOMPARE(QByteArray(chosen.c_str()), m_Dir.path().toLatin1() + '/' + name);
    QCOMPARE(QString::fromLocal8Bit(chosen.c_str()), path);
}

void TestEventListener::saveIgnoresItsSecondArgument_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("empty") << "";
    QTest::newRow("a name") << "preset.stl";
}

void TestEventListener::saveIgnoresItsSecondArgument()
{
    QFETCH(QString, second);
    KyEventListener listener;
    DialogSeen cancelled;
    {
        DialogHandler handler(cancelled, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(listener.OnGetSaveFileName("Save the model", second.toStdString(), "STL (*.stl)"), std::string());
        QVERIFY2(handler.Failure().isEmpty(), qPrintable(handler.Failure()));
    }
    QVERIFY(cancelled.seen);
    QCOMPARE(cancelled.caption, QStringLiteral("Save the model"));
    QCOMPARE(cancelled.mode, QFileDialog::AcceptSave);
    QCOMPARE(cancelled.presetName, QString());

    const QString path = m_Dir.filePath(QStringLiteral("neu.stl"));
    QVERIFY(!QFileInfo::exists(path));
    DialogSeen chosen;
    DialogHandler handler4(chosen, [path](QFileDialog* dialog) {
        Choose(dialog, path);
    });
    QCOMPARE(listener.OnGetSaveFileName("Save", second.toStdString(), "STL (*.stl)"), KyApp::ToString(path));
    QVERIFY2(handler4.Failure().isEmpty(), qPrintable(handler4.Failure()));
    QVERIFY(chosen.seen);
    QCOMPARE(chosen.presetName, QString());
}

void TestEventListener::windowIsTheDialogsParent()
{
    KyMainWindow window;
    DialogSeen open;
    {
        DialogHandler handler(open, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(window.OnGetOpenFileName("Open", "All (*)"), std::string());
        QVERIFY2(handler.Failure().isEmpty(), qPrintable(handler.Failure()));
    }
    QVERIFY(open.seen);
    QCOMPARE(open.parent, static_cast<QWidget*>(&window));
    DialogSeen save;
    DialogHandler handler6(save, [](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(window.OnGetSaveFileName("Save", "", "All (*)"), std::string());
    QVERIFY2(handler6.Failure().isEmpty(), qPrintable(handler6.Failure()));
    QVERIFY(save.seen);
    QCOMPARE(save.parent, static_cast<QWidget*>(&window));
}

QTEST_MAIN(TestEventListener)
#include "tst_eventlistener.moc"
