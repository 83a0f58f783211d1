#pragma once

#include <KyFrameWindow.h>
#include <KyTrUtf8.h>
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

/// The process-wide main window: menus, toolbars and actions from a command
/// file, one 3D view with its view toolbar, the Output console, the
/// cursor-position label and command dispatch.
///
/// An application derives its window from this class (or from
/// KyMainWindowMDI), constructs it after InitializeApplication(), calls
/// InitializeWindow() and shows it. The 21 public virtual operations, from
/// InitializeWindow() to OnOnlineExchange(), are the library's extension
/// points: override the document handlers to open, save, undo and redo your
/// documents, the window builders to change what the window is made of, and
/// ExecuteCommand() to handle commands of your own. Their order is part of the
/// binary interface. The window is also the platform's listener
/// (KyEventListener): it shows the platform's warnings on the console and the
/// cursor position in the status bar, and serves the platform's prompts.
///
/// The spelling of some exported names, OnInitilizedUI() here, is part of the
/// binary interface and stays as it is.
class VELMORAQT_EXPORT KyMainWindow : public KyFrameWindow<QMainWindow>
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    /// The kinds of line an application writes to the console (AppendConsoleLine).
    enum class ConsoleLine {
        Information,  ///< what happened, e.g. a file was opened
        Warning,      ///< something the user should look at; the platform's warnings look alike
        Error,        ///< something failed, e.g. a file could not be read
        Result        ///< the answer of a command
    };

    /// Makes a top-level window without widgets and makes it the process-wide
    /// main window (Instance()), replacing any earlier one. The widgets come
    /// with InitializeWindow().
    KyMainWindow();
    /// Destroys the window; when it is the process-wide one, Instance() gives
    /// null from then on.
    ~KyMainWindow() override;

    /// The process-wide main window, the one Instance() returns. Exists for
    /// the binary interface only: applications read it through Instance() and
    /// never write it.
    static KyMainWindow* s_MainWindow;
    /// The process-wide main window: the most recently constructed one that
    /// still exists, or null. The command builder, the console, the test
    /// manager, the start page, the wait cursor and the platform's prompts
    /// reach the window only through it.
    static KyMainWindow* Instance();
    /// The whole bootstrap, called once before the first window is made:
    /// names the configuration file to the platform, initialises the platform
    /// with the application directory (once per process) and tells it the
    /// texture and model library folders, "<application directory>/../Library/Textures/"
    /// and ".../Library/Model/", on every call. Call it after constructing
    /// QApplication and before any 3D view or thread of the application
    /// exists: when Qt runs on X11 it first sets the process's DISPLAY to the
    /// display Qt uses (Qt may have been given another one with -display), so
    /// that the platform draws where Qt shows the window. Setting the
    /// environment is not safe while other threads run, which is why it
    /// happens here, once, and not when a view is made.
    /// \param configFileName the platform's configuration file, which the
    ///        platform reads
    /// \return false when the platform could not be initialised (the
    ///         platform says why); true on every later call
    static bool InitializeApplication(const QString& configFileName);

    /// Lays the toolbar of the ten standard view commands over the view's right
    /// edge; its buttons run their commands on that view directly, bypassing
    /// ExecuteCommand(). CreateCentralWidget() calls it for the window's view,
    /// KyMainWindowMDI for every view tab; call it for views of your own.
    /// \param view the view that gets the toolbar; it owns the toolbar
    void Create3dViewToolBar(KyWindow3d* view);
    /// Opt-in: keeps the window's size, docks and toolbars under the group, in
    /// the library's own file beside the application's settings, and restores
    /// them at once (see KySavedLayout). Call it after InitializeWindow().
    /// \param group the group that holds the layout
    /// \return the helper, a child of the window; a second call returns the
    ///         same helper
    KySavedLayout* EnableSavedLayout(const QString& group);
    /// Opt-in: keeps the console's history of commands across runs under the
    /// group, in the library's own file beside the application's settings
    /// (answers to prompts are never kept, neither in memory nor on disk).
    /// Call it after InitializeWindow(): it loads the kept history at once and
    /// saves it with every command. Without it the history lives in memory
    /// only.
    /// \param group the group that holds the history
    /// \return false, keeping nothing, when the window has no console
    bool EnableSavedHistory(const QString& group);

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

    /// Builds the window, in this order: sets the title; loads the command file
    /// and makes its menus, toolbars and actions (a file that does not load is
    /// reported once in a warning box and on the console, and the window is
    /// built all the same); CreateStatusBar(); CreateDockWindows();
    /// CreateCentralWidget(), which becomes the central widget; and last
    /// OnInitilizedUI(). An override should call the base.
    /// \param title the window title
    /// \param uiFile the command file; a relative path is taken from the
    ///        application directory (not the current one), an absolute one as
    ///        it stands
    virtual void InitializeWindow(const QString& title, const QString& uiFile);
    /// Makes a menu for the command file. The command builder calls it once
    /// per menu title, in the order in which the file first names them, and
    /// CreateDockWindows() for "&Window". The base appends a menu with that
    /// title to the menu bar. An override may return an existing menu (two
    /// titles, one menu) or null (the records of that menu get no entry).
    /// \return the menu, owned by the window, or null
    virtual QMenu* AddMenu(const QString& title);
    /// Makes a toolbar for the command file. The command builder calls it once
    /// per toolbar name. The base adds a toolbar with that title and object
    /// name in the area, with the orientation. An override may return null
    /// (the records of that toolbar get no button).
    /// \param name the toolbar's name in the command file
    /// \param orientation from the file's toolbar record, horizontal without one
    /// \param area from the file's toolbar record, the top without one
    /// \return the toolbar, owned by the window, or null
    virtual QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area);
    /// Runs a command. Every action of the command file, a line typed on the
    /// console and the start page's Open button end here. The base first ends
    /// any prompt still waiting (without an answer), then runs the handler of
    /// the ten built-in ids ("Open", "New", "Save", "SaveAs", "Undo", "Redo",
    /// "About", "Quit", "Start", "OnlineExchange") or else hands the command
    /// to the active view (KyWindow3d::ExecuteCommand()). Override it for
    /// commands of your own and call the base for the rest.
    /// \param commandId the id, compared exactly and case-sensitively
    /// \param params the parameter string; empty when there is none
    /// \return true when a handler ran or the view handled the command; false
    ///         without an active view or when the view did not handle it (a
    ///         console line is then retried as the platform's "expr" command)
    virtual bool ExecuteCommand(const QString& commandId, const QString& params);
    /// Shows a prompt of the platform. Called by OnGetInput() before the wait;
    /// the base hands the prompt to the console, which shows it and puts the
    /// focus in its input line. Without a console the wait ends at once
    /// without an answer.
    /// \param prompt the text shown to the user
    /// \param option the platform's option, passed on unchanged; this library
    ///        does not read it
    /// \param loopId the id of the wait that the answer ends
    virtual void WantInput(const QString& prompt, int option, long loopId);
    /// The answer to the last prompt. Called by OnGetInput() after the wait;
    /// the base hands over the console's stored answer, leaves none behind and
    /// ends the prompt.
    /// \return the answer as typed; empty without an answer or a console
    virtual QString GetInput() const;
    /// Makes the central widget. Called by InitializeWindow(). The base makes a
    /// KyWindow3d with its view toolbar (Create3dViewToolBar()).
    /// \return the central widget, or null to keep none
    virtual QWidget* CreateCentralWidget();
    /// Makes the status bar's contents. Called by InitializeWindow(). The base
    /// adds the cursor-position label (GetPositionLabel()).
    virtual void CreateStatusBar();
    /// Makes the docks. Called by InitializeWindow() after the command file's
    /// actions exist. The base adds the Output console at the bottom, with its
    /// toggle in the "&Window" menu; the toggle shows the console's key
    /// (Ctrl+Shift+O; none when a command file's action already uses it).
    /// Call it, then add your own docks.
    virtual void CreateDockWindows();
    /// The view that commands not built in go to, and that test cases run on.
    /// The base returns the central widget when it is a KyWindow3d.
    /// \return the active view, or null when there is none
    virtual KyWindow3d* GetActiveView();
    /// Called last by InitializeWindow(), when every part of the window exists.
    /// Empty in the base; KyMainWindowMDI adds its start page here.
    virtual void OnInitilizedUI();
    /// The handler of "New". Empty in the base.
    virtual void OnNewDocument();
    /// The handler of "Save". Empty in the base.
    virtual void OnSaveDocument();
    /// The handler of "SaveAs". Empty in the base.
    virtual void OnSaveAsDocument();
    /// The handler of "Open" (also the start page's Open button). Empty in the
    /// base.
    virtual void OnOpenDocument();
    /// The handler of "Undo". Empty in the base.
    virtual void OnUndo();
    /// The handler of "Redo". Empty in the base.
    virtual void OnRedo();
    /// The handler of "About". The base shows the About box modally.
    virtual void OnAbout();
    /// The handler of "Start". The base opens the product's home page in the
    /// desktop's web browser.
    virtual void OnStartPage();
    /// The handler of "Quit". The base closes the window.
    virtual void OnClose();
    /// The handler of "OnlineExchange". The base opens the online exchange's
    /// apps page in the desktop's web browser.
    virtual void OnOnlineExchange();

    /// Appends one line of the application's own to the console, drawn in its
    /// kind's colour (readable, at least 4.5:1, on the console's background in
    /// either theme and without one) and carrying its kind in the item's kind
    /// role. The library calls it for nothing of its own; OnDebugWarning stays
    /// the platform's road. Does nothing before CreateDockWindows made the console.
    void AppendConsoleLine(ConsoleLine kind, const QString& text);

    /// Shows a warning of the platform on the console; without a console it is
    /// dropped.
    void OnDebugWarning(const std::string& text) override;
    /// Shows the point under the cursor, in model coordinates, in the status
    /// bar's position label; before CreateStatusBar() it is dropped.
    void OnMousePositionChanged(const Tarvo::API::Vector3& position) override;

    /// The Output console made by CreateDockWindows(). Its class is internal:
    /// an application may test the pointer against null (a window without a
    /// console answers every prompt at once with an empty string) and must do
    /// nothing else with it.
    /// \return the console, or null before CreateDockWindows() or when an
    ///         override made none
    KyOutputDockPane* GetOutputPane() const { return m_OutputPane; }
    /// Tells the status bar how large the model is (its largest extent, in
    /// model units), which fixes the decimals of the cursor position: 2 for a
    /// model of 100 units, 4 for one of 1 unit, between 0 and 6; 3 until told.
    /// The library never calls it; call it after InitializeWindow(), e.g. when a
    /// file is opened. Does nothing for a label that CreateStatusBar() did not make.
    /// \param size the model's largest extent, in model units
    void SetModelSize(double size);
    /// The cursor-position label made by CreateStatusBar().
    /// \return the label, or null before CreateStatusBar() or when an override
    ///         made none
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
