#pragma once

#include <VelmoraQtExport.h>

#include <QAction>
#include <QString>

namespace Tarvo {
namespace QtUi {

/// A QAction that carries one command, an id and a parameter string, and
/// emits it through execute() on every trigger.
///
/// The command builder makes one for every command record of the command
/// file and connects execute() to the process-wide main window, whose
/// KyMainWindow::ExecuteCommand() then runs it. An application may make its
/// own and connect them the same way.
class VELMORAQT_EXPORT KyAction : public QAction
{
    Q_OBJECT

public:
    /// Makes an action without text that carries the command.
    /// \param parent the action's Qt parent, which owns it
    /// \param commandId the command id, compared exactly and case-sensitively
    /// \param parameters the command's parameter string; empty when it has none
    KyAction(QObject* parent, const QString& commandId, const QString& parameters);
    /// Destroys the action.
    ~KyAction() override;

    /// The command id given at construction.
    const QString& GetCommandId() const;
    /// The parameter string given at construction (empty when there is none).
    const QString& GetParameters() const;
    /// Sets the action's enabled, checked and visible states, in that order,
    /// with QAction's setters (a checked state needs a checkable action).
    void UpdateState(bool enabled, bool checked, bool visible);

signals:
    /// Emitted on every trigger (menu entry, toolbar button, shortcut) with
    /// the action's command id and parameter string.
    void execute(const QString& commandId, const QString& params);

private slots:
    void ExecuteCommand();

private:
    QString m_CommandId;
    QString m_Parameters;
};

} // namespace QtUi
} // namespace Tarvo
