#pragma once

#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

#include <QModelIndex>
#include <QStandardItemModel>

namespace Tarvo {
namespace QtUi {

// The platform's test cases as a two-level tree: one row per category that has
// cases, with one child row per case. A case row holds its key
// "category:name" under Qt::UserRole + 1; a category row holds an empty key.
class VELMORAQT_EXPORT KyTestCaseModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    // Reads the platform's registry once; later registrations need a new model.
    explicit KyTestCaseModel(QObject* parent = nullptr);
    ~KyTestCaseModel() override;

    // Runs the case behind the index on the main window's active view.
    // False, and nothing run, for a category row, an unknown case or no active view.
    bool Run(const QModelIndex& index);
};

} // namespace QtUi
} // namespace Tarvo
