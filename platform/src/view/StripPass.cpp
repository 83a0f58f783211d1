#include "view/StripPass.h"

#include "scene/VectorMath.h"
#include "view/CornerFacing.h"
#include "view/DrawingThreads.h"
#include "view/FrameBuffer.h"
#include "scene/MeshCorners.h"
#include "view/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace API {

namespace {

// Whether the drawing is to stop, looked at on every 64th corner, triangle or
// edge (count is how many were done): often enough that a cancelled picture ends
// at once, and a relaxed load that costs nothing next to drawing them.
bool CancelledAt(std::size_t count, const std::atomic<bool>* cancel)
{
    return (count & 63) == 0 && cancel && cancel->load(std::memory_order_relaxed);
}

// A step of 1, 2 or 5 times a power of ten near the wanted spacing.
float NiceStep(float wanted)
{
    if (!(wanted > 0.0f))
        return 1.0f;
    float power = std::pow(10.0f, std::floor(std::log10(wanted)));
    float unit = wanted / power;
    return power * (unit < 1.5f ? 1.0f : unit < 3.5f ? 2.0f : unit < 7.5f ? 5.0f : 10.0f);
}

// A light a little above and left of the eye, so that faces meeting at a
// corner get different shades.
Vector3 LightDirection(const Camera& camera)
{
    return Normalized(camera.GetDirection() + camera.GetUp() * 0.5f - camera.GetRight() * 0.35f);
}

// The projected corners of every mesh, kept by the thread for its next
// picture so that their buffers are not made again.
std::vector<std::vector<ProjectedCorner>>& KeptCorners()
{
    thread_local std::vector<std::vector<ProjectedCorner>> kept;
    return kept;
}

} // namespace

StripPass::StripPass(const RenderScene& scene, FrameBuffer& frame, int scale, const DrawingPlan& plan,
                     const std::atomic<bool>* cancel)
    : m_Scene(scene),
      m_Frame(frame),
      m_Plan(plan),
      m_Cancel(cancel),
      m_Projector(scene.camera, scene.width, scene.height, scale),
      m_Light(LightDirection(scene.camera)),
      m_LineWidth(std::max(1, static_cast<int>(std::lround(scene.lineScale / scale)))),
      m_Bias(2.0f * scene.camera.GetHalfHeight() / std::max(1, scene.height) * 2.0f * scale),
      m_Corners(KeptCorners())
{
}

bool StripPass::IsCancelled() const
{
    return m_Cancel && m_Cancel->load(std::memory_order_relaxed);
}

void StripPass::Draw()
{
    ProjectCorners();
    if (IsCancelled())
        return;
    if (m_Plan.binned) {
        SortIntoStrips();
        if (IsCancelled())
            return;
    }
    // Each thread takes the next strip not taken yet, so that strips of
    // unequal cost even out over the threads.
    std::atomic<int> nextStrip{0};
    DrawingThreads::Run(m_Plan.bands, [&](int) {
        for (int strip = nextStrip++; strip < m_Plan.strips; strip = nextStrip++) {
            if (!DrawStrip(strip))
                return;
        }
    });
}

// Corners of every mesh, projected and lit once, on all the plan's workers.
void StripPass::ProjectCorners()
{
    const std::size_t items = m_Scene.items.size();
    if (m_Corners.size() < items)
        m_Corners.resize(items);
    for (std::size_t n = 0; n < items; ++n) {
        const TriangleMesh* mesh = m_Scene.items[n].mesh.get();
        m_Corners[n].resize(mesh ? mesh->positions.size() : 0);
    }
    for (std::size_t n = items; n < m_Corners.size(); ++n) {
        m_Corners[n].clear();
        m_Corners[n].shrink_to_fit();
    }
    DrawingThreads::Run(m_Plan.workers, [this](int part) { ProjectCornersOfPart(part); });
}

