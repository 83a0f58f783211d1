#pragma once

#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/Vector2.h>
#include <VelmoraAPI/Vector3.h>

#include "view/Camera.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

struct FrameBuffer;

// What one picture of a view is made of, copied from the view so that it can
// be drawn on another thread while the view goes on changing. Meshes are
// shared and never changed once made.
struct RenderScene
{
    struct Item
    {
        std::shared_ptr<const TriangleMesh> mesh;   // null for a geometry-less node
        Vector3 color;
        // Lines found after the mesh was shown, drawn beside its own edges; may be null.
        std::shared_ptr<const std::vector<std::array<int, 2>>> featureEdges;
        bool selected = false;
    };
    std::vector<Item> items;    // in scene order; the frame's node buffer holds index + 1
    Camera camera;
    int width = 0;              // frame pixels
    int height = 0;
    float lineScale = 1.0f;     // frame pixels per shell pixel
    bool showAxes = false;
    bool rubberBand = false;
    Vector2 bandFrom;           // frame pixels
    Vector2 bandTo;

    std::size_t TriangleCount() const;
};

// Draws a view's picture into its frame: background, shaded depth-tested
// triangles (the selected node in the selection colour), the working plane's
// grid, feature edges, the coordinate axes, the orientation triad and the
// rubber band of a zoom by rectangle. Surfaces, grid and edges are drawn on
// all cores, each thread taking a band of rows; every pixel sees the same
// triangles and lines in the same order as a single thread would draw them,
// so the picture does not depend on the number of threads.
class SoftwareRenderer
{
public:
    static constexpr std::uint32_t Background = 0xFF202A36u;
    static constexpr std::uint32_t GridColor = 0xFF46525Fu;
    static constexpr std::uint32_t AxisX = 0xFFFF0000u;
    static constexpr std::uint32_t AxisY = 0xFF00FF00u;
    static constexpr std::uint32_t AxisZ = 0xFF0000FFu;
    static constexpr std::uint32_t RubberBand = 0xFFFFFFFFu;
    // The orientation triad in the bottom-left corner: softer shades than
    // the axes at the origin, so the two are told apart.
    static constexpr std::uint32_t TriadX = 0xFFE05050u;
    static constexpr std::uint32_t TriadY = 0xFF50D050u;
    static constexpr std::uint32_t TriadZ = 0xFF5A5AFFu;
    // Surfaces of the selected node are shaded in this colour.
    static const Vector3 SelectionColor;

    // Draws the scene into the frame (resized to the scene's size). With
    // scale > 1 the surfaces, grid and edges are drawn at 1/scale of the
    // resolution and enlarged, for a quick picture while the camera moves;
    // the axes, triad and rubber band are always sharp. Returns false when
    // cancel became true meanwhile (the frame is then incomplete).
    static bool Render(const RenderScene& scene, FrameBuffer& frame, int scale = 1,
                       const std::atomic<bool>* cancel = nullptr);
};

} // namespace API
} // namespace Tarvo
