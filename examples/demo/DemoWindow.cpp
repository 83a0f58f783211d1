#include "DemoWindow.h"
#include "StlEdgeSearch.h"


#include <KyAction.h>
#include <KyApp.h>
#include <KyRecentFiles.h>
#include <KyTestManagerPane.h>
#include <KyWaitCursor.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/View3d.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/EntitySceneNode.h>

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyTestManagerPane;
using Tarvo::QtUi::KyWaitCursor;
using Tarvo::QtUi::KyWindow3d;

namespace Demo {

namespace API = Tarvo::API;

namespace {

// Lets Qt and the views' draw timers run for a while.
void Pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The largest extent of a node's mesh, 0 when it has none.
double ModelSize(const API::EntitySceneNode& node)
{
    const API::TriangleMesh* mesh = node.GetMesh();
    if (!mesh || mesh->positions.empty())
        return 0.0;
    API::Vector3 lo = mesh->positions.front(), hi = lo;
    for (const API::Vector3& p : mesh->positions) {
        lo = API::Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = API::Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
}

} // namespace

// A file read on a thread of its own. The thread writes node, error and
// summary, then sets finished; the GUI thread reads them only after that
// (and after joining the thread). Progress and cancel are atomics both sides
// use while the read runs.
struct DemoWindow::StlLoad
{
    QString fileName;
    std::string path;
    QPointer<KyWindow3d> target;  // the view current at the start, if any
    std::thread thread;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    API::EntitySceneNode node;
    std::string error;
    API::StlSummary summary;
    QPointer<QWidget> indicator;  // label, bar and Cancel button in the status bar
    QPointer<QProgressBar> bar;
    QPointer<QTimer> timer;  // deleted later: the load may end inside its timeout

