#pragma once

#include <KyMainWindowMDI.h>

#include <QString>

class QActionGroup;

#include <memory>
#include <set>
#include <string>

namespace Tarvo {
namespace QtUi {
class KyRecentFiles;
class KyTestManagerPane;
class KyWindow3d;
}
} // namespace Tarvo

namespace Demo {

// The demo's main window: the library's multi-document window with STL
// files opened into view tabs, a test manager docked at the left, two colour
// themes and a screenshot mode for tests and the README.
class DemoWindow : public Tarvo::QtUi::KyMainWindowMDI
{
    Q_OBJECT

public:
    DemoWindow();
    ~DemoWindow() override;

    // The demo's own test cases, listed by the test manager beside the
    // platform's: register them before the window is initialised.
    static void RegisterTestCases();

    // Reads an STL file into the current view tab, or into a new tab when
    // none is current. A file that cannot be read leaves a message on the
    // console and changes nothing; the result tells which happened. The file
    // is read as BeginOpenStlFile does; this waits for the end of the read
    // (the window stays live meanwhile: events are processed).
    bool OpenStlFile(const QString& fileName);
    // The same for a file whose name the system gives as bytes that the
    // locale's encoding cannot hold: path is handed to the reader unchanged,
    // fileName is the name shown (and is not kept among the recent files,
    // which could not open it again).
    bool OpenStlFile(const QString& fileName, const std::string& path);

    // Starts reading an STL file on a thread of its own and returns at once:
    // the status bar shows the progress and a Cancel button, and the window
    // stays live. When the read ends, the mesh goes into the view tab that
    // was current at the start (a new tab when there was none, or when it was
    // closed meanwhile) and StlFileOpened tells the outcome. One file is read
    // at a time: while one is read this says so and returns false.
    bool BeginOpenStlFile(const QString& fileName);
    bool BeginOpenStlFile(const QString& fileName, const std::string& path);
    // True while a file is read.
    bool IsOpeningStlFile() const;
    // Stops the read under way, if any; it ends with StlFileOpened(.., false).
    void CancelOpeningStlFile();

    // Applies one of the library's style sheets (":/qss/darkgray.qss" or
    // ":/qss/lightgray.qss") to the whole application.
    bool ApplyTheme(const QString& resource);

    // Waits until every visible view has drawn a picture, then saves the
    // screen area of the window, the views' native windows included. Returns
    // false when the file could not be written or the views did not draw in
    // time (the picture is saved all the same in that case).
    bool SaveScreenshot(const QString& fileName, int timeoutMs);

    // Adds a line of the demo's own to the console, information unless told.
    void ShowMessage(const QString& text, ConsoleLine kind = ConsoleLine::Information);
    // The next file opened goes into a new view tab of its own, whatever tab
    // is current (the command line's second and later files).
    void OpenNextFileInNewTab();

    bool ExecuteCommand(const QString& commandId, const QString& params) override;
    QMenu* AddMenu(const QString& title) override;
    QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area) override;
    void CreateDockWindows() override;

    void OnSelectElement(const std::set<int>& ids) override;

signals:
    // A read begun by BeginOpenStlFile has ended: opened, failed or cancelled.
    void StlFileOpened(const QString& fileName, bool opened);
    // The feature edges of a file opened are found and drawn: they are looked
    // for on a thread of their own once the mesh is shown.
    void StlEdgesFound(const QString& fileName);

protected:
    void OnOpenDocument() override;
    void OnSaveDocument() override;
    void OnSaveAsDocument() override;
    void OnUndo() override;
    void OnRedo() override;

    // --- The user's own window (DemoCustomisation.cpp) ---------------------
public:
    // Adds "Open Recent" to the File menu and, when restoreSaved, applies the
    // user's shortcuts and toolbars, restores the saved window layout (saved
    // again when the window closes) and keeps the console's commands across
    // runs. Call it after InitializeWindow.
    void EnableCustomisation(bool restoreSaved);
    // The recent files that OpenStlFile feeds; null before EnableCustomisation.
    Tarvo::QtUi::KyRecentFiles* GetRecentFiles() const { return m_RecentFiles; }

private slots:
    void OnRecentFileChosen(const QString& path);

private:
    // "ConfigureShortcuts" and "ConfigureToolbars": true when it was one.
    bool ExecuteCustomisationCommand(const QString& commandId);
    Tarvo::QtUi::KyRecentFiles* m_RecentFiles = nullptr;
    // --------------------------------------------------------------------------

private:
    struct StlLoad;
    // Polls the read under way; shows its progress, and its result once done.
    void OnStlLoadTick();
    void FinishStlLoad();

    std::unique_ptr<StlLoad> m_Load;

    // Names the tab that holds the view after the file shown in it.
    void TitleTabAfterFile(Tarvo::QtUi::KyWindow3d* view, const QString& fileName);

    Tarvo::QtUi::KyTestManagerPane* m_TestManager;
    QMenu* m_WindowMenu;
    // The Dark and Light Theme entries, checked by ApplyTheme.
    void ShowThemeChoice(const QString& resource);
    QActionGroup* m_ThemeGroup = nullptr;
    bool m_NextFileInNewTab = false;
    QString m_LastFolder;
    int m_NextNodeId;
};

} // namespace Demo
