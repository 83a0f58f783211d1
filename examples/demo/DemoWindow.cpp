#include "DemoWindow.h"

#include <KyApp.h>
#include <KyRecentFiles.h>
#include <KyTestManagerPane.h>
#include <KyWaitCursor.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TestCaseManager.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/View3d.h>
#include <VelmoraAPI/TopoShape.h>

#include <QApplication>
#include <QDir>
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
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QToolBar>
#include <QWindow>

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

// True when the part of the picture covered by rect holds more than a
// couple of colours: a view that has drawn shows at least its background,
// its grid or axes and some shading.
bool HasDrawn(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.width() < 8 || area.height() < 8)
        return false;
    QSet<QRgb> colours;
    const int step = 4;
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 8)
                return true;
        }
    }
    return false;
}

} // namespace

DemoWindow::DemoWindow()
    : KyMainWindowMDI()
    , m_TestManager(nullptr)
    , m_WindowMenu(nullptr)
    , m_NextNodeId(1)
{
}

DemoWindow::~DemoWindow() = default;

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

void DemoWindow::ShowMessage(const QString& text)
{
    // The console shows platform warnings; the demo's own messages use the
    // same road (the text crosses as UTF-8, as the platform's does).
    KyMainWindow::OnDebugWarning(text.toStdString());
}

bool DemoWindow::OpenStlFile(const QString& fileName)
{
    API::TopoShape shape;
    std::string error;
    {
        KyWaitCursor busy;
        shape = API::StlReader::ReadFile(KyApp::ToString(fileName), error);
    }
    if (shape.IsNull()) {
        // The reader's reason begins with the file (and the line, for ASCII
        // files); it is shown once.
        const QString path = QString::fromUtf8(KyApp::ToString(fileName).c_str());
        QString reason = QString::fromUtf8(error.c_str());
        if (!reason.startsWith(path))
            reason = path + QStringLiteral(": ") + reason;
        ShowMessage(tr("Cannot open %1").arg(QDir::toNativeSeparators(reason)));
        return false;
    }

    KyWindow3d* view = GetActiveView();
    if (!view)
        view = AddViewTab(QFileInfo(fileName).fileName());
    if (!view) {
        ShowMessage(tr("Cannot open %1: there is no view to show it in").arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    view->ShowGeometry(shape, m_NextNodeId++, 0.0f);
    view->ExecuteCommand(QStringLiteral("ZoomToFit"), QString());
    m_LastFolder = QFileInfo(fileName).absolutePath();
    if (m_RecentFiles)
        m_RecentFiles->AddRecentFile(fileName);
    ShowMessage(tr("Opened %1").arg(QFileInfo(fileName).fileName()));
    return true;
}

bool DemoWindow::ApplyTheme(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(tr("The theme %1 cannot be read").arg(resource));
        return false;
    }
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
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
                        .arg(shape ? commandId : params));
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

QWidget* DemoWindow::CreateCentralWidget()
{
    QWidget* central = KyMainWindowMDI::CreateCentralWidget();
    // The themes' tab rules style rounded tabs only: with the library's
    // triangular tabs the inactive ones keep the style's light face under the
    // themes' white text. The demo shows its tabs rounded, so every title reads.
    if (auto* area = qobject_cast<QMdiArea*>(central))
        area->setTabShape(QTabWidget::Rounded);
    return central;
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
        ShowMessage(tr("Nothing picked"));
        return;
    }
    QStringList names;
    for (int id : ids)
        names.append(QString::number(id));
    ShowMessage(tr("Picked: %1").arg(names.join(QStringLiteral(", "))));
}

void DemoWindow::OnOpenDocument()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open STL File"), m_LastFolder,
                                                          tr("STL files (*.stl *.STL);;All files (*)"));
    if (!fileName.isEmpty())
        OpenStlFile(fileName);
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

        bool allDrawn = true;
        for (KyWindow3d* view : findChildren<KyWindow3d*>()) {
            if (!view->isVisible())
                continue;
            const QPoint origin = view->mapToGlobal(QPoint(0, 0)) - frame.topLeft();
            if (!HasDrawn(picture, QRect(origin, view->size())))
                allDrawn = false;
        }
        // Drawn, and two pictures in a row agree: the views have settled.
        if (allDrawn && !previous.isNull() && previous == picture) {
            drawn = true;
            break;
        }
        if (clock.elapsed() > timeoutMs)
            break;
        previous = picture;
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
