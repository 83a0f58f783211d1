// Qt on one X server (-display), DISPLAY naming another: the view's picture
// appears on Qt's server, and a window of the same id on the other server is
// never drawn into, once the bootstrap has made DISPLAY name Qt's server.
// The test starts the two servers itself (Xvfb).
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/Renderer.h>

#include <QtTest>
#include <QtWidgets>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Tarvo::QtUi::KyWindow3d;

namespace {

// An Xvfb of the test's own; display 0 when none could be started.
struct Server
{
    pid_t pid = 0;
    int display = 0;

    // Tries the preferred display number first, then any free one.
    bool Start(int preferred)
    {
        return Launch(std::to_string(preferred)) || Launch(std::string());
    }

    bool Launch(const std::string& number)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid_t child = fork();
        if (child < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (child == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::vector<std::string> args = {"Xvfb"};
            if (!number.empty())
                args.push_back(":" + number);
            for (const char* a : {"-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp"})
                args.emplace_back(a);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it is ready.
        std::string text;
        pollfd p{fds[0], POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
            char buffer[32];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, std::size_t(n));
        }
        close(fds[0]);
        if (text.find('\n') == std::string::npos) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            return false;
        }
        pid = child;
        display = std::atoi(text.c_str());
        return true;
    }

    void Stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }

    QByteArray Name() const { return ":" + QByteArray::number(display); }
};

Server g_Other;  // named by DISPLAY
Server g_Qt;     // given to Qt with -display

} // namespace

class TestViewOnQtsDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

        // The bootstrap, before any view, makes DISPLAY name Qt's server.
        QCOMPARE(qgetenv("DISPLAY"), QByteArray(g_Other.Name()));
        Tarvo::QtUi::KyMainWindow::InitializeApplication(QStringLiteral("display.cfg"));
        QCOMPARE(qgetenv("DISPLAY"), QByteArray(g_Qt.Name()));

        // Another program on the display DISPLAY names, with plenty of
        // windows: the first client of a fresh server gets the same ids as
        // Qt, the first client of its own server, so one of them has the id
        // of the view's window.
        m_Other = XOpenDisplay(g_Other.Name().constData());
        QVERIFY(m_Other);
        std::vector<Window> windows;
        const int screen = DefaultScreen(m_Other);
        for (int i = 0; i < 3000; ++i)
            windows.push_back(XCreateSimpleWindow(m_Other, RootWindow(m_Other, screen), 0, 0, 300, 200, 0,
                                                  BlackPixel(m_Other, screen), WhitePixel(m_Other, screen)));
        XSync(m_Other, False);

        m_Window.reset(new QWidget);
        auto* layout = new QVBoxLayout(m_Window.data());
        layout->setContentsMargins(0, 0, 0, 0);
        m_View = new KyWindow3d;
        layout->addWidget(m_View);
        m_Window->setGeometry(0, 0, 300, 200);
        const WId id = m_View->winId();

        for (Window w : windows) {
            if (w == id)
                m_Twin = w;
            else
                XDestroyWindow(m_Other, w);
        }
        if (m_Twin) {
            XMapWindow(m_Other, m_Twin);
            XSync(m_Other, False);
        } else {
            qWarning("no window of the other display got the view's id %lx", static_cast<unsigned long>(id));
        }

        m_Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Window.data()));
    }

    void cleanupTestCase()
    {
        m_Window.reset();
        if (m_Other)
            XCloseDisplay(m_Other);
    }

    // The picture is on the screen Qt shows the window on.
    void pictureIsOnQtsDisplay()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_View->GetRenderer().IsPresenting() && m_View->GetRenderer().GetFramesPresented() > 0,
                                 5000);
        QTest::qWait(200);
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        QVERIFY(Tarvo::API::Probe::ReadFrame(m_View->GetView(), width, height, pixels));
        QCOMPARE(QSize(width, height), m_View->size());
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = m_View->mapToGlobal(QPoint(0, 0));
        int mismatched = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mismatched += (shot.pixel(origin.x() + x, origin.y() + y) & 0xffffffu) != (pixels[std::size_t(y * width + x)] & 0xffffffu);
        QVERIFY2(mismatched < width * height / 100, qPrintable(QStringLiteral("%1 pixels differ").arg(mismatched)));
    }

    // The other display's window of the same id keeps its own white face.
    void sameIdOnTheOtherDisplayIsLeftAlone()
    {
        if (!m_Twin)
            QSKIP("the other display has no window of the view's id");
        m_View->GetView().RequestDraw(true);
        QTest::qWait(200);
        XImage* image = XGetImage(m_Other, m_Twin, 0, 0, 300, 200, AllPlanes, ZPixmap);
        QVERIFY(image);
        const unsigned long white = WhitePixel(m_Other, DefaultScreen(m_Other));
        int other = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                other += XGetPixel(image, x, y) != white ? 1 : 0;
        XDestroyImage(image);
        QCOMPARE(other, 0);
    }

private:
    QScopedPointer<QWidget> m_Window;
    KyWindow3d* m_View = nullptr;
    Display* m_Other = nullptr;
    Window m_Twin = 0;
};

int main(int argc, char** argv)
{
    // Not the outer test run's server: two of the test's own. The program
    // then runs itself again with -display on its command line, where a user
    // gives it, and the servers' ids in its environment.
    const char* marker = "VELMORA_TWO_DISPLAYS";
    if (!std::getenv(marker)) {
        const bool started = g_Other.Start(121) && g_Qt.Start(122);
        if (!started) {
            g_Other.Stop();
            std::puts("SKIP: Xvfb could not be started; Qt on one display and DISPLAY on another is not tested");
            return 0;
        }
        const std::string servers = std::to_string(g_Other.pid) + " " + std::to_string(g_Other.display) + " " +
                                    std::to_string(g_Qt.pid) + " " + std::to_string(g_Qt.display);
        setenv(marker, servers.c_str(), 1);
        setenv("DISPLAY", g_Other.Name().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<std::string> words(argv, argv + argc);
        words.push_back("-display");
        words.push_back(g_Qt.Name().toStdString());
        std::vector<char*> args;
        for (std::string& word : words)
            args.push_back(word.data());
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        std::perror("execv");
        g_Qt.Stop();
        g_Other.Stop();
        return 1;
    }
    std::sscanf(std::getenv(marker), "%d %d %d %d", &g_Other.pid, &g_Other.display, &g_Qt.pid, &g_Qt.display);
    int status;
    {
        QApplication app(argc, argv);
        TestViewOnQtsDisplay test;
        status = QTest::qExec(&test, argc, argv);
    }
    g_Qt.Stop();
    g_Other.Stop();
    return status;
}

#include "tst_window3d_display.moc"
