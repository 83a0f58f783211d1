#pragma once

#include <KyMainWindowMDI.h>

#include <QString>

#include <set>

namespace Tarvo {
namespace QtUi {
class KyRecentFiles;
class KyTestManagerPane;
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
    // console and changes nothing; the result tells which happened.
    bool OpenStlFile(const QString& fileName);

    // Applies one of the library's style sheets (":/qss/darkgray.qss" or
    // ":/qss/lightgray.qss") to the whole application.
    bool ApplyTheme(const QString& resource);

    // Waits until every visible view has drawn a picture, then saves the
    // screen area of the window, the views' native windows included. Returns
    // false when the file could not be written or the views did not draw in
    // time (the picture is saved all the same in that case).
    bool SaveScreenshot(const QString& fileName, int timeoutMs);

    // Adds a line to the console.
    void ShowMessage(const QString& text);

    bool ExecuteCommand(const QString& commandId, const QString& params) override;
    QMenu* AddMenu(const QString& title) override;
    QToolBar* AddToolBar(const QString& name, Qt::Orientation orientation, Qt::ToolBarArea area) override;
    void CreateDockWindows() override;

    void OnSelectElement(const std::set<int>& ids) override;

protected:
    QWidget* CreateCentralWidget() override;
    void OnOpenDocument() override;
    void OnSaveDocument() override;
    void OnSaveAsDocument() override;
    void OnUndo() override;
    void OnRedo() override;

    // --- The user's own window (DemoCustomisation.cpp) ---------------------
public:
    // Adds "Open Recent" to the File menu and, when restoreSaved, applies the
    // user's shortcuts and toolbars and restores the saved window layout
    // (saved again when the window closes). Call it after InitializeWindow.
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
    Tarvo::QtUi::KyTestManagerPane* m_TestManager;
    QMenu* m_WindowMenu;
    QString m_LastFolder;
    int m_NextNodeId;
};

} // namespace Demo
