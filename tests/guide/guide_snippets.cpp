// The guide's code snippets, each taken verbatim from docs/guide.md at
// configure time and included here where an application would have it: the
// viewer window of sections 3 and 5, the builder overrides of the demo's
// window (sections 4, 6 and 9), the statements of sections 5 to 9 inside
// functions, and the customised viewer of section 10 (its start, its
// editors' commands, its recent files). Compiling this file builds every
// snippet; the tests run them.

#include <KyAction.h>
#include <KyApp.h>
#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyRecentFiles.h>
#include <KyShortcutEditor.h>
#include <KyTestManagerPane.h>
#include <KyToolBarEditor.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/View3d.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;

// Section 7: the theme function, which the viewer's ExecuteCommand calls.
#include "apply-theme.cpp"

// Section 3: the viewer window with its Open handler, and its ExecuteCommand.
#include "viewer-window.h"
#include "execute-command.cpp"
// Section 8: a prompt of the viewer's own.
#include "own-prompt.cpp"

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

// Section 10: a viewer whose users make the window their own. It is a viewer
// of its own (the one of section 3 has its ExecuteCommand already), with the
// editors' commands, and an opening function that the recent files call back.
namespace Customised {

class ViewerWindow : public KyMainWindowMDI
{
    Q_OBJECT

public:
    bool ExecuteCommand(const QString& commandId, const QString& params) override;
    // Gives the File menu its "Open Recent" menu.
    void AddRecentFiles();

    Tarvo::QtUi::KyRecentFiles* m_RecentFiles = nullptr;
    QStringList m_Opened;  // the files OpenFile opened, in order

public slots:
    // Reads the STL file into the current view, or a new one.
    void OpenFile(const QString& fileName);
};

#include "configure-editors.cpp"

void ViewerWindow::AddRecentFiles()
{
    QMenu* fileMenu = m_CommandBuilder.GetOrCreateMenu(QStringLiteral("&File"));
#include "recent-files-menu.inc"
}

void ViewerWindow::OpenFile(const QString& fileName)
{
    std::string error;
    const Tarvo::API::TopoShape shape =
        Tarvo::API::StlReader::ReadFile(Tarvo::QtUi::KyApp::ToString(fileName), error);
    if (shape.IsNull()) {
        OnDebugWarning(error);
        return;
    }
    Tarvo::QtUi::KyWindow3d* view = GetActiveView();
    if (!view)
        view = AddViewTab(QFileInfo(fileName).fileName());
    view->ShowGeometry(shape, m_Opened.size() + 1, 0.0f);
    m_Opened << fileName;
#include "recent-files-add.inc"
}

// The start of the window: the command file, then the user's changes.
void Start(ViewerWindow& window)
{
#include "start-customised.inc"
}

} // namespace Customised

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

// Once a modal dialog shows, runs work on it (work returns what went wrong,
// or nothing, and closes the dialog as a user would); a dialog that work left
// open is cancelled, so that the test goes on whatever happened.
void OnModalDialog(QString* problem, const std::function<QString(QDialog*)>& work, int triesLeft = 250)
{
    QTimer::singleShot(20, qApp, [problem, work, triesLeft] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                OnModalDialog(problem, work, triesLeft - 1);
            else
                *problem = QStringLiteral("no dialog showed");
            return;
        }
        *problem = work(dialog);
        if (dialog->isVisible()) {
            if (problem->isEmpty())
                *problem = QStringLiteral("the dialog stayed open");
            dialog->reject();
        }
    });
}

