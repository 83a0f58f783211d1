// A Wayland session with XWayland, played by weston (headless) and the X
// server the test runs on: the demo, which asks for Qt's X11 platform before
// Qt starts, draws its view; a platform the user chose wins; where the views
// cannot draw, the first view says so once, on standard error and on the
// console, and the demo's screenshot names the Qt platform in use. Where
// weston cannot run, WAYLAND_DISPLAY names no compositor and the cases that
// need one are skipped.
#include "core/KyPlatformChoice.h"
#include "support/PictureDetail.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Tarvo::QtUi::KyPlatformChoice;

using TestSupport::ShareOfDetail;

namespace {

// The fixed part of the message. The tests count it on standard error and among the console lines,
// and demoDrawsItsView requires that it is absent.
const char* const CannotDraw = "The 3D views cannot draw";

// What Start brings back from a program that has ended. The defaults describe a failed run: -1 is
// neither the 0 nor the 3 that the tests expect, so a program that did not start, timed out or
// crashed cannot pass.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    QString platform;
    bool presented = false;
    QStringList console;
};

} // namespace

// initTestCase settles m_Runtime, m_Socket and m_Compositor once. Session turns the first two into
// an environment, a test adapts it, and Start runs a program in it and returns what the program
// said. The tests judge child processes by exit code and output; nothing is drawn in this process.
class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void qtPlatformAndWhatTheUserIsTold_data();
    void qtPlatformAndWhatTheUserIsTold();
    void demoDrawsItsView();
    void demoScreenshotNamesThePlatform();

private:
    QProcessEnvironment Session() const;
    Run Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) const;

    // Declared before m_Weston, so it is destroyed after it: the folder that holds weston's socket
    // outlives the process object.
    QTemporaryDir m_Runtime;
    QProcess m_Weston;
    QString m_Socket;
    // True when weston was running and its socket existed at the end of the wait in initTestCase.
    // It decides which cases are skipped and how a kept picture is named.
    bool m_Compositor = false;
};

void TestWaylandSession::initTestCase()
{
    QVERIFY(m_Runtime.isValid());
    // A runtime directory has to be accessible to its owner alone (mode 0700).
    QVERIFY(QFile::setPermissions(m_Runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    // The process id keeps test runs that go on at the same time apart: process 4711 uses
    // velmora-test-4711.
    m_Socket = QStringLiteral("velmora-test-%1").arg(QCoreApplication::applicationPid());
    if (!weston.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_Weston.setProcessEnvironment(environment);
        // Weston's standard error joins its standard output, so that the readAll in the warning
        // below shows both.
        m_Weston.setProcessChannelMode(QProcess::MergedChannels);
        // The session must not depend on the machine: no screen is needed, a user's weston.ini is
        // not read, and an idle time of 0 keeps weston from going idle during long cases.
        m_Weston.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + m_Socket,
                                QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")});
        const QString socket = QDir(m_Runtime.path()).filePath(m_Socket);
        QElapsedTimer clock;
        clock.start();
        // Ends at whichever comes first: weston has exited or could not be started, the socket has
        // appeared, or ten seconds are over. qWait runs the event loop, through which QProcess
        // learns of a change of state.
        while (m_Weston.state() != QProcess::NotRunning && !QFile::exists(socket) && clock.elapsed() < 10000)
            QTest::qWait(50);
        // The socket file alone proves nothing, as it can outlast a weston that has died, so the
        // process must be running too.
        m_Compositor = QFile::exists(socket) && m_Weston.state() == QProcess::Running;
        if (!m_Compositor)
            qWarning("weston did not start: %s", m_Weston.readAll().constData());
    }
    // Reached when weston is not installed and also when it failed to start. The set-up still
    // succeeds, so the cases that need no compositor run.
    if (!m_Compositor) {
        // A socket name under which no compositor listens.
        m_Socket = QStringLiteral("velmora-no-compositor-%1").arg(QCoreApplication::applicationPid());
        qWarning("no weston: WAYLAND_DISPLAY names no compositor, and the cases that need one are skipped");
    }
}

void TestWaylandSession::cleanupTestCase()
{
    // Weston gets five seconds to end by itself before it is killed. This also covers a weston
    // that runs but never produced its socket.
    if (m_Weston.state() != QProcess::NotRunning) {
        m_Weston.terminate();
        if (!m_Weston.waitForFinished(5000)) {
            m_Weston.kill();
            m_Weston.waitForFinished();
        }
    }
}

// The session as a Wayland desktop sets it up, with the X server of the test
// run as its XWayland; no platform chosen.
QProcessEnvironment TestWaylandSession::Session() const
{
    // Starting from the test's own environment passes on DISPLAY, and with it the X server that
    // plays XWayland.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited value would count as the user's choice. Tests that want one insert it after
    // calling Session.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Qt may consider the desktop's name when it picks a platform, so the names from the machine
    // running the test are dropped.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("XDG_SESSION_DESKTOP"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
    // A bare socket name is looked up in XDG_RUNTIME_DIR, so this value and the one above belong
    // together.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_Socket);
    return environment;
}

// Runs a program to its end and blocks meanwhile. On a timeout or a failed start the result keeps
// its defaults and carries no output.
Run TestWaylandSession::Start(const QString& program, const QStringList& arguments,
                              const QProcessEnvironment& environment) const
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() has no meaning, so a crash is reported as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    // Sorts the probe's lines by prefix: "platform xcb" yields "xcb" after 9 characters, and
    // "console " is 8 long. "presented 0" matches nothing and leaves the default false.
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("platform ")))
            run.platform = line.mid(9);
        else if (line == QLatin1String("presented 1"))
            run.presented = true;
        else if (line.startsWith(QLatin1String("console ")))
            run.console << line.mid(8);
    }
    return run;
}

