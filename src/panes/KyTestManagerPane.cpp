/*
 * Shows the test cases as a tree in a dock pane and starts one by mouse or keyboard. A
 * double-click reaches OnDoubleClicked through the tree's signal, a key press through eventFilter,
 * and both hand the row to the model's Run.
 */
#include <KyTestManagerPane.h>

#include <KyTestCaseModel.h>

#include "ui_TestManagerWidget.h"

#include <QKeyEvent>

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
    m_Ui->treeView->installEventFilter(this);
}

KyTestManagerPane::~KyTestManagerPane()
{
    // Frees only the form object; the widgets it set up, and the model, are deleted as children of
    // the pane.
    delete m_Ui;
}

bool KyTestManagerPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_Ui->treeView || event->type() != QEvent::KeyPress)
        return QDockWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool activates = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    const QModelIndex index = m_Ui->treeView->currentIndex();
    // Enter on the keypad carries KeypadModifier, so that one is masked out; Ctrl+Enter still goes
    // on to the tree.
    if (!activates || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !index.isValid())
        return QDockWidget::eventFilter(watched, event);
    // A category row opens or closes, as the tree does on a double-click.
    if (m_Model->hasChildren(index))
        m_Ui->treeView->setExpanded(index, !m_Ui->treeView->isExpanded(index));
    else
        OnDoubleClicked(index);
    return true;
}

void KyTestManagerPane::OnDoubleClicked(const QModelIndex& index)
{
    // The result is dropped: with no active view, nothing runs.
    m_Model->Run(index);
}

} // namespace QtUi
} // namespace Tarvo
