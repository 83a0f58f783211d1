#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace Tarvo {
namespace QtUi {

class KyMainWindow;

// What an application asked the About box and the start page to show of its
// own (KyMainWindow::SetApplicationIdentity): its banner and a notice. The
// name and version are QCoreApplication's, read whenever they are shown.
// A child of the main window; without one both show the library's defaults.
class KyAppIdentity : public QObject
{
public:
    // The window's identity, or null when the application set none.
    static const KyAppIdentity* Of(const KyMainWindow* window);
    // The window's identity, made on the first call.
    static KyAppIdentity* Ensure(KyMainWindow* window);

    QPixmap Banner() const { return m_Banner; }
    void SetBanner(const QPixmap& banner) { m_Banner = banner; }
    QString Notice() const { return m_Notice; }
    void SetNotice(const QString& notice) { m_Notice = notice; }

    // "Name version": QGuiApplication's display name (QCoreApplication's name
    // when it has none) and QCoreApplication's version, if any.
    static QString NameAndVersion();

private:
    explicit KyAppIdentity(QObject* parent);

    QPixmap m_Banner;
    QString m_Notice;
};

} // namespace QtUi
} // namespace Tarvo
