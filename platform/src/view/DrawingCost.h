#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Tarvo {
namespace API {

struct Projector;
struct RenderScene;
struct TriangleMesh;

// Rows or columns of a picture drawn at 1/scale of a frame side.
int ScaledSide(int side, int scale);

// How one picture is shared out over the threads that draw it, and how long
// that is expected to take.
struct DrawingPlan
{
    int workers = 1;           // threads projecting corners and sorting triangles
    int bands = 1;             // threads drawing surfaces, grid and edges
    int strips = 1;            // strips of rows the bands take one after the other
    bool binned = false;       // triangles sorted into the strips before they are drawn
    double milliseconds = 0.0; // expected time on this machine
};

// The expected work of drawing a scene, from a sample of its triangles and
// edges looked at once, for pictures at any scale. What a picture costs is
// counted where it is paid: once for all threads (corners, sorting), shared
// out over the bands (pixels, rows of triangles, line pixels, one setup per
// triangle and edge drawn), and again on every strip (looking at each
// triangle and edge not sorted into it, setting up those over its rows).
// The renderer draws by the plan it gives, so the estimate and the drawing
// split the work alike.
class DrawingCost
{
public:
    // Samples the scene: about 2,500 projections, whatever its size.
    explicit DrawingCost(const RenderScene& scene);

    // The plan of the scene's picture at 1/scale of its resolution.
    DrawingPlan Plan(int scale) const;

private:
    struct Box
    {
        double lo[2], hi[2], weight;
    };
    struct Line
    {
        double length, top, bottom, weight; // top, bottom: the rows it spans
    };
    // Nanoseconds of one core.
    struct Work
    {
        double allThreads = 0, shared = 0, perStrip = 0;
    };

    Work WorkAt(int width, int height, int scale, bool binned) const;
    // The shared work of the costliest of that many strips of rows: a
    // picture is not done before it, however many threads share the rest.
    double HeaviestStrip(int width, int height, int scale, int strips) const;
    void SampleTriangles(const TriangleMesh& mesh, const Projector& projector, std::size_t stride);
    // Samples edges, lines between corners of mesh, every stride-th.
    void SampleEdges(const TriangleMesh& mesh, const std::vector<std::array<int, 2>>& edges, const Projector& projector,
                     std::size_t stride);

    int m_Width = 0;
    int m_Height = 0;
    std::size_t m_Corners = 0;
    std::size_t m_Triangles = 0;
    std::size_t m_Edges = 0;
    std::vector<Box> m_Boxes;
    std::vector<Line> m_Lines;
};

} // namespace API
} // namespace Tarvo
