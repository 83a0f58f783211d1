/*
 * Exercises the check that sizes up an icon file before it is decoded, and the per-window cache
 * that shares decoded icons and charges their pixels to a budget. Helper functions build small
 * files whose headers declare chosen sizes, so huge images can be tested without storing or
 * decoding them. The table-driven tests write such a file into a temporary directory, ask for its
 * verdict, then load it to see that verdict and icon agree. Further tests drive the cache
 * directly, or open real main windows on a generated command file and inspect the icons on the
 * resulting actions. Several of them change the process's current directory and have to put it
 * back for the tests that follow.
 */
#include "commands/KyIconGuard.h"

#include <KyAction.h>
#include <KyCommandBuilder.h>
#include <KyMainWindowMDI.h>
#include <KyWindow3d.h>

#include "mainwindow/TestSupport.h"
#include "support/ImageHeaders.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>
#include <zlib.h>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyIconCache;
using Tarvo::QtUi::KyIconCheck;
using Tarvo::QtUi::KyIconGuard;
using TestSupport::GifDeclaring;
using TestSupport::Encoded;
using TestSupport::GifFrame;
using TestSupport::JpegWithScans;

// QtTest keeps table cells in QVariant, so the enum has to be a known metatype before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(KyIconCheck::Verdict)

namespace {

// Compresses the whole input in one deflate call and returns an empty array if zlib can't be
// initialised.
QByteArray Gzipped(const QByteArray& data)
{
    z_stream stream = {};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own wrapper.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound has to follow deflateInit2, since the bound depends on the chosen settings. A
    // buffer of that size lets a single call with Z_FINISH complete the stream.
    QByteArray out(static_cast<int>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut down to the bytes written.
    out.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The padding goes in as spaces before the closing tag. It enlarges the text without changing what
// is drawn, and it compresses to almost nothing, which makes a small file that inflates to a large
// one.
QByteArray Svg(int width, int height, int padding = 0)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"red\"/>")
               .arg(width)
               .arg(height)
               .toUtf8()
           + QByteArray(padding, ' ') + QByteArray("</svg>");
}

QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The JPEG with the size in its frame header replaced.
QByteArray JpegDeclaring(QByteArray jpeg, int width, int height)
{
    // Baseline files mark their frame header with FF C0, progressive ones with FF C2, and the
    // input must contain one of the two. After the two marker bytes come a two-byte length and one
    // byte of precision, so the height starts at offset 5 and the width at offset 7.
    const int frame = jpeg.indexOf("\xFF\xC0") >= 0 ? jpeg.indexOf("\xFF\xC0") : jpeg.indexOf("\xFF\xC2");
    // Both sides are stored high byte first: 20000 is 0x4E20 and becomes 4E 20.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// Whether QIcon draws SVG files through an icon engine: it then lists no
// decoded size for a file.
bool SvgDrawnByEngine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.svg"));
    // If the probe file can't be written the answer is false, the same as for an SVG that is
    // decoded at its declared size.
    return TestSupport::WriteFile(path, Svg(24, 24)) && QIcon(path).availableSizes().isEmpty();
}

// Writes a command file into a caller's temporary directory and remembers only its path. The file
// is removed along with that directory, so the directory must outlive any window that still has to
// read it.
class UiFile
{
public:
    // A command file of count commands that all name icon; those whose index
    // is in viewIds take the view command ids.
    UiFile(const QTemporaryDir& dir, const QString& icon, int count)
        : m_Path(dir.filePath(QStringLiteral("icons.xml")))
    {
        QByteArray xml("<UiCommands>\n");
        // The path lands inside a double-quoted attribute, so quotes, ampersands and angle
        // brackets in it have to be escaped for the XML to parse.
        const QByteArray escaped = icon.toHtmlEscaped().toUtf8();
        // This command comes on top of the count made by the loop: a count of 3 gives TopView, C0,
        // C1 and C2, four commands in the file. The tests' expected action totals rely on that
        // extra one.
        xml += "<Command Id=\"TopView\" UiName=\"Top\" MenuBar=\"View\" Icon=\"" + escaped + "\"/>\n";
        for (int index = 0; index < count; ++index)
            xml += "<Command Id=\"C" + QByteArray::number(index) + "\" UiName=\"C\" MenuBar=\"File\" ToolBar=\"Main\" Icon=\""
                   + escaped + "\"/>\n";
        xml += "</UiCommands>\n";
        TestSupport::WriteFile(m_Path, xml);
    }
    // Gives the path relative to the application's directory, not to the current directory. This
    // is the form the tests hand to InitializeWindow.
    QString UiName() const
    {
        return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(m_Path);
    }

private:
    QString m_Path;
};

// findChildren searches the whole object tree below the owner, so actions in the toolbars of view
// tabs are found as well as the window's own.
QList<KyAction*> CommandActions(QObject* owner)
{
    return owner->findChildren<KyAction*>();
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data isn't a test itself: it fills the
// table for the slot of the same name, which then runs once per row.
class TestIconGuard : public QObject
{
    Q_OBJECT

private slots:
    void decodeSizeBeforeDecoding_data();
    void decodeSizeBeforeDecoding();
    void filesThatAreNoImage_data();
    void filesThatAreNoImage();
    void refusedIconGivesNoIcon();
    void oneDecodePerWindow();
    void cacheFollowsTheCurrentDirectory();
    void spellingsOfOnePathShareOneDecode();
    void budgetOverAllIcons();
    void windowBudget();
};

// Each row gives a file name, the bytes to store under it, the expected verdict and the expected
// charge. The single-image limit these rows probe is 4096 x 4096 = 16777216 pixels.
void TestIconGuard::decodeSizeBeforeDecoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<KyIconCheck::Verdict>("verdict");
    QTest::addColumn<qint64>("pixels"); // what the window's budget is charged; -1: not compared

    // The logical screen is what a GIF decodes to, not the frame.
    QTest::newRow("GIF, screen 16x16") << "a.gif" << GifDeclaring(16, 16) << KyIconCheck::Usable << qint64(-1);
    QTest::newRow("GIF, screen 16000x16000, frame 1x1")
        << "a.gif" << GifDeclaring(16000, 16000) << KyIconCheck::CanvasTooLarge << qint64(-1);
    QTest::newRow("GIF, screen 4096x4096 (the limit)") << "a.gif" << GifDeclaring(4096, 4096) << KyIconCheck::Usable << qint64(-1);
    // One column more than the limit: 4097 x 4096 = 16781312 pixels, 4096 too many.
    QTest::newRow("GIF, screen 4097x4096") << "a.gif" << GifDeclaring(4097, 4096) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // The content decides the format here, not the suffix.
    QTest::newRow("GIF under another suffix") << "a.png" << GifDeclaring(16000, 16000)
                                               << KyIconCheck::CanvasTooLarge << qint64(-1);
    // With an empty logical screen, the frame's own size is what has to be judged.
    QTest::newRow("GIF, screen 0x0, frame 16000x16000")
        << "a.gif" << GifDeclaring(0, 0, {GifFrame{0, 0, 16000, 16000}}) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // The frame is a single pixel but ends at 15001 x 15001, so its position has to count and not
    // just its size.
    QTest::newRow("GIF, frame far beyond a small screen")
        << "a.gif" << GifDeclaring(16, 16, {GifFrame{15000, 15000, 1, 1}}) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // QIcon keeps every frame, each at the screen's size.
    QTest::newRow("GIF, 2048x2048 screen, 3 frames")
        << "a.gif" << GifDeclaring(2048, 2048, std::vector<GifFrame>(3)) << KyIconCheck::Usable << qint64(-1);
    // A frame at screen size takes 2048 x 2048 = 4194304 pixels. Three make 12582912 and stay
    // below the limit of 16777216, five make 20971520 and pass it.
    QTest::newRow("GIF, 2048x2048 screen, 5 frames")
        << "a.gif" << GifDeclaring(2048, 2048, std::vector<GifFrame>(5)) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // These frames add up to a mere 300 pixels, so it is their number that gets the file refused,
    // not the canvas.
    QTest::newRow("GIF, 300 frames of 1x1")
        << "a.gif" << GifDeclaring(1, 1, std::vector<GifFrame>(300)) << KyIconCheck::TooManyImages << qint64(-1);
    // A GIF header is 13 bytes long. Ten bytes still hold the signature and the screen size, yet a
    // header that is incomplete doesn't count as an image.
    QTest::newRow("GIF cut inside the header") << "a.gif" << GifDeclaring(16, 16).left(10)
                                               << KyIconCheck::NotAnImage << qint64(-1);
    // Thirty bytes keep the full header, so the screen size is known and decides the verdict
    // although the frame data breaks off.
    QTest::newRow("GIF cut inside a frame, huge screen")
        << "a.gif" << GifDeclaring(16000, 16000).left(30) << KyIconCheck::CanvasTooLarge << qint64(-1);

    QTest::newRow("PNG 32x32") << "a.png" << Png(32, 32) << KyIconCheck::Usable << qint64(-1);
    QTest::newRow("PNG header 30000x30000")
        << "a.png" << TestSupport::PngHeaderDeclaring(30000, 30000) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // Sides beyond what the format allows, whose product no 64-bit integer holds.
    QTest::newRow("PNG header 4294967295x4294967048")
        << "a.png" << TestSupport::PngHeaderDeclaring(0xffffffffu, 0xffffff08u) << KyIconCheck::NotAnImage << qint64(-1);
    // The product is about 4.6e18, which still fits a signed 64-bit integer. These sides are legal
    // for PNG, so the verdict is about size and not about a malformed file.
    QTest::newRow("PNG header 2147483647x2147483647 (the format's limit)")
        << "a.png" << TestSupport::PngHeaderDeclaring(0x7fffffffu, 0x7fffffffu) << KyIconCheck::CanvasTooLarge
        << qint64(-1);
    QTest::newRow("BMP header 10000x10000")
        << "a.bmp" << TestSupport::BmpHeaderDeclaring(10000, 10000) << KyIconCheck::CanvasTooLarge << qint64(-1);
    QTest::newRow("BMP 4x4") << "a.bmp" << TestSupport::BmpHeaderDeclaring(4, 4) << KyIconCheck::Usable << qint64(16);
    // Rows stored top-down: the height is negative.
    QTest::newRow("top-down BMP 4x4") << "a.bmp" << TestSupport::BmpHeaderDeclaring(4, -4) << KyIconCheck::Usable
                                      << qint64(16);
    // The sign only gives the row order, so the size must be taken from the absolute height: 10000
    // x 10000 is 100000000 pixels.
    QTest::newRow("top-down BMP header 10000x10000")
        << "a.bmp" << TestSupport::BmpHeaderDeclaring(10000, -10000) << KyIconCheck::CanvasTooLarge << qint64(-1);
    // The file header takes 14 of the 20 bytes. The remaining 6 end in the middle of the width
    // field.
    QTest::newRow("BMP header cut short") << "a.bmp" << TestSupport::BmpHeaderDeclaring(4, 4).left(20)
                                          << KyIconCheck::NotAnImage << qint64(-1);
    // A PNG stores its width in bytes 16 to 19 and its height in bytes 20 to 23, so this cut
    // leaves the width but no height.
    QTest::newRow("PNG cut inside its header") << "a.png" << Png(4, 4).left(20) << KyIconCheck::NotAnImage
                                               << qint64(-1);

    // An icon file is decoded entry by entry at each entry's own size, not
    // at the size its directory lists.
    QTest::newRow("ICO written by Qt, 32x32") << "a.ico" << Encoded(32, 32, "ico") << KyIconCheck::Usable
                                              << qint64(32 * 32);
    QTest::newRow("ICO listing 16x16, holding a PNG 16x16")
        << "a.ico" << TestSupport::IcoHolding(Png(16, 16), 16, 16) << KyIconCheck::Usable << qint64(256);
    QTest::newRow("ICO listing 16x16, holding a PNG 12000x12000")
        << "a.ico" << TestSupport::IcoHolding(TestSupport::PngHeaderDeclaring(12000, 12000), 16, 16)
        << KyIconCheck::CanvasTooLarge << qint64(-1);
    // A bitmap inside an icon file states twice its real height, because the transparency mask is
    // counted with the colour rows. A declared 20000 therefore stands for 10000 rows.
    QTest::newRow("ICO listing 16x16, holding a bitmap 10000x10000")
        << "a.ico" << TestSupport::IcoHolding(TestSupport::IcoBitmapDeclaring(10000, 20000), 16, 16)
        << KyIconCheck::CanvasTooLarge << qint64(-1);
    // The directory can be read but the entry it points to can't, hence an unknown size rather
    // than a file that is no image.
    QTest::newRow("ICO whose entry lies beyond the file")
        << "a.ico" << TestSupport::IcoHolding(Png(16, 16), 16, 16, true) << KyIconCheck::SizeUnknown << qint64(-1);
    QTest::newRow("ICO under another suffix")
        << "a.png" << TestSupport::IcoHolding(TestSupport::PngHeaderDeclaring(12000, 12000), 16, 16)
        << KyIconCheck::CanvasTooLarge << qint64(-1);

    // Qt both writes these files and draws the usable ones, so the rows make sense only where its
    // JPEG plugin is present.
    if (QImageReader::supportedImageFormats().contains("jpeg")) {
        const QByteArray progressive = Encoded(16, 16, "jpeg", true);
        QTest::newRow("JPEG 16x16") << "a.jpg" << Encoded(16, 16, "jpeg") << KyIconCheck::Usable << qint64(256);
        QTest::newRow("progressive JPEG 16x16") << "a.jpg" << progressive << KyIconCheck::Usable << qint64(256);
        // Each scan is one more pass over the whole image.
        QTest::newRow("progressive JPEG, 100 scans")
            << "a.jpg" << JpegWithScans(progressive, 100) << KyIconCheck::Usable << qint64(256);
        // The image is still 16 x 16. Just the number of scans changes, and 100 is the last one
        // accepted.
        QTest::newRow("progressive JPEG, 101 scans")
            << "a.jpg" << JpegWithScans(progressive, 101) << KyIconCheck::TooCostly << qint64(-1);
        // Only the header is altered, the scan data still belongs to a 16 x 16 image. That is
        // enough, because the refusal is expected from the declared size of 400000000 pixels.
        QTest::newRow("JPEG header 20000x20000")
            << "a.jpg" << JpegDeclaring(Encoded(16, 16, "jpeg"), 20000, 20000) << KyIconCheck::CanvasTooLarge
            << qint64(-1);
        // A height of 0 is given later, after the first scan.
        QTest::newRow("JPEG of a height given later")
            << "a.jpg" << JpegDeclaring(progressive, 16, 0) << KyIconCheck::SizeUnknown << qint64(-1);
        // Four bytes hold the start-of-image marker and the beginning of the next segment, so no
        // size has been reached yet.
        QTest::newRow("JPEG cut before its frame header")
            << "a.jpg" << Encoded(16, 16, "jpeg").left(4) << KyIconCheck::NotAnImage << qint64(-1);
    }

    if (QImageReader::supportedImageFormats().contains("svg")) {
        QTest::newRow("SVG 24x24") << "a.svg" << Svg(24, 24) << KyIconCheck::Usable << qint64(-1);
        // An icon engine draws it at the size asked for; without one it is
        // decoded at the size it declares.
        QTest::newRow("SVG declaring 20000x20000")
            << "a.svg" << Svg(20000, 20000)
            << (SvgDrawnByEngine() ? KyIconCheck::Usable : KyIconCheck::CanvasTooLarge) << qint64(-1);
        QTest::newRow("compressed SVG 24x24") << "a.svgz" << Gzipped(Svg(24, 24)) << KyIconCheck::Usable << qint64(-1);
        // About 100 KB on disk, 100 MB once inflated.
        QTest::newRow("compressed SVG inflating past the limit")
            << "a.svgz" << Gzipped(Svg(24, 24, 100 * 1024 * 1024)) << KyIconCheck::CanvasTooLarge << qint64(-1);
    }
}

// Stores the row's bytes, compares the result of Check, then confirms that Load follows it: a
// usable file yields a pixmap and any other verdict yields a null icon.
void TestIconGuard::decodeSizeBeforeDecoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(KyIconCheck::Verdict, verdict);
    QFETCH(qint64, pixels);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(TestSupport::WriteFile(path, data));

