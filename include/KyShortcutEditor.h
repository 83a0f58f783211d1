#pragma once

#include <VelmoraQtExport.h>

#include <QDialog>
#include <QKeySequence>
#include <QMap>
#include <QString>
#include <QStringList>

class QTreeWidgetItem;

namespace Ui {
class ShortcutEditor;
}

namespace Tarvo {
namespace QtUi {

class KyCommandCatalog;
class KyMainWindow;

// A dialog that lists every command of a main window (text, id, shortcut,
// the command file's shortcut) and lets the user record, clear and reset
// shortcuts. A sequence that another command holds is offered to be taken
// over; no two commands ever share one. OK applies the changes to the
// window's actions and its views' toolbars and keeps them under the group,
// as changes over the command file, in the library's own file beside the
// application's settings. Kept shortcuts of commands the window lacks this
// time stay kept; Reset All forgets them too.
class VELMORAQT_EXPORT KyShortcutEditor : public QDialog
{
    Q_OBJECT

public:
    // Applies the shortcuts kept under the group to the window; call it once
    // after InitializeWindow. It only reads: kept shortcuts of commands the
    // window lacks (a command file that did not load, a command missing this
    // time) stay kept for a later start, and of two kept shortcuts that clash
    // the first in the file's order is applied. A kept value that does not
    // parse is skipped with one line on standard error. Returns how many
    // commands got a kept shortcut.
    static int ApplySavedShortcuts(KyMainWindow* window, const QString& group);

    KyShortcutEditor(KyMainWindow* window, const QString& group, QWidget* parent = nullptr);
    ~KyShortcutEditor() override;

    // The form record (its widgets are owned by the dialog).
    const Ui::ShortcutEditor* GetForm() const { return m_Form; }
    // The sequence the dialog holds for a command (applied by OK).
    QKeySequence GetPendingShortcut(const QString& id) const { return m_Pending.value(id); }
    // True while a recorded sequence waits for Take Over or Keep.
    bool HasConflict() const { return !m_ConflictId.isEmpty(); }

public slots:
    void accept() override;

private slots:
    void OnFilterChanged(const QString& text);
    void OnCurrentItemChanged();
    void OnSequenceRecorded();
    void OnClear();
    void OnReset();
    void OnResetAll();
    void OnTakeOver();
    void OnKeepOld();

private:
    QString CurrentId() const;
    QTreeWidgetItem* ItemOf(const QString& id) const;
    // Sets the command's sequence, or asks first when another command holds it.
    void Propose(const QString& id, const QKeySequence& sequence);
    void SetPending(const QString& id, const QKeySequence& sequence);
    QStringList HoldersOf(const QKeySequence& sequence, const QString& except) const;
    void UpdateButtons();

    Ui::ShortcutEditor* m_Form;
    KyCommandCatalog* m_Catalog;
    QString m_Group;
    QMap<QString, QKeySequence> m_Pending;
    QString m_ConflictId;
    QKeySequence m_ConflictSequence;
};

} // namespace QtUi
} // namespace Tarvo
