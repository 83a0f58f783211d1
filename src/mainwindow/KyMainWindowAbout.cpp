// The About handler of the main window.
#include <KyMainWindow.h>

#include "mainwindow/KyAppIdentity.h"
#include "panes/KyAboutDlg.h"
#include "panes/KyStartPage.h"

namespace Tarvo {
namespace QtUi {

void KyMainWindow::SetApplicationIdentity(const QPixmap& banner, const QString& notice)
{
    KyAppIdentity* identity = KyAppIdentity::Ensure(this);
    identity->SetBanner(banner);
    identity->SetNotice(notice);
    // The search goes down through all levels, so a start page inside a tab is found too; one that
    // is already open changes at once.
    for (KyStartPage* page : findChildren<KyStartPage*>())
        page->ShowIdentity(identity);
}

void KyMainWindow::OnAbout()
{
    // exec() returns only once the dialog is closed.
    KyAboutDlg dialog(this);
    dialog.exec();
}

} // namespace QtUi
} // namespace Tarvo