QPushButton* OkButton(QDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

const QKeySequence RecordedKeys(QStringLiteral("Ctrl+Shift+N"));

// In the shortcut editor: select "New", press the new keys, OK.
QString RecordShortcutForNew(QDialog* dialog)
{
    auto* editor = qobject_cast<Tarvo::QtUi::KyShortcutEditor*>(dialog);
    if (!editor)
        return QStringLiteral("the dialog is not the shortcut editor");
    auto* tree = editor->findChild<QTreeWidget*>(QStringLiteral("commandTree"));
    auto* edit = editor->findChild<QKeySequenceEdit*>(QStringLiteral("sequenceEdit"));
    QPushButton* ok = OkButton(editor);
    if (!tree || !edit || !ok)
        return QStringLiteral("the shortcut editor has no command list, key field or OK");
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(1) == QLatin1String("New"))
            row = tree->topLevelItem(i);
    if (!row)
        return QStringLiteral("the shortcut editor does not list the window's command New");
    tree->setCurrentItem(row);
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The field reports the keys once it has waited for more.
    QElapsedTimer clock;
    clock.start();
    // The row's shortcut column shows what OK will apply.
    const QString recorded = RecordedKeys.toString(QKeySequence::NativeText);
    while (row->text(2) != recorded && clock.elapsed() < 5000)
        QTest::qWait(20);
    if (row->text(2) != recorded)
        return QStringLiteral("the pressed keys did not become New's shortcut");
    if (!ok->isEnabled())
        return QStringLiteral("OK is disabled");
    QTest::mouseClick(ok, Qt::LeftButton);
    return QString();
}

// In the toolbar editor: select the toolbar "Main", add the command Open to
// it, OK.
QString AddOpenToTheMainToolBar(QDialog* dialog)
{
    auto* editor = qobject_cast<Tarvo::QtUi::KyToolBarEditor*>(dialog);
    if (!editor)
        return QStringLiteral("the dialog is not the toolbar editor");
    auto* toolBars = editor->findChild<QListWidget*>(QStringLiteral("toolBarList"));
    auto* commands = editor->findChild<QListWidget*>(QStringLiteral("commandList"));
    auto* add = editor->findChild<QPushButton*>(QStringLiteral("addButton"));
    QPushButton* ok = OkButton(editor);
    if (!toolBars || !commands || !add || !ok)
        return QStringLiteral("the toolbar editor has no toolbar list, command list, Add or OK");
    const QList<QListWidgetItem*> main = toolBars->findItems(QStringLiteral("Main"), Qt::MatchExactly);
    const QList<QListWidgetItem*> open = commands->findItems(QStringLiteral("Open…"), Qt::MatchExactly);
    if (main.size() != 1 || open.size() != 1)
        return QStringLiteral("the toolbar editor does not list the toolbar Main and the command Open once each");
    toolBars->setCurrentItem(main.first());
    commands->setCurrentItem(open.first());
    QTest::mouseClick(add, Qt::LeftButton);
    // Each command's entry names its id in its tool tip.
    auto* entryList = editor->findChild<QListWidget*>(QStringLiteral("entryList"));
    QStringList entries;
    for (int i = 0; entryList && i < entryList->count(); ++i)
        entries << entryList->item(i)->toolTip();
    if (entries != QStringList({"New", "Open"}))
        return QStringLiteral("Add gave Main the entries ") + entries.join(',');
    QTest::mouseClick(ok, Qt::LeftButton);
    return QString();
}

// The shortcut of the window's own action for the command.
QKeySequence WindowShortcut(const QMainWindow& window, const QString& id)
{
    for (auto* action : window.findChildren<Tarvo::QtUi::KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->GetCommandId() == id)
            return action->shortcut();
    return QKeySequence(QStringLiteral("Missing"));
}

QStringList ToolBarEntries(const QMainWindow& window, const QString& name)
{
    auto* toolBar = window.findChild<QToolBar*>(name);
    if (!toolBar)
        return {QStringLiteral("no toolbar ") + name};
    QStringList entries;
    for (QAction* action : toolBar->actions()) {
        auto* command = qobject_cast<Tarvo::QtUi::KyAction*>(action);
        entries << (command ? command->GetCommandId() : action->text());
    }
    return entries;
}

