// Draws the images that the library compiles in (resources/res/...).
//
// Usage: velmora-imagegen <output folder>
//
// Every image is drawn with QPainter at its final size and written as 8-bit
// RGBA (or RGB for the opaque About header). Qt cannot write palette PNGs of
// 2 or 4 bits per pixel nor interlaced ones; generate.sh beside this file
// converts those few with ImageMagick afterwards.

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// The product's colours.
const QColor kInk(34, 38, 46);           // outlines and text
const QColor kAccent(0, 122, 204);       // shaded faces, logo
const QColor kAccentLight(96, 178, 236);
const QColor kAccentDark(0, 78, 146);
const QColor kFace(250, 250, 252, 215);  // unshaded cube faces
const QColor kBranchGrey(150, 150, 150);
const QColor kBranchRed(150, 16, 16);
const QColor kControlLight(235, 237, 242);  // glyphs drawn on the themes' dark greys

QImage NewImage(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(format == QImage::Format_RGB32 ? Qt::white : Qt::transparent);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

// --- view cubes ----------------------------------------------------------------

enum class Face { Top, Bottom, Front, Back, Left, Right };

// An oblique outline cube: the front square lower left, the back square
// shifted up and to the right. The back-bottom-left corner is the hidden one.
QImage ViewCube(Face shaded, int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    const double s = 17.0, dx = 8.0, dy = -8.0;
    const QPointF ftl(4.5, 11.5), ftr = ftl + QPointF(s, 0), fbr = ftl + QPointF(s, s), fbl = ftl + QPointF(0, s);
    const QPointF o(dx, dy);
    const QPointF btl = ftl + o, btr = ftr + o, bbr = fbr + o, bbl = fbl + o;

    auto quad = [](QPointF a, QPointF b, QPointF c, QPointF d) { return QPolygonF({a, b, c, d}); };
    const QPolygonF front = quad(ftl, ftr, fbr, fbl), back = quad(btl, btr, bbr, bbl);
    const QPolygonF top = quad(ftl, ftr, btr, btl), bottom = quad(fbl, fbr, bbr, bbl);
    const QPolygonF left = quad(ftl, btl, bbl, fbl), right = quad(ftr, btr, bbr, fbr);

    QPolygonF target;
    bool hidden = false;
    switch (shaded) {
    case Face::Top: target = top; break;
    case Face::Bottom: target = bottom; hidden = true; break;
    case Face::Front: target = front; break;
    case Face::Back: target = back; hidden = true; break;
    case Face::Left: target = left; hidden = true; break;
    case Face::Right: target = right; break;
    }

    p.setPen(Qt::NoPen);
    p.setBrush(kFace);
    p.drawPolygon(front);
    p.drawPolygon(top);
    p.drawPolygon(right);
    // A visible face is shaded outright; a hidden one is seen through the
    // faces in front of it, lighter.
    QColor c = shaded == Face::Top ? kAccentLight : shaded == Face::Right ? kAccentDark : kAccent;
    if (hidden)
        c.setAlpha(150);
    p.setBrush(c);
    p.drawPolygon(target);

    // Hidden edges thin and light, visible ones firm.
    QPen hiddenPen(QColor(kInk.red(), kInk.green(), kInk.blue(), 120), 1.0);
    hiddenPen.setDashPattern({2.0, 1.5});
    p.setPen(hiddenPen);
    p.drawLine(bbl, btl);
    p.drawLine(bbl, bbr);
    p.drawLine(bbl, fbl);

    QPen pen(kInk, 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(front);
    p.drawPolyline(QPolygonF({ftl, btl, btr, ftr}));
    p.drawPolyline(QPolygonF({btr, bbr, fbr}));
    return image;
}

// --- other view icons ---------------------------------------------------------

QImage House(int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPen pen(kInk, 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);

    // Body with a door.
    const QRectF body(7.5, 15.5, 17, 13);
    p.setPen(pen);
    p.setBrush(QColor(250, 250, 252));
    p.drawRect(body);
    p.setBrush(kAccentDark);
    p.drawRect(QRectF(13.5, 20.5, 5, 8));
    // Roof over the body, with a chimney.
    p.setBrush(kAccent);
    p.drawRect(QRectF(20.5, 6.5, 3, 6));
    const QPolygonF roof({QPointF(3.5, 17.0), QPointF(16, 4.5), QPointF(28.5, 17.0)});
    p.drawPolygon(roof);
    return image;
}

// The lens of the magnifiers: centre and radius, with the handle to the lower right.
void Magnifier(QPainter& p, QPointF centre, double radius)
{
    const double k = radius / std::sqrt(2.0);
    QPen handle(kInk, 4.2);
    handle.setCapStyle(Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(centre + QPointF(k + 1.0, k + 1.0), centre + QPointF(k + 8.0, k + 8.0));

    QRadialGradient glass(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    glass.setColorAt(0, QColor(235, 246, 255, 235));
    glass.setColorAt(1, QColor(170, 210, 240, 215));
    p.setBrush(glass);
    p.setPen(QPen(kInk, 2.2));
    p.drawEllipse(centre, radius, radius);
}

QImage ZoomToFit(int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QPointF c(13, 13);
    Magnifier(p, c, 10.0);

    // Four arrows from the middle of the lens outwards.
    QPen pen(kAccentDark, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(90.0 * i);
        p.setPen(pen);
        p.drawLine(QPointF(0, -1.5), QPointF(0, -4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccentDark);
        p.drawPolygon(QPolygonF({QPointF(0, -8.2), QPointF(-3.2, -4.2), QPointF(3.2, -4.2)}));
        p.restore();
    }
    return image;
}

QImage ZoomToRect(int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QPointF c(13, 13);
    Magnifier(p, c, 10.0);
    QPen pen(kAccentDark, 1.6);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(QColor(0, 122, 204, 70));
    p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
    return image;
}

// The classic arrow pointer with its tip at the origin, 1 unit = 1 pixel at scale 1.
QPolygonF Pointer()
{
    return QPolygonF({QPointF(0, 0), QPointF(0, 19), QPointF(4.5, 14.8), QPointF(7.6, 21.6), QPointF(10.8, 20.2),
                      QPointF(7.8, 13.6), QPointF(13.8, 13.6)});
}

void DrawPointer(QPainter& p, QPointF tip, double scale)
{
    p.save();
    p.translate(tip);
    p.scale(scale, scale);
    QPen pen(kInk, 1.5 / scale);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::white);
    p.drawPolygon(Pointer());
    p.restore();
}

QImage Pick(int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    DrawPointer(p, QPointF(9.5, 4.5), 1.15);
    return image;
}

QImage PickRect(int scale)
{
    QImage image = NewImage(32 * scale, 32 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPen pen(kAccent, 1.6);
    pen.setDashPattern({2.2, 1.4});
    p.setPen(pen);
    p.setBrush(QColor(96, 178, 236, 110));
    p.drawRect(QRectF(2.5, 2.5, 16, 14));
    DrawPointer(p, QPointF(17.5, 15.5), 0.76);
    return image;
}

// --- controls ------------------------------------------------------------------

// A filled triangle, smoothed: the tree's branch arrows and the light glyphs.
QImage Triangle(int width, int height, const QPolygonF& points, const QColor& colour)
{
    QImage image = NewImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 0.8));
    p.setBrush(colour);
    p.drawPolygon(points);
    return image;
}

// Tree branch lines: drawn without smoothing so that the palette stays small
// (one grey on transparent). The large images are stretched down to the branch
// area by the style sheets' border images, so their lines are a few pixels wide
// to survive the scaling as one crisp pixel.
QImage BranchLines(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image = NewImage(width, height);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(kBranchGrey);
    draw(p);
    return image;
}

QImage CloseButton()
{
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return image;
}

// Light glyphs for the themes' dark greys: the tree's expand arrows, the
// scroll bar arrows and the dock title buttons. The dock glyphs carry a dark
// outline so that they also read on the light hover face of their buttons.
QImage LightTriangle(int width, int height, const QPolygonF& points)
{
    return Triangle(width, height, points, kControlLight);
}

QImage DockGlyph(const std::function<void(QPainter&)>& draw)
{
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, width] : {std::make_pair(QColor(20, 22, 26, 200), 3.4), std::make_pair(kControlLight, 1.6)}) {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
    return image;
}

// --- logo ------------------------------------------------------------------------

// The logo mark: an isometric block of three faces with fine gaps between them,
// inside a square of the given side whose top left is at origin.
void LogoMark(QPainter& p, QPointF origin, double side, const QColor& opaqueBackground = QColor())
{
    const double r = side / 2.0;
    const QPointF c = origin + QPointF(r, r);
    const double h = r * std::sqrt(3.0) / 2.0;  // half width of the hexagon
    const QPointF top = c + QPointF(0, -r), bottom = c + QPointF(0, r);
    const QPointF ul = c + QPointF(-h, -r / 2), ur = c + QPointF(h, -r / 2);
    const QPointF ll = c + QPointF(-h, r / 2), lr = c + QPointF(h, r / 2);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF topFace({top, ur, c, ul});
    const QPolygonF leftFace({ul, c, bottom, ll});
    const QPolygonF rightFace({c, ur, lr, bottom});
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentLight);
    p.drawPolygon(topFace);
    p.setBrush(kAccent);
    p.drawPolygon(leftFace);
    p.setBrush(kAccentDark);
    p.drawPolygon(rightFace);

    // Fine gaps between the faces: cut out of a transparent image, painted in
    // the background colour on an opaque one.
    QPen cut(opaqueBackground.isValid() ? opaqueBackground : QColor(Qt::black), std::max(1.2, side / 30.0));
    cut.setCapStyle(Qt::FlatCap);
    if (!opaqueBackground.isValid())
        p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(cut);
    p.drawLine(c, bottom);
    p.drawLine(c, ul);
    p.drawLine(c, ur);
    p.restore();
}

// QFont::Weight: Qt 6 takes only the enumeration (its scale is not Qt 5's).
QFont BrandFont(double pixelSize, QFont::Weight weight)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(weight);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage AboutHeader()
{
    QImage image = NewImage(437, 85, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A thin accent rule along the bottom edge.
    QLinearGradient rule(0, 0, 437, 0);
    rule.setColorAt(0, kAccentDark);
    rule.setColorAt(1, kAccentLight);
    p.fillRect(QRectF(0, 81, 437, 4), rule);

    LogoMark(p, QPointF(18, 10), 62, Qt::white);

    p.setPen(kInk);
    p.setFont(BrandFont(38, QFont::Bold));
    p.drawText(QPointF(94, 46), "Tarvo");
    p.setPen(QColor(96, 104, 116));
    p.setFont(BrandFont(13.5, QFont::Normal));
    p.drawText(QPointF(96, 68), "Geometry you can build on.");
    return image;
}

QImage StartBanner()
{
    QImage image = NewImage(551, 223);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Everything stays within the top 200 rows: the start page shows no more.
    LogoMark(p, QPointF(40, 30), 140);

    const QFont font = BrandFont(104, QFont::Bold);
    p.setFont(font);
    p.setPen(kAccent);
    const QFontMetricsF metrics(font);
    const double baseline = 100 + (metrics.ascent() - metrics.descent()) / 2.0;
    p.drawText(QPointF(205, baseline), "Tarvo");
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: velmora-imagegen <output folder>\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);

    bool ok = true;
    ok &= Save(Triangle(8, 12, QPolygonF({QPointF(1.5, 1.5), QPointF(6.8, 6.0), QPointF(1.5, 10.5)}), kBranchRed), out,
               "ctrl/branch-closed.png");
    ok &= Save(Triangle(12, 8, QPolygonF({QPointF(1.5, 1.5), QPointF(10.5, 1.5), QPointF(6.0, 6.8)}), kBranchRed), out,
               "ctrl/branch-open.png");
    ok &= Save(BranchLines(24, 17,
                           [](QPainter& p) {
                               p.drawRect(11, 0, 1, 17);
                               p.drawRect(12, 8, 12, 1);
                           }),
               out, "ctrl/branch-more.png");
    ok &= Save(BranchLines(81, 58,
                           [](QPainter& p) {
                               p.drawRect(38, 0, 5, 31);
                               p.drawRect(43, 27, 38, 4);
                           }),
               out, "ctrl/branch-end.png");
    ok &= Save(BranchLines(81, 58, [](QPainter& p) { p.drawRect(38, 0, 5, 58); }), out, "ctrl/vline.png");
    ok &= Save(CloseButton(), out, "ctrl/closebutton.png");

    ok &= Save(LightTriangle(12, 8, QPolygonF({QPointF(1.5, 6.5), QPointF(10.5, 6.5), QPointF(6.0, 1.5)})), out,
               "ctrl/arrow-up.png");
    ok &= Save(LightTriangle(12, 8, QPolygonF({QPointF(1.5, 1.5), QPointF(10.5, 1.5), QPointF(6.0, 6.5)})), out,
               "ctrl/arrow-down.png");
    ok &= Save(LightTriangle(8, 12, QPolygonF({QPointF(6.5, 1.5), QPointF(6.5, 10.5), QPointF(1.5, 6.0)})), out,
               "ctrl/arrow-left.png");
    ok &= Save(LightTriangle(8, 12, QPolygonF({QPointF(1.5, 1.5), QPointF(1.5, 10.5), QPointF(6.5, 6.0)})), out,
               "ctrl/arrow-right.png");
    ok &= Save(DockGlyph([](QPainter& p) {
                   p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
                   p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
               }),
               out, "ctrl/dock-close.png");
    ok &= Save(DockGlyph([](QPainter& p) {
                   // Two overlapping windows: float the pane out.
                   p.drawRect(QRectF(6.5, 3.5, 6, 5));
                   p.drawRect(QRectF(3.5, 7.5, 6, 5));
               }),
               out, "ctrl/dock-float.png");

    // The view icons at their own size and, for screens at scale 2, drawn
    // again on a canvas twice as large ("name@2x.png", which QIcon picks by itself).
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        auto view = [&](const QImage& image, const char* name) {
            ok &= Save(image, out, QStringLiteral("view/") + QLatin1String(name) + suffix);
        };
        view(ViewCube(Face::Top, scale), "TopView");
        view(ViewCube(Face::Bottom, scale), "BottomView");
        view(ViewCube(Face::Front, scale), "FrontView");
        view(ViewCube(Face::Back, scale), "BackView");
        view(ViewCube(Face::Left, scale), "LeftView");
        view(ViewCube(Face::Right, scale), "RightView");
        view(House(scale), "View3d");
        view(ZoomToFit(scale), "ZoomToFit");
        view(ZoomToRect(scale), "ZoomToRect");
        view(Pick(scale), "pick");
        view(PickRect(scale), "pick_rect");
    }

    ok &= Save(AboutHeader(), out, "dialog/about_header.png");
    ok &= Save(StartBanner(), out, "dialog/background.png");
    return ok ? 0 : 1;
}