void StripPass::ProjectCornersOfPart(int part)
{
    const int parts = m_Plan.workers;
    const double xmin = -GuardBand, xmax = m_Frame.width + GuardBand;
    const double ymin = -GuardBand, ymax = m_Frame.height + GuardBand;
    for (std::size_t n = 0; n < m_Scene.items.size(); ++n) {
        const TriangleMesh* mesh = m_Scene.items[n].mesh.get();
        if (!mesh)
            continue;
        const std::size_t count = mesh->positions.size();
        const std::size_t from = count * part / parts, to = count * (part + 1) / parts;
        std::vector<ProjectedCorner>& out = m_Corners[n];
        CornerFacing facing(*mesh, m_Light);
        for (std::size_t i = from; i < to; ++i) {
            if (CancelledAt(i - from + 1, m_Cancel))
                return;
            double x, y, depth;
            m_Projector.Project(mesh->positions[i], x, y, depth);
            const float towards = facing.At(i);
            float light = 0.3f + 0.7f * (towards >= 0.0f ? towards : 1.0f);
            bool inside = x >= xmin && x <= xmax && y >= ymin && y <= ymax && depth <= NearPlane && depth >= FarPlane;
            out[i] =
                ProjectedCorner{Corner{inside ? static_cast<float>(x) : 0.0f, inside ? static_cast<float>(y) : 0.0f,
                                       inside ? static_cast<float>(depth) : 0.0f, light},
                                inside};
        }
    }
}

// Large meshes: rather than every strip looking at every triangle, one pass
// on all the workers sorts each triangle into the strips its pixels lie in
// (dropping those that cover no pixel centre); each strip then draws its own,
// still in scene order (part by part, each part in order).
void StripPass::SortIntoStrips()
{
    m_ItemStart.assign(m_Scene.items.size() + 1, 0);
    for (std::size_t n = 0; n < m_Scene.items.size(); ++n)
        m_ItemStart[n + 1] = m_ItemStart[n] + (m_Scene.items[n].mesh ? m_Scene.items[n].mesh->triangles.size() : 0);
    m_Bins.assign(static_cast<std::size_t>(m_Plan.workers) * m_Plan.strips, {});
    DrawingThreads::Run(m_Plan.workers, [this](int part) { SortPart(part); });
}

void StripPass::SortPart(int part)
{
    const std::size_t total = m_ItemStart.back();
    const std::size_t from = total * part / m_Plan.workers, to = total * (part + 1) / m_Plan.workers;
    std::vector<std::uint32_t>* out = &m_Bins[static_cast<std::size_t>(part) * m_Plan.strips];
    std::size_t n = 0;
    while (from >= m_ItemStart[n + 1] && n + 1 < m_Scene.items.size())
        ++n;
    for (std::size_t g = from; g < to; ++g) {
        if (CancelledAt(g - from + 1, m_Cancel))
            return;
        while (g >= m_ItemStart[n + 1])
            ++n;
        int first, last;
        if (!RowsOfTriangle(n, g - m_ItemStart[n], first, last))
            continue;
        for (int strip = StripOfRow(first), end = StripOfRow(last); strip <= end; ++strip)
            out[strip].push_back(static_cast<std::uint32_t>(g));
    }
}

bool StripPass::RowsOfTriangle(std::size_t item, std::size_t index, int& first, int& last) const
{
    const TriangleMesh& mesh = *m_Scene.items[item].mesh;
    const std::vector<ProjectedCorner>& projected = m_Corners[item];
    const auto& t = mesh.triangles[index];
    if (!NamesCorners(t, projected.size()))
        return false;
    const ProjectedCorner& pa = projected[t[0]];
    const ProjectedCorner& pb = projected[t[1]];
    const ProjectedCorner& pc = projected[t[2]];
    if (pa.inside && pb.inside && pc.inside) {
        const float minX = std::min({pa.c.x, pb.c.x, pc.c.x}), maxX = std::max({pa.c.x, pb.c.x, pc.c.x});
        const PixelSpan columns = CentresWithin(minX, maxX, 0, m_Frame.width - 1);
        if (columns.from > columns.to)
            return false;
        const float minY = std::min({pa.c.y, pb.c.y, pc.c.y}), maxY = std::max({pa.c.y, pb.c.y, pc.c.y});
        const PixelSpan rows = CentresWithin(minY, maxY, 0, m_Frame.height - 1);
        first = rows.from, last = rows.to;
        return first <= last;
    }
    // Clipped when drawn; sorted by the corners' rows, generously.
    double ya, yb, yc, x, depth;
    m_Projector.Project(mesh.positions[t[0]], x, ya, depth);
    m_Projector.Project(mesh.positions[t[1]], x, yb, depth);
    m_Projector.Project(mesh.positions[t[2]], x, yc, depth);
    const double minY = std::min({ya, yb, yc}), maxY = std::max({ya, yb, yc});
    if (!(minY <= maxY))
        return false;
    first = static_cast<int>(std::clamp(std::floor(minY) - 1.0, 0.0, double(m_Frame.height)));
    last = static_cast<int>(std::clamp(std::ceil(maxY) + 1.0, -1.0, double(m_Frame.height - 1)));
    return first <= last;
}

