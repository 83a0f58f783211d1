#pragma once

#include <VelmoraQtExport.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QListWidgetItem;

namespace Tarvo {
namespace QtUi {

class KyMainWindow;
class KyToolBarEditorPrivate;

/// A dialog to show or hide each toolbar of a main window, to reorder or
/// remove its entries and to add any command of the window or a separator
/// to it.
///
/// Opt-in: open it from a command of your own (see the guide). OK applies the
/// changes and keeps those of the toolbars the user changed under the group,
/// as changes over the command file, in the library's own file beside the
/// application's settings; entries of commands the window lacks this time
/// stay kept in their places. "Reset to the Command File" brings back the
/// toolbars the file made and, with OK, forgets every kept change;
/// ApplySavedToolBars() applies the kept changes on the next start.
class VELMORAQT_EXPORT KyToolBarEditor : public QDialog
{
    Q_OBJECT

public:
    /// Applies the toolbars kept under the group to the window; call it once
    /// after KyMainWindow::InitializeWindow(). It only reads: what is kept for
    /// a toolbar or a command the window lacks is left out this time and
    /// stays kept. The kept entries of a toolbar are bounded: each command
    /// once, at most 400 entries; the rest is dropped with one line on
    /// standard error.
    /// \param window the window whose toolbars change
    /// \param group the group the dialog keeps them in
    /// \return how many toolbars were changed
    static int ApplySavedToolBars(KyMainWindow* window, const QString& group);

    /// Makes the dialog with every toolbar of the window and every command
    /// that can be added.
    /// \param window the window whose toolbars are edited
    /// \param group the QSettings group that keeps the changes
    /// \param parent the dialog's parent; the window when null
    KyToolBarEditor(KyMainWindow* window, const QString& group, QWidget* parent = nullptr);
    /// Destroys the dialog; changes not applied by OK are dropped.
    ~KyToolBarEditor() override;

public slots:
    /// OK: applies the toolbars' entries and visibility to the window, keeps
    /// what differs from the command file, and closes the dialog.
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

    // The form and the pending toolbars, behind a pointer so that they can
    // change without changing the class's size.
    friend class KyToolBarEditorPrivate;
    const std::unique_ptr<KyToolBarEditorPrivate> m_Private;
};

} // namespace QtUi
} // namespace Tarvo
