#pragma once

#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

struct ViewState;

/// A handle to the scene of one view. Copies share the scene.
class VELMORAAPI_EXPORT SceneManager
{
public:
    /// A null handle, without a scene.
    SceneManager();
    /// The scene of the view behind the state (the platform makes these; use
    /// View3d::GetSceneManager()).
    explicit SceneManager(std::shared_ptr<ViewState> view);

    /// True for a handle without a scene (default constructed).
    bool IsNull() const;

    /// Adds the node; adding a node that is already in the scene does nothing.
    void AddNode(const SceneNode& node);
    /// Removes the node; a node that is not in the scene is ignored.
    void RemoveNode(const SceneNode& node);
    /// The first node with that id, or a null node.
    SceneNode FindNode(const int& id) const;

    /// How many nodes the scene holds.
    int GetNodeCount() const;
    /// The scene's nodes, in the order they were added.
    std::vector<SceneNode> GetNodes() const;
    /// Removes every node.
    void Clear();

private:
    std::shared_ptr<ViewState> m_View;
};

} // namespace API
} // namespace Tarvo
