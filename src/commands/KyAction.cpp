#include <KyAction.h>

namespace Tarvo {
namespace QtUi {

KyAction::KyAction(QObject* parent, const QString& commandId, const QString& parameters)
    : QAction(parent), m_CommandId(commandId), m_Parameters(parameters)
{
    connect(this, SIGNAL(triggered()), this, SLOT(ExecuteCommand()));
}

KyAction::~KyAction() = default;

const QString& KyAction::GetCommandId() const
{
    return m_CommandId;
}

const QString& KyAction::GetParameters() const
{
    return m_Parameters;
}

void KyAction::UpdateState(bool enabled, bool checked, bool visible)
{
    setEnabled(enabled);
    setChecked(checked);
    setVisible(visible);
}

void KyAction::ExecuteCommand()
{
    // The check state a trigger may have changed is not part of the command.
    emit execute(m_CommandId, m_Parameters);
}

} // namespace QtUi
} // namespace Tarvo
