// A KyWindow3d in a top-level window on a real X server: the platform's frame
// is what the screen shows in the widget's area, it fills the widget at every
// size and scale factor, and it shows the coordinate axes and added shapes.
#include <KyWindow3d.h>

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/TopoShape.h>

#include <QtTest>
#include <QtWidgets>

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Tarvo::API::Probe;
using Tarvo::API::TopoShape;
using Tarvo::API::Vector3;
using Tarvo::QtUi::KyWindow3d;

namespace {

// The window around the view, a colour the platform never draws.
const QColor Surround(255, 0, 255);
const int Margin = 16;

struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    QRgb At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] | 0xff000000u; }
};

Frame ReadFrame(KyWindow3d& view)
{
    Frame frame;
    Probe::ReadFrame(view.GetView(), frame.width, frame.height, frame.pixels);
    return frame;
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool IsReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
bool IsGreenish(QRgb c) { return qGreen(c) > 150 && qRed(c) < 90 && qBlue(c) < 90; }
bool IsBluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) < 90; }

QString ShotPath(const QString& name)
{
    const QString suffix = qEnvironmentVariable("VELMORA_SHOT_SUFFIX");
    QDir().mkpath(QStringLiteral(VELMORA_BINARY_DIR "/screenshots"));
    return QStringLiteral(VELMORA_BINARY_DIR "/screenshots/window3d-%1%2.png")
        .arg(name, suffix.isEmpty() ? QString() : QLatin1Char('-') + suffix);
}

} // namespace

