#pragma once

#include <VelmoraAPI/Vector3.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Tarvo {
namespace API {

/// Triangles with per-vertex normals and the feature edges to draw as lines.
struct TriangleMesh
{
    /// The corners of the triangles, in model space.
    std::vector<Vector3> positions;
    /// One per position; may be empty in a mesh of facet corners.
    std::vector<Vector3> normals;
    std::vector<std::array<int, 3>> triangles;   ///< indices into positions
    std::vector<std::array<int, 2>> edges;       ///< indices into positions, drawn as lines
    /// True when every triangle has corners of its own, triangle t being
    /// positions 3t, 3t + 1 and 3t + 2, as a file of facets (STL) gives them.
    /// Such a mesh may leave normals empty: each triangle is then shaded with
    /// FacetNormal, which saves a normal per corner. A mesh shape of facet
    /// corners is drawn as it stands: TopoShapeConvert::ToEntityNode shares
    /// it, adding neither normals nor feature edges.
    bool facetCorners = false;

    /// True when there is nothing to draw: no triangle and no edge.
    bool IsEmpty() const { return triangles.empty() && edges.empty(); }

    /// The unit normal of the plane through the corners of the triangle (which
    /// must exist and name corners the mesh has), or (0, 0, 0) when they lie on
    /// one line or point: PlaneNormal of its corners.
    Vector3 FacetNormal(std::size_t triangle) const
    {
        const std::array<int, 3>& t = triangles[triangle];
        return PlaneNormal(positions[t[0]], positions[t[1]], positions[t[2]]);
    }

    /// The unit normal of the plane through a, b and c (turning from a to b to
    /// c), or (0, 0, 0) when they lie on one line or point. Computed in
    /// double, so that corners anywhere in float's range give a finite normal.
    static Vector3 PlaneNormal(const Vector3& a, const Vector3& b, const Vector3& c)
    {
        const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, ez = double(b.z) - a.z;
        const double fx = double(c.x) - a.x, fy = double(c.y) - a.y, fz = double(c.z) - a.z;
        const double nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(length > 0.0) || !std::isfinite(length))
            return Vector3();
        return Vector3(static_cast<float>(nx / length), static_cast<float>(ny / length),
                       static_cast<float>(nz / length));
    }
};

} // namespace API
} // namespace Tarvo
