#include <KyWaitCursor.h>

#include <KyMainWindow.h>

#include <QGuiApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace Tarvo {
namespace QtUi {

namespace {
// How many wait cursors show a bar, kept on the bar itself.
const char kUsers[] = "_ky_waitCursorUsers";

void Share(QProgressBar* bar)
{
    if (bar)
        bar->setProperty(kUsers, bar->property(kUsers).toInt() + 1);
}

// Drops one user of the bar; the last one schedules its deletion.
void Release(QProgressBar* bar)
{
    if (!bar)
        return;
    const int users = bar->property(kUsers).toInt() - 1;
    bar->setProperty(kUsers, users);
    if (users <= 0)
        bar->deleteLater();
}
} // namespace

KyWaitCursor::KyWaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Without a main window there is no status bar: only the cursor shows.
    KyMainWindow* window = KyMainWindow::Instance();
    if (!window)
        return;
    QStatusBar* statusBar = window->statusBar();
    m_ProgressBar = new QProgressBar(statusBar);
    m_ProgressBar->setTextVisible(false);
    m_ProgressBar->setValue(100);
    Share(m_ProgressBar);
    statusBar->addWidget(m_ProgressBar, 0);
}

KyWaitCursor::KyWaitCursor(const KyWaitCursor& other)
    : m_ProgressBar(other.m_ProgressBar)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Share(m_ProgressBar);
}

KyWaitCursor::~KyWaitCursor()
{
    Release(m_ProgressBar);
    QGuiApplication::restoreOverrideCursor();
}

KyWaitCursor& KyWaitCursor::operator=(const KyWaitCursor& other)
{
    if (m_ProgressBar == other.m_ProgressBar)
        return *this;
    QProgressBar* previous = m_ProgressBar;
    m_ProgressBar = other.m_ProgressBar;
    Share(m_ProgressBar);
    Release(previous);
    return *this;
}

} // namespace QtUi
} // namespace Tarvo
