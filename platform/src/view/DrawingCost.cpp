#include "view/DrawingCost.h"

#include "view/DrawingThreads.h"
#include "scene/MeshCorners.h"
#include "view/Projector.h"
#include "view/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace API {

namespace {

// Rough costs on one core, in nanoseconds, of the parts of a picture; the
// views correct them by what they measure.
constexpr double ScanCost = 1.5;           // a triangle looked at by a strip
constexpr double BinCost = 12.0;           // a triangle sorted into its strips
constexpr double CornerCost = 6.0;         // projecting and lighting a corner
constexpr double PixelCost = 1.0;          // a pixel inside a triangle's bounds
constexpr double ClearCost = 0.8;          // a pixel cleared
constexpr double LinePixelCost = 10.0;     // a step along a line
constexpr double TriangleSetupCost = 20.0; // a triangle set up on a strip it covers
constexpr double TriangleRowCost = 60.0;   // a row of a triangle: its span found and tested
constexpr double EdgeLookCost = 2.0;       // an edge looked at by a strip
constexpr double LineSetupCost = 250.0;    // a line on a strip: projected, clipped, its steps found

// The working plane's grid: 81 lines each way, set up on every strip, whose
// steps come to about 82 times the frame's width and height together.
constexpr double GridLines = 162.0;
constexpr double GridSides = 82.0;

// From this many triangles on, a scene drawn by several threads is sorted
// into strips first; the sorting keeps triangle numbers in 32 bits.
constexpr std::size_t BinnedTriangles = 65536;
constexpr std::size_t MaxBinnedTriangles = 0xFFFFFFFFu;

// Triangles and edges looked at over the whole scene, shared out by the
// meshes' sizes (each mesh gets a few): every sampled one is a read from
// memory that has left the cache, and a view of many large parts must not
// pay for each part in full.
constexpr std::size_t TriangleSamples = 2048, EdgeSamples = 512, FewestSamples = 16;

std::size_t SampleStride(std::size_t count, std::size_t total, std::size_t samples)
{
    const double share =
        std::max<double>(FewestSamples, static_cast<double>(samples) * count / std::max<std::size_t>(total, 1));
    return std::max<std::size_t>(1, static_cast<std::size_t>(count / share));
}

// Rows of a picture of that height at 1/scale that the full-size rows
// top ... bottom cover (negative when none).
double CoveredRows(double top, double bottom, int scale, int height)
{
    return std::min(bottom / scale, double(height)) - std::max(top / scale, 0.0);
}

// Columns of a picture of that width at 1/scale that the full-size columns
// left ... right cover (negative when none).
double CoveredColumns(double left, double right, int scale, int width)
{
    return std::min(right / scale, double(width)) - std::max(left / scale, 0.0);
}

// Bands of rows for a picture of that work: about half a millisecond of one
// core's work per band, so that small pictures stay on the calling thread. A
// coarse picture has few rows but may still be costly, so a band may be a
// single row; but each band must have at least as much work of its own as it
// repeats (every band looks at every triangle and line not sorted into it):
// past that, more threads cost more than they save, all the more on a busy
// machine where they do not get a core each.
int BandCount(double shared, double perStrip, int rows)
{
    double wanted = shared / 5e5;
    if (perStrip > 0.0)
        wanted = std::min(wanted, shared / perStrip);
    const int bands = wanted >= 1.0 ? static_cast<int>(std::min(wanted, 1024.0)) : 1;
    return std::clamp(std::min(bands, rows), 1, DrawingThreads::Count());
}

// Strips of rows a picture is drawn in, each by one thread at a time: about
// 16 Ki pixels each, so that a strip's depths, colours and nodes stay in the
// core's cache while every triangle over it is drawn (at least one strip per
// band). Every strip looks at each of the scanned triangles and edges (those
// not sorted into strips beforehand), which costs about as much as drawing a
// small one: they bound the strips to about 64 Ki such looks in all.
int StripCount(int width, int height, int bands, std::size_t scanned)
{
    constexpr long long StripPixels = 16384;
    constexpr std::size_t Looks = 1 << 16;
    const long long pixels = static_cast<long long>(width) * height;
    long long strips = std::min<long long>((pixels + StripPixels - 1) / StripPixels, height);
    strips = std::min<long long>(strips, static_cast<long long>(Looks / std::max<std::size_t>(scanned, 1)));
    return static_cast<int>(std::max<long long>(strips, bands));
}

} // namespace