    ~StlLoad()
    {
        cancel = true;
        if (thread.joinable())
            thread.join();
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
        if (indicator)
            indicator->deleteLater();
    }
};

DemoWindow::DemoWindow()
    : KyMainWindowMDI()
    , m_TestManager(nullptr)
    , m_WindowMenu(nullptr)
    , m_NextNodeId(1)
{
    // The demo's own name, version and banner in the About box and on the
    // start page, in place of the platform maker's.
    SetApplicationIdentity(QPixmap(QStringLiteral(":/demo/banner.svg")),
                           tr("An example application of VelmoraQt, free to copy"));
}

DemoWindow::~DemoWindow()
{
    // Stops a read under way and waits for its thread (the reader looks at
    // the cancel flag once per megabyte), and so the edge searches.
    m_Load.reset();
    qDeleteAll(findChildren<StlEdgeSearch*>(QString(), Qt::FindDirectChildrenOnly));
}

// Three primitives side by side, in colours of their own.
void DemoWindow::RegisterTestCases()
{
    API::TestCaseManager::RegisterTestCase("Demo", "Box, cylinder and sphere", [](API::View3d& view) {
        const API::TopoShapeConvert convert;
        API::SceneManager scene = view.GetSceneManager();
        const API::TopoShape shapes[] = {
            API::TopoShape::MakeBox(20.0f, 20.0f, 20.0f, API::Vector3(-40.0f, -10.0f, 0.0f)),
            API::TopoShape::MakeCylinder(10.0f, 25.0f, API::Vector3(0.0f, 0.0f, 0.0f)),
            API::TopoShape::MakeSphere(12.0f, API::Vector3(35.0f, 0.0f, 12.0f)),
        };
        const API::Vector3 colours[] = {API::Vector3(0.85f, 0.45f, 0.20f), API::Vector3(0.30f, 0.60f, 0.85f),
                                        API::Vector3(0.45f, 0.75f, 0.35f)};
        for (int i = 0; i < 3; ++i) {
            API::EntitySceneNode node = convert.ToEntityNode(shapes[i], 0.0f);
            node.SetId(1000 + i);
            node.SetColor(colours[i]);
            scene.AddNode(node);
        }
        view.ExecuteCommand("ZoomToFit", "");
        view.RequestDraw(true);
    });
}

void DemoWindow::OpenNextFileInNewTab()
{
    m_NextFileInNewTab = true;
}

void DemoWindow::ShowMessage(const QString& text, ConsoleLine kind)
{
    // The demo's own lines, in their kinds' colours, apart from the
    // platform's warnings.
    AppendConsoleLine(kind, text);
}

bool DemoWindow::OpenStlFile(const QString& fileName)
{
    return OpenStlFile(fileName, KyApp::ToString(fileName));
}

bool DemoWindow::OpenStlFile(const QString& fileName, const std::string& path)
{
    bool result = false;
    bool ended = false;
    QEventLoop loop;
    connect(this, &DemoWindow::StlFileOpened, &loop, [&](const QString&, bool opened) {
        result = opened;
        ended = true;
        loop.quit();
    });
    // The window may go while the read runs (it cancels the read then).
    QPointer<DemoWindow> self(this);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!BeginOpenStlFile(fileName, path))
        return false;
    loop.exec();
    if (!self)
        return false;
    if (!ended) {
        // Qt ended every event loop (the application quits): stop the read.
        CancelOpeningStlFile();
        FinishStlLoad();
    }
    return result;
}

bool DemoWindow::BeginOpenStlFile(const QString& fileName)
{
    return BeginOpenStlFile(fileName, KyApp::ToString(fileName));
}

bool DemoWindow::BeginOpenStlFile(const QString& fileName, const std::string& path)
{
    if (m_Load) {
        ShowMessage(tr("Still opening %1: wait for it, or press Cancel in the status bar")
                        .arg(QDir::toNativeSeparators(m_Load->fileName)),
                    ConsoleLine::Warning);
        return false;
    }
    m_Load = std::make_unique<StlLoad>();
    StlLoad* load = m_Load.get();
    load->fileName = fileName;
    load->path = path;
    load->target = m_NextFileInNewTab ? nullptr : GetActiveView();
    m_NextFileInNewTab = false;

    // The status bar shows what is read, how far, and a way to stop it, where
    // the wait cursor puts its bar.
    auto* indicator = new QWidget(statusBar());
    indicator->setObjectName(QStringLiteral("stlLoadIndicator"));
    auto* layout = new QHBoxLayout(indicator);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Opening %1").arg(QFileInfo(fileName).fileName()), indicator));
    auto* bar = new QProgressBar(indicator);
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(tr("Cancel"), indicator);
    cancel->setObjectName(QStringLiteral("stlLoadCancel"));
    connect(cancel, &QPushButton::clicked, this, &DemoWindow::CancelOpeningStlFile);
    layout->addWidget(cancel);
    statusBar()->addWidget(indicator, 0);
    indicator->show();
    load->indicator = indicator;
    load->bar = bar;

    load->thread = std::thread([load] {
        API::StlReader::Options options;
        options.progress = [load](std::uint64_t done, std::uint64_t total) {
            load->done.store(done, std::memory_order_relaxed);
            load->total.store(total, std::memory_order_relaxed);
        };
        options.cancel = &load->cancel;
        options.summary = &load->summary;
        // The mesh is shown as soon as it is read; its edges are found after.
        options.featureEdges = false;
        API::TopoShape shape = API::StlReader::ReadFile(load->path, load->error, options);
        // The view's mesh is made here too, so that the GUI thread only adds it.
        if (!shape.IsNull() && !load->cancel.load())
            load->node = API::TopoShapeConvert().ToEntityNode(shape, 0.0f);
        load->finished.store(true, std::memory_order_release);
    });

    load->timer = new QTimer(this);
    load->timer->setInterval(50);
    connect(load->timer, &QTimer::timeout, this, &DemoWindow::OnStlLoadTick);
    load->timer->start();
    return true;
}

bool DemoWindow::IsOpeningStlFile() const
{
    return m_Load != nullptr;
}

void DemoWindow::CancelOpeningStlFile()
{
    if (m_Load)
        m_Load->cancel = true;
}

void DemoWindow::OnStlLoadTick()
{
    if (!m_Load)
        return;
    if (!m_Load->finished.load(std::memory_order_acquire)) {
        const std::uint64_t total = m_Load->total.load(std::memory_order_relaxed);
        const std::uint64_t done = m_Load->done.load(std::memory_order_relaxed);
        if (m_Load->bar && total > 0)
            m_Load->bar->setValue(static_cast<int>(done * 1000 / total));
        return;
    }
    FinishStlLoad();
}

void DemoWindow::FinishStlLoad()
{
    if (!m_Load)
        return;
    std::unique_ptr<StlLoad> load = std::move(m_Load);
    if (load->timer)
        load->timer->stop();
    if (load->thread.joinable())
        load->thread.join();
    const QString fileName = load->fileName;
    const QString name = QFileInfo(fileName).fileName();

    bool opened = false;
    if (load->cancel.load()) {
        ShowMessage(tr("Opening %1 cancelled").arg(QDir::toNativeSeparators(fileName)), ConsoleLine::Warning);
    } else if (load->node.IsNull()) {
        // The reader's reason begins with the path (and the line, for ASCII
        // files); it is shown once, with the file's name as the demo shows it.
        const std::string& error = load->error;
        QString reason;
        if (!load->path.empty() && error.compare(0, load->path.size(), load->path) == 0)
            reason = fileName + QString::fromUtf8(error.c_str() + load->path.size());
        else
            reason = fileName + QStringLiteral(": ") + QString::fromUtf8(error.c_str());
        ShowMessage(tr("Cannot open %1").arg(QDir::toNativeSeparators(reason)), ConsoleLine::Error);
    } else {
        KyWindow3d* view = load->target;
        if (!view)
            view = AddViewTab(name);
        if (!view) {
            ShowMessage(tr("Cannot open %1: there is no view to show it in").arg(QDir::toNativeSeparators(fileName)),
                        ConsoleLine::Error);
        } else {
            load->node.SetId(m_NextNodeId++);
            TitleTabAfterFile(view, fileName);
            view->ShowSceneNode(load->node);
            auto* edges = new StlEdgeSearch(load->node, fileName, this);
            connect(edges, &StlEdgeSearch::Found, this, &DemoWindow::StlEdgesFound);
            SetModelSize(ModelSize(load->node));
            view->ExecuteCommand(QStringLiteral("ZoomToFit"), QString());
            m_LastFolder = QFileInfo(fileName).absolutePath();
            // What was found, so that a file that shows little says why.
            const QLocale locale;
            const std::uint64_t triangles = load->summary.triangles;
            const std::uint64_t degenerate = load->summary.degenerate;
            QString found = triangles == 1 ? tr("1 triangle")
                                           : tr("%1 triangles").arg(locale.toString(static_cast<qulonglong>(triangles)));
            if (degenerate > 0)
                found += tr(", %1 of them without area").arg(locale.toString(static_cast<qulonglong>(degenerate)));
            ShowMessage(tr("Opened %1: %2").arg(name, found));
            // Only a name that opens the file again is worth keeping.
            if (m_RecentFiles && QFile::encodeName(fileName).toStdString() == load->path)
                m_RecentFiles->AddRecentFile(fileName);
            opened = true;
        }
    }
    load.reset();
    emit StlFileOpened(fileName, opened);
}

void DemoWindow::TitleTabAfterFile(KyWindow3d* view, const QString& fileName)
{
    // The tab holding the view (its sub-window) carries the file's name, also
    // when the file went into a tab that was there before.
    auto* area = qobject_cast<QMdiArea*>(centralWidget());
    if (!area || !view)
        return;
    for (QMdiSubWindow* tab : area->subWindowList()) {
        if (tab->widget() == view || (tab->widget() && tab->widget()->isAncestorOf(view)))
            tab->setWindowTitle(QFileInfo(fileName).fileName());
    }
}

bool DemoWindow::ApplyTheme(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(tr("The theme %1 cannot be read").arg(resource), ConsoleLine::Error);
        return false;
    }
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    ShowThemeChoice(resource);
    return true;
}

