#include "view/SoftwareRenderer.h"

#include <VelmoraAPI/EntitySceneNode.h>

#include "scene/SceneNodeData.h"
#include "scene/VectorMath.h"
#include "view/FrameBuffer.h"
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarvo {
namespace API {

namespace {

struct ScreenPoint
{
    float x, y, depth;
};

std::uint32_t Pack(float r, float g, float b)
{
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

class Painter
{
public:
    Painter(FrameBuffer& frame, const Camera& camera) : m_Frame(frame), m_Camera(camera) {}

    ScreenPoint Project(const Vector3& p) const
    {
        ScreenPoint s;
        m_Camera.Project(p, m_Frame.width, m_Frame.height, s.x, s.y, s.depth);
        return s;
    }

    void Triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c,
                  float ia, float ib, float ic, const Vector3& rgb, int nodeIndex)
    {
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-12f))
            return;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(m_Frame.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(m_Frame.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        if (x0 > x1 || y0 > y1)
            return;
        float inv = 1.0f / area;
        for (int y = y0; y <= y1; ++y) {
            float py = y + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f;
                float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * inv;
                float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * inv;
                float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
                    continue;
                std::size_t i = static_cast<std::size_t>(y) * m_Frame.width + x;
                float depth = wa * a.depth + wb * b.depth + wc * c.depth;
                if (depth <= m_Frame.depth[i])
                    continue;
                float light = wa * ia + wb * ib + wc * ic;
                m_Frame.depth[i] = depth;
                m_Frame.node[i] = nodeIndex + 1;
                m_Frame.color[i] = Pack(rgb.x * light, rgb.y * light, rgb.z * light);
            }
        }
    }

    // A line of the given width; with depthTest, hidden where a surface is
    // nearer than the line by more than bias. Lines never write depth.
    void Line(ScreenPoint a, ScreenPoint b, std::uint32_t color, int width, bool depthTest, float bias)
    {
        if (!ClipToFrame(a, b, width))
            return;
        float dx = b.x - a.x, dy = b.y - a.y;
        int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
        int lo = -(width - 1) / 2, hi = width / 2;
        for (int s = 0; s <= steps; ++s) {
            float t = static_cast<float>(s) / steps;
            int cx = static_cast<int>(std::floor(a.x + dx * t));
            int cy = static_cast<int>(std::floor(a.y + dy * t));
            float depth = a.depth + (b.depth - a.depth) * t;
            for (int oy = lo; oy <= hi; ++oy) {
                int y = cy + oy;
                if (y < 0 || y >= m_Frame.height)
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
    // Liang-Barsky against the frame grown by the line width.
    bool ClipToFrame(ScreenPoint& a, ScreenPoint& b, int width) const
    {
        float margin = static_cast<float>(width);
        float xmin = -margin, ymin = -margin, xmax = m_Frame.width + margin, ymax = m_Frame.height + margin;
        float t0 = 0.0f, t1 = 1.0f;
        float dx = b.x - a.x, dy = b.y - a.y;
        const float p[4] = {-dx, dx, -dy, dy};
        const float q[4] = {a.x - xmin, xmax - a.x, a.y - ymin, ymax - a.y};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0.0f) {
                if (q[k] < 0.0f)
                    return false;
                continue;
            }
            float r = q[k] / p[k];
            if (p[k] < 0.0f)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return false;
        }
        ScreenPoint na{a.x + dx * t0, a.y + dy * t0, a.depth + (b.depth - a.depth) * t0};
        ScreenPoint nb{a.x + dx * t1, a.y + dy * t1, a.depth + (b.depth - a.depth) * t1};
        a = na;
        b = nb;
        return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
    }

    FrameBuffer& m_Frame;
    const Camera& m_Camera;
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

} // namespace

void SoftwareRenderer::Render(const ViewState& view, FrameBuffer& frame, float lineScale)
{
    std::fill(frame.color.begin(), frame.color.end(), Background);
    std::fill(frame.depth.begin(), frame.depth.end(), -std::numeric_limits<float>::infinity());
    std::fill(frame.node.begin(), frame.node.end(), 0);
    if (frame.IsEmpty())
        return;

    const Camera& camera = view.camera;
    Painter painter(frame, camera);
    // A light a little above and left of the eye, so that faces meeting at
    // a corner get different shades.
    const Vector3 lightDirection = Normalized(camera.GetDirection() + camera.GetUp() * 0.5f - camera.GetRight() * 0.35f);
    int lineWidth = std::max(1, static_cast<int>(std::lround(lineScale)));
    float bias = 2.0f * camera.GetHalfHeight() / frame.height * 2.0f;

    // Surfaces; both sides are lit alike.
    std::vector<ScreenPoint> projected;
    std::vector<float> light;
    for (std::size_t n = 0; n < view.nodes.size(); ++n) {
        const SceneNodeData& data = *view.nodes[n].GetData();
        if (!data.mesh)
            continue;
        const TriangleMesh& mesh = *data.mesh;
        projected.resize(mesh.positions.size());
        light.resize(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            projected[i] = painter.Project(mesh.positions[i]);
            float facing = i < mesh.normals.size() ? std::fabs(Dot(Normalized(mesh.normals[i]), lightDirection)) : 1.0f;
            light[i] = 0.3f + 0.7f * facing;
        }
        for (const auto& t : mesh.triangles) {
            if (t[0] < 0 || t[1] < 0 || t[2] < 0)
                continue;
            std::size_t a = t[0], b = t[1], c = t[2];
            if (a >= projected.size() || b >= projected.size() || c >= projected.size())
                continue;
            painter.Triangle(projected[a], projected[b], projected[c], light[a], light[b], light[c], data.color,
                             static_cast<int>(n));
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
        painter.Line(painter.Project(Vector3(cx + offset, cy - extent, 0)), painter.Project(Vector3(cx + offset, cy + extent, 0)),
                     GridColor, 1, true, bias);
        painter.Line(painter.Project(Vector3(cx - extent, cy + offset, 0)), painter.Project(Vector3(cx + extent, cy + offset, 0)),
                     GridColor, 1, true, bias);
    }

    // Feature edges, darker than their surfaces.
    for (const SceneNode& node : view.nodes) {
        const SceneNodeData& data = *node.GetData();
        if (!data.mesh)
            continue;
        const TriangleMesh& mesh = *data.mesh;
        std::uint32_t color = Pack(data.color.x * 0.35f, data.color.y * 0.35f, data.color.z * 0.35f);
        int count = static_cast<int>(mesh.positions.size());
        for (const auto& e : mesh.edges) {
            if (e[0] < 0 || e[1] < 0 || e[0] >= count || e[1] >= count)
                continue;
            painter.Line(painter.Project(mesh.positions[e[0]]), painter.Project(mesh.positions[e[1]]), color, lineWidth,
                         true, bias);
        }
    }

    // Coordinate axes at the origin, drawn over everything.
    if (view.showAxes) {
        float length = camera.GetHalfHeight() * 0.5f;
        ScreenPoint origin = painter.Project(Vector3());
        int axisWidth = 2 * lineWidth;
        painter.Line(origin, painter.Project(Vector3(length, 0, 0)), AxisX, axisWidth, false, 0);
        painter.Line(origin, painter.Project(Vector3(0, length, 0)), AxisY, axisWidth, false, 0);
        painter.Line(origin, painter.Project(Vector3(0, 0, length)), AxisZ, axisWidth, false, 0);
    }

    // The rubber band of a zoom by rectangle in progress.
    if (view.drag == ViewState::Drag::Rectangle) {
        Vector2 a = view.ToFrame(view.dragStart), b = view.ToFrame(view.dragLast);
        ScreenPoint p00{a.x, a.y, 0}, p10{b.x, a.y, 0}, p11{b.x, b.y, 0}, p01{a.x, b.y, 0};
        painter.Line(p00, p10, RubberBand, lineWidth, false, 0);
        painter.Line(p10, p11, RubberBand, lineWidth, false, 0);
        painter.Line(p11, p01, RubberBand, lineWidth, false, 0);
        painter.Line(p01, p00, RubberBand, lineWidth, false, 0);
    }
}

} // namespace API
} // namespace Tarvo
