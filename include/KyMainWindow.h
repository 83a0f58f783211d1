#pragma once

#include <KyFrameWindow.h>
#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

#include <VelmoraAPI/Vector3.h>

#include <QMainWindow>
#include <QString>

#include <string>

class QLabel;
class QMenu;
class QToolBar;

namespace Tarvo {
namespace QtUi {

class KyOutputDockPane;
class KySavedLayout;
class KyWindow3d;

// The process-wide main window: menus and toolbars from a command file, one 3D
// view with its view toolbar, the Output console, the cursor-position label
// and command dispatch. Its public virtual operations are the extension points
// of the library; their order is part of the binary interface.
class VELMORAQT_EXPORT KyMainWindow : public KyFrameWindow<QMainWindow>
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    KyMainWindow();
    ~KyMainWindow() override;

    // The most recently constructed main window.
    static KyMainWindow* s_MainWindow;
    static KyMainWindow* Instance();
    // The whole bootstrap: configuration file, platform initialisation, library
    // paths. Call it after constructing QApplication and before any 3D view or
    // thread of the application exists: when Qt runs on X11 it first sets the
    // process's DISPLAY to the display Qt uses (Qt may have been given another
    // one with -display), so that the platform draws where Qt shows the
    // window. Setting the environment is not safe while other threads run,
    // which is why it happens here, once, and not when a view is made.
    static bool InitializeApplication(const QString& configFileName);

    // Lays the toolbar of the ten standard view commands over the view's right edge.
    void Create3dViewToolBar(KyWindow3d* view);
    // Opt-in: keeps the window's size, docks and toolbars in QSettings under
    // the group (see KySavedLayout). Call it after InitializeWindow; a second
    // call returns the same helper.
    KySavedLayout* EnableSavedLayout(const QString& group);

    virtual void InitializeWindow(const QString& title, const QString& uiFile);
    virtual QMenu* AddMenu(const QString& title);
    virtual QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area);
    virtual bool ExecuteCommand(const QString& commandId, const QString& params);
    virtual void WantInput(const QString& prompt, int option, long loopId);
    virtual QString GetInput() const;
    virtual QWidget* CreateCentralWidget();
    virtual void CreateStatusBar();
    // Called by InitializeWindow after the command file's actions exist: the
    // base makes the Output console, docks it at the bottom and puts its
    // toggle into the "&Window" menu, followed by its "Go to Console" action
    // when that has its key (Ctrl+Shift+O; none when a command file's action
    // already uses it).
    virtual void CreateDockWindows();
    virtual KyWindow3d* GetActiveView();
    virtual void OnInitilizedUI();
    virtual void OnNewDocument();
    virtual void OnSaveDocument();
    virtual void OnSaveAsDocument();
    virtual void OnOpenDocument();
    virtual void OnUndo();
    virtual void OnRedo();
    virtual void OnAbout();
    virtual void OnStartPage();
    virtual void OnClose();
    virtual void OnOnlineExchange();

    void OnDebugWarning(const std::string& text) override;
    void OnMousePositionChanged(const Tarvo::API::Vector3& position) override;

    // The output console made by CreateDockWindows, or null; the prompt road
    // answers at once when there is none.
    KyOutputDockPane* GetOutputPane() const { return m_OutputPane; }
    // The cursor-position label made by CreateStatusBar, or null.
    QLabel* GetPositionLabel() const { return m_PositionLabel; }

private slots:
    void execute(const QString& commandId, const QString& params);

private:
    QString m_Title;
    KyOutputDockPane* m_OutputPane;
    QLabel* m_PositionLabel;
};

} // namespace QtUi
} // namespace Tarvo
