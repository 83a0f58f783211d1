#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>
#include <VelmoraAPI/Vector3.h>

#include <memory>

namespace Tarvo {
namespace API {

struct SceneNodeData;

/// A handle to a node of a view's scene. Copies share the node. A default
/// constructed handle is null.
class VELMORAAPI_EXPORT SceneNode
{
public:
    /// A null handle.
    SceneNode();

    /// A new, empty (geometry-less) node with id 0.
    static SceneNode Create();

    /// True for a handle without a node.
    bool IsNull() const;
    /// Sets the node's id, which FindNode() and a pick report; ids are the application's and need
    /// not be unique.
    void SetId(int id);
    /// The node's id; 0 for a new node and for a null one.
    int GetId() const;
    /// Sets the node's colour: red, green and blue from 0 to 1.
    void SetColor(const Vector3& rgb);
    /// The node's colour.
    Vector3 GetColor() const;

    /// Two handles are equal when they refer to the same node (or both are null).
    bool operator==(const SceneNode& other) const { return m_Data == other.m_Data; }
    /// True when the handles refer to different nodes.
    bool operator!=(const SceneNode& other) const { return m_Data != other.m_Data; }

    /// The node's shared state, for the platform's own use.
    const std::shared_ptr<SceneNodeData>& GetData() const { return m_Data; }

protected:
    /// A handle to the node behind the state; for derived node classes.
    explicit SceneNode(std::shared_ptr<SceneNodeData> data);

    /// The shared node; null for a null handle.
    std::shared_ptr<SceneNodeData> m_Data;
};

} // namespace API
} // namespace Tarvo
