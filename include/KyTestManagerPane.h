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
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    /// Translates as tr() does, in this class's context. Qt 6's Q_OBJECT
    /// declares no trUtf8; this one keeps code written for Qt 5 compiling.
    /// Use tr() in new code.
    static QString trUtf8(const char* sourceText, const char* disambiguation = nullptr, int n = -1)
    {
        return tr(sourceText, disambiguation, n);
    }
#endif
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
