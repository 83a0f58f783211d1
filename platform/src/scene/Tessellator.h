#pragma once

#include <VelmoraAPI/TriangleMesh.h>

#include <atomic>

namespace Tarvo {
namespace API {

struct TopoShapeData;

// Turns exact shapes into triangle meshes whose facets stay within a chord
// deviation (deflection) of the exact surface.
class Tessellator
{
public:
    // Segment counts are capped so that a tiny deflection cannot ask for an
    // unbounded mesh; below the cap's resolution the facets are as fine as
    // the cap allows.
    static constexpr int MaxCylinderSegments = 2048;
    static constexpr int MaxSphereSegments = 512;
    static constexpr int MinSegments = 8;

    static TriangleMesh Tessellate(const TopoShapeData& shape, float deflection);

    // The number of equal segments of a full circle of that radius whose
    // chords stay within deflection of the arc.
    static int SegmentsFor(float radius, float deflection, int maxSegments);

    // Feature edges of a triangle soup: boundary edges and edges whose
    // facets meet at more than the given angle (degrees). Returns false, with
    // no edges added, when cancel (if given) became true meanwhile.
    static bool AddFeatureEdges(TriangleMesh& mesh, float angleDegrees, const std::atomic<bool>* cancel = nullptr);
    // Flat normals from the facets where a mesh has none (or the wrong count).
    static void FillFlatNormals(TriangleMesh& mesh);
    // Leaves out the triangles that name a corner the mesh does not have:
    // an application's mesh may hold any index, and nothing can be drawn of
    // such a triangle.
    static void DropTrianglesWithoutCorners(TriangleMesh& mesh);
    // Whether every triangle names corners the mesh has.
    static bool NamesOnlyItsCorners(const TriangleMesh& mesh);
};

} // namespace API
} // namespace Tarvo
