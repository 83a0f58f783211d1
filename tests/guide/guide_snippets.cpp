// The guide's code snippets, each taken verbatim from docs/guide.md at
// configure time and included here where an application would have it: the
// viewer window of sections 3 and 5, the builder overrides of the demo's
// window (sections 4, 6 and 9), and the statements of sections 5 to 9 inside
// functions. Compiling this file builds every snippet; the tests run them.

#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyTestManagerPane.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/View3d.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;

// Section 7: the theme function, which the viewer's ExecuteCommand calls.
#include "apply-theme.cpp"

// Section 3: the viewer window with its Open handler, and its ExecuteCommand.
#include "viewer-window.h"
#include "execute-command.cpp"

// Sections 4, 6 and 9: the demo's window builders.
class DemoWindow : public KyMainWindowMDI
{
public:
    QMenu* AddMenu(const QString& title) override;
    QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area) override;
    void CreateDockWindows() override;

    Tarvo::QtUi::KyTestManagerPane* m_TestManager = nullptr;
    QMenu* m_WindowMenu = nullptr;
};

#include "add-toolbar.cpp"
#include "dock-windows.cpp"
#include "add-menu.cpp"

namespace {

// Section 5: true when the tab came with a working view, titled as asked.
bool OpenPartTab()
{
#include "view-tab.inc"
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    return view && view->GetView().IsValid() && area && area->currentSubWindow()
           && area->currentSubWindow()->windowTitle() == QLatin1String("Part");
}

// Section 6.
void RegisterBox()
{
#include "register-test-case.inc"
}

// Section 9.
bool LoadTranslation(QApplication& app)
{
#include "translator.inc"
    return !translator.isEmpty();
}

// Section 7.
void AskForScaledIcons()
{
#include "high-dpi.inc"
}

QString CommandFile()
{
    return QStringLiteral("viewer-ui.xml");
}

// Answers the next file dialog with the given file.
void AnswerFileDialog(const QString& fileName)
{
    QTimer::singleShot(50, qApp, [fileName] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QFileDialog*>(widget))
                if (candidate->isVisible())
                    dialog = candidate;
        if (!dialog) {
            AnswerFileDialog(fileName);
            return;
        }
        // Typed as a user would: the dialog selects the file the name names.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(fileName);
        if (QFileInfo(dialog->selectedFiles().value(0)) != QFileInfo(fileName)) {
            AnswerFileDialog(fileName);
            return;
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

} // namespace

class TestGuideSnippets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void openHandlerTitlesTheTabAfterTheFile();
    void commandsOfTheViewer();
    void viewTab();
    void demoWindowBuilders();
    void registeredCaseIsListed();
    void translationAndScaledIcons();
};

void TestGuideSnippets::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    KyMainWindow::InitializeApplication(QStringLiteral("snippets.cfg"));
    RegisterBox();
}

void TestGuideSnippets::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestGuideSnippets::openHandlerTitlesTheTabAfterTheFile()
{
    ViewerWindow window;
    window.InitializeWindow(QStringLiteral("Viewer"), CommandFile());
    window.show();
    KyMainWindow& base = window;
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    auto* area = qobject_cast<QMdiArea*>(window.centralWidget());
    QVERIFY(area);
    QCOMPARE(area->currentSubWindow()->windowTitle(), QStringLiteral("{3D}"));

    AnswerFileDialog(QStringLiteral(VELMORA_SAMPLE_STL));
    QVERIFY(base.ExecuteCommand(QStringLiteral("Open"), QString()));
    QCOMPARE(area->currentSubWindow()->windowTitle(), QStringLiteral("bracket.stl"));
    QCOMPARE(base.GetActiveView()->GetView().GetSceneManager().GetNodeCount(), 1);
}

void TestGuideSnippets::commandsOfTheViewer()
{
    ViewerWindow window;
    window.InitializeWindow(QStringLiteral("Viewer"), CommandFile());
    window.show();
    KyMainWindow& base = window;
    QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
    Tarvo::QtUi::KyWindow3d* view = base.GetActiveView();
    QVERIFY(view);

    // The theme command applies the dark sheet.
    QVERIFY(base.ExecuteCommand(QStringLiteral("DarkTheme"), QString()));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("rgb(50,50,50)")));

    // The checkable action: each trigger flips it, and the handler passes the
    // state it reads on to the view.
    Tarvo::QtUi::KyAction* axes = nullptr;
    for (auto* action : window.findChildren<Tarvo::QtUi::KyAction*>())
        if (action->GetCommandId() == QLatin1String("ShowAxes"))
            axes = action;
    QVERIFY(axes);
    QVERIFY(axes->isCheckable());
    Tarvo::API::Probe::SetRecording(true);
    for (bool expected : {true, false}) {
        Tarvo::API::Probe::ClearJournal();
        axes->trigger();
        QCOMPARE(axes->isChecked(), expected);
        QString shown;
        for (const auto& call : Tarvo::API::Probe::ViewJournal(view->GetView()))
            if (call.name == "ShowCoordinateAxis" && !call.args.empty())
                shown = QString::fromStdString(call.args.front());
        QCOMPARE(shown, expected ? QStringLiteral("true") : QStringLiteral("false"));
    }
    Tarvo::API::Probe::SetRecording(false);

    // Everything else reaches the base: the built-in "New" made a tab above.
    QVERIFY(!base.ExecuteCommand(QStringLiteral("NoSuchCommand"), QString()));
}

void TestGuideSnippets::viewTab()
{
    QVERIFY(OpenPartTab());
}

void TestGuideSnippets::demoWindowBuilders()
{
    DemoWindow window;
    window.InitializeWindow(QStringLiteral("Demo"), CommandFile());
    // One window menu, holding both toggles; the file's toolbars at 24 pixels.
    int windowMenus = 0;
    QMenu* windowMenu = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == QLatin1String("&Window")) {
            ++windowMenus;
            windowMenu = action->menu();
        }
    QCOMPARE(windowMenus, 1);
    QVERIFY(window.m_TestManager);
    QVERIFY(windowMenu->actions().contains(window.m_TestManager->toggleViewAction()));
    for (QToolBar* toolBar : window.findChildren<QToolBar*>())
        if (toolBar->parent() == &window)
            QCOMPARE(toolBar->iconSize(), QSize(24, 24));
}

void TestGuideSnippets::registeredCaseIsListed()
{
    DemoWindow window;
    window.InitializeWindow(QStringLiteral("Demo"), CommandFile());
    QVERIFY(window.m_TestManager);
    auto* tree = window.m_TestManager->findChild<QAbstractItemView*>();
    QVERIFY(tree);
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Demo"), 1, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
}

void TestGuideSnippets::translationAndScaledIcons()
{
    // No translation is installed beside this program: the snippet finds
    // none and installs nothing.
    QVERIFY(!LoadTranslation(*qApp));
    AskForScaledIcons();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
#endif
}

QTEST_MAIN(TestGuideSnippets)
#include "guide_snippets.moc"
