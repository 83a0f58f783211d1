/*
 * Wraps a shared SceneNodeData in a handle: copies of it see the same id and colour, setters on a
 * null handle do nothing, and getters there return defaults.
 */
#include <VelmoraAPI/SceneNode.h>

#include "scene/SceneNodeData.h"

namespace Tarvo {
namespace API {

SceneNode::SceneNode() = default;

SceneNode::SceneNode(std::shared_ptr<SceneNodeData> data) : m_Data(std::move(data)) {}

SceneNode SceneNode::Create()
{
    return SceneNode(std::make_shared<SceneNodeData>());
}

bool SceneNode::IsNull() const
{
    return !m_Data;
}

void SceneNode::SetId(int id)
{
    if (!m_Data)
        return;
    m_Data->id = id;
    // Counts as a change even when the id is the same as before.
    ++SceneNodeData::Revision();
}

int SceneNode::GetId() const
{
    return m_Data ? m_Data->id : 0;
}

void SceneNode::SetColor(const Vector3& rgb)
{
    if (!m_Data)
        return;
    m_Data->color = rgb;
    ++SceneNodeData::Revision();
}

Vector3 SceneNode::GetColor() const
{
    return m_Data ? m_Data->color : Vector3();
}

} // namespace API
} // namespace Tarvo
