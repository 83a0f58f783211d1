#pragma once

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
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6's Q_OBJECT declares no trUtf8; this keeps Qt 5 callers compiling,
    // translating as tr does, in this class's context.
    static QString trUtf8(const char* sourceText, const char* disambiguation = nullptr, int n = -1)
    {
        return tr(sourceText, disambiguation, n);
    }
#endif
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
