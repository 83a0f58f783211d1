// The compiled-in resources: every image at its path with its PNG form, the two
// themes as the rules they must hold, and the bundle registered from the
// moment the library is loaded (this test never initialises the library).

#include "ThemeRules.h"

#include <KyApp.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QRegularExpression>
#include <QResource>
#include <QtEndian>
#include <QtTest>

namespace {

struct PngHeader
{
    bool valid = false;
    quint32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    QStringList chunks;
};

PngHeader ReadPng(const QByteArray& data)
{
    PngHeader header;
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (data.size() < 33 || !data.startsWith(QByteArray(signature, 8)))
        return header;
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
    int pos = 8;
    while (pos + 12 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes + pos);
        const QByteArray type = data.mid(pos + 4, 4);
        header.chunks << QString::fromLatin1(type);
        if (type == "IHDR" && length == 13) {
            header.width = qFromBigEndian<quint32>(bytes + pos + 8);
            header.height = qFromBigEndian<quint32>(bytes + pos + 12);
            header.bitDepth = bytes[pos + 16];
            header.colourType = bytes[pos + 17];
            header.interlace = bytes[pos + 20];
        }
        pos += 12 + int(length);
    }
    header.valid = header.chunks.value(0) == QLatin1String("IHDR") && header.chunks.endsWith(QStringLiteral("IEND"));
    return header;
}

// PNG colour types.
const int kRgb = 2, kPalette = 3, kRgba = 6;

struct Rule
{
    QString selectors;
    QStringList declarations;
};

QString Simplified(const QString& text)
{
    return text.simplified();
}

// Splits a style sheet into its rules; comments are dropped.
QVector<Rule> ParseSheet(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QVector<Rule> rules;
    const QStringList blocks = text.split(QLatin1Char('}'), Qt::SkipEmptyParts);
    for (const QString& block : blocks) {
        if (block.trimmed().isEmpty())
            continue;
        const int brace = block.indexOf(QLatin1Char('{'));
        Rule rule;
        QStringList selectors;
        for (const QString& s : block.left(brace).split(QLatin1Char(',')))
            selectors << Simplified(s);
        rule.selectors = selectors.join(QStringLiteral(", "));
        for (const QString& d : block.mid(brace + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!d.trimmed().isEmpty())
                rule.declarations << Simplified(d);
        rules << rule;
    }
    return rules;
}

QStringList g_Warnings;
QtMessageHandler g_PreviousHandler = nullptr;
bool g_Forward = true;

void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_Warnings << message;
    if (g_Forward)
        g_PreviousHandler(type, context, message);
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void images_data();
    void images();
    void doubleSizeViewImages_data();
    void doubleSizeViewImages();
    void styleSheetsAreCompressedText_data();
    void styleSheetsAreCompressedText();
    void styleSheetRules_data();
    void styleSheetRules();
    void appendedRulesSayWhatTheyMakeReadable_data();
    void appendedRulesSayWhatTheyMakeReadable();
    void styleSheetsParse_data();
    void styleSheetsParse();
    void headerResolvesWithoutSuffix();
    void bundleSurvivesInitialisation();
    void bundleFormat();
};

