#pragma once

#include <VelmoraQtExport.h>

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <memory>

class QTreeWidgetItem;

namespace Tarvo {
namespace QtUi {

class KyMainWindow;
class KyShortcutEditorPrivate;

/// A dialog that lists every command of a main window (text, id, shortcut,
/// the command file's shortcut) and lets the user record, clear and reset
/// shortcuts.
///
/// Opt-in: open it from a command of your own (see the guide). A sequence
/// that another command holds is offered to be taken over; no two commands
/// ever share one. OK applies the changes to the window's actions and its
/// views' toolbars and keeps them under the group, as changes over the
/// command file, in the library's own file beside the application's
/// settings; ApplySavedShortcuts() applies them on the next start. Kept
/// shortcuts of commands the window lacks this time stay kept; Reset All
/// forgets them too.
class VELMORAQT_EXPORT KyShortcutEditor : public QDialog
{
    Q_OBJECT

public:
    /// Applies the shortcuts kept under the group to the window, view tabs
    /// opened later included; call it once after
    /// KyMainWindow::InitializeWindow(). It only reads: kept shortcuts of
    /// commands the window lacks (a command file that did not load, a command
    /// missing this time) stay kept for a later start, and of two kept
    /// shortcuts that clash the first in the file's order is applied. A kept
    /// value that does not parse is skipped with one line on standard error.
    /// \param window the window whose actions get the shortcuts
    /// \param group the group the dialog keeps them in
    /// \return how many commands got a kept shortcut
    static int ApplySavedShortcuts(KyMainWindow* window, const QString& group);

    /// Makes the dialog with every command of the window and its current
    /// shortcut.
    /// \param window the window whose commands are edited
    /// \param group the QSettings group that keeps the changes
    /// \param parent the dialog's parent; the window when null
    KyShortcutEditor(KyMainWindow* window, const QString& group, QWidget* parent = nullptr);
    /// Destroys the dialog; changes not applied by OK are dropped.
    ~KyShortcutEditor() override;

public slots:
    /// OK: applies the shortcuts to the window and its views' toolbars, keeps
    /// what differs from the command file, and closes the dialog. Disabled
    /// while a conflict waits.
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

    // The form and the pending shortcuts, behind a pointer so that they can
    // change without changing the class's size.
    friend class KyShortcutEditorPrivate;
    const std::unique_ptr<KyShortcutEditorPrivate> m_Private;
};

} // namespace QtUi
} // namespace Tarvo
