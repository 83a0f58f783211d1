// Runs the demo on the X server with --screenshot and checks the picture: the
// dark theme, a view tab whose native window shows the sample part, the test
// manager and the console.

#include "support/PictureDetail.h"

#include <QColor>
#include <QFile>

#include <cstdio>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QRect>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using TestSupport::ShareOfDetail;

namespace {

struct Shot
{
    int exitCode = -1;
    QImage image;
    QMultiHash<QString, QRect> parts;
    QString output;
};

Shot RunDemo(const QStringList& files, QTemporaryDir& dir, const QString& platform = QString(),
             const QString& program = QStringLiteral(VELMORA_DEMO_EXE), const QString& scale = QString())
{
    Shot shot;
    const QString picture = dir.filePath(QStringLiteral("shot.png"));
    QProcess demo;
    demo.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!scale.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    demo.setProcessEnvironment(environment);
    demo.start(program, QStringList{QStringLiteral("--screenshot"), picture} + files);
    if (!demo.waitForFinished(90000)) {
        demo.kill();
        demo.waitForFinished();
        return shot;
    }
    shot.exitCode = demo.exitCode();
    shot.output = QString::fromLocal8Bit(demo.readAllStandardOutput()) + QString::fromLocal8Bit(demo.readAllStandardError());
    shot.image = QImage(picture).convertToFormat(QImage::Format_RGB32);
    for (const QString& line : shot.output.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 5)
            shot.parts.insert(f[0], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    return shot;
}

int DistinctColours(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

double ShareOfColour(const QImage& image, const QRect& rect, QRgb colour)
{
    const QRect area = rect.intersected(image.rect());
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    const int total = area.width() * area.height();
    return total ? double(hits) / total : 0.0;
}

// The demo's top-level window once it is mapped, found by the process id Qt
// puts on it; 0 while there is none.
Window DemoWindowOf(Display* display, qint64 pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data) {
            const unsigned long owner = *reinterpret_cast<unsigned long*>(data);
            XWindowAttributes attributes;
            if (owner == static_cast<unsigned long>(pid) && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
void SendClose(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A binary STL of the given number of triangles, all alike: large enough to
// take a while to read.
bool WriteLargeStl(const QString& fileName, quint32 triangles)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray header(80, ' ');
    header.append(reinterpret_cast<const char*>(&triangles), 4);
    file.write(header);
    const float corners[12] = {0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 10, 0};
    QByteArray one(reinterpret_cast<const char*>(corners), sizeof corners);
    one.append(2, '\0');
    QByteArray block;
    for (int i = 0; i < 20000; ++i)
        block.append(one);
    for (quint32 written = 0; written < triangles; written += 20000) {
        const quint32 now = qMin<quint32>(20000, triangles - written);
        if (file.write(block.constData(), qint64(now) * one.size()) != qint64(now) * one.size())
            return false;
    }
    return true;
}

} // namespace

class TestDemoScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void showsThePartTheTestManagerAndTheConsole();
    void damagedFileOpensNoTab();
    void windowFitsTheScreenAtScale2();
    void offscreenViewsAreNotDrawn();
    void fewTrianglesBackToBackAreDrawn();
    void closingDuringACommandLineLoadEndsTheProcess_data();
    void closingDuringACommandLineLoadEndsTheProcess();
    void commandFileThatDoesNotLoadEndsTheRun();
    void undecodableFileName_data();
    void undecodableFileName();
};

void TestDemoScreenshot::showsThePartTheTestManagerAndTheConsole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Shot shot = RunDemo({QStringLiteral(VELMORA_DEMO_SAMPLE)}, dir);
    QVERIFY2(shot.exitCode == 0, qPrintable(shot.output));
    QVERIFY(!shot.image.isNull());

    QVERIFY2(shot.parts.contains(QStringLiteral("window")), qPrintable(shot.output));
    const QRect window = shot.parts.value(QStringLiteral("window"));
    QVERIFY(shot.image.width() >= window.width() && shot.image.height() >= window.height());

    // The dark theme: its base grey is everywhere around the views.
    QVERIFY(ShareOfColour(shot.image, shot.image.rect(), qRgb(50, 50, 50)) > 0.05);

    // One view tab, drawn by the platform into its native window: the part
    // fills much of it, in many shades.
    QCOMPARE(shot.parts.count(QStringLiteral("view")), 1);
    const QRect view = shot.parts.value(QStringLiteral("view"));
    QVERIFY2(view.width() > 300 && view.height() > 200, "the view is too small");
    const double detail = ShareOfDetail(shot.image, view);
    QVERIFY2(detail > 0.08, qPrintable(QStringLiteral("only %1 of the view differs from its background").arg(detail)));
    QVERIFY2(DistinctColours(shot.image, view) > 20, "the view shows no shading");

    // The test manager and the console are there and show something.
    QVERIFY(shot.parts.contains(QStringLiteral("testmanager")));
    QVERIFY(shot.parts.contains(QStringLiteral("console")));
    QVERIFY(ShareOfDetail(shot.image, shot.parts.value(QStringLiteral("testmanager"))) > 0.005);
    QVERIFY(ShareOfDetail(shot.image, shot.parts.value(QStringLiteral("console"))) > 0.005);
}

void TestDemoScreenshot::damagedFileOpensNoTab()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString damaged = dir.filePath(QStringLiteral("damaged.stl"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A binary header that promises 1000 triangles and holds none.
    QByteArray data(80, ' ');
    data.append(char(0xe8)).append(char(0x03)).append(char(0)).append(char(0));
    file.write(data);
    file.close();

    const Shot shot = RunDemo({damaged}, dir);
    QVERIFY2(shot.exitCode == 0, qPrintable(shot.output));
    QVERIFY(!shot.image.isNull());
    QCOMPARE(shot.parts.count(QStringLiteral("view")), 0);
    QVERIFY(shot.parts.contains(QStringLiteral("console")));
}

void TestDemoScreenshot::windowFitsTheScreenAtScale2()
{
    // The screen's size in pixels, from the X server.
    QProcess info;
    info.start(QStringLiteral("xdpyinfo"), QStringList());
    QVERIFY(info.waitForFinished(10000));
    const QRegularExpression dimensions(QStringLiteral("dimensions:\\s+(\\d+)x(\\d+) pixels"));
    const QRegularExpressionMatch match = dimensions.match(QString::fromLocal8Bit(info.readAllStandardOutput()));
    QVERIFY(match.hasMatch());
    const QSize screen(match.captured(1).toInt(), match.captured(2).toInt());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Shot shot = RunDemo({QStringLiteral(VELMORA_DEMO_SAMPLE)}, dir, QString(), QStringLiteral(VELMORA_DEMO_EXE),
                              QStringLiteral("2"));
    QVERIFY2(shot.exitCode == 0, qPrintable(shot.output));
    QVERIFY2(shot.parts.contains(QStringLiteral("window")), qPrintable(shot.output));
    // The parts are given in the window's own (scaled) units.
    const QRect window = shot.parts.value(QStringLiteral("window"));
    QVERIFY2(window.width() * 2 <= screen.width() && window.height() * 2 <= screen.height(),
             qPrintable(QStringLiteral("a window of %1x%2 at scale 2 on a screen of %3x%4")
                            .arg(window.width()).arg(window.height()).arg(screen.width()).arg(screen.height())));
    QCOMPARE(shot.parts.count(QStringLiteral("view")), 1);
}

void TestDemoScreenshot::offscreenViewsAreNotDrawn()
{
    // The offscreen platform shows no view on screen: the picture's 3D area
    // stays empty, and the run says so instead of reporting success (the
    // view's toolbar is drawn all the same and does not count).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Shot shot = RunDemo({QStringLiteral(VELMORA_DEMO_SAMPLE)}, dir, QStringLiteral("offscreen"));
    QVERIFY2(shot.exitCode == 3, qPrintable(shot.output));
    QVERIFY(shot.output.contains(QStringLiteral("had not drawn")));
    // It names the Qt platform in use, and offscreen runs say nothing more.
    QVERIFY2(shot.output.contains(QStringLiteral("\"offscreen\"")), qPrintable(shot.output));
    QVERIFY2(!shot.output.contains(QStringLiteral("cannot draw")), qPrintable(shot.output));
}

void TestDemoScreenshot::fewTrianglesBackToBackAreDrawn()
{
    // Ten triangles, two of them back to back: a picture of few colours. It
    // is drawn because the view presented it, whatever it shows.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Shot shot = RunDemo({QStringLiteral(VELMORA_FIXTURES_DIR "/demo/back-to-back.stl")}, dir);
    QVERIFY2(shot.exitCode == 0, qPrintable(shot.output));
    QVERIFY2(!shot.output.contains(QStringLiteral("had not drawn")), qPrintable(shot.output));
    QCOMPARE(shot.parts.count(QStringLiteral("view")), 1);
}

void TestDemoScreenshot::closingDuringACommandLineLoadEndsTheProcess_data()
{
    QTest::addColumn<bool>("screenshot");
    QTest::newRow("interactive") << false;
    QTest::newRow("screenshot run") << true;
}

void TestDemoScreenshot::closingDuringACommandLineLoadEndsTheProcess()
{
    QFETCH(bool, screenshot);
    // The window is closed as a window manager closes it while the file
    // named on the command line is still read: the process ends soon, and
    // with 0, as a close at any other time.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString large = dir.filePath(QStringLiteral("large.stl"));
    QVERIFY(WriteLargeStl(large, 3000000));

    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's saved window in the way.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    demo.setProcessEnvironment(environment);
    QStringList arguments{large};
    if (screenshot)
        arguments = QStringList{QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shot.png"))} + arguments;
    demo.start(QStringLiteral(VELMORA_DEMO_EXE), arguments);
    QVERIFY(demo.waitForStarted());
    Window window = 0;
    QElapsedTimer clock;
    clock.start();
    while (!window && demo.state() == QProcess::Running && clock.elapsed() < 30000) {
        QTest::qWait(20);
        window = DemoWindowOf(display, demo.processId());
    }
    QVERIFY2(window, "the demo's window did not come up");
    SendClose(display, window);
    clock.restart();
    const bool ended = demo.waitForFinished(5000);
    XCloseDisplay(display);
    if (!ended) {
        demo.kill();
        demo.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(demo.readAllStandardOutput() + demo.readAllStandardError());
    QVERIFY2(ended, qPrintable(QStringLiteral("still running 5 s after the close\n") + output));
    QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
    QVERIFY2(demo.exitCode() == 0, qPrintable(output));
    qInfo("ended %lld ms after the close", static_cast<long long>(clock.elapsed()));
}

void TestDemoScreenshot::commandFileThatDoesNotLoadEndsTheRun()
{
    // A copy of the demo beside a command file that does not load: the run
    // closes the warning box, names the file and fails, also headless.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("velmora-demo"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_DEMO_EXE), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeUser);
    QFile broken(dir.filePath(QStringLiteral("velmora-demo-ui.xml")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<UiCommands><Command Id=\"Open\" Checkable=\"yes\"></UiCommands>\n");
    broken.close();
    for (const QString& platform : {QStringLiteral("offscreen"), QString()}) {
        const Shot shot = RunDemo({}, dir, platform, program);
        QVERIFY2(shot.exitCode == 4, qPrintable(QString::number(shot.exitCode) + shot.output));
        QVERIFY2(shot.output.contains(QStringLiteral("velmora-demo-ui.xml")), qPrintable(shot.output));
    }
}

void TestDemoScreenshot::undecodableFileName_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing file opens") << true;
    QTest::newRow("no such file") << false;
}

void TestDemoScreenshot::undecodableFileName()
{
    // A file whose name is Latin-1 bytes, under a UTF-8 locale: no QString
    // holds the name, but the demo hands the argument's bytes to the reader
    // as they are, so the file opens into a view tab that shows the part. A
    // name of that kind that names no file opens nothing.
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.stl";
    if (exists) {
        QFile sample(QStringLiteral(VELMORA_DEMO_SAMPLE));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        FILE* out = std::fopen(name.constData(), "wb");
        QVERIFY(out);
        const QByteArray data = sample.readAll();
        std::fwrite(data.constData(), 1, size_t(data.size()), out);
        std::fclose(out);
    }
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    demo.setProcessEnvironment(environment);
    // The raw bytes reach the program through a shell, which passes them as
    // they are; the name is given relative to the demo's current folder.
    const QString picture = dir.filePath(QStringLiteral("shot.png"));
    demo.setWorkingDirectory(dir.path());
    demo.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                           QStringLiteral("exec \"$0\" --screenshot \"$1\" \"$(printf 'caf\\351.stl')\""),
                                           QStringLiteral(VELMORA_DEMO_EXE), picture});
    QVERIFY(demo.waitForStarted());
    demo.closeWriteChannel();
    QVERIFY(demo.waitForFinished(90000));
    const QString output = QString::fromUtf8(demo.readAllStandardOutput() + demo.readAllStandardError());
    QVERIFY2(demo.exitCode() == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("file name encoding")), qPrintable(output));
    int views = 0;
    QRect view;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 5 && f[0] == QLatin1String("view")) {
            ++views;
            view = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        }
    }
    if (!exists) {
        QCOMPARE(views, 0);
        return;
    }
    QCOMPARE(views, 1);
    const QImage image = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const double detail = ShareOfDetail(image, view);
    QVERIFY2(detail > 0.08, qPrintable(QStringLiteral("only %1 of the view differs from its background").arg(detail)));
}

QTEST_GUILESS_MAIN(TestDemoScreenshot)
#include "tst_demo_x.moc"
