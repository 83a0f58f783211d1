#pragma once

#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

#include <QModelIndex>
#include <QStandardItemModel>

namespace Tarvo {
namespace QtUi {

/// The platform's test cases as a two-level tree: one row per category that
/// has cases, with one child row per case.
///
/// A case row holds its key "category:name" under Qt::UserRole + 1; a
/// category row holds an empty key. KyTestManagerPane shows one; an
/// application may show it in a view of its own and call Run().
class VELMORAQT_EXPORT KyTestCaseModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    /// Reads the platform's test case registry once; cases registered later
    /// need a new model.
    /// \param parent the model's Qt parent
    explicit KyTestCaseModel(QObject* parent = nullptr);
    /// Destroys the model.
    ~KyTestCaseModel() override;

    /// Runs the case behind the index on the process-wide main window's active
    /// view (KyMainWindow::GetActiveView()).
    /// \param index a case row of this model
    /// \return false, and nothing run, for a category row, an invalid index,
    ///         a case the platform no longer has, or no active view
    bool Run(const QModelIndex& index);
};

} // namespace QtUi
} // namespace Tarvo
