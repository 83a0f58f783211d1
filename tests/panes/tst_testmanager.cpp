// The test manager: the two-level model of the platform's test cases, running
// a case on the active view, and the dock that runs one on double-click.

#include "support/EchoTranslator.h"

#include <KyMainWindow.h>
#include <KyTestCaseModel.h>
#include <KyTestManagerPane.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/TestCaseManager.h>

#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::API::TestCaseManager;
using Tarvo::API::View3d;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyTestCaseModel;
using Tarvo::QtUi::KyTestManagerPane;
using Tarvo::QtUi::KyWindow3d;

namespace {

// The item data role that holds a case's key, "category:name". It has to be the role the model
// uses, since the tests read keys through it and also plant keys of their own.
const int kKeyRole = Qt::UserRole + 1;

// The cases run so far, as "key@view id".
QStringList g_Runs;

// Registers a case that does nothing but note its run. The key is captured by value because the
// callback runs long after this function has returned.
void Register(const std::string& category, const std::string& name)
{
    const QString key = QString::fromStdString(category + ":" + name);
    TestCaseManager::RegisterTestCase(category, name, [key](View3d& view) {
        g_Runs << key + QLatin1Char('@') + QString::number(Probe::ViewId(view));
    });
}

// Finds a direct child by its exact text, or gives an invalid index. An invalid parent stands for
// the top level, so when a category is not found, a nested call searches the categories instead.
QModelIndex FindRow(const QAbstractItemModel& model, const QString& text, const QModelIndex& parent = QModelIndex())
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
    }
    return QModelIndex();
}

// A main window whose active view is its central widget, as the
// single-document window has it, without reading a command file.
struct WindowWithView
{
    KyMainWindow window;
    KyWindow3d* view;
    // The window is declared before the view because the view is built with it as parent.
    // setCentralWidget takes ownership, so the view is deleted with the window and never here.
    WindowWithView() : view(new KyWindow3d(&window)) { window.setCentralWidget(view); }
};

} // namespace

class TestTestManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test and every data row, so each starts with an empty record of runs.
    void init() { g_Runs.clear(); }

    void modelTree();
    void itemsAreNotEditable();
    void runFailures_data();
    void runFailures();
    void runsOnActiveView_data();
    void runsOnActiveView();
    void runWithoutActiveView();
    void laterRegistrationsNeedNewModel();

    void paneForm();
    void paneTitleIsTranslated();
    void doubleClickRunsCase();
    void doubleClickOnCategoryRunsNothing();
    void doubleClickWithoutActiveViewRunsNothing();
};

// Runs once, before the first test. Registrations are kept by the platform for the whole process,
// so all tests see them and models made from now on contain them.
void TestTestManager::initTestCase()
{
    TestCaseManager::RegisterCategory("Empty category");
    Register("Shapes", "Box");
    Register("Shapes", "Cone");
    // A colon also separates category from name in the key, so this name checks that only the
    // first colon of a key is taken as the separator.
    Register("Odd names", "a:b:c");
    Register("Odd names", "plain");
    // Platform strings are UTF-8 both ways.
    Register("K\xc3\xb6rper", "W\xc3\xbcrfel \xe2\x80\x94 gro\xc3\x9f");
}