    const KyIconCheck check = KyIconGuard::Check(path);
    QCOMPARE(check.verdict, verdict);
    // Rows with -1 leave the charge out of the comparison.
    if (pixels >= 0)
        QCOMPARE(check.pixels, pixels);
    // A reason has to accompany each refusal, and a usable file must carry none.
    QCOMPARE(check.reason.isEmpty(), verdict == KyIconCheck::Usable);
    if (verdict == KyIconCheck::CanvasTooLarge)
        QVERIFY2(check.reason.startsWith(QLatin1String("icon too large to decode")), qPrintable(check.reason));
    // What passes is an icon Qt can really draw.
    if (verdict == KyIconCheck::Usable)
        QVERIFY(!KyIconGuard::Load(path).pixmap(16, 16).isNull());
    else
        QVERIFY(KyIconGuard::Load(path).isNull());
}

// The kind column tells the test how to create the path. The library resource is the one row that
// must pass, showing that paths outside the file system are still accepted.
void TestIconGuard::filesThatAreNoImage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<KyIconCheck::Verdict>("verdict");
    QTest::newRow("missing") << "missing" << KyIconCheck::Missing;
    QTest::newRow("directory") << "directory" << KyIconCheck::NotRegular;
    QTest::newRow("named pipe") << "fifo" << KyIconCheck::NotRegular;
    QTest::newRow("device") << "device" << KyIconCheck::NotRegular;
    QTest::newRow("17 MB file") << "large" << KyIconCheck::FileTooLarge;
    QTest::newRow("text") << "text" << KyIconCheck::NotAnImage;
    QTest::newRow("library resource") << "resource" << KyIconCheck::Usable;
}

