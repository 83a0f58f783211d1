#include "panes/KyStartPage.h"

#include <KyMainWindow.h>

#include "mainwindow/KyAppIdentity.h"

#include <QLabel>

#include <QLayout>
#include <QMdiArea>
#include <QPixmapCache>
#include <QResizeEvent>

namespace Tarvo {
namespace QtUi {

namespace {

const char* const BannerPath = ":/res/dialog/background.png";

// The banner as the form loads it, kept in Qt's pixmap cache.
QPixmap Banner()
{
    QPixmap banner;
    if (!QPixmapCache::find(QString::fromLatin1(BannerPath), &banner)) {
        banner = QPixmap(QString::fromLatin1(BannerPath));
        QPixmapCache::insert(QString::fromLatin1(BannerPath), banner);
    }
    return banner;
}

QMargins operator+(const QMargins& a, const QLayout* layout)
{
    return layout ? a + layout->contentsMargins() : a;
}

} // namespace

KyStartPage::KyStartPage(QMdiArea* mdiArea)
    : QWidget(mdiArea, Qt::WindowFlags()), m_Banner(Banner()), m_Title(nullptr)
{
    m_Ui.setupUi(this);
    // The form keeps a New button for later use; the page offers Open only.
    m_Ui.newButton->setVisible(false);
    connect(m_Ui.openButton, SIGNAL(pressed()), this, SLOT(OnOpenFile()));
    // The banner's size is no minimum of the page (a minimum of its own keeps
    // the layout from setting one): the page can become smaller than the
    // banner, and resizeEvent then scales the banner down to the room left.
    setMinimumSize(1, 1);
    ShowIdentity(KyAppIdentity::Of(KyMainWindow::Instance()));
}

void KyStartPage::ShowIdentity(const KyAppIdentity* identity)
{
    // Without an identity, ever, the page stays as the form makes it.
    if (!identity && !m_Title)
        return;
    if (identity && !m_Title) {
        m_Title = new QLabel(this);
        m_Title->setObjectName(QStringLiteral("applicationTitle"));
        m_Title->setTextFormat(Qt::PlainText);
        QFont font = m_Title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.5);
        m_Title->setFont(font);
        m_Ui.verticalLayout_2->insertWidget(1, m_Title);
    }
    if (m_Title) {
        m_Title->setVisible(identity != nullptr);
        m_Title->setText(identity ? KyAppIdentity::NameAndVersion() : QString());
    }
    m_Banner = Banner();
    if (identity && !identity->Banner().isNull()) {
        // The application's banner is shown whole: scaled down, never cut.
        m_Banner = identity->Banner();
        const QSize most = m_Ui.label->maximumSize();
        if (m_Banner.width() > most.width() || m_Banner.height() > most.height())
            m_Banner = m_Banner.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_Ui.label->setPixmap(m_Banner);
    m_Ui.label->setMinimumSize(0, 0);
    if (isVisible())
        resizeEvent(nullptr);
}

void KyStartPage::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const QPixmap banner = m_Banner;
    if (banner.isNull())
        return;
    // The banner as the form shows it: at most the label's maximum size, its
    // lowest rows cut off.
    const QSize natural = banner.size().boundedTo(m_Ui.label->maximumSize());
    const QMargins margins = QMargins() + m_Ui.horizontalLayout_2 + m_Ui.horizontalLayout + m_Ui.verticalLayout_2;
    const int spacing = std::max(0, m_Ui.verticalLayout_2->spacing());
    int buttons = std::max(m_Ui.openButton->minimumHeight(), m_Ui.openButton->sizeHint().height());
    if (m_Title && m_Title->isVisibleTo(this))
        buttons += m_Title->sizeHint().height() + spacing;
    const QSize room(width() - margins.left() - margins.right(),
                     height() - margins.top() - margins.bottom() - buttons - 2 * spacing);
    if (room.width() >= natural.width() && room.height() >= natural.height()) {
        if (m_Ui.label->property("pixmap").value<QPixmap>().size() != banner.size()) {
            m_Ui.label->setPixmap(banner);
            m_Ui.label->setMinimumSize(natural);
        }
        return;
    }
    const QSize fitted = natural.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    if (m_Ui.label->property("pixmap").value<QPixmap>().size() != fitted) {
        m_Ui.label->setPixmap(banner.copy(QRect(QPoint(0, 0), natural))
                                  .scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_Ui.label->setMinimumSize(fitted);
    }
}

void KyStartPage::OnOpenFile()
{
    if (KyMainWindow* window = KyMainWindow::Instance())
        window->ExecuteCommand(QStringLiteral("Open"), QString());
}

} // namespace QtUi
} // namespace Tarvo
