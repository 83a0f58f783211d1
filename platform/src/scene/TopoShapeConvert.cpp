#include <VelmoraAPI/TopoShapeConvert.h>

#include "scene/SceneNodeData.h"
#include "scene/Tessellator.h"
#include "scene/TopoShapeData.h"

namespace Tarvo {
namespace API {

namespace {

// Whether a mesh shape's mesh is already what a view draws: normals for its
// corners and its edges, or facet corners, which are drawn as they stand.
// Such a mesh is shared by the node rather than copied: a read file's mesh
// is most of the memory the read costs.
bool IsComplete(const TopoShapeData& shape)
{
    if (shape.kind != TopoShape::Kind::Mesh || !shape.mesh)
        return false;
    const TriangleMesh& mesh = *shape.mesh;
    return mesh.facetCorners || (!mesh.edges.empty() && mesh.normals.size() == mesh.positions.size());
}

} // namespace

TopoShapeConvert::TopoShapeConvert() = default;

EntitySceneNode TopoShapeConvert::ToEntityNode(const TopoShape& shape, float deflection) const
{
    if (shape.IsNull())
        return EntitySceneNode();
    if (IsComplete(*shape.GetData())) {
        SceneNode node = SceneNode::Create();
        node.GetData()->mesh = shape.GetData()->mesh;
        return EntitySceneNode(node);
    }
    return EntitySceneNode(Tessellator::Tessellate(*shape.GetData(), deflection));
}

} // namespace API
} // namespace Tarvo