void TestIconGuard::filesThatAreNoImage()
{
    QFETCH(QString, kind);
    QFETCH(KyIconCheck::Verdict, verdict);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The "missing" kind has no branch below, so this path is then checked without anything having
    // been created there.
    QString path = dir.filePath(QStringLiteral("icon.png"));
    if (kind == QLatin1String("directory")) {
        path = dir.path();
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally blocks until a writer appears, and none does here.
        // The file type therefore has to be settled before any such open.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // This device delivers zeros without end, so reading it to the end would never finish.
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with a valid 16 x 16 PNG, so its length of 17825792 bytes is the only
        // ground for refusing it.
        file.write(Png(16, 16));
        QVERIFY(file.resize(17LL * 1024 * 1024)); // sparse
    } else if (kind == QLatin1String("text")) {
        // The path still ends in .png, so the suffix alone must not make it an image.
        QVERIFY(TestSupport::WriteFile(path, "not an image\n"));
    } else if (kind == QLatin1String("resource")) {
        path = QStringLiteral(":/res/view/TopView.png");
    }
    QCOMPARE(KyIconGuard::Check(path).verdict, verdict);
    // A missing file is left to QIcon, which draws nothing for it.
    QCOMPARE(KyIconGuard::Load(path).pixmap(16, 16).isNull(), verdict != KyIconCheck::Usable);
}

