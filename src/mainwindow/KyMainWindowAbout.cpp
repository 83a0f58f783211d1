// The About handler. A plain message box until the About dialog of the panes
// lands and replaces this file.
#include <KyMainWindow.h>

#include <QMessageBox>

namespace Tarvo {
namespace QtUi {

void KyMainWindow::OnAbout()
{
    QMessageBox::about(this, tr("About"), m_Title.isEmpty() ? tr("VelmoraQt") : m_Title);
}

} // namespace QtUi
} // namespace Tarvo