void DemoWindow::ShowThemeChoice(const QString& resource)
{
    // The two theme entries are one exclusive choice that shows the current one.
    if (!m_ThemeGroup) {
        m_ThemeGroup = new QActionGroup(this);
        m_ThemeGroup->setExclusive(true);
    }
    for (KyAction* action : findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString id = action->GetCommandId();
        const QString sheet = id == QLatin1String("DarkTheme")    ? QStringLiteral(":/qss/darkgray.qss")
                              : id == QLatin1String("LightTheme") ? QStringLiteral(":/qss/lightgray.qss")
                                                                  : QString();
        if (sheet.isEmpty())
            continue;
        action->setCheckable(true);
        m_ThemeGroup->addAction(action);
        action->setChecked(sheet == resource);
    }
}

bool DemoWindow::ExecuteCommand(const QString& commandId, const QString& params)
{
    if (ExecuteCustomisationCommand(commandId))
        return true;
    if (commandId == QLatin1String("DarkTheme"))
        return ApplyTheme(QStringLiteral(":/qss/darkgray.qss"));
    if (commandId == QLatin1String("LightTheme"))
        return ApplyTheme(QStringLiteral(":/qss/lightgray.qss"));
    if (KyMainWindowMDI::ExecuteCommand(commandId, params))
        return true;
    if (GetActiveView())
        return false;

    // With the start page current the platform has no view to work in and
    // stays silent; the demo says why. A shape command counts as handled, so
    // that a console line gets one message and is not tried as an expression.
    const bool shape = commandId == QLatin1String("Box") || commandId == QLatin1String("Cylinder")
                       || commandId == QLatin1String("Sphere");
    if (shape || commandId == QLatin1String("expr")) {
        ShowMessage(tr("No view tab is current for \"%1\": press New (Ctrl+N) or open an STL file")
                        .arg(shape ? commandId : params),
                    ConsoleLine::Error);
    }
    return shape;
}

QMenu* DemoWindow::AddMenu(const QString& title)
{
    // The command file is written in English; the library files the console's
    // toggle under its window menu in the user's language. Both names give one
    // menu, titled in the user's language, where the file puts "&Window".
    const QString windowTitle = KyMainWindow::tr("&Window");
    if (title != QLatin1String("&Window") && title != windowTitle)
        return KyMainWindowMDI::AddMenu(title);
    if (!m_WindowMenu)
        m_WindowMenu = KyMainWindowMDI::AddMenu(windowTitle);
    return m_WindowMenu;
}