void TestResources::images_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<bool>("transparency");  // a palette with transparent entries
    QTest::addColumn<int>("interlace");

    auto row = [](const char* path, int w, int h, int type, int depth, bool trns = false, int interlace = 0) {
        QTest::newRow(path) << QString::fromLatin1(path) << w << h << type << depth << trns << interlace;
    };
    row(":/res/ctrl/branch-closed.png", 8, 12, kRgba, 8);
    row(":/res/ctrl/branch-open.png", 12, 8, kRgba, 8);
    row(":/res/ctrl/branch-more.png", 24, 17, kPalette, 4, true);
    row(":/res/ctrl/branch-end.png", 81, 58, kPalette, 4, true);
    row(":/res/ctrl/vline.png", 81, 58, kPalette, 2, true);
    row(":/res/ctrl/closebutton.png", 16, 16, kRgba, 8);
    // Light glyphs that the themes draw on their dark greys.
    row(":/res/ctrl/arrow-up.png", 12, 8, kRgba, 8);
    row(":/res/ctrl/arrow-down.png", 12, 8, kRgba, 8);
    row(":/res/ctrl/arrow-left.png", 8, 12, kRgba, 8);
    row(":/res/ctrl/arrow-right.png", 8, 12, kRgba, 8);
    row(":/res/ctrl/dock-close.png", 16, 16, kRgba, 8);
    row(":/res/ctrl/dock-float.png", 16, 16, kRgba, 8);
    for (const char* name : {"TopView", "BottomView", "FrontView", "BackView", "LeftView", "RightView", "View3d",
                             "ZoomToFit", "ZoomToRect", "pick", "pick_rect"}) {
        static QList<QByteArray> paths;  // newRow keeps the pointer
        paths << QByteArray(":/res/view/") + name + ".png";
        row(paths.last().constData(), 32, 32, kRgba, 8);
        paths << QByteArray(":/res/view/") + name + "@2x.png";
        row(paths.last().constData(), 64, 64, kRgba, 8);
    }
    row(":/res/dialog/about_header.png", 437, 85, kRgb, 8);
    row(":/res/dialog/background.png", 551, 223, kPalette, 8, true, 1);
}

void TestResources::images()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    QFETCH(bool, transparency);
    QFETCH(int, interlace);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = file.readAll();
    const PngHeader png = ReadPng(data);
    QVERIFY(png.valid);
    QCOMPARE(int(png.width), width);
    QCOMPARE(int(png.height), height);
    QCOMPARE(png.colourType, colourType);
    QCOMPARE(png.bitDepth, bitDepth);
    QCOMPARE(png.interlace, interlace);
    QCOMPARE(png.chunks.contains(QStringLiteral("tRNS")), transparency);
    if (colourType == kPalette)
        QVERIFY(png.chunks.contains(QStringLiteral("PLTE")));

    // Stored as they are.
    QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(resource.data()), int(resource.size())), data);

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(width, height));
    // Every image draws something, and all but the opaque header have a
    // transparent surround.
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y)
        for (int x = 0; x < image.width() && !painted; ++x)
            painted = qAlpha(image.pixel(x, y)) != 0 && image.pixel(x, y) != image.pixel(0, 0);
    QVERIFY(painted);
    if (colourType != kRgb)
        QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
}

void TestResources::doubleSizeViewImages_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"TopView", "BottomView", "FrontView", "BackView", "LeftView", "RightView", "View3d",
                             "ZoomToFit", "ZoomToRect", "pick", "pick_rect"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::doubleSizeViewImages()
{
    // The variant for scale 2 shows the same picture as the image beside it,
    // drawn anew at twice the size (not the small one blown up).
    QFETCH(QString, name);
    const QImage small = QImage(QStringLiteral(":/res/view/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage large = QImage(QStringLiteral(":/res/view/%1@2x.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), small.size() * 2);
    // Read from its resource path, Qt takes the "@2x" file for a picture of
    // device pixel ratio 2.
    QCOMPARE(large.devicePixelRatio(), 2.0);

    const QImage reduced = large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage enlarged = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    double difference = 0;
    int detail = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb a = small.pixel(x, y), b = reduced.pixel(x, y);
            difference += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qGray(a) - qGray(b));
        }
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            detail += large.pixel(x, y) != enlarged.pixel(x, y);
    QVERIFY2(difference / (small.width() * small.height()) < 24.0, "the two sizes show different pictures");
    QVERIFY2(detail > large.width() * large.height() / 20, "the large image is the small one enlarged");
}

void TestResources::styleSheetsAreCompressedText_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("dark") << QStringLiteral(":/qss/darkgray.qss");
    QTest::newRow("light") << QStringLiteral(":/qss/lightgray.qss");
}

void TestResources::styleSheetsAreCompressedText()
{
    QFETCH(QString, path);
    QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::ZlibCompression);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("QStatusBar")));
    QVERIFY(qint64(text.toUtf8().size()) > resource.size());
}

