#include "view/Rasteriser.h"

#include "view/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace Tarvo {
namespace API {

namespace {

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
        std::memcpy(&depths, from, sizeof depths); // one load
        return depths;
    }
    const float inf = std::numeric_limits<float>::infinity();
    depths = Floats{inf, inf, inf, inf};
    for (int k = 0; k < count; ++k)
        depths[k] = from[k];
    return depths;
}

// A triangle's depth as an exact function of the pixel position, and how far
// the depth a pixel is drawn with (from weights rounded to floats) can lie
// from it: the nearest the triangle comes along a run of pixels, plus that
// margin, bounds the depth of every pixel of the run it covers.
class DepthPlane
{
public:
    // width and height: the triangle's extent in pixels, plus one.
    DepthPlane(const Corner& a, const Corner& b, const Corner& c, float width, float height)
        : m_X(a.x),
          m_Y(a.y),
          m_Depth(a.depth)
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

// A triangle's weights and depth at pixel centres px of one row, for
// one pixel (T = float) or four (T = Floats): the same expressions, so
// the same floats come out either way.
template <class T> struct PixelWeights
{
    T wa, wb, wc, depth;
};
struct RowCorners
{
    float ax, bx, cx, ay, by, cy, ad, bd, cd, inv; // ay ... cy: from the row's centre
};
template <class T> PixelWeights<T> WeightsAt(const T& px, const RowCorners& r)
{
    const T wa = ((r.bx - px) * r.cy - r.by * (r.cx - px)) * r.inv;
    const T wb = ((r.cx - px) * r.ay - r.cy * (r.ax - px)) * r.inv;
    const T wc = 1.0f - wa - wb;
    return {wa, wb, wc, wa * r.ad + wb * r.bd + wc * r.cd};
}

} // namespace

std::uint32_t Pack(float r, float g, float b)
{
    // Not-a-number (a degenerate normal, a bad colour) counts as dark.
    auto channel = [](float v) {
        return static_cast<std::uint32_t>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f);
    };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void Rasteriser::Clear()
{
    const std::size_t from = static_cast<std::size_t>(m_RowBegin) * m_Frame.width;
    const std::size_t to = static_cast<std::size_t>(m_RowEnd) * m_Frame.width;
    std::fill(m_Frame.color.begin() + from, m_Frame.color.begin() + to, SoftwareRenderer::Background);
    std::fill(m_Frame.depth.begin() + from, m_Frame.depth.begin() + to, -std::numeric_limits<float>::infinity());
    std::fill(m_Frame.node.begin() + from, m_Frame.node.begin() + to, 0);
    m_Bounds.Reset(m_RowEnd - m_RowBegin, m_Frame.width);
}

inline bool Rasteriser::Span(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex,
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

void Rasteriser::WritePixel(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex,
                            std::size_t i, float wa, float wb, float wc, float depth)
{
    const float light = wa * a.light + wb * b.light + wc * c.light;
    m_Frame.depth[i] = depth;
    m_Frame.node[i] = nodeIndex + 1;
    m_Frame.color[i] = Pack(rgb.x * light, rgb.y * light, rgb.z * light);
}

void Rasteriser::Triangle(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex)
{
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area) > 1e-12f))
        return;
    // Rows and columns whose pixel centres can lie inside.
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const PixelSpan rows = CentresWithin(minY, maxY, m_RowBegin, m_RowEnd - 1);
    if (rows.from > rows.to)
        return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const PixelSpan columns = CentresWithin(minX, maxX, 0, m_Frame.width - 1);
    if (columns.from > columns.to)
        return;
    const int y0 = rows.from, y1 = rows.to, x0 = columns.from, x1 = columns.to;
    const float inv = 1.0f / area;
    // The weights are linear in the pixel's x: each row only visits the
    // span where all three can be positive (widened by a pixel for
    // rounding); the pixel test itself is the exact one.
    const float exa = (b.y - c.y) * inv, exb = (c.y - a.y) * inv, exc = -exa - exb;
    std::optional<DepthPlane> plane; // made for the first long span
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

void Rasteriser::ClippedTriangle(const ClipCorner& a, const ClipCorner& b, const ClipCorner& c, const Vector3& rgb,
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
        case 0:
            return p.x - xmin;
        case 1:
            return xmax - p.x;
        case 2:
            return p.y - ymin;
        case 3:
            return ymax - p.y;
        case 4:
            return NearPlane - p.depth;
        default:
            return p.depth - FarPlane;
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

void Rasteriser::Line(LinePoint a, LinePoint b, std::uint32_t color, int width, bool depthTest, float bias)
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

bool Rasteriser::ClipToFrame(LinePoint& a, LinePoint& b, int width) const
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

} // namespace API
} // namespace Tarvo