// The whole window path: the action and every view tab's copy get no icon.
void TestIconGuard::refusedIconGivesNoIcon()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bomb = dir.filePath(QStringLiteral("bomb.gif"));
    QVERIFY(TestSupport::WriteFile(bomb, GifDeclaring(16000, 16000)));
    UiFile file(dir, bomb, 3);

    Tarvo::QtUi::KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Icons"), file.UiName());
    window.AddViewTab(QStringLiteral("one"));
    const QList<KyAction*> actions = CommandActions(&window);
    QCOMPARE(actions.size(), 5); // four in the file, one in the view tab's toolbar
    for (KyAction* action : actions)
        QVERIFY2(action->icon().isNull(), qPrintable(action->GetCommandId()));
}

// Every action and every view tab's copy share one decoded icon.
void TestIconGuard::oneDecodePerWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString icon = dir.filePath(QStringLiteral("dot.png"));
    QVERIFY(TestSupport::WriteFile(icon, Png(16, 16)));
    UiFile file(dir, icon, 20);

    Tarvo::QtUi::KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Icons"), file.UiName());
    window.AddViewTab(QStringLiteral("one"));
    window.AddViewTab(QStringLiteral("two"));
    // A later change of the file does not reach this window's actions.
    QVERIFY(TestSupport::WriteFile(icon, "gone"));
    window.AddViewTab(QStringLiteral("three"));

    const QList<KyAction*> actions = CommandActions(&window);
    // The command file holds 21 commands, TopView and C0 to C19, and each of the three view tabs
    // adds one action.
    QCOMPARE(actions.size(), 24);
    // Copies of one QIcon share a cache key, while icons built separately get different keys even
    // from identical files. Equal keys therefore prove a single decode, which comparing pixels
    // could not.
    const qint64 key = actions.first()->icon().cacheKey();
    for (KyAction* action : actions) {
        QVERIFY(!action->icon().pixmap(16, 16).isNull());
        QCOMPARE(action->icon().cacheKey(), key);
    }

    // Another window decodes for itself.
    Tarvo::QtUi::KyMainWindowMDI second;
    second.InitializeWindow(QStringLiteral("Again"), file.UiName());
    // The file now holds plain text, so the second window can't get an icon from it. An icon
    // appearing here would mean that the first window's cache was shared.
    for (KyAction* action : CommandActions(&second))
        QVERIFY(action->icon().isNull());
}

