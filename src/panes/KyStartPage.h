#pragma once

#include "ui_StartPage.h"

#include <QWidget>

class QMdiArea;

namespace Tarvo {
namespace QtUi {

// The welcome page of the multi-document window: the product banner and an
// Open button that runs the main window's "Open" command.
class KyStartPage : public QWidget
{
    Q_OBJECT

public:
    explicit KyStartPage(QMdiArea* mdiArea);

protected:
    // Where the page is smaller than its banner (a small screen, a large
    // scale), the banner is shown scaled down to fit instead of being cut.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnOpenFile();

private:
    Ui::StartPage m_Ui;
};

} // namespace QtUi
} // namespace Tarvo
