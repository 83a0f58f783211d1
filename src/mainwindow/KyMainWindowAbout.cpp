// The About handler of the main window.
#include <KyMainWindow.h>

#include "panes/KyAboutDlg.h"

namespace Tarvo {
namespace QtUi {

void KyMainWindow::OnAbout()
{
    KyAboutDlg dialog(this);
    dialog.exec();
}

} // namespace QtUi
} // namespace Tarvo
