#pragma once

#include <VelmoraAPI/TriangleMesh.h>

#include "scene/MeshCorners.h"
#include "scene/VectorMath.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace Tarvo {
namespace API {

// How squarely each corner of a mesh faces the light, for its shading: from
// the corner's own normal or, in a mesh of facet corners without normals,
// from the normal of the facet the corner belongs to (worked out once for
// its three corners when they are asked for in turn). 1 where neither is
// known. One per thread: it remembers the last facet.
class CornerFacing
{
public:
    CornerFacing(const TriangleMesh& mesh, const Vector3& light)
        : m_Mesh(mesh), m_Light(light), m_ByFacet(mesh.facetCorners && mesh.normals.size() < mesh.positions.size())
    {
    }

    float At(std::size_t corner)
    {
        if (corner < m_Mesh.normals.size())
            return std::fabs(Dot(Normalized(m_Mesh.normals[corner]), m_Light));
        if (!m_ByFacet)
            return 1.0f;
        const std::size_t facet = corner / 3;
        if (facet != m_Facet) {
            m_Facet = facet;
            m_Facing = OfFacet(facet);
        }
        return m_Facing;
    }

private:
    float OfFacet(std::size_t facet) const
    {
        if (facet >= m_Mesh.triangles.size() || !NamesCorners(m_Mesh.triangles[facet], m_Mesh.positions.size()))
            return 1.0f;
        return std::fabs(Dot(Normalized(m_Mesh.FacetNormal(facet)), m_Light));
    }

    const TriangleMesh& m_Mesh;
    const Vector3 m_Light;
    const bool m_ByFacet;
    std::size_t m_Facet = std::numeric_limits<std::size_t>::max();
    float m_Facing = 1.0f;
};

} // namespace API
} // namespace Tarvo