QMenu* SubMenu(QMenuBar* bar, const QString& menu, const QString& title)
{
    for (QAction* top : bar->actions())
        if (top->text() == menu && top->menu())
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() && entry->menu()->title() == title)
                    return entry->menu();
    return nullptr;
}

// The paths the recent files menu offers, after it was opened.
QStringList OfferedFiles(QMenu* menu)
{
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QStringList files;
    for (QAction* entry : menu->actions())
        if (!entry->data().toString().isEmpty())
            files << entry->data().toString();
    return files;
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
    void translationAndScaledIcons_data();
    void translationAndScaledIcons();
    void customisedWindowAcrossTwoStarts();
    void recentFilesMenu();
    void ownPromptOnTheConsole_data();
    void ownPromptOnTheConsole();

private:
    QTemporaryDir m_Settings;
};

void TestGuideSnippets::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    KyMainWindow::InitializeApplication(QStringLiteral("snippets.cfg"));
    RegisterBox();
    // Every QSettings of this program lives in a folder of its own.
    QVERIFY(m_Settings.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("guide-snippets"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Settings.path());
}

void TestGuideSnippets::cleanup()
{
    qApp->setStyleSheet(QString());
    QSettings().clear();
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

    // The checkable action starts in step with the view, which shows its
    // axes; each trigger flips it, and the handler passes the state it reads
    // on to the view, so the first click hides the axes.
    Tarvo::QtUi::KyAction* axes = nullptr;
    for (auto* action : window.findChildren<Tarvo::QtUi::KyAction*>())
        if (action->GetCommandId() == QLatin1String("ShowAxes"))
            axes = action;
    QVERIFY(axes);
    QVERIFY(axes->isCheckable());
    QVERIFY(axes->isChecked());
    Tarvo::API::Probe::SetRecording(true);
    for (bool expected : {false, true}) {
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

void TestGuideSnippets::translationAndScaledIcons_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("loads");
    // The snippet names the Qt 5 build's file; the Qt 6 build's is
    // VelmoraQt6_de.qm, which the guide says to write instead.
    const bool qt5 = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);
    QTest::newRow("German") << QStringLiteral("de_DE") << qt5;
    QTest::newRow("English, which has none") << QStringLiteral("en_GB") << false;
}

void TestGuideSnippets::translationAndScaledIcons()
{
    QFETCH(QString, locale);
    QFETCH(bool, loads);
    // The snippet loads from the folder the package names, whatever the
    // program's own folder is.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const bool loaded = LoadTranslation(*qApp);
    QLocale::setDefault(before);
    QCOMPARE(loaded, loads);
    AskForScaledIcons();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
#endif
}