// The same relative name stands for a 16 x 16 file in one directory and an 8 x 8 file in the
// other, so the icon sizes tell which file was used.
void TestIconGuard::cacheFollowsTheCurrentDirectory()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QVERIFY(TestSupport::WriteFile(first.filePath(QStringLiteral("i.png")), Png(16, 16)));
    QVERIFY(TestSupport::WriteFile(second.filePath(QStringLiteral("i.png")), Png(8, 8)));
    const QString before = QDir::currentPath();

    QObject window;
    KyIconCache* cache = KyIconCache::For(&window);
    QVERIFY(cache);
    // Declared after its parent so that it is destroyed first and detaches itself. In the reverse
    // order the parent's destructor would try to delete an object on the stack.
    QObject child(&window);
    QCOMPARE(KyIconCache::For(&child), cache);
    QVERIFY(QDir::setCurrent(first.path()));
    const QIcon a = cache->Icon(QStringLiteral("i.png"));
    QVERIFY(QDir::setCurrent(second.path()));
    const QIcon b = cache->Icon(QStringLiteral("i.png"));
    // Restored ahead of the size comparisons, because a failing QCOMPARE returns from the test at
    // once and would leave later tests in a temporary directory.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(a.availableSizes(), QList<QSize>{QSize(16, 16)});
    QCOMPARE(b.availableSizes(), QList<QSize>{QSize(8, 8)});
    // The full path finds the icon that was first requested by its relative name, so entries go by
    // the resolved path and not by the name as given.
    QCOMPARE(cache->Icon(first.filePath(QStringLiteral("i.png"))).cacheKey(), a.cacheKey());
}

