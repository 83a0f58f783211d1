#include "view/SoftwareRenderer.h"

#include "scene/VectorMath.h"
#include "view/DepthBounds.h"
#include "view/DrawingCost.h"
#include "view/DrawingThreads.h"
#include "view/FrameBuffer.h"
#include "view/Projector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

namespace Tarvo {
namespace API {

const Vector3 SoftwareRenderer::SelectionColor(0.2f, 0.9f, 0.9f);

std::size_t RenderScene::TriangleCount() const
{
    std::size_t count = 0;
    for (const Item& item : items)
        count += item.mesh ? item.mesh->triangles.size() : 0;
    return count;
}

namespace {

// Triangles and lines are clipped to the frame grown by this many pixels on
// every side before their corners become floats and integers: far-off
// corners (a close zoom, coordinates near the float limit) then never lose
// the precision the edge tests need, and never overflow an int.
constexpr double GuardBand = 4096.0;
// Depths (model units towards the eye) beyond these planes are cut off; an
// orthographic view has no eye point, so they only keep depths finite. They
// lie well inside float's range (3.4e38), and a depth interpolated between
// corners never leaves [FarPlane, NearPlane]; a model near the float limit
// (fitted, its faces lie up to about 1.3e38 in front of and behind the target) is
// still drawn.
constexpr double NearPlane = 2e38;
constexpr double FarPlane = -2e38;

// Whether the drawing is to stop, looked at on every 64th corner, triangle or
// edge (count is how many were done): often enough that a cancelled picture ends
// at once, and a relaxed load that costs nothing next to drawing them.
bool CancelledAt(std::size_t count, const std::atomic<bool>* cancel)
{
    return (count & 63) == 0 && cancel && cancel->load(std::memory_order_relaxed);
}

std::uint32_t Pack(float r, float g, float b)
{
    // Not-a-number (a degenerate normal, a bad colour) counts as dark.
    auto channel = [](float v) { return static_cast<std::uint32_t>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Four floats, and four lanes of a comparison (all bits set where it holds).
using Floats = float __attribute__((vector_size(16)));
using Mask = std::int32_t __attribute__((vector_size(16)));

bool Any(const Mask& mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Four depths of the frame from `from` on, when the frame holds them (up to
// end); else the count there are, the lanes past them infinitely near.
Floats LoadDepths(const float* from, int count, const float* end)
{
    Floats depths;
    if (end - from >= 4) {
        std::memcpy(&depths, from, sizeof depths);  // one load
        return depths;
    }
    const float inf = std::numeric_limits<float>::infinity();
    depths = Floats{inf, inf, inf, inf};
    for (int k = 0; k < count; ++k)
        depths[k] = from[k];
    return depths;
}

struct Corner
{
    float x, y, depth, light;
};

struct ClipCorner
{
    double x, y, depth, light;
};

// A projected mesh corner; inside is false when it lies beyond the guard
// band or the depth planes (or is not finite), so its triangles are clipped.
struct ProjectedCorner
{
    Corner c;
    bool inside;
};

struct LinePoint
{
    double x, y, depth;
};

// A triangle's depth as an exact function of the pixel position, and how far
// the depth a pixel is drawn with (from weights rounded to floats) can lie
// from it: the nearest the triangle comes along a run of pixels, plus that
// margin, bounds the depth of every pixel of the run it covers.
class DepthPlane
{
public:
    // width and height: the triangle's extent in pixels, plus one.
    DepthPlane(const Corner& a, const Corner& b, const Corner& c, float width, float height)
        : m_X(a.x), m_Y(a.y), m_Depth(a.depth)
    {
        const double bx = double(b.x) - a.x, by = double(b.y) - a.y, cx = double(c.x) - a.x, cy = double(c.y) - a.y;
        const double bd = double(b.depth) - a.depth, cd = double(c.depth) - a.depth;
        const double area = bx * cy - by * cx;
        m_Dx = (bd * cy - cd * by) / area;
        m_Dy = (cd * bx - bd * cx) / area;
        // Each weight is off by a few roundings of products of the extent,
        // over the area, and the depth by as much times the largest corner
        // depth; generously so.
        const double roundoff = std::numeric_limits<float>::epsilon();
        const double farthest = std::max({std::fabs(a.depth), std::fabs(b.depth), std::fabs(c.depth)});
        m_Margin = roundoff * farthest * (64.0 * double(width) * height / std::fabs(area) + 16.0);
    }
    // The nearest depth (plus the margin) at the pixel centres x0 ... x1 of row y;
    // not a number when the triangle's depths are not usable, which no
    // comparison passes over.
    double NearestOnRow(double y, double x0, double x1) const
    {
        const double row = m_Depth + (y - m_Y) * m_Dy;
        return std::max(row + (x0 - m_X) * m_Dx, row + (x1 - m_X) * m_Dx) + m_Margin;
    }

private:
    double m_X, m_Y, m_Depth;
    double m_Dx = 0, m_Dy = 0, m_Margin = 0;
};

class Painter
{
public:
    Painter(FrameBuffer& frame, int rowBegin, int rowEnd) : m_Frame(frame), m_RowBegin(rowBegin), m_RowEnd(rowEnd) {}

    void Clear()
    {
        const std::size_t from = static_cast<std::size_t>(m_RowBegin) * m_Frame.width;
        const std::size_t to = static_cast<std::size_t>(m_RowEnd) * m_Frame.width;
        std::fill(m_Frame.color.begin() + from, m_Frame.color.begin() + to, SoftwareRenderer::Background);
        std::fill(m_Frame.depth.begin() + from, m_Frame.depth.begin() + to, -std::numeric_limits<float>::infinity());
        std::fill(m_Frame.node.begin() + from, m_Frame.node.begin() + to, 0);
        m_Bounds.Reset(m_RowEnd - m_RowBegin, m_Frame.width);
    }

    // A triangle whose corners lie within the guard band, on this band's rows.
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex)
    {
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-12f))
            return;
        // Rows and columns whose pixel centres can lie inside.
        const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        int y0 = std::max(m_RowBegin, static_cast<int>(std::ceil(minY - 0.5f)));
        int y1 = std::min(m_RowEnd - 1, static_cast<int>(std::floor(maxY - 0.5f)));
        if (y0 > y1)
            return;
        const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
        int x1 = std::min(m_Frame.width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
        if (x0 > x1)
            return;
        const float inv = 1.0f / area;
        // The weights are linear in the pixel's x: each row only visits the
        // span where all three can be positive (widened by a pixel for
        // rounding); the pixel test itself is the exact one.
        const float exa = (b.y - c.y) * inv, exb = (c.y - a.y) * inv, exc = -exa - exb;
        std::optional<DepthPlane> plane;  // made for the first long span
        for (int y = y0; y <= y1; ++y) {
            const float py = y + 0.5f;
            const float e0a = (b.x * (c.y - py) - (b.y - py) * c.x) * inv;
            const float e0b = (c.x * (a.y - py) - (c.y - py) * a.x) * inv;
            const float e0c = 1.0f - e0a - e0b;
            float lo = static_cast<float>(x0), hi = static_cast<float>(x1) + 1.0f;
            auto limit = [&lo, &hi](float e0, float ex) {
                if (ex > 0.0f)
                    lo = std::max(lo, -e0 / ex);
                else if (ex < 0.0f)
                    hi = std::min(hi, -e0 / ex);
            };
            limit(e0a, exa);
            limit(e0b, exb);
            limit(e0c, exc);
            if (!(lo <= hi + 1.0f))
                continue;
            const int xs = std::max(x0, static_cast<int>(std::ceil(lo - 0.5f)) - 1);
            const int xe = std::min(x1, static_cast<int>(std::floor(hi - 0.5f)) + 1);
            if (xe - xs + 1 < DepthBounds::Run) {
                Span(a, b, c, rgb, nodeIndex, inv, y, xs, xe);
                continue;
            }
            // Long spans run by run, passing over the runs the triangle is
            // behind everywhere.
            if (!plane)
                plane.emplace(a, b, c, maxX - minX + 1.0f, maxY - minY + 1.0f);
            const int row = y - m_RowBegin;
            const float* depths = m_Frame.depth.data() + static_cast<std::size_t>(y) * m_Frame.width;
            for (int run = xs / DepthBounds::Run, last = xe / DepthBounds::Run; run <= last; ++run) {
                const int from = std::max(xs, run * DepthBounds::Run);
                const int to = std::min(xe, run * DepthBounds::Run + DepthBounds::Run - 1);
                if (plane->NearestOnRow(y + 0.5, from + 0.5, to + 0.5) < m_Bounds.Farthest(row, run))
                    continue;
                if (Span(a, b, c, rgb, nodeIndex, inv, y, from, to))
                    m_Bounds.Update(row, run, depths);
            }
        }
    }

private:
    // A triangle's weights and depth at pixel centres px of one row, for
    // one pixel (T = float) or four (T = Floats): the same expressions, so
    // the same floats come out either way.
    template <class T>
    struct PixelWeights
    {
        T wa, wb, wc, depth;
    };
    struct RowCorners
    {
        float ax, bx, cx, ay, by, cy, ad, bd, cd, inv;  // ay ... cy: from the row's centre
    };
    template <class T>
    static PixelWeights<T> WeightsAt(const T& px, const RowCorners& r)
    {
        const T wa = ((r.bx - px) * r.cy - r.by * (r.cx - px)) * r.inv;
        const T wb = ((r.cx - px) * r.ay - r.cy * (r.ax - px)) * r.inv;
        const T wc = 1.0f - wa - wb;
        return {wa, wb, wc, wa * r.ad + wb * r.bd + wc * r.cd};
    }

    // The pixels xs ... xe of row y that lie inside the triangle and in
    // front of what is there; returns whether one was written. Spans of a
    // few pixels (small triangles) go pixel by pixel, longer ones four at a
    // time: most pixels of an overlapped view fail the depth test and cost
    // no write. Passing pixels are lit and written one by one.
    // Inlined: a small triangle's rows are a pixel or two, and a call per
    // row cost a fifth of drawing a surface of a million of them.
    [[gnu::always_inline]] bool Span(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex,
                                     float inv, int y, int xs, int xe)
    {
        // Copies: the frame's writes could otherwise change them, as far as
        // the compiler knows, and it would read them again for every step.
        const float py = y + 0.5f;
        const RowCorners r{a.x, b.x, c.x, a.y - py, b.y - py, c.y - py, a.depth, b.depth, c.depth, inv};
        const std::size_t row = static_cast<std::size_t>(y) * m_Frame.width;
        const float* depths = m_Frame.depth.data() + row;
        bool written = false;
        if (xe - xs < 4) {
            for (int x = xs; x <= xe; ++x) {
                const PixelWeights<float> w = WeightsAt(static_cast<float>(x) + 0.5f, r);
                if (!(w.wa >= 0.0f && w.wb >= 0.0f && w.wc >= 0.0f && w.depth > depths[x]))
                    continue;
                WritePixel(a, b, c, rgb, nodeIndex, row + x, w.wa, w.wb, w.wc, w.depth);
                written = true;
            }
            return written;
        }
        const float* end = m_Frame.depth.data() + m_Frame.depth.size();
        for (int x = xs; x <= xe; x += 4) {
            const int count = std::min(4, xe - x + 1);
            const PixelWeights<Floats> w = WeightsAt(Floats{0.5f, 1.5f, 2.5f, 3.5f} + static_cast<float>(x), r);
            // Lanes past xe may hold pixels of the row (or the next): never written.
            const Mask pass = (w.wa >= 0.0f) & (w.wb >= 0.0f) & (w.wc >= 0.0f) &
                              (w.depth > LoadDepths(depths + x, count, end)) & (Mask{0, 1, 2, 3} < count);
            if (!Any(pass))
                continue;
            for (int k = 0; k < count; ++k) {
                if (pass[k])
                    WritePixel(a, b, c, rgb, nodeIndex, row + x + k, w.wa[k], w.wb[k], w.wc[k], w.depth[k]);
            }
            written = true;
        }
        return written;
    }

    // A pixel that passed: its depth, node and colour, lit by its weights.
    void WritePixel(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex, std::size_t i,
                    float wa, float wb, float wc, float depth)
    {
        const float light = wa * a.light + wb * b.light + wc * c.light;
        m_Frame.depth[i] = depth;
        m_Frame.node[i] = nodeIndex + 1;
        m_Frame.color[i] = Pack(rgb.x * light, rgb.y * light, rgb.z * light);
    }

public:
    // A triangle with a corner beyond the guard band or the depth planes:
    // clipped in double precision, then drawn as a fan of triangles. Depth
    // and light are linear across the screen (the view is orthographic), so
    // the clipped corners carry them exactly.
    void ClippedTriangle(const ClipCorner& a, const ClipCorner& b, const ClipCorner& c, const Vector3& rgb,
                         int nodeIndex)
    {
        for (const ClipCorner* p : {&a, &b, &c}) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->depth))
                return;
        }
        ClipCorner bufferA[12], bufferB[12];
        ClipCorner* in = bufferA;
        ClipCorner* out = bufferB;
        in[0] = a, in[1] = b, in[2] = c;
        int count = 3;
        const double xmin = -GuardBand, xmax = m_Frame.width + GuardBand;
        const double ymin = -GuardBand, ymax = m_Frame.height + GuardBand;
        // Signed distances to the six planes (inside >= 0).
        auto distance = [&](const ClipCorner& p, int plane) {
            switch (plane) {
            case 0: return p.x - xmin;
            case 1: return xmax - p.x;
            case 2: return p.y - ymin;
            case 3: return ymax - p.y;
            case 4: return NearPlane - p.depth;
            default: return p.depth - FarPlane;
            }
        };
        for (int plane = 0; plane < 6 && count > 0; ++plane) {
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                const ClipCorner& p = in[i];
                const ClipCorner& q = in[(i + 1) % count];
                double dp = distance(p, plane), dq = distance(q, plane);
                if (dp >= 0)
                    out[kept++] = p;
                if ((dp >= 0) != (dq >= 0)) {
                    double t = dp / (dp - dq);
                    out[kept++] = ClipCorner{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t,
                                             p.depth + (q.depth - p.depth) * t, p.light + (q.light - p.light) * t};
                }
            }
            count = kept;
            std::swap(in, out);
        }
        if (count < 3)
            return;
        auto toCorner = [](const ClipCorner& p) {
            return Corner{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.depth),
                          static_cast<float>(p.light)};
        };
        const Corner first = toCorner(in[0]);
        for (int i = 1; i + 1 < count; ++i)
            Triangle(first, toCorner(in[i]), toCorner(in[i + 1]), rgb, nodeIndex);
    }

