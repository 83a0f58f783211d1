// Runs the demo on the X server with --screenshot and checks the picture: the
// dark theme, a view tab whose native window shows the sample part, the test
// manager and the console.

#include <QColor>
#include <QFile>

#include <cstdio>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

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

// Share of the pixels in rect that differ from its most common colour.
double ShareOfDetail(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (int c : counts)
        most = qMax(most, c);
    const int total = area.width() * area.height();
    return total ? 1.0 - double(most) / total : 0.0;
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

} // namespace

class TestDemoScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void showsThePartTheTestManagerAndTheConsole();
    void damagedFileOpensNoTab();
    void windowFitsTheScreenAtScale2();
    void offscreenViewsAreNotDrawn();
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
