#pragma once

#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/TriangleMesh.h>

#include <array>
#include <atomic>
#include <vector>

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

    /// The angle (degrees) beyond which two facets meeting at an edge make it
    /// a feature edge, as the converter and the STL reader find them.
    static constexpr float FeatureEdgeAngle = 30.0f;

    /// Finds the feature edges of the node's mesh into edges: boundary edges,
    /// edges of more than two facets, and edges whose facets meet at more than
    /// angleDegrees. Only reads the mesh, so a worker thread may call it while
    /// the views draw the node (the node's mesh must not change meanwhile).
    /// Returns false, with edges empty, for a null node or when cancel (if
    /// given) became true; the search then stops soon.
    bool FindFeatureEdges(std::vector<std::array<int, 2>>& edges, float angleDegrees = FeatureEdgeAngle,
                          const std::atomic<bool>* cancel = nullptr) const;
    /// Gives the node lines to draw between corners of its mesh, beside the
    /// mesh's own edges, replacing those given before; the views draw them
    /// from their next picture. The mesh is neither copied nor changed, so
    /// this costs the same for any mesh: the way to show edges found later
    /// (FindFeatureEdges) on a mesh that is already shown. Call it on the
    /// thread that owns the scene; does nothing for a null node.
    void SetFeatureEdges(std::vector<std::array<int, 2>> edges);
    /// The lines given by SetFeatureEdges; empty for a null node or when none
    /// were given.
    const std::vector<std::array<int, 2>>& GetFeatureEdges() const;
};

} // namespace API
} // namespace Tarvo
