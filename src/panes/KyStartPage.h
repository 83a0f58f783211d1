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

private slots:
    void OnOpenFile();

private:
    Ui::StartPage m_Ui;
};

} // namespace QtUi
} // namespace Tarvo
