#include "panes/KyAboutDlg.h"

#include <KyProductSettings.h>

namespace Tarvo {
namespace QtUi {

KyAboutDlg::KyAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    m_Ui.setupUi(this);
    // The addresses and the copyright notice are product settings chosen when
    // the library is configured; the form holds the translated captions.
    m_Ui.label->setText(m_Ui.label->text() + QString::fromUtf8(VELMORA_ABOUT_EMAIL));
    m_Ui.label_2->setText(m_Ui.label_2->text() + QString::fromUtf8(VELMORA_ABOUT_WEBSITE));
    m_Ui.label_3->setText(QString::fromUtf8(VELMORA_ABOUT_COPYRIGHT));
    setModal(true);
}

KyAboutDlg::~KyAboutDlg() = default;

} // namespace QtUi
} // namespace Tarvo