class TestWindow3dOnX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under Xvfb with the xcb platform)");
        QCOMPARE(QGuiApplication::primaryScreen()->depth(), 24);

        m_Window.reset(new QWidget);
        m_Window->setWindowTitle(QStringLiteral("KyWindow3d on X"));
        QPalette palette = m_Window->palette();
        palette.setColor(QPalette::Window, Surround);
        m_Window->setPalette(palette);
        m_Window->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(m_Window.data());
        layout->setContentsMargins(Margin, Margin, Margin, Margin);
        m_View = new KyWindow3d;
        layout->addWidget(m_View);
        m_Window->setGeometry(40, 40, 360, 280);
        m_Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Window.data()));
        QVERIFY(m_View->GetView().IsValid());
    }

    void cleanupTestCase()
    {
        m_Window.reset();
    }

    // The frame has the native window's pixel size and is on the screen,
    // surrounded by the window's own colour.
    void pictureFillsTheView()
    {
        QVERIFY(CheckPicture(QStringLiteral("initial")));
    }

    void axesAreShown()
    {
        const Frame frame = ReadFrame(*m_View);
        int red = 0, green = 0, blue = 0;
        for (std::uint32_t p : frame.pixels) {
            red += IsReddish(p) ? 1 : 0;
            green += IsGreenish(p) ? 1 : 0;
            blue += IsBluish(p) ? 1 : 0;
        }
        QVERIFY2(red > 20 && green > 20 && blue > 20,
                 qPrintable(QStringLiteral("axis pixels: red %1, green %2, blue %3").arg(red).arg(green).arg(blue)));
    }

    // A shape shown through ShowGeometry appears in the view's middle, in its colour.
    void shapeIsShown()
    {
        const Frame before = ReadFrame(*m_View);
        Tarvo::API::EntitySceneNode node = m_View->ShowGeometry(TopoShape::MakeSphere(1.0f), 7, 0.01f);
        node.SetColor(Vector3(1.0f, 0.85f, 0.0f));
        QVERIFY(m_View->ExecuteCommand(QStringLiteral("ZoomToFit"), QString()));
        QTRY_VERIFY(ChangedPixels(before, ReadFrame(*m_View)) > 1000);
        QVERIFY(CheckPicture(QStringLiteral("shape")));

        const Frame frame = ReadFrame(*m_View);
        int yellow = 0;
        for (int y = frame.height / 3; y < 2 * frame.height / 3; ++y)
            for (int x = frame.width / 3; x < 2 * frame.width / 3; ++x) {
                const QRgb c = frame.At(x, y);
                yellow += (qRed(c) > 120 && qGreen(c) > 90 && qBlue(c) < qRed(c) / 2) ? 1 : 0;
            }
        QVERIFY2(yellow > frame.width * frame.height / 36,
                 qPrintable(QStringLiteral("yellow pixels in the middle: %1").arg(yellow)));
    }

    void resizedPictureFillsTheView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(560, 420);
        QTest::newRow("wide and low") << QSize(500, 160);
        QTest::newRow("smaller") << QSize(220, 200);
    }

    void resizedPictureFillsTheView()
    {
        QFETCH(QSize, size);
        m_Window->resize(size);
        QTRY_COMPARE(m_View->size(), size - QSize(2 * Margin, 2 * Margin));
        QVERIFY(CheckPicture(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }

    // What the platform is given, at every scale: sizes and positions in Qt's
    // device-independent units (what the widget's resize and mouse events
    // say), while the native window, and so the renderer, has the real
    // pixels. At 144 dpi Qt 6 scales by 1.5 and Qt 5 not at all; under
    // QT_SCALE_FACTOR both scale. The run's expected ratio comes from CTest.
    void platformGetsUnitsAndRendersPixels()
    {
        Probe::SetRecording(true);
        const QSize units(200, 100);
        m_Window->resize(units + QSize(2 * Margin, 2 * Margin));
        QTRY_COMPARE(m_View->size(), units);
        const qreal ratio = m_View->devicePixelRatioF();
        const QByteArray expectedRatio = qgetenv("VELMORA_EXPECTED_DEVICE_RATIO");
        if (!expectedRatio.isEmpty())
            QCOMPARE(ratio, expectedRatio.toDouble());
        const QSize pixels(qRound(units.width() * ratio), qRound(units.height() * ratio));

        // The native window, as the X server has it.
        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        XWindowAttributes attributes{};
        QTRY_VERIFY(XGetWindowAttributes(display, static_cast<Window>(m_View->winId()), &attributes)
                    && QSize(attributes.width, attributes.height) == pixels);
        XCloseDisplay(display);

        // The renderer draws at the real size; the view was told the units.
        QTRY_COMPARE(QSize(m_View->GetRenderer().GetWidth(), m_View->GetRenderer().GetHeight()), pixels);
        QStringList sizes;
        for (const Tarvo::API::ProbeCall& call : Probe::ViewJournal(m_View->GetView()))
            if (call.name == "OnSize")
                sizes << QString::fromStdString(call.args.at(0) + "x" + call.args.at(1));
        QVERIFY(!sizes.isEmpty());
        QCOMPARE(sizes.last(), QStringLiteral("200x100"));

        // A click at (150, 80) in units arrives as (150, 80), not in pixels.
        Probe::ClearJournal();
        QTest::mouseClick(m_View, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
        QStringList clicks;
        for (const Tarvo::API::ProbeCall& call : Probe::ViewJournal(m_View->GetView()))
            if (call.name == "OnLButtonDown" && call.input.HasMousePosition())
                clicks << QStringLiteral("%1,%2").arg(call.input.GetMousePosition().x).arg(call.input.GetMousePosition().y);
        QCOMPARE(clicks, QStringList{QStringLiteral("150,80")});
        QVERIFY(CheckPicture(QStringLiteral("200x100-units")));
    }

    // Covered and uncovered again: the picture is back at once.
    void uncoveredViewIsRedrawn()
    {
        QWidget cover;
        cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        QPalette palette = cover.palette();
        palette.setColor(QPalette::Window, Qt::black);
        cover.setPalette(palette);
        cover.setAutoFillBackground(true);
        cover.setGeometry(QRect(m_View->mapToGlobal(QPoint(0, 0)), m_View->size()));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTest::qWait(100);
        cover.hide();
        QVERIFY(CheckPicture(QStringLiteral("uncovered")));
    }

private:
    static int ChangedPixels(const Frame& a, const Frame& b)
    {
        if (a.width != b.width || a.height != b.height)
            return a.width * a.height;
        int changed = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            changed += (a.pixels[i] & 0xffffffu) != (b.pixels[i] & 0xffffffu) ? 1 : 0;
        return changed;
    }

    // Screenshot of the whole screen, compared with the platform's frame.
    bool CheckPicture(const QString& name)
    {
        const qreal ratio = m_View->devicePixelRatioF();
        const QSize expected(qRound(m_View->width() * ratio), qRound(m_View->height() * ratio));

        // Wait until the frame has the view's device size and has been put on the screen.
        bool ready = false;
        for (int i = 0; i < 100 && !ready; ++i) {
            QTest::qWait(50);
            const Tarvo::API::Renderer renderer = m_View->GetRenderer();
            ready = renderer.IsPresenting() && renderer.GetFramesPresented() > 0
                 && QSize(renderer.GetWidth(), renderer.GetHeight()) == expected;
        }
        QTest::qWait(150);
        const Frame frame = ReadFrame(*m_View);
        if (QSize(frame.width, frame.height) != expected) {
            qWarning("frame %dx%d, view needs %dx%d", frame.width, frame.height, expected.width(), expected.height());
            return false;
        }

        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(ShotPath(name));
        // The screenshot is in device pixels.
        const qreal scale = qreal(shot.width()) / screen->geometry().width();
        const QPoint origin = m_View->mapToGlobal(QPoint(0, 0)) * scale;
        const QRect area(origin, expected);
        if (!shot.rect().contains(area)) {
            qWarning("view area outside the screen");
            return false;
        }

        int mismatched = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                mismatched += Near(shot.pixel(origin.x() + x, origin.y() + y), frame.At(x, y), 2) ? 0 : 1;
        const int total = frame.width * frame.height;
        if (mismatched > total / 200) {
            qWarning("%s: %d of %d screen pixels differ from the platform's frame", qPrintable(name), mismatched, total);
            return false;
        }

        // Just outside the view the window's own colour shows: the picture
        // does not spill over, and nothing of Qt's covers it.
        const int ring = qMax(2, qRound(4 * scale));
        int surround = 0, samples = 0;
        for (int x = area.left(); x <= area.right(); x += 3) {
            for (int y : {area.top() - ring, area.bottom() + ring}) {
                ++samples;
                surround += Near(shot.pixel(x, y), Surround.rgb(), 8) ? 1 : 0;
            }
        }
        if (surround < samples * 95 / 100) {
            qWarning("%s: only %d of %d pixels around the view show the window", qPrintable(name), surround, samples);
            return false;
        }
        return true;
    }

    QScopedPointer<QWidget> m_Window;
    KyWindow3d* m_View = nullptr;
};

QTEST_MAIN(TestWindow3dOnX)
#include "tst_window3d_x.moc"
