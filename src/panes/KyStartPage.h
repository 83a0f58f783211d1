#pragma once

#include "ui_StartPage.h"

#include <QWidget>

class QLabel;
class QMdiArea;

namespace Tarvo {
namespace QtUi {

class KyAppIdentity;

// The welcome page of the multi-document window: the product banner and an
// Open button that runs the main window's "Open" command.
class KyStartPage : public QWidget
{
    Q_OBJECT

public:
    explicit KyStartPage(QMdiArea* mdiArea);

    // Shows the application's banner (when it has one) and its name and
    // version above the Open button; null goes back to the library's page.
    // The constructor calls it with the main window's identity, if any.
    void ShowIdentity(const KyAppIdentity* identity);

protected:
    // Where the page is smaller than its banner (a small screen, a large
    // scale), the banner is shown scaled down to fit instead of being cut.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnOpenFile();

private:
    Ui::StartPage m_Ui;
    // The banner shown: the library's, or the application's.
    QPixmap m_Banner;
    // The application's name and version, under the banner; hidden without an identity.
    QLabel* m_Title;
};

} // namespace QtUi
} // namespace Tarvo
