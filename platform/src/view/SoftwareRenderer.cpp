/*
 * Draws a scene into a frame in two stages. A strip pass draws surfaces, grid and edges, either
 * straight into the frame or into a smaller one whose pixels are then repeated to fill it. The
 * overlay lines follow on the calling thread, without a depth test, so they must come after the
 * enlargement or it would overwrite them. A cancelled picture skips the overlay and is reported as
 * false.
 */
#include "view/SoftwareRenderer.h"

#include "scene/VectorMath.h"
#include "view/DrawingCost.h"
#include "view/FrameBuffer.h"
#include "view/Rasteriser.h"
#include "view/StripPass.h"

#include <algorithm>
#include <iterator>

namespace Tarvo {
namespace API {

const Vector3 SoftwareRenderer::SelectionColor(0.2f, 0.9f, 0.9f);

// A mesh shared by several items counts once for each, as it is drawn once for each.
std::size_t RenderScene::TriangleCount() const
{
    std::size_t count = 0;
    for (const Item& item : items)
        count += item.mesh ? item.mesh->triangles.size() : 0;
    return count;
}

namespace {

// The world axes at the origin, the orientation triad and the rubber band,
// drawn over everything at the frame's full resolution.
void DrawOverlay(const RenderScene& scene, FrameBuffer& frame)
{
    const Camera& camera = scene.camera;
    const Projector projector(camera, scene.width, scene.height, 1);
    Rasteriser painter(frame, 0, frame.height);
    const int lineWidth = std::max(1, static_cast<int>(std::lround(scene.lineScale)));

    if (scene.showAxes) {
        // Follows the zoom, so the axes keep their size on screen: seen square on, each spans a
        // quarter of the picture's height.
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
        // With a lineScale of 1 and a frame 600 rows high, the arms start at (32, 568), as rows
        // count downwards.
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
        // Without a depth test a later line covers an earlier one. The direction points towards
        // the eye, so the smallest product is the farthest arm.
        std::sort(std::begin(arms), std::end(arms),
                  [&](const Arm& a, const Arm& b) { return Dot(a.axis, direction) < Dot(b.axis, direction); });
        for (const Arm& arm : arms) {
            // Arms are foreshortened: one pointing straight at the eye shrinks to a dot.
            LinePoint from{ox, oy, 0}, to{ox + Dot(arm.axis, right) * length, oy - Dot(arm.axis, up) * length, 0};
            painter.Line(from, to, arm.color, 2 * lineWidth, false, 0);
        }
    }

    if (scene.rubberBand) {
        const Vector2 a = scene.bandFrom, b = scene.bandTo;
        // The two points may be any opposite corners, in either order.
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
    // A scale of 0 would divide by zero in the enlargement.
    scale = std::max(1, scale);
    if (frame.width != scene.width || frame.height != scene.height)
        frame.Resize(scene.width, scene.height);
    if (frame.IsEmpty())
        return true;
    const DrawingPlan plan = DrawingCost(scene).Plan(scale);
    if (scale == 1) {
        StripPass(scene, frame, 1, plan, cancel).Draw();
    } else {
        // A smaller picture of the same view, each of its pixels then
        // standing for scale x scale pixels of the frame.
        FrameBuffer small;
        // The loops below read up to column (width - 1) / scale, so a width of 101 at scale 4
        // needs 26 columns.
        small.Resize(ScaledSide(frame.width, scale), ScaledSide(frame.height, scale));
        StripPass(scene, small, scale, plan, cancel).Draw();
        for (int y = 0; y < frame.height; ++y) {
            // At scale 4, frame pixel (9, 6) takes small pixel (2, 1), with depth and node copied
            // alongside the colour so that the three buffers agree.
            const std::size_t from = static_cast<std::size_t>(y / scale) * small.width;
            const std::size_t to = static_cast<std::size_t>(y) * frame.width;
            for (int x = 0; x < frame.width; ++x) {
                frame.color[to + x] = small.color[from + x / scale];
                frame.depth[to + x] = small.depth[from + x / scale];
                frame.node[to + x] = small.node[from + x / scale];
            }
        }
    }
    // Draw() returns nothing, so the flag itself is asked; a cancel arriving just after the last
    // strip also gives false.
    if (cancel && cancel->load(std::memory_order_relaxed))
        return false;
    DrawOverlay(scene, frame);
    return true;
}

} // namespace API
} // namespace Tarvo
