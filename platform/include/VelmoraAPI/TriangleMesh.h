#pragma once

#include <VelmoraAPI/Vector3.h>

#include <array>
#include <vector>

namespace Tarvo {
namespace API {

/// Triangles with per-vertex normals and the feature edges to draw as lines.
struct TriangleMesh
{
    /// The corners of the triangles, in model space.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;                ///< one per position
    std::vector<std::array<int, 3>> triangles;   ///< indices into positions
    std::vector<std::array<int, 2>> edges;       ///< indices into positions, drawn as lines

    /// True when there is nothing to draw: no triangle and no edge.
    bool IsEmpty() const { return triangles.empty() && edges.empty(); }
};

} // namespace API
} // namespace Tarvo
