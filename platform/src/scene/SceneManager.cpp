/*
 * Passes scene edits and lookups on to the shared ViewState that holds the nodes. Adding, removing
 * and finding are recorded in the journal under the view's id before the view acts. On a null
 * handle, edits do nothing and queries give empty results.
 */
#include <VelmoraAPI/SceneManager.h>

#include "probe/Journal.h"
#include "view/ViewState.h"

namespace Tarvo {
namespace API {

SceneManager::SceneManager() = default;

SceneManager::SceneManager(std::shared_ptr<ViewState> view) : m_View(std::move(view)) {}

bool SceneManager::IsNull() const
{
    return !m_View;
}

void SceneManager::AddNode(const SceneNode& node)
{
    if (!m_View)
        return;
    Journal::Instance().Record(m_View->id, "AddNode", {Journal::Text(node.GetId())});
    m_View->AddNode(node);
}

void SceneManager::RemoveNode(const SceneNode& node)
{
    if (!m_View)
        return;
    Journal::Instance().Record(m_View->id, "RemoveNode", {Journal::Text(node.GetId())});
    m_View->RemoveNode(node);
}

SceneNode SceneManager::FindNode(const int& id) const
{
    if (!m_View)
        return SceneNode();
    Journal::Instance().Record(m_View->id, "FindNode", {Journal::Text(id)});
    return m_View->FindNode(id);
}

int SceneManager::GetNodeCount() const
{
    return m_View ? static_cast<int>(m_View->nodes.size()) : 0;
}

// The list is a copy, so a caller may add or remove nodes while walking it.
std::vector<SceneNode> SceneManager::GetNodes() const
{
    return m_View ? m_View->nodes : std::vector<SceneNode>();
}

void SceneManager::Clear()
{
    // An already empty scene is not marked as changed.
    if (!m_View || m_View->nodes.empty())
        return;
    m_View->nodes.clear();
    m_View->MarkChanged();
}

} // namespace API
} // namespace Tarvo
