#include <KyTestManagerPane.h>

#include <KyTestCaseModel.h>

#include "ui_TestManagerWidget.h"

namespace Tarvo {
namespace QtUi {

KyTestManagerPane::KyTestManagerPane(QWidget* parent)
    : QDockWidget(QStringLiteral("Library"), parent, Qt::WindowFlags()), m_Ui(new Ui::TestManagerWidget), m_Model(nullptr)
{
    // The form replaces the provisional title with the translated "Test Manager".
    m_Ui->setupUi(this);
    m_Model = new KyTestCaseModel(this);
    m_Ui->treeView->setModel(m_Model);
    connect(m_Ui->treeView, SIGNAL(doubleClicked(const QModelIndex&)), this, SLOT(OnDoubleClicked(const QModelIndex&)));
}

KyTestManagerPane::~KyTestManagerPane()
{
    delete m_Ui;
}

void KyTestManagerPane::OnDoubleClicked(const QModelIndex& index)
{
    m_Model->Run(index);
}

} // namespace QtUi
} // namespace Tarvo
