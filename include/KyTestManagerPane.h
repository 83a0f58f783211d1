#pragma once

#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

#include <QDockWidget>
#include <QModelIndex>

namespace Ui {
class TestManagerWidget;
}

namespace Tarvo {
namespace QtUi {

class KyTestCaseModel;

// A dock titled "Test Manager" that lists the platform's test cases by category
// and runs one on the active view when it is double-clicked.
class VELMORAQT_EXPORT KyTestManagerPane : public QDockWidget
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    explicit KyTestManagerPane(QWidget* parent = nullptr);
    ~KyTestManagerPane() override;

private slots:
    void OnDoubleClicked(const QModelIndex& index);

private:
    Ui::TestManagerWidget* m_Ui;
    KyTestCaseModel* m_Model;
};

} // namespace QtUi
} // namespace Tarvo