void TestWaylandSession::qtPlatformAndWhatTheUserIsTold_data()
{
    QTest::addColumn<bool>("prefer");          // the program makes the call
    QTest::addColumn<QString>("userPlatform");  // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("xDisplay");         // false: DISPLAY names no X server
    QTest::addColumn<bool>("needsCompositor");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("presented");
    QTest::addColumn<QString>("told");  // a part of the message, empty when nothing is said
    QTest::newRow("the call: XWayland, the views draw")
        << true << QString() << QStringList() << true << false << QStringLiteral("xcb") << true << QString();
    QTest::newRow("no call: Qt's Wayland, told once")
        << false << QString() << QStringList() << true << true << QStringLiteral("wayland") << false
        << QStringLiteral("QT_QPA_PLATFORM=xcb");
    QTest::newRow("the user's QT_QPA_PLATFORM wins over the call")
        << true << QStringLiteral("wayland") << QStringList() << true << true << QStringLiteral("wayland") << false
        << QStringLiteral("\"wayland\"");
    // A row may expect no frame and still no message: presented and told are checked
    // independently.
    QTest::newRow("the user's -platform wins; offscreen is silent")
        << true << QString() << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << true << false
        << QStringLiteral("offscreen") << false << QString();
    QTest::newRow("no X display: Qt's Wayland, told there is none")
        << true << QString() << QStringList() << false << true << QStringLiteral("wayland") << false
        << QStringLiteral("no X display");
}