int StripPass::StripOfRow(int row) const
{
    const int strips = m_Plan.strips, height = m_Frame.height;
    int strip = static_cast<int>(static_cast<long long>(row) * strips / height);
    while (strip + 1 < strips && height * (strip + 1) / strips <= row)
        ++strip;
    while (strip > 0 && height * strip / strips > row)
        --strip;
    return strip;
}

// One strip of rows: cleared, then its surfaces, the grid and the edges.
// Returns false when the picture was cancelled.
bool StripPass::DrawStrip(int strip)
{
    const int rowBegin = m_Frame.height * strip / m_Plan.strips, rowEnd = m_Frame.height * (strip + 1) / m_Plan.strips;
    if (rowBegin >= rowEnd)
        return true;
    Rasteriser rasteriser(m_Frame, rowBegin, rowEnd);
    rasteriser.Clear();
    const float top = static_cast<float>(rowBegin) - 1.0f, bottom = static_cast<float>(rowEnd) + 1.0f;
    if (!DrawSurfaces(rasteriser, strip, top, bottom))
        return false;
    DrawGrid(rasteriser);
    return DrawEdges(rasteriser, rowBegin, rowEnd);
}

// The strip's triangles in scene order (both sides are lit alike): those
// sorted into it, or else every triangle of the scene.
bool StripPass::DrawSurfaces(Rasteriser& rasteriser, int strip, float top, float bottom) const
{
    if (m_Plan.binned) {
        std::size_t n = 0, done = 0;
        for (int part = 0; part < m_Plan.workers; ++part) {
            for (std::uint32_t g : m_Bins[static_cast<std::size_t>(part) * m_Plan.strips + strip]) {
                if (CancelledAt(++done, m_Cancel))
                    return false;
                while (g >= m_ItemStart[n + 1])
                    ++n;
                DrawTriangle(rasteriser, n, g - m_ItemStart[n], top, bottom);
            }
        }
        return true;
    }
    for (std::size_t n = 0; n < m_Scene.items.size(); ++n) {
        const std::size_t count = m_Scene.items[n].mesh ? m_Scene.items[n].mesh->triangles.size() : 0;
        for (std::size_t t = 0; t < count; ++t) {
            if (CancelledAt(t + 1, m_Cancel))
                return false;
            DrawTriangle(rasteriser, n, t, top, bottom);
        }
    }
    return true;
}

// One triangle of an item, on the strip whose rows (widened by one) are
// top ... bottom.
void StripPass::DrawTriangle(Rasteriser& rasteriser, std::size_t item, std::size_t index, float top, float bottom) const
{
    const RenderScene::Item& node = m_Scene.items[item];
    const TriangleMesh& mesh = *node.mesh;
    const std::vector<ProjectedCorner>& projected = m_Corners[item];
    const auto& t = mesh.triangles[index];
    if (!NamesCorners(t, projected.size()))
        return;
    const Vector3& rgb = node.selected ? SoftwareRenderer::SelectionColor : node.color;
    const ProjectedCorner& pa = projected[t[0]];
    const ProjectedCorner& pb = projected[t[1]];
    const ProjectedCorner& pc = projected[t[2]];
    if (pa.inside && pb.inside && pc.inside) {
        // Quick test against this strip's rows first.
        if (std::max({pa.c.y, pb.c.y, pc.c.y}) < top || std::min({pa.c.y, pb.c.y, pc.c.y}) > bottom)
            return;
        rasteriser.Triangle(pa.c, pb.c, pc.c, rgb, static_cast<int>(item));
        return;
    }
    ClipCorner ca, cb, cc;
    m_Projector.Project(mesh.positions[t[0]], ca.x, ca.y, ca.depth);
    m_Projector.Project(mesh.positions[t[1]], cb.x, cb.y, cb.depth);
    m_Projector.Project(mesh.positions[t[2]], cc.x, cc.y, cc.depth);
    ca.light = pa.c.light, cb.light = pb.c.light, cc.light = pc.c.light;
    if (std::max({ca.y, cb.y, cc.y}) < top || std::min({ca.y, cb.y, cc.y}) > bottom)
        return;
    rasteriser.ClippedTriangle(ca, cb, cc, rgb, static_cast<int>(item));
}