// One file named through many spellings is decoded and charged once.
void TestIconGuard::spellingsOfOnePathShareOneDecode()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory must exist for the spellings that go through sub/.. to resolve in the file
    // system.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(TestSupport::WriteFile(dir.filePath(QStringLiteral("x.png")), Png(16, 16)));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    QObject window;
    KyIconCache* cache = KyIconCache::For(&window);
    const QIcon first = cache->Icon(dir.filePath(QStringLiteral("x.png")));
    QVERIFY(!first.isNull());
    for (const QString& spelling : {dir.path() + QStringLiteral("/./x.png"), dir.path() + QStringLiteral("/././x.png"),
                                    dir.path() + QStringLiteral("//x.png"), dir.path() + QStringLiteral("/sub/../x.png"),
                                    QStringLiteral("x.png"), QStringLiteral("./x.png"), QStringLiteral("sub/../x.png")})
        QCOMPARE(cache->Icon(spelling).cacheKey(), first.cacheKey());
    QVERIFY(QDir::setCurrent(before));
    // The charge stays at 256 pixels after the first request and seven further spellings.
    QCOMPARE(cache->SpentPixels(), qint64(16 * 16));
}

// Past the window's budget an icon is refused, however small; the icons
// within it keep theirs, and naming one of them again costs nothing.
void TestIconGuard::budgetOverAllIcons()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList paths;
    for (int index = 0; index < 4; ++index) {
        paths.append(dir.filePath(QStringLiteral("i%1.png").arg(index)));
        QVERIFY(TestSupport::WriteFile(paths.last(), Png(16, 16)));
    }
    const QString dot = dir.filePath(QStringLiteral("dot.png"));
    QVERIFY(TestSupport::WriteFile(dot, Png(1, 1)));

    QObject window;
    // Built directly, not through For, to set a small budget: 768 pixels, exactly three icons of
    // 16 x 16.
    KyIconCache cache(&window, 3 * 256);
    for (int index = 0; index < 3; ++index)
        QVERIFY(!cache.Icon(paths[index]).isNull());
    // A fourth icon would bring the total to 1024 pixels.
    QVERIFY(cache.Icon(paths[3]).isNull());
    // The budget is used up to the last pixel, so even one more, 769 in total, is refused.
    QVERIFY(cache.Icon(dot).isNull());
    QVERIFY(!cache.Icon(paths[0]).isNull());
    // Neither refused icon was charged, and the repeated request for the first one added nothing.
    QCOMPARE(cache.SpentPixels(), qint64(3 * 256));

    // Applies the same rule without a cache: with 768 pixels spent and a budget of 768, another
    // 256 give the 1024 named in the message.
    const KyIconCheck refused = KyIconGuard::WithinBudget(KyIconGuard::Check(paths[3]), 3 * 256, 3 * 256);
    QCOMPARE(refused.verdict, KyIconCheck::OverBudget);
    QVERIFY2(refused.reason.startsWith(QLatin1String("icon refused: the window's icons would take 1024 pixels")),
             qPrintable(refused.reason));
}

