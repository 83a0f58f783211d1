#pragma once

#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

struct ViewState;

// A handle to the scene of one view. Copies share the scene.
class VELMORAAPI_EXPORT SceneManager
{
public:
    SceneManager();
    explicit SceneManager(std::shared_ptr<ViewState> view);

    bool IsNull() const;

    // Adds the node; adding a node that is already in the scene does nothing.
    void AddNode(const SceneNode& node);
    // Removes the node; a node that is not in the scene is ignored.
    void RemoveNode(const SceneNode& node);
    // The first node with that id, or a null node.
    SceneNode FindNode(const int& id) const;

    int GetNodeCount() const;
    std::vector<SceneNode> GetNodes() const;
    void Clear();

private:
    std::shared_ptr<ViewState> m_View;
};

} // namespace API
} // namespace Tarvo
