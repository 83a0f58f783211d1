#pragma once

#include <VelmoraQtExport.h>

#include <QAction>
#include <QString>

namespace Tarvo {
namespace QtUi {

// A QAction that carries one command (id and parameters) and emits it on every trigger.
class VELMORAQT_EXPORT KyAction : public QAction
{
    Q_OBJECT

public:
    KyAction(QObject* parent, const QString& commandId, const QString& parameters);
    ~KyAction() override;

    const QString& GetCommandId() const;
    const QString& GetParameters() const;
    // setEnabled, setChecked and setVisible, in that order.
    void UpdateState(bool enabled, bool checked, bool visible);

signals:
    void execute(const QString& commandId, const QString& params);

private slots:
    void ExecuteCommand();

private:
    QString m_CommandId;
    QString m_Parameters;
};

} // namespace QtUi
} // namespace Tarvo