    // A line of the given width; with depthTest, hidden where a surface is
    // nearer than the line by more than bias. Lines never write depth. Only
    // this band's rows are written, and exactly as a whole-frame pass would.
    void Line(LinePoint a, LinePoint b, std::uint32_t color, int width, bool depthTest, float bias)
    {
        if (!ClipToFrame(a, b, width))
            return;
        const float ax = static_cast<float>(a.x), ay = static_cast<float>(a.y), ad = static_cast<float>(a.depth);
        const float dx = static_cast<float>(b.x) - ax, dy = static_cast<float>(b.y) - ay;
        const float dd = static_cast<float>(b.depth) - ad;
        int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
        int lo = -(width - 1) / 2, hi = width / 2;
        // Steps whose rows can touch this band.
        int first = 0, last = steps;
        if (dy != 0.0f) {
            float t0 = (m_RowBegin - hi - 1 - ay) / dy, t1 = (m_RowEnd - lo + 1 - ay) / dy;
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::clamp(t0, -1.0f, 2.0f);
            t1 = std::clamp(t1, -1.0f, 2.0f);
            first = std::max(0, static_cast<int>(std::floor(t0 * steps)) - 1);
            last = std::min(steps, static_cast<int>(std::ceil(t1 * steps)) + 1);
        } else {
            int cy = static_cast<int>(std::floor(ay));
            if (cy + hi < m_RowBegin || cy + lo >= m_RowEnd)
                return;
        }
        for (int s = first; s <= last; ++s) {
            float t = static_cast<float>(s) / steps;
            int cx = static_cast<int>(std::floor(ax + dx * t));
            int cy = static_cast<int>(std::floor(ay + dy * t));
            float depth = ad + dd * t;
            for (int oy = lo; oy <= hi; ++oy) {
                int y = cy + oy;
                if (y < m_RowBegin || y >= m_RowEnd)
                    continue;
                for (int ox = lo; ox <= hi; ++ox) {
                    int x = cx + ox;
                    if (x < 0 || x >= m_Frame.width)
                        continue;
                    std::size_t i = static_cast<std::size_t>(y) * m_Frame.width + x;
                    if (depthTest && depth + bias < m_Frame.depth[i])
                        continue;
                    m_Frame.color[i] = color;
                }
            }
        }
    }

private:
    // Liang-Barsky against the frame grown by the line width, in double
    // precision; depths are held within the depth planes.
    bool ClipToFrame(LinePoint& a, LinePoint& b, int width) const
    {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            return false;
        double margin = static_cast<double>(width);
        double xmin = -margin, ymin = -margin, xmax = m_Frame.width + margin, ymax = m_Frame.height + margin;
        double t0 = 0.0, t1 = 1.0;
        double dx = b.x - a.x, dy = b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - xmin, xmax - a.x, a.y - ymin, ymax - a.y};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0.0) {
                if (q[k] < 0.0)
                    return false;
                continue;
            }
            double r = q[k] / p[k];
            if (p[k] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return false;
        }
        auto depthAt = [](double d) {
            return std::isfinite(d) ? std::clamp(d, FarPlane, NearPlane) : (d > 0 ? NearPlane : FarPlane);
        };
        double da = depthAt(a.depth), db = depthAt(b.depth);
        LinePoint na{a.x + dx * t0, a.y + dy * t0, da + (db - da) * t0};
        LinePoint nb{a.x + dx * t1, a.y + dy * t1, da + (db - da) * t1};
        a = na;
        b = nb;
        return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
    }

    FrameBuffer& m_Frame;
    const int m_RowBegin;
    const int m_RowEnd;
    DepthBounds m_Bounds;   // of this band's rows, once cleared
};