int ScaledSide(int side, int scale)
{
    return (side + scale - 1) / scale;
}

DrawingCost::DrawingCost(const RenderScene& scene)
    : m_Width(scene.width),
      m_Height(scene.height)
{
    const Projector projector(scene.camera, scene.width, scene.height, 1);
    for (const RenderScene::Item& item : scene.items) {
        m_Corners += item.mesh ? item.mesh->positions.size() : 0;
        m_Triangles += item.mesh ? item.mesh->triangles.size() : 0;
        m_Edges += item.mesh ? item.mesh->edges.size() : 0;
        m_Edges += item.mesh && item.featureEdges ? item.featureEdges->size() : 0;
    }
    for (const RenderScene::Item& item : scene.items) {
        if (!item.mesh)
            continue;
        SampleTriangles(*item.mesh, projector, SampleStride(item.mesh->triangles.size(), m_Triangles, TriangleSamples));
        SampleEdges(*item.mesh, item.mesh->edges, projector, SampleStride(item.mesh->edges.size(), m_Edges, EdgeSamples));
        if (item.featureEdges)
            SampleEdges(*item.mesh, *item.featureEdges, projector,
                        SampleStride(item.featureEdges->size(), m_Edges, EdgeSamples));
    }
}

void DrawingCost::SampleTriangles(const TriangleMesh& mesh, const Projector& projector, std::size_t stride)
{
    const std::size_t count = mesh.triangles.size(), first = m_Boxes.size();
    double sampled = 0;
    for (std::size_t i = 0; i < count; i += stride) {
        const auto& t = mesh.triangles[i];
        ++sampled;
        if (!NamesCorners(t, mesh.positions.size()))
            continue;
        Box box{{1e300, 1e300}, {-1e300, -1e300}, 0};
        for (int corner : t) {
            double x, y, depth;
            projector.Project(mesh.positions[corner], x, y, depth);
            box.lo[0] = std::min(box.lo[0], x), box.hi[0] = std::max(box.hi[0], x);
            box.lo[1] = std::min(box.lo[1], y), box.hi[1] = std::max(box.hi[1], y);
        }
        m_Boxes.push_back(box);
    }
    for (std::size_t b = first; b < m_Boxes.size(); ++b)
        m_Boxes[b].weight = static_cast<double>(count) / sampled;
}

void DrawingCost::SampleEdges(const TriangleMesh& mesh, const std::vector<std::array<int, 2>>& edges,
                              const Projector& projector, std::size_t stride)
{
    const std::size_t count = edges.size(), first = m_Lines.size();
    double sampled = 0;
    for (std::size_t i = 0; i < count; i += stride) {
        const auto& e = edges[i];
        ++sampled;
        if (!NamesCorners(e, mesh.positions.size()))
            continue;
        double x0, y0, d0, x1, y1, d1;
        projector.Project(mesh.positions[e[0]], x0, y0, d0);
        projector.Project(mesh.positions[e[1]], x1, y1, d1);
        m_Lines.push_back({std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)), std::min(y0, y1), std::max(y0, y1), 0});
    }
    for (std::size_t l = first; l < m_Lines.size(); ++l)
        m_Lines[l].weight = static_cast<double>(count) / sampled;
}

// Each triangle and edge is set up once on the first strip it covers (the
// shared part) and again on each further one: about its share of the rows
// times the strips (the per-strip part).
DrawingCost::Work DrawingCost::WorkAt(int width, int height, int scale, bool binned) const
{
    double area = 0, rows = 0, triangles = 0, triangleShare = 0;
    for (const Box& box : m_Boxes) {
        const double w = CoveredColumns(box.lo[0], box.hi[0], scale, width);
        const double h = CoveredRows(box.lo[1], box.hi[1], scale, height);
        if (w > 0 && h > 0) {
            area += (w + 1) * (h + 1) * box.weight;
            rows += (h + 1) * box.weight;
            triangles += box.weight;
            triangleShare += h / height * box.weight;
        }
    }
    double lineLength = 0, lines = 0, lineShare = 0;
    for (const Line& line : m_Lines) {
        lineLength += std::min(line.length / scale, double(width + height)) * line.weight;
        const double h = CoveredRows(line.top, line.bottom, scale, height);
        if (h >= 0) {
            lines += line.weight;
            lineShare += h / height * line.weight;
        }
    }
    Work work;
    work.allThreads = m_Corners * CornerCost + (binned ? m_Triangles * BinCost : 0.0);
    work.shared = area * PixelCost + double(width) * height * ClearCost + rows * TriangleRowCost +
        (lineLength + GridSides * (width + height)) * LinePixelCost + triangles * TriangleSetupCost +
        lines * LineSetupCost;
    work.perStrip = (binned ? 0.0 : m_Triangles * ScanCost) + m_Edges * EdgeLookCost +
        triangleShare * TriangleSetupCost + (lineShare + GridLines) * LineSetupCost;
    return work;
}

