#include <VelmoraAPI/EntitySceneNode.h>

#include "scene/SceneNodeData.h"

namespace Tarvo {
namespace API {

EntitySceneNode::EntitySceneNode() = default;

EntitySceneNode::EntitySceneNode(const TriangleMesh& mesh) : SceneNode(std::make_shared<SceneNodeData>())
{
    m_Data->mesh = std::make_shared<const TriangleMesh>(mesh);
}

EntitySceneNode::EntitySceneNode(const SceneNode& node) : SceneNode(node) {}

const TriangleMesh* EntitySceneNode::GetMesh() const
{
    return m_Data ? m_Data->mesh.get() : nullptr;
}

} // namespace API
} // namespace Tarvo