void TestTestManager::modelTree()
{
    KyTestCaseModel model;
    QCOMPARE(model.columnCount(), 1);

    // Every category that has cases, in the platform's order, and no other row.
    const TestCaseManager manager;
    // The expected list is read from the platform and not written out, so the test also holds when
    // other categories are registered.
    QStringList expected;
    for (const std::string& category : manager.ListCategories())
        if (!manager.ListTestCases(category).empty())
            expected << QString::fromStdString(category);
    QStringList categories;
    for (int row = 0; row < model.rowCount(); ++row)
        categories << model.index(row, 0).data().toString();
    QCOMPARE(categories, expected);
    QVERIFY(!categories.contains(QStringLiteral("Empty category")));
    QVERIFY(categories.contains(QStringLiteral("Shapes")));

    const QModelIndex shapes = FindRow(model, QStringLiteral("Shapes"));
    QCOMPARE(shapes.data(kKeyRole).toString(), QString());
    // An unset role would also read as an empty string. The variant being valid shows that the
    // category row does have a key, an empty one.
    QVERIFY(shapes.data(kKeyRole).isValid());
    QCOMPARE(model.rowCount(shapes), 2);
    QCOMPARE(model.index(0, 0, shapes).data().toString(), QStringLiteral("Box"));
    QCOMPARE(model.index(0, 0, shapes).data(kKeyRole).toString(), QStringLiteral("Shapes:Box"));
    QCOMPARE(model.index(1, 0, shapes).data(kKeyRole).toString(), QStringLiteral("Shapes:Cone"));
    // The tree ends at the cases: a case row has no children.
    QCOMPARE(model.rowCount(model.index(0, 0, shapes)), 0);

    const QModelIndex odd = FindRow(model, QStringLiteral("Odd names"));
    QCOMPARE(model.index(0, 0, odd).data().toString(), QStringLiteral("a:b:c"));
    QCOMPARE(model.index(0, 0, odd).data(kKeyRole).toString(), QStringLiteral("Odd names:a:b:c"));

    // No icons, tool tips or header labels.
    QVERIFY(!shapes.data(Qt::DecorationRole).isValid());
    QVERIFY(!shapes.data(Qt::ToolTipRole).isValid());
    QVERIFY(!model.horizontalHeaderItem(0));
}

void TestTestManager::itemsAreNotEditable()
{
    KyTestCaseModel model;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex category = model.index(row, 0);
        // Editing is off because a double-click runs the case and must not open an editor; the row
        // still has to be enabled and selectable.
        QVERIFY(!(model.flags(category) & Qt::ItemIsEditable));
        QVERIFY(model.flags(category) & Qt::ItemIsEnabled);
        QVERIFY(model.flags(category) & Qt::ItemIsSelectable);
        for (int child = 0; child < model.rowCount(category); ++child)
            QVERIFY(!(model.flags(model.index(child, 0, category)) & Qt::ItemIsEditable));
    }
}

// Each row stops the run for a different reason: no item at all, an empty key, a key that cannot
// be split, and a well-formed key for which no case is registered.
void TestTestManager::runFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no index") << QStringLiteral("invalid");
    QTest::newRow("category row") << QStringLiteral("category");
    QTest::newRow("key without colon") << QStringLiteral("nocolon");
    QTest::newRow("unknown case") << QStringLiteral("unknown");
}

void TestTestManager::runFailures()
{
    QFETCH(QString, what);
    // Provides an active view, so that a refused run is due to the index or key and not to a
    // missing view.
    WindowWithView fixture;
    KyTestCaseModel model;
    QModelIndex index;
    if (what == QLatin1String("category")) {
        index = FindRow(model, QStringLiteral("Shapes"));
    } else if (what == QLatin1String("nocolon") || what == QLatin1String("unknown")) {
        // The model takes ownership of the item when it is appended. The item has a usable index
        // only after that.
        auto* item = new QStandardItem(QStringLiteral("added"));
        item->setData(what == QLatin1String("nocolon") ? QStringLiteral("ShapesBox") : QStringLiteral("Shapes:Sphere"),
                      kKeyRole);
        model.appendRow(item);
        index = item->index();
    }
    // Makes sure that the other rows really test an item: if the category were not found, its
    // index would be invalid and repeat the first row.
    QVERIFY(what == QLatin1String("invalid") || index.isValid());
    QVERIFY(!model.Run(index));
    QVERIFY(g_Runs.isEmpty());
}

