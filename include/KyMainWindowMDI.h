#pragma once

#include <KyMainWindow.h>
#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

class QMdiSubWindow;

namespace Tarvo {
namespace QtUi {

class KyWindow3d;

/// The multi-document main window: a tabbed MDI area whose first tab is the
/// start page; every "New" adds a tab with a 3D view and its view toolbar. The
/// active view is the view of the current tab.
///
/// Derive from it as from KyMainWindow. It makes several of KyMainWindow's
/// overrides protected: call CreateCentralWidget(), GetActiveView(), the
/// document handlers, OnStartPage() and OnClose() through a KyMainWindow
/// pointer or reference (they stay virtual and public there), or from a
/// derived class.
class VELMORAQT_EXPORT KyMainWindowMDI : public KyMainWindow
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    /// Makes the window as KyMainWindow() does: no widgets yet, and the new
    /// window is the process-wide one.
    KyMainWindowMDI();
    /// Destroys the window with its tabs and views.
    ~KyMainWindowMDI() override;

    /// Adds a maximised tab with a new view and its view toolbar, makes it the
    /// current tab and returns the view. Closing the tab destroys the view.
    /// \param title the tab's title
    /// \return the new view; null when the central widget is not the MDI area
    ///         (before InitializeWindow(), or in a derived window that makes
    ///         another central widget)
    KyWindow3d* AddViewTab(const QString& title);

protected:
    /// Makes the tabbed MDI area (movable tabs; a view tab can be closed, the
    /// start page cannot).
    QWidget* CreateCentralWidget() override;
    /// The view of the current tab; null when the start page or no tab is
    /// current.
    KyWindow3d* GetActiveView() override;
    /// Adds the start page as the first tab; its Open button sends "Open" to
    /// ExecuteCommand().
    void OnInitilizedUI() override;
    /// Adds a view tab titled "{3D}" (AddViewTab()).
    void OnNewDocument() override;
    /// Empty, as in the base.
    void OnSaveDocument() override;
    /// Empty, as in the base.
    void OnSaveAsDocument() override;
    /// Empty, as in the base.
    void OnOpenDocument() override;
    /// Empty, as in the base.
    void OnUndo() override;
    /// Empty, as in the base.
    void OnRedo() override;
    /// Opens the home page as the base does; it does not bring back a closed
    /// start page tab.
    void OnStartPage() override;
    /// Closes the window as the base does.
    void OnClose() override;

private slots:
    void OnSubWindowActivated(QMdiSubWindow* pSubWindow);
};

} // namespace QtUi
} // namespace Tarvo
