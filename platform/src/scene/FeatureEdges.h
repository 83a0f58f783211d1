#pragma once

#include <VelmoraAPI/TriangleMesh.h>

#include <array>
#include <atomic>
#include <vector>

namespace Tarvo {
namespace API {

// Finds the edges a view draws on a triangle soup: boundary edges, edges
// used by more than two facets, and edges whose two facets meet at more than
// a given angle. Corners at the same place are one vertex. The work is split
// across the cores: corners are dealt out by a hash of their place, so each
// part welds its share alone; edge uses are filed under their smaller vertex
// by a counting sort, and each part matches a range of vertices.
class FeatureEdges
{
public:
    // Appends the feature edges to mesh.edges, ordered by their corners (the
    // smaller first), each running the way its first facet runs. Returns
    // false, with no edges added, when cancel (if given) became true.
    static bool Add(TriangleMesh& mesh, float angleDegrees, const std::atomic<bool>* cancel = nullptr);
    // The same edges into edges (replacing what it held), leaving the mesh as
    // it is: safe on any thread while others only read the mesh. Returns
    // false, with edges empty, when cancel (if given) became true.
    static bool Find(const TriangleMesh& mesh, float angleDegrees, std::vector<std::array<int, 2>>& edges,
                     const std::atomic<bool>* cancel = nullptr);
};

} // namespace API
} // namespace Tarvo
