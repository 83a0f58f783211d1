#include "panes/KyStartPage.h"

#include <KyMainWindow.h>

#include <QMdiArea>

namespace Tarvo {
namespace QtUi {

KyStartPage::KyStartPage(QMdiArea* mdiArea)
    : QWidget(mdiArea, Qt::WindowFlags())
{
    m_Ui.setupUi(this);
    // The form keeps a New button for later use; the page offers Open only.
    m_Ui.newButton->setVisible(false);
    connect(m_Ui.openButton, SIGNAL(pressed()), this, SLOT(OnOpenFile()));
}

void KyStartPage::OnOpenFile()
{
    if (KyMainWindow* window = KyMainWindow::Instance())
        window->ExecuteCommand(QStringLiteral("Open"), QString());
}

} // namespace QtUi
} // namespace Tarvo
