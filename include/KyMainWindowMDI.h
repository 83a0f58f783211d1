#pragma once

#include <KyMainWindow.h>
#include <KyTrUtf8.h>
#include <VelmoraQtExport.h>

class QMdiSubWindow;

namespace Tarvo {
namespace QtUi {

class KyWindow3d;

// The multi-document main window: a tabbed MDI area whose first tab is the
// start page; every "New" adds a tab with a 3D view and its view toolbar. The
// active view is the view of the current tab.
class VELMORAQT_EXPORT KyMainWindowMDI : public KyMainWindow
{
    Q_OBJECT

public:
    // Qt 6 too: a static trUtf8 that translates as tr does.
    VELMORAQT_TRUTF8
    KyMainWindowMDI();
    ~KyMainWindowMDI() override;

    // Adds a maximised tab with a new view and returns the view; null when the
    // central widget is not the MDI area (before InitializeWindow, or in a
    // derived window that makes another central widget).
    KyWindow3d* AddViewTab(const QString& title);

protected:
    QWidget* CreateCentralWidget() override;
    KyWindow3d* GetActiveView() override;
    void OnInitilizedUI() override;
    void OnNewDocument() override;
    void OnSaveDocument() override;
    void OnSaveAsDocument() override;
    void OnOpenDocument() override;
    void OnUndo() override;
    void OnRedo() override;
    void OnStartPage() override;
    void OnClose() override;

private slots:
    void OnSubWindowActivated(QMdiSubWindow* pSubWindow);
};

} // namespace QtUi
} // namespace Tarvo
