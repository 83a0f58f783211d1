#include "StlEdgeSearch.h"

#include <QMetaObject>

namespace Demo {

StlEdgeSearch::StlEdgeSearch(const Tarvo::API::EntitySceneNode& node, const QString& fileName, QObject* parent)
    : QObject(parent), m_Node(node), m_FileName(fileName)
{
    m_Thread = std::thread([this] {
        if (m_Node.FindFeatureEdges(m_Edges, Tarvo::API::EntitySceneNode::FeatureEdgeAngle, &m_Cancel))
            // Delivered on the GUI thread; dropped if this object is gone by then.
            QMetaObject::invokeMethod(this, [this] { GiveEdgesToNode(); }, Qt::QueuedConnection);
    });
}

StlEdgeSearch::~StlEdgeSearch()
{
    m_Cancel = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

void StlEdgeSearch::GiveEdgesToNode()
{
    if (m_Thread.joinable())
        m_Thread.join();  // it has posted this call as its last step
    m_Node.SetFeatureEdges(std::move(m_Edges));
    emit Found(m_FileName);
    deleteLater();
}

} // namespace Demo
