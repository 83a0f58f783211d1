#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>
#include <VelmoraAPI/Vector3.h>

#include <memory>

namespace Tarvo {
namespace API {

struct SceneNodeData;

// A handle to a node of a view's scene. Copies share the node. A default
// constructed handle is null.
class VELMORAAPI_EXPORT SceneNode
{
public:
    SceneNode();

    // A new, empty (geometry-less) node with id 0.
    static SceneNode Create();

    bool IsNull() const;
    void SetId(int id);
    int GetId() const;
    void SetColor(const Vector3& rgb);
    Vector3 GetColor() const;

    // Two handles are equal when they refer to the same node (or both are null).
    bool operator==(const SceneNode& other) const { return m_Data == other.m_Data; }
    bool operator!=(const SceneNode& other) const { return m_Data != other.m_Data; }

    const std::shared_ptr<SceneNodeData>& GetData() const { return m_Data; }

protected:
    explicit SceneNode(std::shared_ptr<SceneNodeData> data);

    std::shared_ptr<SceneNodeData> m_Data;
};

} // namespace API
} // namespace Tarvo
