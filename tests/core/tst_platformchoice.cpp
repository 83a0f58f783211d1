// The choice of Qt's platform before Qt starts: in a Wayland session with an
// X display that answers, KyApp::PreferX11Platform asks Qt for xcb, and a
// platform the user chose always wins.
#include "core/KyPlatformChoice.h"

#include <KyApp.h>

#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyPlatformChoice;

namespace {

// An X server stand-in: something listening on the abstract name of a local
// display's socket, as X servers on Linux do. Only the connection counts.
class ListeningDisplay
{
public:
    // Tries the numbers 7300 to 7399 and keeps the first one it can bind and listen on; setting
    // m_Fd ends the loop. If none works, m_Number stays -1 and IsValid() reports false, so callers
    // check that first.
    ListeningDisplay()
    {
        for (int number = 7300; number < 7400 && m_Fd < 0; ++number) {
            const QByteArray path = QByteArray("/tmp/.X11-unix/X") + QByteArray::number(number);
            if (QFileInfo::exists(QString::fromLatin1(path)))
                continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address;
            std::memset(&address, 0, sizeof address);
            address.sun_family = AF_UNIX;
            // The byte at sun_path[0] stays zero from the memset, which on Linux puts the name in
            // the abstract namespace: no file is created, and the name is gone once the socket is
            // closed.
            std::memcpy(address.sun_path + 1, path.constData(), static_cast<size_t>(path.size()));
            // An abstract name is as long as the length says, and trailing zeros would be part of
            // it, so the length must be exact. For display 7300 the path has 20 characters, which
            // gives the offset of sun_path plus 21.
            const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            // Nothing ever calls accept: the kernel completes a connection to a listening socket
            // by itself while the backlog has room.
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 8) == 0) {
                m_Fd = fd;
                m_Number = number;
            } else {
                ::close(fd);
            }
        }
    }
    ~ListeningDisplay() { Close(); }
    // May be called more than once, as the destructor calls it again. m_Number is kept, so Name()
    // still gives the display's name after its server has gone.
    void Close()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = -1;
    }
    bool IsValid() const { return m_Number >= 0; }
    // With number 7300, Name("unix", ".1") gives "unix:7300.1".
    QByteArray Name(const char* prefix = "", const char* suffix = "") const
    {
        return QByteArray(prefix) + ':' + QByteArray::number(m_Number) + suffix;
    }

private:
    int m_Fd = -1;
    int m_Number = -1;
};

// Sets or clears an environment variable for the length of one case.
class ScopedVariable
{
public:
    // The old state is read in the initialisers, before the body changes the variable. Only the
    // name's pointer is kept, so it must outlive the object; the string literals used here do.
    ScopedVariable(const char* name, const QByteArray& value, bool set)
        : m_Name(name), m_Had(qEnvironmentVariableIsSet(name)), m_Old(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so m_Had
        // decides whether to restore or to unset.
        if (m_Had)
            qputenv(m_Name, m_Old);
        else
            qunsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_Had;
    QByteArray m_Old;
};

} // namespace

