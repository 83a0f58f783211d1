#include "panes/KyAboutDlg.h"

#include <KyProductSettings.h>

#include <KyMainWindow.h>

#include "mainwindow/KyAppIdentity.h"

#include <QCoreApplication>
#include <QLabel>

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
    if (const KyAppIdentity* identity = KyAppIdentity::Of(qobject_cast<KyMainWindow*>(parent)))
        ShowIdentity(*identity);
}

void KyAboutDlg::ShowIdentity(const KyAppIdentity& identity)
{
    const QPixmap banner = identity.Banner();
    if (!banner.isNull()) {
        // Over the header's own image, which the style sheet draws.
        m_Ui.aboutHeader->setStyleSheet(QStringLiteral("QFrame#aboutHeader{background:none}"));
        auto* image = new QLabel(m_Ui.aboutHeader);
        image->setObjectName(QStringLiteral("applicationBanner"));
        image->setGeometry(m_Ui.aboutHeader->rect());
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(banner.scaled(m_Ui.aboutHeader->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QString organisation = QCoreApplication::organizationName();
    const QString domain = QCoreApplication::organizationDomain();
    if (!domain.isEmpty())
        organisation = organisation.isEmpty() ? domain : organisation + QStringLiteral(", ") + domain;
    // The lines as wide as the box allows: an application's texts are its own length.
    const QStringList lines{KyAppIdentity::NameAndVersion(), identity.Notice(), organisation};
    QLabel* const labels[] = {m_Ui.label, m_Ui.label_2, m_Ui.label_3};
    for (int index = 0; index < 3; ++index) {
        labels[index]->setTextFormat(Qt::PlainText);
        labels[index]->setText(lines.at(index));
        labels[index]->resize(width() - 2 * labels[index]->x(), labels[index]->height());
    }
}

KyAboutDlg::~KyAboutDlg() = default;

} // namespace QtUi
} // namespace Tarvo