// The shared work laid out over the picture's rows as WorkAt counts it: a
// triangle's pixels and rows on the rows it covers, its setup on its first
// row, a line's steps spread evenly over the rows it crosses (a level line
// puts all of them on one row), then summed strip by strip.
double DrawingCost::HeaviestStrip(int width, int height, int scale, int strips) const
{
    std::vector<double> change(static_cast<std::size_t>(height) + 1, 0.0), once(static_cast<std::size_t>(height), 0.0);
    // Clamped before the conversion: a corner near the float limit projects
    // far outside any int, and one that does not project is not a number.
    auto rowOf = [&](double y) {
        const double row = std::floor(y / scale);
        return row >= 0.0 ? static_cast<int>(std::min(row, double(height - 1))) : 0;
    };
    auto spread = [&](int first, int last, double perRow) {
        change[first] += perRow;
        change[last + 1] -= perRow;
    };
    for (const Box& box : m_Boxes) {
        const double w = CoveredColumns(box.lo[0], box.hi[0], scale, width);
        if (!(w > 0) || !(CoveredRows(box.lo[1], box.hi[1], scale, height) > 0))
            continue;
        const int first = rowOf(box.lo[1]), last = rowOf(box.hi[1]);
        spread(first, last, ((w + 1) * PixelCost + TriangleRowCost) * box.weight);
        once[first] += TriangleSetupCost * box.weight;
    }
    for (const Line& line : m_Lines) {
        if (!(CoveredRows(line.top, line.bottom, scale, height) >= 0))
            continue;
        const int first = rowOf(line.top), last = rowOf(line.bottom);
        const double steps = std::min(line.length / scale, double(width + height));
        spread(first, last, steps * LinePixelCost * line.weight / (last - first + 1));
        once[first] += LineSetupCost * line.weight;
    }
    double heaviest = 0, perRow = 0;
    for (int strip = 0, row = 0; strip < strips; ++strip) {
        double work = 0;
        for (const int end = height * (strip + 1) / strips; row < end; ++row) {
            perRow += change[row];
            work += perRow + once[row];
        }
        heaviest = std::max(heaviest, work);
    }
    return heaviest;
}

DrawingPlan DrawingCost::Plan(int scale) const
{
    DrawingPlan plan;
    scale = std::max(1, scale);
    const int width = ScaledSide(m_Width, scale), height = ScaledSide(m_Height, scale);
    if (width <= 0 || height <= 0)
        return plan;
    const int threads = DrawingThreads::Count();
    plan.binned = threads > 1 && m_Triangles >= BinnedTriangles && m_Triangles < MaxBinnedTriangles;
    const Work work = WorkAt(width, height, scale, plan.binned);
    plan.bands = BandCount(work.shared, work.perStrip, height);
    // Work per corner and per triangle is shared by as many threads as the
    // meshes' size calls for, whatever the number of bands.
    const std::size_t perThread = (m_Corners + m_Triangles) / 32768;
    plan.workers =
        std::clamp(static_cast<int>(std::min<std::size_t>(perThread, 1024)), plan.bands, std::max(plan.bands, threads));
    plan.strips = StripCount(width, height, plan.bands, (plan.binned ? 0 : m_Triangles) + m_Edges);
    const double spread = (work.shared + plan.strips * work.perStrip) / plan.bands;
    const double heaviest = HeaviestStrip(width, height, scale, plan.strips) + work.perStrip;
    const double ns = work.allThreads / plan.workers + std::max(spread, heaviest);
    plan.milliseconds = ns * 1e-6;
    return plan;
}

} // namespace API
} // namespace Tarvo