// The grid on the working plane (z = 0), around the point looked at.
void StripPass::DrawGrid(Rasteriser& rasteriser) const
{
    const Camera& camera = m_Scene.camera;
    const float step = NiceStep(camera.GetHalfHeight() / 5.0f);
    const int lines = 40;
    const Vector3 target = camera.GetTarget();
    const float cx = std::round(target.x / step) * step, cy = std::round(target.y / step) * step;
    const float extent = lines * step;
    for (int k = -lines; k <= lines; ++k) {
        const float offset = k * step;
        rasteriser.Line(ProjectLine(m_Projector, Vector3(cx + offset, cy - extent, 0)),
                        ProjectLine(m_Projector, Vector3(cx + offset, cy + extent, 0)), SoftwareRenderer::GridColor, 1,
                        true, m_Bias);
        rasteriser.Line(ProjectLine(m_Projector, Vector3(cx - extent, cy + offset, 0)),
                        ProjectLine(m_Projector, Vector3(cx + extent, cy + offset, 0)), SoftwareRenderer::GridColor, 1,
                        true, m_Bias);
    }
}

// Feature edges, darker than their surfaces. An edge whose projected
// corners lie well above or below this strip's rows (by more than its width
// and a row for rounding) leaves them alone: it is not drawn here, which
// matters when the strips are a few rows each. Returns false when the
// picture was cancelled.
bool StripPass::DrawEdges(Rasteriser& rasteriser, int rowBegin, int rowEnd) const
{
    const float reachAbove = static_cast<float>(m_LineWidth / 2 + 2);
    const float reachBelow = static_cast<float>((m_LineWidth - 1) / 2 + 2);
    for (std::size_t n = 0; n < m_Scene.items.size(); ++n) {
        const RenderScene::Item& item = m_Scene.items[n];
        if (!item.mesh)
            continue;
        const TriangleMesh& mesh = *item.mesh;
        const std::vector<ProjectedCorner>& projected = m_Corners[n];
        const Vector3 rgb = item.selected ? SoftwareRenderer::SelectionColor : item.color;
        const std::uint32_t color = Pack(rgb.x * 0.35f, rgb.y * 0.35f, rgb.z * 0.35f);
        std::size_t done = 0;
        auto draw = [&](const std::vector<std::array<int, 2>>& edges) {
            for (const auto& e : edges) {
                if (CancelledAt(++done, m_Cancel))
                    return false;
                if (!NamesCorners(e, mesh.positions.size()))
                    continue;
                const ProjectedCorner& pa = projected[e[0]];
                const ProjectedCorner& pb = projected[e[1]];
                if (pa.inside && pb.inside &&
                    (std::max(pa.c.y, pb.c.y) + reachAbove < static_cast<float>(rowBegin) ||
                     std::min(pa.c.y, pb.c.y) - reachBelow >= static_cast<float>(rowEnd)))
                    continue;
                rasteriser.Line(ProjectLine(m_Projector, mesh.positions[e[0]]),
                                ProjectLine(m_Projector, mesh.positions[e[1]]), color, m_LineWidth, true, m_Bias);
            }
            return true;
        };
        if (!draw(mesh.edges) || (item.featureEdges && !draw(*item.featureEdges)))
            return false;
    }
    return true;
}

} // namespace API
} // namespace Tarvo
