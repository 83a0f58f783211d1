#pragma once

#include <VelmoraAPI/Vector3.h>

#include "view/DepthBounds.h"
#include "view/FrameBuffer.h"
#include "view/Projector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tarvo {
namespace API {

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

// A colour of three channels in 0 ... 1 as 0xAARRGGBB, opaque.
std::uint32_t Pack(float r, float g, float b);

struct Corner
{
    float x, y, depth, light;
};

struct ClipCorner
{
    double x, y, depth, light;
};

struct LinePoint
{
    double x, y, depth;
};

// A point of a line, projected onto the frame.
inline LinePoint ProjectLine(const Projector& projector, const Vector3& p)
{
    LinePoint s;
    projector.Project(p, s.x, s.y, s.depth);
    return s;
}

// The pixels first ... last whose centres (n + 0.5) lie within lo ... hi;
// from > to when there are none.
struct PixelSpan
{
    int from, to;
};
inline PixelSpan CentresWithin(float lo, float hi, int first, int last)
{
    return {std::max(first, static_cast<int>(std::ceil(lo - 0.5f))),
            std::min(last, static_cast<int>(std::floor(hi - 0.5f)))};
}

// Draws triangles and lines into the rows rowBegin ... rowEnd - 1 of a frame
// (a strip), exactly as a pass over the whole frame would draw them there.
// Triangles are depth-tested and lit by their corners; along each row the
// strip keeps the farthest depth of every run of pixels, so that a triangle
// behind a whole run passes it over.
class Rasteriser
{
public:
    Rasteriser(FrameBuffer& frame, int rowBegin, int rowEnd)
        : m_Frame(frame),
          m_RowBegin(rowBegin),
          m_RowEnd(rowEnd)
    {
    }

    // Fills the strip with the background, infinitely far, no node.
    void Clear();
    // A triangle whose corners lie within the guard band, on this band's rows.
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex);
    // A triangle with a corner beyond the guard band or the depth planes:
    // clipped in double precision, then drawn as a fan of triangles. Depth
    // and light are linear across the screen (the view is orthographic), so
    // the clipped corners carry them exactly.
    void ClippedTriangle(const ClipCorner& a, const ClipCorner& b, const ClipCorner& c, const Vector3& rgb,
                         int nodeIndex);
    // A line of the given width; with depthTest, hidden where a surface is
    // nearer than the line by more than bias. Lines never write depth. Only
    // this band's rows are written, and exactly as a whole-frame pass would.
    void Line(LinePoint a, LinePoint b, std::uint32_t color, int width, bool depthTest, float bias);

private:
    // The pixels xs ... xe of row y that lie inside the triangle and in
    // front of what is there; returns whether one was written. Spans of a
    // few pixels (small triangles) go pixel by pixel, longer ones four at a
    // time: most pixels of an overlapped view fail the depth test and cost
    // no write. Passing pixels are lit and written one by one.
    // Inlined: a small triangle's rows are a pixel or two, so a call per
    // row would cost about as much as the row itself.
    [[gnu::always_inline]] bool Span(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb,
                                     int nodeIndex, float inv, int y, int xs, int xe);
    // A pixel that passed: its depth, node and colour, lit by its weights.
    void WritePixel(const Corner& a, const Corner& b, const Corner& c, const Vector3& rgb, int nodeIndex, std::size_t i,
                    float wa, float wb, float wc, float depth);
    // Liang-Barsky against the frame grown by the line width, in double
    // precision; depths are held within the depth planes.
    bool ClipToFrame(LinePoint& a, LinePoint& b, int width) const;

    FrameBuffer& m_Frame;
    const int m_RowBegin;
    const int m_RowEnd;
    DepthBounds m_Bounds; // of this strip's rows, once cleared
};

} // namespace API
} // namespace Tarvo
