#pragma once

#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/TriangleMesh.h>

namespace Tarvo {
namespace API {

/// A scene node that carries a triangle mesh.
class VELMORAAPI_EXPORT EntitySceneNode : public SceneNode
{
public:
    /// A null node.
    EntitySceneNode();
    /// A new node (id 0) that carries a copy of the mesh.
    explicit EntitySceneNode(const TriangleMesh& mesh);
    /// A handle to the same node as the given one (for nodes found in a scene).
    explicit EntitySceneNode(const SceneNode& node);

    /// The node's mesh; null for a null node.
    const TriangleMesh* GetMesh() const;
};

} // namespace API
} // namespace Tarvo