void TestGuideSnippets::customisedWindowAcrossTwoStarts()
{
    {
        // The first start: the command file's window at the size for a first start.
        Customised::ViewerWindow window;
        Customised::Start(window);
        QCOMPARE(window.size(), QSize(1200, 800));
        QCOMPARE(WindowShortcut(window, QStringLiteral("New")), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(ToolBarEntries(window, QStringLiteral("Main")), QStringList({"New"}));

        // The user changes a shortcut and a toolbar through the two editors,
        // which the commands open, and makes the window smaller.
        KyMainWindow& base = window;
        QString problem;
        OnModalDialog(&problem, RecordShortcutForNew);
        QVERIFY(base.ExecuteCommand(QStringLiteral("ConfigureShortcuts"), QString()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(WindowShortcut(window, QStringLiteral("New")), RecordedKeys);

        OnModalDialog(&problem, AddOpenToTheMainToolBar);
        QVERIFY(base.ExecuteCommand(QStringLiteral("ConfigureToolbars"), QString()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(ToolBarEntries(window, QStringLiteral("Main")), QStringList({"New", "Open"}));

        // An editor closed with Cancel changes nothing.
        OnModalDialog(&problem, [](QDialog* dialog) {
            dialog->reject();
            return QString();
        });
        QVERIFY(base.ExecuteCommand(QStringLiteral("ConfigureShortcuts"), QString()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(WindowShortcut(window, QStringLiteral("New")), RecordedKeys);

        // Commands of the file and the view still reach the base.
        QVERIFY(base.ExecuteCommand(QStringLiteral("New"), QString()));
        QVERIFY(base.GetActiveView());

        window.resize(900, 600);
        window.close();
    }
    {
        // The next start: the window as the user left it, over the resize
        // for a first start.
        Customised::ViewerWindow window;
        Customised::Start(window);
        QCOMPARE(window.size(), QSize(900, 600));
        QCOMPARE(WindowShortcut(window, QStringLiteral("New")), RecordedKeys);
        QCOMPARE(ToolBarEntries(window, QStringLiteral("Main")), QStringList({"New", "Open"}));
    }
}

void TestGuideSnippets::recentFilesMenu()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("first.stl"));
    const QString second = folder.filePath(QStringLiteral("second.stl"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_SAMPLE_STL), first));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_SAMPLE_STL), second));

    Customised::ViewerWindow window;
    window.InitializeWindow(QStringLiteral("Viewer"), CommandFile());
    window.AddRecentFiles();
    QMenu* recent = SubMenu(window.menuBar(), QStringLiteral("&File"), QStringLiteral("Open &Recent"));
    QVERIFY(recent);
    QVERIFY(OfferedFiles(recent).isEmpty());

    // Each file that opens is listed, most recent first.
    window.OpenFile(first);
    window.OpenFile(second);
    QCOMPARE(window.m_Opened, QStringList({first, second}));
    QCOMPARE(OfferedFiles(recent), QStringList({second, first}));

    // A file that is gone leaves the list when the menu opens.
    QVERIFY(QFile::remove(second));
    QCOMPARE(OfferedFiles(recent), QStringList({first}));
    QCOMPARE(window.m_RecentFiles->GetFiles(), QStringList({first}));

    // Choosing an entry calls the opening code back with its path.
    window.m_Opened.clear();
    recent->actions().first()->trigger();
    QCOMPARE(window.m_Opened, QStringList({first}));
    QCOMPARE(window.m_RecentFiles->GetFiles(), QStringList({first}));
}

QTEST_MAIN(TestGuideSnippets)

void TestGuideSnippets::ownPromptOnTheConsole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a line") << QStringLiteral("bracket 2") << int(Qt::Key_Return) << QStringLiteral("bracket 2");
    QTest::newRow("beyond ASCII") << QStringLiteral("Lager \u00e4u\u00dfen") << int(Qt::Key_Return)
                                  << QStringLiteral("Lager \u00e4u\u00dfen");
    QTest::newRow("Escape gives up") << QStringLiteral("half typed") << int(Qt::Key_Escape) << QString();
}

void TestGuideSnippets::ownPromptOnTheConsole()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, answer);
    ViewerWindow window;
    window.InitializeWindow(QStringLiteral("Viewer"), CommandFile());
    auto* console = window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    QVERIFY(console);
    auto* input = console->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QVERIFY(input);

    auto* list = console->findChild<QAbstractItemView*>();
    QVERIFY(list);
    const auto shown = [list] {
        return !list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Part name:"), 1,
                                     Qt::MatchContains).isEmpty();
    };

    // The user answers from inside the prompt's nested loop, where the
    // console already shows the prompt as it shows the platform's.
    bool shownWhileWaiting = false;
    QTimer::singleShot(0, input, [&] {
        shownWhileWaiting = shown();
        input->setText(typed);
        QTest::keyClick(input, Qt::Key(key));
    });
    const QString got = window.AskOnConsole(QStringLiteral("Part name:"));
    QVERIFY(shownWhileWaiting);
    QCOMPARE(got, answer);
}

#include "guide_snippets.moc"
