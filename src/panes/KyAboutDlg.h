#pragma once

#include "ui_AboutDialog.h"

#include <QDialog>

namespace Tarvo {
namespace QtUi {

class KyAppIdentity;

// The modal About box: the product header, the maker's contact lines and an OK button.
class KyAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit KyAboutDlg(QWidget* parent);
    ~KyAboutDlg() override;

    // Shows the application's name, version, notice, organisation and banner
    // in place of the maker's; the constructor calls it when the main window
    // has an identity (KyMainWindow::SetApplicationIdentity).
    void ShowIdentity(const KyAppIdentity& identity);

private:
    Ui::AboutDialog m_Ui;
};

} // namespace QtUi
} // namespace Tarvo
