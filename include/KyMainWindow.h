#pragma once

#include <KyFrameWindow.h>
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6's Q_OBJECT declares no trUtf8; this keeps Qt 5 callers compiling,
    // translating as tr does, in this class's context.
    static QString trUtf8(const char* sourceText, const char* disambiguation = nullptr, int n = -1)
    {
        return tr(sourceText, disambiguation, n);
    }
#endif
    KyMainWindow();
    ~KyMainWindow() override;

    // The most recently constructed main window.
    static KyMainWindow* s_MainWindow;
    static KyMainWindow* Instance();
    // The whole bootstrap: configuration file, platform initialisation, library paths.
    static bool InitializeApplication(const QString& configFileName);

    // Lays the toolbar of the ten standard view commands over the view's right edge.
    void Create3dViewToolBar(KyWindow3d* view);
    // Opt-in: keeps the window's size, docks and toolbars under the group,
    // in the library's own file beside the application's settings (see
    // KySavedLayout). Call it after InitializeWindow; a second
    // call returns the same helper.
    KySavedLayout* EnableSavedLayout(const QString& group);
    // Opt-in: keeps the console's history of commands across runs under the
    // group, in the library's own file beside the application's settings
    // (answers to prompts are never kept, neither in memory nor on disk).
    // Call it after InitializeWindow: it loads the kept history at once and
    // saves it with every command. Without it the history lives in memory
    // only. Returns false, keeping nothing, when the window has no console.
    bool EnableSavedHistory(const QString& group);

    virtual void InitializeWindow(const QString& title, const QString& uiFile);
    virtual QMenu* AddMenu(const QString& title);
    virtual QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area);
    virtual bool ExecuteCommand(const QString& commandId, const QString& params);
    virtual void WantInput(const QString& prompt, int option, long loopId);
    virtual QString GetInput() const;
    virtual QWidget* CreateCentralWidget();
    virtual void CreateStatusBar();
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
