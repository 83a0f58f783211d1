#pragma once

#include <VelmoraQtExport.h>

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class QListWidgetItem;

namespace Ui {
class ToolBarEditor;
}

namespace Tarvo {
namespace QtUi {

class KyCommandCatalog;
class KyMainWindow;

// A dialog to show or hide each toolbar of a main window, to reorder or
// remove its entries and to add any command of the window or a separator
// to it. OK applies the changes and keeps those of the toolbars the user
// changed under the group, as changes over the command file, in the
// library's own file beside the application's settings; entries of commands
// the window lacks this time stay kept in their places. "Reset to the
// Command File" brings back the toolbars the file made and, with OK,
// forgets every kept change.
class VELMORAQT_EXPORT KyToolBarEditor : public QDialog
{
    Q_OBJECT

public:
    // Applies the toolbars kept under the group to the window; call it once
    // after InitializeWindow. It only reads: what is kept for a toolbar or a
    // command the window lacks is left out this time and stays kept. The
    // kept entries of a toolbar are bounded: each command once, at most 400
    // entries; the rest is dropped with one line on standard error. Returns
    // how many toolbars were changed.
    static int ApplySavedToolBars(KyMainWindow* window, const QString& group);

    KyToolBarEditor(KyMainWindow* window, const QString& group, QWidget* parent = nullptr);
    ~KyToolBarEditor() override;

    // The form record (its widgets are owned by the dialog).
    const Ui::ToolBarEditor* GetForm() const { return m_Form; }
    // The entries the dialog holds for a toolbar: command ids and "-".
    QStringList GetPendingEntries(const QString& toolBar) const { return m_Entries.value(toolBar); }

public slots:
    void accept() override;

private slots:
    void OnToolBarChanged();
    void OnToolBarItemChanged(QListWidgetItem* item);
    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();
    void OnAddSeparator();
    void OnAdd();
    void OnCommandFilterChanged(const QString& text);
    void OnReset();
    void UpdateButtons();

private:
    QString CurrentToolBar() const;
    void ShowEntries();
    void Move(int step);

    Ui::ToolBarEditor* m_Form;
    KyCommandCatalog* m_Catalog;
    QString m_Group;
    QMap<QString, QStringList> m_Entries;
    QMap<QString, bool> m_Visible;
};

} // namespace QtUi
} // namespace Tarvo