void TestResources::styleSheetRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("sheet");
    QTest::newRow("dark") << QStringLiteral(":/qss/darkgray.qss") << 0;
    QTest::newRow("light") << QStringLiteral(":/qss/lightgray.qss") << 1;
}

void TestResources::styleSheetRules()
{
    QFETCH(QString, path);
    QFETCH(int, sheet);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QVector<Rule> rules = ParseSheet(QString::fromUtf8(file.readAll()));

    QVector<Rule> expected;
    auto take = [&expected](const SheetRule* begin, const SheetRule* end) {
        for (const SheetRule* r = begin; r != end; ++r) {
            Rule rule;
            rule.selectors = QString::fromLatin1(r->selectors);
            for (const char* d : r->declarations)
                rule.declarations << QString::fromLatin1(d);
            expected << rule;
        }
    };
    if (sheet == 0)
        take(std::begin(kDarkRules), std::end(kDarkRules));
    else
        take(std::begin(kLightRules), std::end(kLightRules));

    // Rule by rule, so that a failure names the first rule out of place. The
    // sheets may add rules after these (readability fixes that win over the
    // rules above them by coming later); none comes before or between them.
    for (int i = 0; i < std::min(rules.size(), expected.size()); ++i) {
        const QByteArray where = QByteArray::number(i + 1) + ": " + expected[i].selectors.toUtf8();
        QVERIFY2(rules[i].selectors == expected[i].selectors,
                 (where + " found " + rules[i].selectors.toUtf8()).constData());
        QVERIFY2(rules[i].declarations == expected[i].declarations,
                 (where + " has " + rules[i].declarations.join(QStringLiteral("; ")).toUtf8()).constData());
    }
    QVERIFY(rules.size() >= expected.size());
}

void TestResources::appendedRulesSayWhatTheyMakeReadable_data()
{
    styleSheetRules_data();
}

// The rules after the table's mend what could not be read or seen; each says
// what on one comment line right above it. The tree's branch triangles stay
// the table's red: nothing after the table changes them.
void TestResources::appendedRulesSayWhatTheyMakeReadable()
{
    QFETCH(QString, path);
    QFETCH(int, sheet);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    const int tableRules = sheet == 0 ? int(std::size(kDarkRules)) : int(std::size(kLightRules));
    const QVector<Rule> rules = ParseSheet(text);
    QVERIFY(rules.size() > tableRules);

    // Rule by rule: what stands between the end of one rule and the next one's "{".
    const QStringList blocks = text.split(QLatin1Char('}'), Qt::SkipEmptyParts);
    int index = 0;
    for (const QString& block : blocks) {
        if (block.trimmed().isEmpty())
            continue;
        if (index >= tableRules) {
            const Rule& rule = rules.at(index);
            QVERIFY2(!rule.selectors.contains(QLatin1String("QTreeView::branch")), qPrintable(rule.selectors));
            // The comment ends on the line above the selector and starts on that line too.
            const QString head = block.left(block.indexOf(QLatin1Char('{')));
            const int commentEnd = head.lastIndexOf(QLatin1String("*/"));
            const int commentStart = head.lastIndexOf(QLatin1String("/*"), commentEnd);
            const bool oneLine = commentEnd > 0 && commentStart >= 0
                                 && !head.mid(commentStart, commentEnd - commentStart).contains(QLatin1Char('\n'))
                                 && head.mid(commentEnd).count(QLatin1Char('\n')) == 1;
            QVERIFY2(oneLine, qPrintable(QStringLiteral("rule %1 (%2) has no one-line comment right above it")
                                             .arg(index + 1)
                                             .arg(rule.selectors)));
        }
        ++index;
    }
    QCOMPARE(index, rules.size());
}

void TestResources::styleSheetsParse_data()
{
    styleSheetsAreCompressedText_data();
}

