#pragma once

#include <KyFrameWindow.h>
#include <VelmoraQtExport.h>

#include <VelmoraAPI/Vector3.h>

#include <QMainWindow>
#include <QPixmap>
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
    /// The kinds of line an application writes to the console (AppendConsoleLine).
    enum class ConsoleLine {
        Information,  ///< what happened, e.g. a file was opened
        Warning,      ///< something the user should look at; the platform's warnings look alike
        Error,        ///< something failed, e.g. a file could not be read
        Result        ///< the answer of a command
    };

    KyMainWindow();
    ~KyMainWindow() override;

    // The most recently constructed main window.
    static KyMainWindow* s_MainWindow;
    static KyMainWindow* Instance();
    // The whole bootstrap: configuration file, platform initialisation, library paths.
    static bool InitializeApplication(const QString& configFileName);

    // Lays the toolbar of the ten standard view commands over the view's right edge.
    void Create3dViewToolBar(KyWindow3d* view);
    // Opt-in: keeps the window's size, docks and toolbars in QSettings under
    // the group (see KySavedLayout). Call it after InitializeWindow; a second
    // call returns the same helper.
    KySavedLayout* EnableSavedLayout(const QString& group);

    /// Opt-in: the About box and the start page name the application instead
    /// of the platform's maker. Both show its name and version as the
    /// application object gives them (QGuiApplication::applicationDisplayName(),
    /// which is applicationName() unless set, and applicationVersion(); read
    /// each time they are shown) and the banner, scaled to fit with its
    /// proportions kept: across the About box's header (437 x 85 pixels) and
    /// above the start page's Open button (at most 600 x 200). The About box
    /// also shows the notice (e.g. a copyright line) and the organisation
    /// (organizationName(), organizationDomain()). A null banner keeps the
    /// library's images. A start page already shown changes at once. The
    /// library never calls it: without it both show the library's defaults.
    void SetApplicationIdentity(const QPixmap& banner, const QString& notice = QString());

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

    /// Appends one line of the application's own to the console, drawn in its
    /// kind's colour (readable, at least 4.5:1, on the console's background in
    /// either theme and without one) and carrying its kind in the item's kind
    /// role. The library calls it for nothing of its own; OnDebugWarning stays
    /// the platform's road. Does nothing before CreateDockWindows made the console.
    void AppendConsoleLine(ConsoleLine kind, const QString& text);

    void OnDebugWarning(const std::string& text) override;
    void OnMousePositionChanged(const Tarvo::API::Vector3& position) override;

    // The output console made by CreateDockWindows, or null; the prompt road
    // answers at once when there is none.
    KyOutputDockPane* GetOutputPane() const { return m_OutputPane; }
    /// Tells the status bar how large the model is (its largest extent, in
    /// model units), which fixes the decimals of the cursor position: 2 for a
    /// model of 100 units, 4 for one of 1 unit, between 0 and 6; 3 until told.
    /// The library never calls it; call it after InitializeWindow, e.g. when a
    /// file is opened. Does nothing for a label that CreateStatusBar did not make.
    void SetModelSize(double size);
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
