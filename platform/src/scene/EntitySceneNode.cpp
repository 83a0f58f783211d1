/*
 * Gives a scene node a mesh and a list of feature edges, both held in its SceneNodeData. Finding
 * edges only computes them; they belong to the node once passed to SetFeatureEdges.
 */
#include <VelmoraAPI/EntitySceneNode.h>

#include "scene/FeatureEdges.h"
#include "scene/SceneNodeData.h"
#include "scene/Tessellator.h"

namespace Tarvo {
namespace API {

EntitySceneNode::EntitySceneNode() = default;

EntitySceneNode::EntitySceneNode(const TriangleMesh& mesh) : SceneNode(std::make_shared<SceneNodeData>())
{
    // The mesh is copied, so later changes to the caller's mesh do not reach the node.
    m_Data->mesh = std::make_shared<const TriangleMesh>(mesh);
}

EntitySceneNode::EntitySceneNode(const SceneNode& node) : SceneNode(node) {}

const TriangleMesh* EntitySceneNode::GetMesh() const
{
    return m_Data ? m_Data->mesh.get() : nullptr;
}

bool EntitySceneNode::FindFeatureEdges(std::vector<std::array<int, 2>>& edges, float angleDegrees,
                                       const std::atomic<bool>* cancel) const
{
    edges.clear();
    const TriangleMesh* mesh = GetMesh();
    if (!mesh)
        return false;
    // A triangle naming a corner the mesh lacks is left out, as it is when drawn.
    if (Tessellator::NamesOnlyItsCorners(*mesh))
        return FeatureEdges::Find(*mesh, angleDegrees, edges, cancel);
    // The node's mesh is const, so triangles are dropped from a copy, made only when a bad one
    // exists.
    TriangleMesh drawn = *mesh;
    Tessellator::DropTrianglesWithoutCorners(drawn);
    return FeatureEdges::Find(drawn, angleDegrees, edges, cancel);
}

void EntitySceneNode::SetFeatureEdges(std::vector<std::array<int, 2>> edges)
{
    if (!m_Data)
        return;
    m_Data->featureEdges = std::make_shared<const std::vector<std::array<int, 2>>>(std::move(edges));
    // Advanced after the new list is in place; a node without data returns earlier and leaves the
    // count alone.
    ++SceneNodeData::Revision();
}

const std::vector<std::array<int, 2>>& EntitySceneNode::GetFeatureEdges() const
{
    // Being static, the empty list outlives the call, so the returned reference stays valid.
    static const std::vector<std::array<int, 2>> none;
    return m_Data && m_Data->featureEdges ? *m_Data->featureEdges : none;
}

} // namespace API
} // namespace Tarvo