void TestResources::styleSheetsParse()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString sheet = QString::fromUtf8(file.readAll());

    // A widget of each kind the sheets name, so that every rule is applied.
    QWidget top;
    QFrame frame(&top);
    g_Warnings.clear();
    g_PreviousHandler = qInstallMessageHandler(CollectWarnings);
    qApp->setStyleSheet(sheet);
    top.show();
    top.ensurePolished();
    frame.ensurePolished();
    qApp->processEvents();
    qApp->setStyleSheet(QString());
    qInstallMessageHandler(g_PreviousHandler);
    QVERIFY2(g_Warnings.isEmpty(), qPrintable(g_Warnings.join(QLatin1Char('\n'))));

    // A broken sheet is reported by that same warning: the check can fail.
    g_Warnings.clear();
    g_Forward = false;
    g_PreviousHandler = qInstallMessageHandler(CollectWarnings);
    qApp->setStyleSheet(sheet + QStringLiteral("QLabel { color: "));
    top.ensurePolished();
    qApp->processEvents();
    qApp->setStyleSheet(QString());
    qInstallMessageHandler(g_PreviousHandler);
    g_Forward = true;
    QVERIFY(!g_Warnings.isEmpty());
}

void TestResources::headerResolvesWithoutSuffix()
{
    // The About box names its header without ".png" in a style sheet.
    QFrame frame;
    frame.setObjectName(QStringLiteral("aboutHeader"));
    frame.setFixedSize(437, 85);
    frame.setStyleSheet(QStringLiteral("QFrame#aboutHeader{background-image:url(:/res/dialog/about_header)}"));
    const QImage shown = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage header = QImage(QStringLiteral(":/res/dialog/about_header.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), header.size());
    int same = 0, inked = 0;
    for (int y = 0; y < header.height(); y += 3)
        for (int x = 0; x < header.width(); x += 3) {
            if (header.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
                same += shown.pixel(x, y) == header.pixel(x, y);
            }
        }
    QVERIFY(inked > 100);
    QCOMPARE(same, inked);
}

void TestResources::bundleSurvivesInitialisation()
{
    // Initialisation registers the bundle once more: harmless.
    Tarvo::QtUi::KyApp::Initializ();
    QFile sheet(QStringLiteral(":/qss/darkgray.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(!QImage(QStringLiteral(":/res/view/pick.png")).isNull());
}

void TestResources::bundleFormat()
{
    // The tree that rcc generated for the library: format version 1 has
    // entries of 14 bytes (no time stamps), and every entry is language-neutral.
    QDirIterator it(QStringLiteral(VELMORA_BINARY_DIR "/VelmoraQtObjects_autogen"), {QStringLiteral("qrc_velmora.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(it.hasNext());
    QFile source(it.next());
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString code = QString::fromUtf8(source.readAll());
    QVERIFY(code.contains(QStringLiteral("int version = 1;")));

    const int start = code.indexOf(QStringLiteral("qt_resource_struct[] = {"));
    QVERIFY(start > 0);
    const QString body = code.mid(start, code.indexOf(QStringLiteral("};"), start) - start);
    QVector<int> bytes;
    const QRegularExpression hex(QStringLiteral("0x([0-9a-fA-F]+)"));
    for (auto m = hex.globalMatch(body); m.hasNext();)
        bytes << m.next().captured(1).toInt(nullptr, 16);

    // Folders: root, qss, res, ctrl, view, dialog; files: 2 sheets, 12 control
    // images, 11 view images with their 11 double-size variants, 2 dialog images.
    const int entries = 6 + 2 + 12 + 22 + 2;
    QCOMPARE(bytes.size(), entries * 14);
    int files = 0, compressed = 0;
    for (int e = 0; e < entries; ++e) {
        const int* entry = bytes.constData() + e * 14;
        const int flags = entry[4] << 8 | entry[5];
        if (flags & 0x02)
            continue;  // a folder
        ++files;
        // No locale variant: rcc's neutral entry, country "any" and language "C".
        QCOMPARE(entry[6] << 8 | entry[7], int(QLocale::AnyCountry));
        QCOMPARE(entry[8] << 8 | entry[9], int(QLocale::C));
        compressed += (flags & 0x01) ? 1 : 0;
    }
    QCOMPARE(files, 38);
    QCOMPARE(compressed, 2);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
