#include <KyMainWindow.h>

#include <KySavedLayout.h>
#include <KyWindow3d.h>

#include "core/KyPlatformText.h"
#include "mainwindow/KyCommandFileState.h"
#include "mainwindow/KyPositionLabel.h"
#include "panes/console/KyOutputDockPane.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QDir>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

namespace Tarvo {
namespace QtUi {

namespace {

// The Window menu's Output entry shows the key that brings the console up
// (the console's focus action's). The key stays that action's: the entry's
// own copy acts only inside the menu, so the two never compete. A toggle
// that has a shortcut of its own keeps it.
void ShowConsoleKeyInMenu(KyOutputDockPane* pane)
{
    QAction* toggle = pane->toggleViewAction();
    if (!toggle->shortcut().isEmpty() || !pane->GetFocusAction())
        return;
    toggle->setShortcut(pane->GetFocusAction()->shortcut());
    toggle->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace

KyMainWindow* KyMainWindow::s_MainWindow = nullptr;

KyMainWindow::KyMainWindow()
    : KyFrameWindow<QMainWindow>(nullptr), m_Title(), m_OutputPane(nullptr), m_PositionLabel(nullptr)
{
    s_MainWindow = this;
}

KyMainWindow::~KyMainWindow()
{
    // Nothing may reach a destroyed window through Instance().
    if (s_MainWindow == this)
        s_MainWindow = nullptr;
}

KyMainWindow* KyMainWindow::Instance()
{
    return s_MainWindow;
}

void KyMainWindow::InitializeWindow(const QString& title, const QString& uiFile)
{
    m_Title = title;
    setWindowTitle(title);
    setUnifiedTitleAndToolBarOnMac(true);

    // A relative name is taken from the application directory, an absolute one as it stands.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(uiFile);
    QString loadError;
    const bool loaded = m_CommandBuilder.InitializeCommands(path);
    MarkCommandFileFailed(this, !loaded);
    if (!loaded) {
        loadError = m_CommandBuilder.GetLastError();
        if (loadError.isEmpty())
            loadError = path + QStringLiteral(":0: the command file could not be loaded");
        // Shown as it stands, untranslated; the window is built all the same.
        QMessageBox::warning(this, QStringLiteral("Critical Error"), QStringLiteral("Failed to load User interface"),
                             QMessageBox::Ok, QMessageBox::NoButton);
    }

    CreateStatusBar();
    CreateDockWindows();
    // The box says that the file did not load; the console keeps why, where
    // it can be read and copied after the box is gone.
    if (!loadError.isEmpty()) {
        if (KyOutputDockPane* console = GetOutputPane())
            console->OnDebugWarning(loadError);
    }
    if (QWidget* central = CreateCentralWidget())
        setCentralWidget(central);
    OnInitilizedUI();
}

QMenu* KyMainWindow::AddMenu(const QString& title)
{
    return menuBar()->addMenu(title);
}

QToolBar* KyMainWindow::AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area)
{
    QToolBar* toolBar = new QToolBar(name, this);
    toolBar->setObjectName(name);
    QMainWindow::addToolBar(area, toolBar);
    // Adding it gives the toolbar the orientation of its area; the one asked
    // for is set afterwards so that it holds in any area.
    toolBar->setOrientation(orientation);
    return toolBar;
}

void KyMainWindow::WantInput(const QString& prompt, int option, long loopId)
{
    if (m_OutputPane) {
        m_OutputPane->WantInput(prompt, option, loopId);
        return;
    }
    // Nobody can answer: the wait that follows ends as soon as it runs, as a
    // wait without an answer (code 0), and GetInput then gives "". Posted,
    // since the wait has not begun yet; delivered by the wait's own loop.
    const int id = static_cast<int>(loopId);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [id] { API::GlobalInstance::application.ExitEventLoop(id, false); },
        Qt::QueuedConnection);
}

KySavedLayout* KyMainWindow::EnableSavedLayout(const QString& group)
{
    if (auto* found = findChild<KySavedLayout*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new KySavedLayout(this, group);
}

QString KyMainWindow::GetInput() const
{
    if (m_OutputPane)
        return m_OutputPane->GetInput();
    return QString();
}

QWidget* KyMainWindow::CreateCentralWidget()
{
    KyWindow3d* view = new KyWindow3d(this);
    Create3dViewToolBar(view);
    return view;
}

void KyMainWindow::CreateStatusBar()
{
    m_PositionLabel = new KyPositionLabel(statusBar());
    statusBar()->addPermanentWidget(m_PositionLabel, 0);
}

void KyMainWindow::CreateDockWindows()
{
    m_OutputPane = new KyOutputDockPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_OutputPane);
    if (QMenu* windowMenu = m_CommandBuilder.GetOrCreateMenu(tr("&Window")))
        windowMenu->addAction(m_OutputPane->toggleViewAction());
    ShowConsoleKeyInMenu(m_OutputPane);
}

bool KyMainWindow::EnableSavedHistory(const QString& group)
{
    if (!m_OutputPane || group.isEmpty())
        return false;
    if (m_OutputPane->GetHistoryGroup() != group)
        m_OutputPane->KeepHistory(group);
    return true;
}

KyWindow3d* KyMainWindow::GetActiveView()
{
    return dynamic_cast<KyWindow3d*>(centralWidget());
}

void KyMainWindow::OnInitilizedUI()
{
}

void KyMainWindow::OnDebugWarning(const std::string& text)
{
    if (m_OutputPane)
        m_OutputPane->OnDebugWarning(FromPlatform(text));
}

void KyMainWindow::AppendConsoleLine(ConsoleLine kind, const QString& text)
{
    if (!m_OutputPane)
        return;
    KyOutputDockPane::LineKind line = KyOutputDockPane::InformationLine;
    switch (kind) {
    case ConsoleLine::Information:
        line = KyOutputDockPane::InformationLine;
        break;
    case ConsoleLine::Warning:
        line = KyOutputDockPane::WarningLine;
        break;
    case ConsoleLine::Error:
        line = KyOutputDockPane::ErrorLine;
        break;
    case ConsoleLine::Result:
        line = KyOutputDockPane::ResultLine;
        break;
    }
    m_OutputPane->AppendMessage(line, text);
}

void KyMainWindow::OnMousePositionChanged(const API::Vector3& position)
{
    // A report that comes before the status bar exists has nowhere to go.
    if (!m_PositionLabel)
        return;
    if (auto* label = dynamic_cast<KyPositionLabel*>(m_PositionLabel)) {
        label->ShowPosition(position);
        return;
    }
    // A label of a derived window's own status bar.
    m_PositionLabel->setText(QStringLiteral("X:%1, Y:%2, Z:%3")
                                 .arg(static_cast<double>(position.x))
                                 .arg(static_cast<double>(position.y))
                                 .arg(static_cast<double>(position.z)));
}

void KyMainWindow::SetModelSize(double size)
{
    if (auto* label = dynamic_cast<KyPositionLabel*>(m_PositionLabel))
        label->SetModelSize(size);
}

} // namespace QtUi
} // namespace Tarvo
