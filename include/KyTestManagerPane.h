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

/// A dock titled "Test Manager" that lists the platform's test cases by
/// category and runs one on the active view when it is double-clicked, or
/// when Return or Space is pressed on it.
///
/// Opt-in: add it in an override of KyMainWindow::CreateDockWindows(), after
/// registering your test cases (see the guide). Its object name is
/// "TestManagerWidget".
class VELMORAQT_EXPORT KyTestManagerPane : public QDockWidget
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    /// Makes the dock with a KyTestCaseModel of the cases registered so far.
    /// \param parent the dock's parent, normally the main window
    explicit KyTestManagerPane(QWidget* parent = nullptr);
    /// Destroys the dock and its model.
    ~KyTestManagerPane() override;

protected:
    /// Return, Enter and Space on the tree's current row act as a double-click
    /// does: a test case runs on the active view, a category opens or closes.
    /// Called by Qt for the tree's key events; other events go to the base.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnDoubleClicked(const QModelIndex& index);

private:
    Ui::TestManagerWidget* m_Ui;
    KyTestCaseModel* m_Model;
};

} // namespace QtUi
} // namespace Tarvo