// A step of 1, 2 or 5 times a power of ten near the wanted spacing.
float NiceStep(float wanted)
{
    if (!(wanted > 0.0f))
        return 1.0f;
    float power = std::pow(10.0f, std::floor(std::log10(wanted)));
    float unit = wanted / power;
    return power * (unit < 1.5f ? 1.0f : unit < 3.5f ? 2.0f : unit < 7.5f ? 5.0f : 10.0f);
}

LinePoint ProjectLine(const Projector& projector, const Vector3& p)
{
    LinePoint s;
    projector.Project(p, s.x, s.y, s.depth);
    return s;
}

void DrawSurfacesGridAndEdges(const RenderScene& scene, FrameBuffer& frame, int scale, const DrawingPlan& plan,
                              const std::atomic<bool>* cancel)
{
    const Camera& camera = scene.camera;
    const Projector projector(camera, scene.width, scene.height, scale);
    // A light a little above and left of the eye, so that faces meeting at
    // a corner get different shades.
    const Vector3 lightDirection = Normalized(camera.GetDirection() + camera.GetUp() * 0.5f - camera.GetRight() * 0.35f);
    const int lineWidth = std::max(1, static_cast<int>(std::lround(scene.lineScale / scale)));
    const float bias = 2.0f * camera.GetHalfHeight() / std::max(1, scene.height) * 2.0f * scale;
    const double xmin = -GuardBand, xmax = frame.width + GuardBand, ymin = -GuardBand, ymax = frame.height + GuardBand;

    const int workers = plan.workers, bands = plan.bands, strips = plan.strips;

    // Corners of every mesh, projected and lit once, on all threads. The
    // buffers are kept by the thread for its next picture.
    thread_local std::vector<std::vector<ProjectedCorner>> kept;
    std::vector<std::vector<ProjectedCorner>>& corners = kept;  // what the other threads see
    if (corners.size() < scene.items.size())
        corners.resize(scene.items.size());
    for (std::size_t n = 0; n < scene.items.size(); ++n) {
        const TriangleMesh* mesh = scene.items[n].mesh.get();
        corners[n].resize(mesh ? mesh->positions.size() : 0);
    }
    for (std::size_t n = scene.items.size(); n < corners.size(); ++n) {
        corners[n].clear();
        corners[n].shrink_to_fit();
    }
    DrawingThreads::Run(workers, [&](int band) {
        const int bands = workers;
        for (std::size_t n = 0; n < scene.items.size(); ++n) {
            const TriangleMesh* mesh = scene.items[n].mesh.get();
            if (!mesh)
                continue;
            const std::size_t count = mesh->positions.size();
            const std::size_t from = count * band / bands, to = count * (band + 1) / bands;
            std::vector<ProjectedCorner>& out = corners[n];
            for (std::size_t i = from; i < to; ++i) {
                if (CancelledAt(i - from + 1, cancel))
                    return;
                double x, y, depth;
                projector.Project(mesh->positions[i], x, y, depth);
                float facing = i < mesh->normals.size() ? std::fabs(Dot(Normalized(mesh->normals[i]), lightDirection)) : 1.0f;
                float light = 0.3f + 0.7f * (facing >= 0.0f ? facing : 1.0f);
                bool inside = x >= xmin && x <= xmax && y >= ymin && y <= ymax && depth <= NearPlane && depth >= FarPlane;
                out[i] = ProjectedCorner{Corner{inside ? static_cast<float>(x) : 0.0f, inside ? static_cast<float>(y) : 0.0f,
                                                inside ? static_cast<float>(depth) : 0.0f, light},
                                         inside};
            }
        }
    });
    if (cancel && cancel->load(std::memory_order_relaxed))
        return;

    // One triangle of item n, drawn on one band.
    auto drawTriangle = [&](Painter& painter, std::size_t n, std::size_t index, float bandTop, float bandBottom) {
        const RenderScene::Item& item = scene.items[n];
        const TriangleMesh& mesh = *item.mesh;
        const std::vector<ProjectedCorner>& projected = corners[n];
        const auto& t = mesh.triangles[index];
        if (t[0] < 0 || t[1] < 0 || t[2] < 0)
            return;
        const std::size_t size = projected.size();
        std::size_t a = t[0], b = t[1], c = t[2];
        if (a >= size || b >= size || c >= size)
            return;
        const Vector3& rgb = item.selected ? SoftwareRenderer::SelectionColor : item.color;
        const ProjectedCorner& pa = projected[a];
        const ProjectedCorner& pb = projected[b];
        const ProjectedCorner& pc = projected[c];
        if (pa.inside && pb.inside && pc.inside) {
            // Quick test against this band's rows first.
            if (std::max({pa.c.y, pb.c.y, pc.c.y}) < bandTop || std::min({pa.c.y, pb.c.y, pc.c.y}) > bandBottom)
                return;
            painter.Triangle(pa.c, pb.c, pc.c, rgb, static_cast<int>(n));
            return;
        }
        ClipCorner ca, cb, cc;
        projector.Project(mesh.positions[a], ca.x, ca.y, ca.depth);
        projector.Project(mesh.positions[b], cb.x, cb.y, cb.depth);
        projector.Project(mesh.positions[c], cc.x, cc.y, cc.depth);
        ca.light = pa.c.light, cb.light = pb.c.light, cc.light = pc.c.light;
        if (std::max({ca.y, cb.y, cc.y}) < bandTop || std::min({ca.y, cb.y, cc.y}) > bandBottom)
            return;
        painter.ClippedTriangle(ca, cb, cc, rgb, static_cast<int>(n));
    };

    // Large meshes: rather than every band looking at every triangle, one
    // pass on all threads sorts each triangle into the bands its pixels lie
    // in (dropping those that cover no pixel centre); each band then draws
    // its own, still in scene order.
    std::vector<std::size_t> itemStart(scene.items.size() + 1, 0);
    for (std::size_t n = 0; n < scene.items.size(); ++n)
        itemStart[n + 1] = itemStart[n] + (scene.items[n].mesh ? scene.items[n].mesh->triangles.size() : 0);
    const std::size_t total = itemStart.back();
    const bool binned = plan.binned;
    std::vector<std::vector<std::uint32_t>> bins;
    if (binned) {
        bins.resize(static_cast<std::size_t>(workers) * strips);
        auto bandOf = [&](int row) {
            int b = static_cast<int>(static_cast<long long>(row) * strips / frame.height);
            while (b + 1 < strips && frame.height * (b + 1) / strips <= row)
                ++b;
            while (b > 0 && frame.height * b / strips > row)
                --b;
            return b;
        };
        DrawingThreads::Run(workers, [&](int chunk) {
            const std::size_t from = total * chunk / workers, to = total * (chunk + 1) / workers;
            std::vector<std::uint32_t>* out = &bins[static_cast<std::size_t>(chunk) * strips];
            std::size_t n = 0;
            while (from >= itemStart[n + 1] && n + 1 < scene.items.size())
                ++n;
            for (std::size_t g = from; g < to; ++g) {
                if (CancelledAt(g - from + 1, cancel))
                    return;
                while (g >= itemStart[n + 1])
                    ++n;
                const TriangleMesh& mesh = *scene.items[n].mesh;
                const std::vector<ProjectedCorner>& projected = corners[n];
                const auto& t = mesh.triangles[g - itemStart[n]];
                const std::size_t size = projected.size();
                if (t[0] < 0 || t[1] < 0 || t[2] < 0 || static_cast<std::size_t>(t[0]) >= size ||
                    static_cast<std::size_t>(t[1]) >= size || static_cast<std::size_t>(t[2]) >= size)
                    continue;
                const ProjectedCorner& pa = projected[t[0]];
                const ProjectedCorner& pb = projected[t[1]];
                const ProjectedCorner& pc = projected[t[2]];
                int y0, y1;
                if (pa.inside && pb.inside && pc.inside) {
                    const float minX = std::min({pa.c.x, pb.c.x, pc.c.x}), maxX = std::max({pa.c.x, pb.c.x, pc.c.x});
                    if (std::max(0, static_cast<int>(std::ceil(minX - 0.5f))) >
                        std::min(frame.width - 1, static_cast<int>(std::floor(maxX - 0.5f))))
                        continue;
                    const float minY = std::min({pa.c.y, pb.c.y, pc.c.y}), maxY = std::max({pa.c.y, pb.c.y, pc.c.y});
                    y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
                    y1 = std::min(frame.height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
                } else {
                    // Clipped when drawn; sorted by the corners' rows, generously.
                    double ya, yb, yc, x, depth;
                    projector.Project(mesh.positions[t[0]], x, ya, depth);
                    projector.Project(mesh.positions[t[1]], x, yb, depth);
                    projector.Project(mesh.positions[t[2]], x, yc, depth);
                    const double minY = std::min({ya, yb, yc}), maxY = std::max({ya, yb, yc});
                    if (!(minY <= maxY))
                        continue;
                    y0 = static_cast<int>(std::clamp(std::floor(minY) - 1.0, 0.0, double(frame.height)));
                    y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1.0, -1.0, double(frame.height - 1)));
                }
                if (y0 > y1)
                    continue;
                for (int b = bandOf(y0), last = bandOf(y1); b <= last; ++b)
                    out[b].push_back(static_cast<std::uint32_t>(g));
            }
        });
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
    }

    // One strip of rows: cleared, then its surfaces, the grid and the edges.
    // Returns false when the picture was cancelled.
    auto drawStrip = [&](int strip) {
        const int rowBegin = frame.height * strip / strips, rowEnd = frame.height * (strip + 1) / strips;
        if (rowBegin >= rowEnd)
            return true;
        Painter painter(frame, rowBegin, rowEnd);
        painter.Clear();
        const float bandTop = static_cast<float>(rowBegin) - 1.0f, bandBottom = static_cast<float>(rowEnd) + 1.0f;

        // Surfaces; both sides are lit alike.
        if (binned) {
            // This band's triangles, in scene order: chunk by chunk.
            std::size_t n = 0, done = 0;
            for (int chunk = 0; chunk < workers; ++chunk) {
                for (std::uint32_t g : bins[static_cast<std::size_t>(chunk) * strips + strip]) {
                    if (CancelledAt(++done, cancel))
                        return false;
                    while (g >= itemStart[n + 1])
                        ++n;
                    drawTriangle(painter, n, g - itemStart[n], bandTop, bandBottom);
                }
            }
        } else {
            for (std::size_t n = 0; n < scene.items.size(); ++n) {
                const std::size_t count = scene.items[n].mesh ? scene.items[n].mesh->triangles.size() : 0;
                for (std::size_t t = 0; t < count; ++t) {
                    if (CancelledAt(t + 1, cancel))
                        return false;
                    drawTriangle(painter, n, t, bandTop, bandBottom);
                }
            }
        }

        // The grid on the working plane (z = 0), around the point looked at.
        float step = NiceStep(camera.GetHalfHeight() / 5.0f);
        const int lines = 40;
        Vector3 target = camera.GetTarget();
        float cx = std::round(target.x / step) * step, cy = std::round(target.y / step) * step;
        float extent = lines * step;
        for (int k = -lines; k <= lines; ++k) {
            float offset = k * step;
            painter.Line(ProjectLine(projector, Vector3(cx + offset, cy - extent, 0)),
                         ProjectLine(projector, Vector3(cx + offset, cy + extent, 0)), SoftwareRenderer::GridColor, 1,
                         true, bias);
            painter.Line(ProjectLine(projector, Vector3(cx - extent, cy + offset, 0)),
                         ProjectLine(projector, Vector3(cx + extent, cy + offset, 0)), SoftwareRenderer::GridColor, 1,
                         true, bias);
        }

        // Feature edges, darker than their surfaces. An edge whose projected
        // corners lie well above or below this band's rows (by more than its
        // width and a row for rounding) leaves them alone: it is not drawn
        // here, which matters when the bands are a few rows each.
        const float reachAbove = static_cast<float>(lineWidth / 2 + 2);
        const float reachBelow = static_cast<float>((lineWidth - 1) / 2 + 2);
        for (std::size_t n = 0; n < scene.items.size(); ++n) {
            const RenderScene::Item& item = scene.items[n];
            if (!item.mesh)
                continue;
            const TriangleMesh& mesh = *item.mesh;
            const std::vector<ProjectedCorner>& projected = corners[n];
            const Vector3 rgb = item.selected ? SoftwareRenderer::SelectionColor : item.color;
            std::uint32_t color = Pack(rgb.x * 0.35f, rgb.y * 0.35f, rgb.z * 0.35f);
            int count = static_cast<int>(mesh.positions.size());
            std::size_t done = 0;
            for (const auto& e : mesh.edges) {
                if (CancelledAt(++done, cancel))
                    return false;
                if (e[0] < 0 || e[1] < 0 || e[0] >= count || e[1] >= count)
                    continue;
                const ProjectedCorner& pa = projected[e[0]];
                const ProjectedCorner& pb = projected[e[1]];
                if (pa.inside && pb.inside &&
                    (std::max(pa.c.y, pb.c.y) + reachAbove < static_cast<float>(rowBegin) ||
                     std::min(pa.c.y, pb.c.y) - reachBelow >= static_cast<float>(rowEnd)))
                    continue;
                painter.Line(ProjectLine(projector, mesh.positions[e[0]]), ProjectLine(projector, mesh.positions[e[1]]),
                             color, lineWidth, true, bias);
            }
        }
        return true;
    };
    // Each thread takes the next strip not taken yet, so that strips of
    // unequal cost even out over the threads.
    std::atomic<int> nextStrip{0};
    DrawingThreads::Run(bands, [&](int) {
        for (int strip = nextStrip++; strip < strips; strip = nextStrip++) {
            if (!drawStrip(strip))
                return;
        }
    });
}

