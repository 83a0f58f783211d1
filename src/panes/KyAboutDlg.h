#pragma once

#include "ui_AboutDialog.h"

#include <QDialog>

namespace Tarvo {
namespace QtUi {

// The modal About box: the product header, the maker's contact lines and an OK button.
class KyAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit KyAboutDlg(QWidget* parent);
    ~KyAboutDlg() override;

private:
    Ui::AboutDialog m_Ui;
};

} // namespace QtUi
} // namespace Tarvo
