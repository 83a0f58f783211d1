/*
 * Fills a two-level tree, categories above their test cases, from the platform's test case
 * manager, and runs the case behind a row. The constructor stores a category-and-name key on each
 * case row under kKeyRole. Run takes that key apart and looks the case up again, so the tree keeps
 * text only and no case objects.
 */
#include <KyTestCaseModel.h>

#include "core/KyPlatformText.h"

#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/TestCaseManager.h>

#include <QStandardItem>

#include <string>
#include <vector>

namespace Tarvo {
namespace QtUi {

namespace {
const int kKeyRole = Qt::UserRole + 1;

} // namespace

KyTestCaseModel::KyTestCaseModel(QObject* parent)
    : QStandardItemModel(parent)
{
    API::TestCaseManager manager;
    const std::vector<std::string> categories = manager.ListCategories();
    for (const std::string& category : categories) {
        const std::vector<std::string> names = manager.ListTestCases(category);
        if (names.empty())
            continue;

        QStandardItem* categoryItem = new QStandardItem(FromPlatform(category));
        categoryItem->setData(QString(QLatin1String("")), kKeyRole);
        categoryItem->setEditable(false);
        // The model owns the row from here on, and the row in turn owns the cases appended to it
        // below.
        invisibleRootItem()->appendRow(categoryItem);

        for (const std::string& name : names) {
            QStandardItem* caseItem = new QStandardItem(FromPlatform(name));
            caseItem->setEditable(false);
            // Run splits this at the first colon: category "A" and name "b:c" give "A:b:c", which
            // comes apart as "A" and "b:c".
            const std::string key = category + ":" + name;
            caseItem->setData(FromPlatform(key), kKeyRole);
            categoryItem->appendRow(caseItem);
        }
    }
}

KyTestCaseModel::~KyTestCaseModel() = default;

bool KyTestCaseModel::Run(const QModelIndex& index)
{
    QStandardItem* item = itemFromIndex(index);
    if (!item)
        return false;

    const std::string key = item->data(kKeyRole).toString().toStdString();
    if (key.empty())
        return false;
    // Only the first colon separates: a case name may hold colons of its own.
    const std::string::size_type colon = key.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string category = key.substr(0, colon);
    const std::string name = key.substr(colon + 1);

    API::TestCaseManager manager;
    const API::TestCase testCase = manager.FindTestCase(category, name);
    if (testCase.IsNull())
        return false;

    KyMainWindow* window = KyMainWindow::Instance();
    KyWindow3d* view = window ? window->GetActiveView() : nullptr;
    if (!view)
        return false;
    testCase.Run(view->GetView());
    // True means that the case was found and handed the active view; it says nothing about how the
    // case went.
    return true;
}

} // namespace QtUi
} // namespace Tarvo