// The world axes at the origin, the orientation triad and the rubber band,
// drawn over everything at the frame's full resolution.
void DrawOverlay(const RenderScene& scene, FrameBuffer& frame)
{
    const Camera& camera = scene.camera;
    const Projector projector(camera, scene.width, scene.height, 1);
    Painter painter(frame, 0, frame.height);
    const int lineWidth = std::max(1, static_cast<int>(std::lround(scene.lineScale)));

    if (scene.showAxes) {
        float length = camera.GetHalfHeight() * 0.5f;
        LinePoint origin = ProjectLine(projector, Vector3());
        int axisWidth = 2 * lineWidth;
        painter.Line(origin, ProjectLine(projector, Vector3(length, 0, 0)), SoftwareRenderer::AxisX, axisWidth, false, 0);
        painter.Line(origin, ProjectLine(projector, Vector3(0, length, 0)), SoftwareRenderer::AxisY, axisWidth, false, 0);
        painter.Line(origin, ProjectLine(projector, Vector3(0, 0, length)), SoftwareRenderer::AxisZ, axisWidth, false, 0);
    }

    // The triad: the world axes as seen from the camera, in the bottom-left
    // corner whatever the camera looks at; the axis nearest the eye last.
    {
        const double length = 22.0 * scene.lineScale, margin = 10.0 * scene.lineScale;
        const double ox = margin + length, oy = frame.height - margin - length;
        const Vector3 right = camera.GetRight(), up = camera.GetUp(), direction = camera.GetDirection();
        struct Arm
        {
            Vector3 axis;
            std::uint32_t color;
        };
        Arm arms[3] = {{Vector3(1, 0, 0), SoftwareRenderer::TriadX},
                       {Vector3(0, 1, 0), SoftwareRenderer::TriadY},
                       {Vector3(0, 0, 1), SoftwareRenderer::TriadZ}};
        std::sort(std::begin(arms), std::end(arms),
                  [&](const Arm& a, const Arm& b) { return Dot(a.axis, direction) < Dot(b.axis, direction); });
        for (const Arm& arm : arms) {
            LinePoint from{ox, oy, 0}, to{ox + Dot(arm.axis, right) * length, oy - Dot(arm.axis, up) * length, 0};
            painter.Line(from, to, arm.color, 2 * lineWidth, false, 0);
        }
    }

    if (scene.rubberBand) {
        const Vector2 a = scene.bandFrom, b = scene.bandTo;
        LinePoint p00{a.x, a.y, 0}, p10{b.x, a.y, 0}, p11{b.x, b.y, 0}, p01{a.x, b.y, 0};
        painter.Line(p00, p10, SoftwareRenderer::RubberBand, lineWidth, false, 0);
        painter.Line(p10, p11, SoftwareRenderer::RubberBand, lineWidth, false, 0);
        painter.Line(p11, p01, SoftwareRenderer::RubberBand, lineWidth, false, 0);
        painter.Line(p01, p00, SoftwareRenderer::RubberBand, lineWidth, false, 0);
    }
}

} // namespace