void TestWaylandSession::qtPlatformAndWhatTheUserIsTold()
{
    QFETCH(bool, prefer);
    QFETCH(QString, userPlatform);
    QFETCH(QStringList, arguments);
    QFETCH(bool, xDisplay);
    QFETCH(bool, needsCompositor);
    QFETCH(QString, platform);
    QFETCH(bool, presented);
    QFETCH(QString, told);
    if (needsCompositor && !m_Compositor)
        QSKIP("weston is not installed or does not start here");

    QProcessEnvironment environment = Session();
    if (!userPlatform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), userPlatform);
    if (!xDisplay) {
        // Looks upwards for a display number that no X server answers: if :7400 answers and :7401
        // does not, DISPLAY becomes ":7401".
        int number = 7400;
        while (KyPlatformChoice::XDisplayAvailable(":" + QByteArray::number(number)))
            ++number;
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
    }
    // The probe takes this argument out before Qt sees the rest, so it does not disturb a
    // -platform that follows.
    if (prefer)
        arguments.prepend(QStringLiteral("--prefer"));

    const Run run = Start(QStringLiteral(VELMORA_PROBE_EXE), arguments, environment);
    const QString all = run.out + run.err;
    QVERIFY2(run.exitCode == 0, qPrintable(all));
    QVERIFY2(run.platform == platform, qPrintable(all));
    QVERIFY2(run.presented == presented, qPrintable(all));

    // Two views, one message: once on standard error, once on the console.
    const int onStderr = run.err.count(QLatin1String(CannotDraw));
    const int onConsole = run.console.filter(QLatin1String(CannotDraw)).size();
    if (told.isEmpty()) {
        QVERIFY2(onStderr == 0 && onConsole == 0, qPrintable(all));
        return;
    }
    // This check has to precede first() below, which must not be called on an empty list.
    QVERIFY2(onStderr == 1 && onConsole == 1, qPrintable(all));
    const QString message = run.console.filter(QLatin1String(CannotDraw)).first();
    QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(platform)), qPrintable(message));
    QVERIFY2(message.contains(told), qPrintable(message));
    // The whole console line, not just the fixed part, must also appear on standard error.
    QVERIFY2(run.err.contains(message), qPrintable(all));
}

// Runs with or without weston, as the demo is expected to draw through the X server in both cases.
void TestWaylandSession::demoDrawsItsView()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("shot.png"));
    const Run run = Start(QStringLiteral(VELMORA_DEMO_EXE),
                          {QStringLiteral("--screenshot"), picture, QStringLiteral(VELMORA_DEMO_SAMPLE)}, Session());
    const QString all = run.out + run.err;
    QVERIFY2(run.exitCode == 0, qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String(CannotDraw)), qPrintable(all));

    // The part fills much of the view, drawn into its window on the X server.
    QRect view;
    // The demo reports the view as five fields: "view 10 60 800 500" gives an 800 by 500 rectangle
    // at (10, 60). Without such a line the rectangle stays empty and the size check below fails.
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 5 && f[0] == QLatin1String("view"))
            view = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
    }
    QVERIFY2(view.width() > 300 && view.height() > 200, qPrintable(all));
    const QImage image = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const double detail = ShareOfDetail(image, view);
    QVERIFY2(detail > 0.08, qPrintable(QStringLiteral("only %1 of the view differs from its background").arg(detail)));

    // Kept for a look where the run asks for it.
    const QString keep = qEnvironmentVariable("VELMORA_SHOT_DIR");
    if (!keep.isEmpty()) {
        // Qt's major version and the missing compositor go into the name, so that such runs do not
        // replace one another's pictures, as in wayland-session-demo-qt6-no-compositor.png.
        const QString name = QStringLiteral("wayland-session-demo-qt%1%2.png")
                                 .arg(QT_VERSION_MAJOR)
                                 .arg(m_Compositor ? QString() : QStringLiteral("-no-compositor"));
        // QFile::copy does not overwrite, so a picture from an earlier run has to go first. The
        // copy is needed because dir is deleted when the test returns.
        QFile::remove(QDir(keep).filePath(name));
        QFile::copy(picture, QDir(keep).filePath(name));
    }
}

void TestWaylandSession::demoScreenshotNamesThePlatform()
{
    if (!m_Compositor)
        QSKIP("weston is not installed or does not start here");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = Session();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    const Run run = Start(QStringLiteral(VELMORA_DEMO_EXE),
                          {QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shot.png")),
                           QStringLiteral(VELMORA_DEMO_SAMPLE)},
                          environment);
    // The demo must end by itself with 3; a crash or a timeout would show as -1.
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains(QStringLiteral("had not drawn")) && run.err.contains(QStringLiteral("\"wayland\"")),
             qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("offscreen")), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1String(CannotDraw)), 1);
}

// A QCoreApplication is enough here: it provides the event loop for QProcess, and QImage works
// without a GUI application. The test itself therefore needs no Qt platform.
QTEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_wayland_session.moc"