// A window's icons share 64 Mi pixels: four GIFs of 4096 x 4096 fit, the
// fifth file gets no icon.
void TestIconGuard::windowBudget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray xml("<UiCommands>\n");
    for (int index = 0; index < 5; ++index) {
        const QString path = dir.filePath(QStringLiteral("big%1.gif").arg(index));
        // The five files have identical bytes but different paths. Each is charged separately, as
        // the cache distinguishes files by path and not by content.
        QVERIFY(TestSupport::WriteFile(path, GifDeclaring(4096, 4096)));
        xml += "<Command Id=\"C" + QByteArray::number(index) + "\" UiName=\"C\" MenuBar=\"File\" Icon=\""
               + path.toUtf8() + "\"/>\n";
    }
    const QString uiPath = dir.filePath(QStringLiteral("icons.xml"));
    QVERIFY(TestSupport::WriteFile(uiPath, xml + "</UiCommands>\n"));

    Tarvo::QtUi::KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Icons"),
                            QDir(QCoreApplication::applicationDirPath()).relativeFilePath(uiPath));
    QStringList withIcon;
    for (KyAction* action : CommandActions(&window)) {
        if (!action->icon().isNull())
            withIcon.append(action->GetCommandId());
    }
    // findChildren promises no order that matches the command file, so the ids are sorted before
    // they are compared.
    withIcon.sort();
    // Icons are granted in the order of the commands: the first four take 4 x 16777216 = 67108864
    // pixels, and C4 is the one left without.
    QCOMPARE(withIcon, (QStringList{"C0", "C1", "C2", "C3"}));
    // Reaching the budget exactly is allowed, and the refused fifth icon leaves the total
    // unchanged.
    QCOMPARE(KyIconCache::For(&window)->SpentPixels(), qint64(KyIconGuard::MaxWindowPixels));
}

// Supplies main with the application object that windows and pixmaps need. The moc include after
// it is required because the Q_OBJECT class is defined in a source file instead of a header.
QTEST_MAIN(TestIconGuard)
#include "tst_iconguard.moc"