// The first cases pass plain values to the single decisions, xDisplay() adds a real listening
// socket, and preferX11Platform() runs the whole call on the process's environment.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void userChoice_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("nothing") << QByteArray() << QByteArrayList{"app", "part.stl"} << false;
        QTest::newRow("variable") << QByteArray("wayland") << QByteArrayList{"app"} << true;
        QTest::newRow("variable with fallbacks") << QByteArray("wayland;xcb") << QByteArrayList{"app"} << true;
        QTest::newRow("argument") << QByteArray() << QByteArrayList{"app", "-platform", "offscreen"} << true;
        QTest::newRow("argument, two dashes") << QByteArray() << QByteArrayList{"app", "--platform", "eglfs"} << true;
        QTest::newRow("argument without a value") << QByteArray() << QByteArrayList{"app", "-platform"} << false;
        // Both options begin with "-platform", so this row fails if the option is matched by its
        // prefix alone.
        QTest::newRow("other options") << QByteArray()
                                       << QByteArrayList{"app", "-platformtheme", "gtk3", "-platformpluginpath", "/x"}
                                       << false;
        // The first argument is the program's name and does not count as an option, even when
        // spelled like one.
        QTest::newRow("program name") << QByteArray() << QByteArrayList{"-platform", "xcb"} << false;
    }

    void userChoice()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, chosen);
        QCOMPARE(KyPlatformChoice::UserChosePlatform(variable, arguments), chosen);
    }

    void waylandSession_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << true;
        QTest::newRow("wayland, no socket named") << QByteArray("wayland") << QByteArray() << true;
        // A session type that is given outweighs the socket's name; the socket decides only when
        // the type is empty, as in the "unknown type" row.
        QTest::newRow("x11 with a compositor's socket") << QByteArray("x11") << QByteArray("wayland-0") << false;
        QTest::newRow("tty") << QByteArray("tty") << QByteArray() << false;
        QTest::newRow("unknown type, socket named") << QByteArray() << QByteArray("wayland-1") << true;
        QTest::newRow("nothing") << QByteArray() << QByteArray() << false;
    }

    void waylandSession()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(bool, wayland);
        QCOMPARE(KyPlatformChoice::IsWaylandSession(sessionType, waylandDisplay), wayland);
    }

    void xDisplay()
    {
        ListeningDisplay server;
        QVERIFY(server.IsValid());
        QVERIFY(KyPlatformChoice::XDisplayAvailable(server.Name()));
        QVERIFY(KyPlatformChoice::XDisplayAvailable(server.Name("", ".0")));
        QVERIFY(KyPlatformChoice::XDisplayAvailable(server.Name("unix", ".1")));
        // The same display once its server has gone.
        server.Close();
        QVERIFY(!KyPlatformChoice::XDisplayAvailable(server.Name()));
    }

    void xDisplayNames_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("available");
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("colon only") << QByteArray(":") << false;
        QTest::newRow("not a number") << QByteArray(":zero") << false;
        QTest::newRow("no colon") << QByteArray("0") << false;
        // The test starts no server for this name and still expects true, unlike a local display,
        // which has to answer.
        QTest::newRow("another host") << QByteArray("build-host:10.0") << true;
    }

    void xDisplayNames()
    {
        QFETCH(QByteArray, display);
        QFETCH(bool, available);
        QCOMPARE(KyPlatformChoice::XDisplayAvailable(display), available);
    }

    // The whole call, on the process's environment.
    void preferX11Platform_data()
    {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("displayAnswers");
        QTest::addColumn<QByteArray>("userPlatform");  // QT_QPA_PLATFORM, unset when empty
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("platformAfter");  // QT_QPA_PLATFORM afterwards, empty when unset
        QTest::newRow("wayland session, X display: xcb")
            << QByteArray("wayland") << true << QByteArray() << QByteArrayList{"app"} << QByteArray("xcb");
        QTest::newRow("the user's variable wins")
            << QByteArray("wayland") << true << QByteArray("wayland") << QByteArrayList{"app"} << QByteArray("wayland");
        // The variable is expected to stay unset here, since the choice is in the arguments.
        QTest::newRow("the user's argument wins")
            << QByteArray("wayland") << true << QByteArray() << QByteArrayList{"app", "-platform", "wayland"}
            << QByteArray();
        QTest::newRow("no X display: Qt's own choice")
            << QByteArray("wayland") << false << QByteArray() << QByteArrayList{"app"} << QByteArray();
        QTest::newRow("an X11 session: Qt's own choice")
            << QByteArray("x11") << true << QByteArray() << QByteArrayList{"app"} << QByteArray();
    }

    void preferX11Platform()
    {
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, displayAnswers);
        QFETCH(QByteArray, userPlatform);
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, platformAfter);

        ListeningDisplay server;
        QVERIFY(server.IsValid());
        const QByteArray display = server.Name();
        // DISPLAY still names the closed display below, so this row covers a display that does not
        // answer, not a missing variable.
        if (!displayAnswers)
            server.Close();
        // These objects restore the environment when the function returns, including the early
        // return of a failed QCOMPARE, so one row cannot affect the next.
        const ScopedVariable session("XDG_SESSION_TYPE", sessionType, true);
        // Set for the x11 row as well, where the session type has to win over it.
        const ScopedVariable compositor("WAYLAND_DISPLAY", "wayland-0", true);
        const ScopedVariable x("DISPLAY", display, true);
        const ScopedVariable platform("QT_QPA_PLATFORM", userPlatform, !userPlatform.isEmpty());

        // The storage owns the bytes that argv points into, so it must not change or go away
        // before the call. The null pointer at the end matches what main() receives, and the count
        // leaves it out.
        std::vector<QByteArray> storage(arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const bool selected = KyApp::PreferX11Platform(static_cast<int>(storage.size()), argv.data());

        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platformAfter);
        // True is expected only when the call itself set the variable: the first row gives true,
        // and the row with the user's own "wayland" gives false.
        QCOMPARE(selected, userPlatform.isEmpty() && platformAfter == "xcb");
    }
};

// A QCoreApplication loads no platform plugin, so the cases can change QT_QPA_PLATFORM without
// affecting the running test.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