void TestTestManager::runsOnActiveView_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Shapes") << QStringLiteral("Cone");
    QTest::newRow("colons in the name") << QStringLiteral("Odd names") << QStringLiteral("a:b:c");
    // The same UTF-8 bytes as in initTestCase. A hex escape takes in every hex digit that follows
    // it, so the letter after one must not be from a to f.
    QTest::newRow("non-ASCII") << QString::fromUtf8("K\xc3\xb6rper") << QString::fromUtf8("W\xc3\xbcrfel \xe2\x80\x94 gro\xc3\x9f");
}

void TestTestManager::runsOnActiveView()
{
    QFETCH(QString, category);
    QFETCH(QString, name);
    WindowWithView fixture;
    KyTestCaseModel model;
    const QModelIndex index = FindRow(model, name, FindRow(model, category));
    QVERIFY(index.isValid());
    QVERIFY(model.Run(index));
    // Comparing the whole list shows that the case ran exactly once, and the id after the @ that
    // it ran on this window's view, as in "Shapes:Cone@" and the id.
    QCOMPARE(g_Runs, QStringList{category + QLatin1Char(':') + name + QLatin1Char('@') +
                                 QString::number(Probe::ViewId(fixture.view->GetView()))});
}

// The model is built without a window. The missing view matters only when a case is run, and then
// Run must return false without calling the case.
void TestTestManager::runWithoutActiveView()
{
    KyTestCaseModel model;
    const QModelIndex box = FindRow(model, QStringLiteral("Box"), FindRow(model, QStringLiteral("Shapes")));
    {
        // No main window at all.
        QVERIFY(!KyMainWindow::Instance());
        QVERIFY(!model.Run(box));
    }
    {
        // A main window without a view.
        KyMainWindow window;
        QVERIFY(!window.GetActiveView());
        QVERIFY(!model.Run(box));
    }
    QVERIFY(g_Runs.isEmpty());
}

// A model reads the registered cases when it is built and does not follow later changes.
void TestTestManager::laterRegistrationsNeedNewModel()
{
    KyTestCaseModel before;
    Register("Late", "One");
    QVERIFY(!FindRow(before, QStringLiteral("Late")).isValid());
    KyTestCaseModel after;
    QVERIFY(FindRow(after, QStringLiteral("Late")).isValid());
    // Takes the category out again, because registrations would otherwise last into the tests that
    // follow.
    TestCaseManager::RemoveCategory("Late");
}