bool SoftwareRenderer::Render(const RenderScene& scene, FrameBuffer& frame, int scale, const std::atomic<bool>* cancel)
{
    scale = std::max(1, scale);
    if (frame.width != scene.width || frame.height != scene.height)
        frame.Resize(scene.width, scene.height);
    if (frame.IsEmpty())
        return true;
    const DrawingPlan plan = DrawingCost(scene).Plan(scale);
    if (scale == 1) {
        DrawSurfacesGridAndEdges(scene, frame, 1, plan, cancel);
    } else {
        // A smaller picture of the same view, each of its pixels then
        // standing for scale x scale pixels of the frame.
        FrameBuffer small;
        small.Resize(ScaledSide(frame.width, scale), ScaledSide(frame.height, scale));
        DrawSurfacesGridAndEdges(scene, small, scale, plan, cancel);
        for (int y = 0; y < frame.height; ++y) {
            const std::size_t from = static_cast<std::size_t>(y / scale) * small.width;
            const std::size_t to = static_cast<std::size_t>(y) * frame.width;
            for (int x = 0; x < frame.width; ++x) {
                frame.color[to + x] = small.color[from + x / scale];
                frame.depth[to + x] = small.depth[from + x / scale];
                frame.node[to + x] = small.node[from + x / scale];
            }
        }
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return false;
    DrawOverlay(scene, frame);
    return true;
}

} // namespace API
} // namespace Tarvo
