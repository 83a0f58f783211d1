#pragma once

#include <VelmoraAPI/EntitySceneNode.h>

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace Demo {

// Finds the feature edges of a node that is already shown, on a thread of
// its own, and hands them to the node on the GUI thread once found: the
// views draw the mesh at once and its edges a moment later, and the GUI
// thread only swaps the edges in. Going away stops the search and waits for
// its thread.
class StlEdgeSearch : public QObject
{
    Q_OBJECT

public:
    // Starts the search for the node of the named file.
    StlEdgeSearch(const Tarvo::API::EntitySceneNode& node, const QString& fileName, QObject* parent);
    ~StlEdgeSearch() override;

    const QString& FileName() const { return m_FileName; }

signals:
    // The node has its edges now (not sent when the search was stopped).
    void Found(const QString& fileName);

private:
    void GiveEdgesToNode();

    Tarvo::API::EntitySceneNode m_Node;
    const QString m_FileName;
    std::vector<std::array<int, 2>> m_Edges;  // written by the thread until it ends
    std::atomic<bool> m_Cancel{false};
    std::thread m_Thread;
};

} // namespace Demo
