#include "panes/KyStartPage.h"

#include <KyMainWindow.h>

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
    : QWidget(mdiArea, Qt::WindowFlags())
{
    m_Ui.setupUi(this);
    // The form keeps a New button for later use; the page offers Open only.
    m_Ui.newButton->setVisible(false);
    connect(m_Ui.openButton, SIGNAL(pressed()), this, SLOT(OnOpenFile()));
    // The banner's size is no minimum of the page (a minimum of its own keeps
    // the layout from setting one): the page can become smaller than the
    // banner, and resizeEvent then scales the banner down to the room left.
    setMinimumSize(1, 1);
}

void KyStartPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QPixmap banner = Banner();
    if (banner.isNull())
        return;
    // The banner as the form shows it: at most the label's maximum size, its
    // lowest rows cut off.
    const QSize natural = banner.size().boundedTo(m_Ui.label->maximumSize());
    const QMargins margins = QMargins() + m_Ui.horizontalLayout_2 + m_Ui.horizontalLayout + m_Ui.verticalLayout_2;
    const int spacing = std::max(0, m_Ui.verticalLayout_2->spacing());
    const int buttons = std::max(m_Ui.openButton->minimumHeight(), m_Ui.openButton->sizeHint().height());
    const QSize room(event->size().width() - margins.left() - margins.right(),
                     event->size().height() - margins.top() - margins.bottom() - buttons - 2 * spacing);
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