QToolBar* DemoWindow::AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area)
{
    // The command file's toolbars (the standard one at the top, the shape
    // commands upright at the left) with icons a little larger than Qt's.
    QToolBar* toolBar = KyMainWindowMDI::AddToolBar(name, orientation, area);
    if (toolBar)
        toolBar->setIconSize(QSize(24, 24));
    return toolBar;
}

void DemoWindow::CreateDockWindows()
{
    KyMainWindowMDI::CreateDockWindows();

    m_TestManager = new KyTestManagerPane(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_TestManager);
    // Categories open, so the cases are one double-click away.
    if (auto* tree = m_TestManager->findChild<QTreeView*>())
        tree->expandAll();
    // Beside the console's toggle, in the window menu the library made.
    if (QMenu* windowMenu = m_CommandBuilder.GetOrCreateMenu(KyMainWindow::tr("&Window")))
        windowMenu->addAction(m_TestManager->toggleViewAction());
}

void DemoWindow::OnSelectElement(const std::set<int>& ids)
{
    if (ids.empty()) {
        ShowMessage(tr("Nothing picked: no part lies under the cursor"));
        return;
    }
    QStringList names;
    for (int id : ids)
        names.append(QString::number(id));
    ShowMessage(ids.size() == 1 ? tr("Picked part %1 (highlighted in the view)").arg(names.first())
                                : tr("Picked parts %1 (highlighted in the view)").arg(names.join(QStringLiteral(", "))));
}

void DemoWindow::OnOpenDocument()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open STL File"), m_LastFolder,
                                                          tr("STL files (*.stl *.STL);;All files (*)"));
    // Read in the background: the window stays live, and a large file shows
    // its progress in the status bar.
    if (!fileName.isEmpty())
        BeginOpenStlFile(fileName);
}

void DemoWindow::OnSaveDocument()
{
    ShowMessage(tr("The demo is a viewer: it does not save files"));
}

void DemoWindow::OnSaveAsDocument()
{
    OnSaveDocument();
}

void DemoWindow::OnUndo()
{
    ShowMessage(tr("Nothing to undo"));
}

void DemoWindow::OnRedo()
{
    ShowMessage(tr("Nothing to redo"));
}

bool DemoWindow::SaveScreenshot(const QString& fileName, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();

    QImage previous;
    QImage picture;
    QList<std::uint64_t> previousPresented;
    bool drawn = false;
    while (true) {
        Pause(150);
        QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        const QRect frame = frameGeometry();
        // Grabbing the screen area, not the widget, takes in the native
        // windows the platform draws into.
        QPixmap shot = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
        if (shot.isNull())
            shot = grab();
        picture = shot.toImage();

        // Drawn is what the views say they presented: every visible view
        // has put a frame into its own window (what the picture's area shows
        // could otherwise be a widget behind it: Qt 6's offscreen platform
        // composes every backing store there). A picture of few colours,
        // such as a small part on the background, is as drawn as any.
        bool allDrawn = true;
        QList<std::uint64_t> presented;
        for (KyWindow3d* view : findChildren<KyWindow3d*>()) {
            if (!view->isVisible())
                continue;
            const Tarvo::API::Renderer renderer = view->GetRenderer();
            if (!renderer.IsPresenting() || renderer.GetFramesPresented() == 0)
                allDrawn = false;
            presented.append(renderer.GetFramesPresented());
        }
        drawn = allDrawn;
        // Settled: no view presented a new frame since the last look, and
        // two pictures in a row agree.
        if (allDrawn && presented == previousPresented && !previous.isNull() && previous == picture)
            break;
        if (clock.elapsed() > timeoutMs)
            break;
        previous = picture;
        previousPresented = presented;
    }

    if (!picture.save(fileName))
        return false;

    // Where the parts of the window lie in the picture, for tests that look
    // at it: "part x y width height".
    QTextStream out(stdout);
    const QRect frame = frameGeometry();
    auto report = [&](const QString& part, const QWidget* widget) {
        if (!widget || !widget->isVisible())
            return;
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0)) - frame.topLeft();
        out << part << ' ' << origin.x() << ' ' << origin.y() << ' ' << widget->width() << ' '
            << widget->height() << '\n';
    };
    report(QStringLiteral("window"), this);
    for (KyWindow3d* view : findChildren<KyWindow3d*>())
        report(QStringLiteral("view"), view);
    report(QStringLiteral("console"), findChild<QDockWidget*>(QStringLiteral("OutputDockWidget")));
    report(QStringLiteral("testmanager"), m_TestManager);
    out.flush();
    return drawn;
}

} // namespace Demo