void TestTestManager::paneForm()
{
    QMainWindow host;
    // On the heap, because the test deletes it itself at the end. By then it has left the host, so
    // the host does not delete it again.
    auto* pane = new KyTestManagerPane(&host);
    QCOMPARE(pane->parentWidget(), &host);
    QCOMPARE(pane->objectName(), QStringLiteral("TestManagerWidget"));
    QCOMPARE(pane->windowTitle(), QStringLiteral("Test Manager"));
    QCOMPARE(pane->size(), QSize(200, 509));

    QWidget* contents = pane->widget();
    QVERIFY(contents);
    QCOMPARE(contents->objectName(), QStringLiteral("dockWidgetContents"));
    // Compares the meta-objects to require a plain QWidget; qobject_cast would accept a subclass
    // as well.
    QCOMPARE(contents->metaObject(), &QWidget::staticMetaObject);
    auto* outer = qobject_cast<QVBoxLayout*>(contents->layout());
    QVERIFY(outer);
    QCOMPARE(outer->objectName(), QStringLiteral("verticalLayout_2"));
    QCOMPARE(outer->spacing(), 1);
    QCOMPARE(outer->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(outer->count(), 1);
    auto* inner = qobject_cast<QVBoxLayout*>(outer->itemAt(0)->layout());
    QVERIFY(inner);
    QCOMPARE(inner->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(inner->spacing(), 1);
    QCOMPARE(inner->count(), 1);
    auto* tree = qobject_cast<QTreeView*>(inner->itemAt(0)->widget());
    QVERIFY(tree);
    QCOMPARE(tree->objectName(), QStringLiteral("treeView"));
    QCOMPARE(tree->parentWidget(), contents);
    QVERIFY(tree->header()->isHidden());

    auto* model = qobject_cast<KyTestCaseModel*>(tree->model());
    QVERIFY(model);
    QCOMPARE(model->parent(), pane);
    QVERIFY(FindRow(*model, QStringLiteral("Shapes")).isValid());

    // The model goes with the pane.
    QPointer<KyTestCaseModel> guard(model);
    // Deleting the pane deletes its children, the model among them, and the guard turns null. The
    // plain pointers above must not be used after this.
    delete pane;
    QVERIFY(guard.isNull());
}

void TestTestManager::paneTitleIsTranslated()
{
    // The form's title, in the form's context, replaces the plain "Library".
    EchoTranslator translator;
    // Made after the translator, so that the title is already translated when the pane sets it.
    KyTestManagerPane pane;
    QCOMPARE(pane.windowTitle(), EchoTranslator::Marked("TestManagerWidget", QStringLiteral("Test Manager")));
}

namespace {
// A shown pane with its tree and model at hand. Both pointers belong to the pane and are valid as
// long as the fixture.
struct PaneFixture
{
    KyTestManagerPane pane;
    QTreeView* tree;
    KyTestCaseModel* model;
    PaneFixture()
    {
        tree = pane.findChild<QTreeView*>(QStringLiteral("treeView"));
        model = qobject_cast<KyTestCaseModel*>(tree->model());
        pane.resize(300, 500);
        pane.show();
        // The rows of a collapsed category have no place on screen, so visualRect would be empty
        // and the double-click would miss the case.
        tree->expandAll();
    }
    void DoubleClick(const QModelIndex& index)
    {
        // As the window system delivers it: a click, then the double-click event.
        const QPoint at = tree->visualRect(index).center();
        // visualRect is in viewport coordinates, so the events go to the viewport and not to the
        // tree.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};
} // namespace

void TestTestManager::doubleClickRunsCase()
{
    WindowWithView fixture;
    PaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.pane));
    const QModelIndex box = FindRow(*pane.model, QStringLiteral("Box"), FindRow(*pane.model, QStringLiteral("Shapes")));
    pane.DoubleClick(box);
    // One entry, though a click came before the double-click: a single click must not run the
    // case.
    QCOMPARE(g_Runs, QStringList{QStringLiteral("Shapes:Box@") + QString::number(Probe::ViewId(fixture.view->GetView()))});
    // No in-place editor opened.
    QCOMPARE(pane.tree->findChildren<QLineEdit*>().size(), 0);
}

void TestTestManager::doubleClickOnCategoryRunsNothing()
{
    WindowWithView fixture;
    PaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.pane));
    const QModelIndex shapes = FindRow(*pane.model, QStringLiteral("Shapes"));
    // The fixture expanded everything. Checked first, so that the collapsed state below can be put
    // down to the double-click.
    QVERIFY(pane.tree->isExpanded(shapes));
    pane.DoubleClick(shapes);
    QVERIFY(g_Runs.isEmpty());
    // The tree's own double-click behaviour still toggles the category.
    QVERIFY(!pane.tree->isExpanded(shapes));
    QCOMPARE(pane.tree->findChildren<QLineEdit*>().size(), 0);
}

void TestTestManager::doubleClickWithoutActiveViewRunsNothing()
{
    // A main window without a central view, so there is an instance but no active view to run on.
    KyMainWindow window;
    PaneFixture pane;
    QVERIFY(QTest::qWaitForWindowExposed(&pane.pane));
    const QModelIndex box = FindRow(*pane.model, QStringLiteral("Box"), FindRow(*pane.model, QStringLiteral("Shapes")));
    pane.DoubleClick(box);
    QVERIFY(g_Runs.isEmpty());
}

QTEST_MAIN(TestTestManager)
#include "tst_testmanager.moc"
