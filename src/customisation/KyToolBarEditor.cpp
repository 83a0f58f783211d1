/*
 * Lets the user arrange the entries of a window's toolbars and show or hide the toolbars, with
 * nothing applied before OK. The constructor copies entries and visibility from the catalog into
 * m_Entries and m_Visible, which the handlers then edit. After a change to the entries,
 * ShowEntries rebuilds the entry list from the copy, so a row in that list is also the index in
 * the current toolbar's entries. accept() compares the copies with the window, applies the
 * differences and writes them to the store.
 */
#include <KyToolBarEditor.h>

#include "customisation/KyCommandCatalog.h"
#include "customisation/KyCustomisationStore.h"
#include "customisation/KyToolBarEditorPrivate.h"

#include <KyAction.h>
#include <KyMainWindow.h>

#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

namespace Tarvo {
namespace QtUi {

namespace {

// Holds the toolbar's name, the command's id or the separator mark, depending on the list. Code
// looks items up by this, since the visible text may be a title or a translation.
const int IdRole = Qt::UserRole;

} // namespace

// Applies the kept toolbars without showing a dialog. The result is 0 when the window has no
// catalog.
int KyToolBarEditor::ApplySavedToolBars(KyMainWindow* window, const QString& group)
{
    KyCommandCatalog* catalog = KyCommandCatalog::For(window);
    return catalog ? KyCustomisationStore(*catalog, group).ApplyToolBars() : 0;
}

// The lists are filled before the signals are connected, so setting names and check marks does not
// run OnToolBarItemChanged. Without a catalog the lists stay empty.
KyToolBarEditor::KyToolBarEditor(KyMainWindow* window, const QString& group, QWidget* parent)
    : QDialog(parent ? parent : window),
      m_Private(new KyToolBarEditorPrivate(KyCommandCatalog::For(window), group))
{
    m_Private->m_Form.setupUi(this);
    if (m_Private->m_Catalog) {
        for (const QString& name : m_Private->m_Catalog->GetToolBarNames()) {
            QToolBar* toolBar = m_Private->m_Catalog->GetToolBar(name);
            m_Private->m_Entries.insert(name, m_Private->m_Catalog->GetEntries(name));
            // isVisibleTo tells whether the toolbar would show if the window did, so the answer
            // holds for a window that is not on screen yet.
            m_Private->m_Visible.insert(name, toolBar->isVisibleTo(window));
            auto* item = new QListWidgetItem(toolBar->windowTitle().isEmpty() ? name : toolBar->windowTitle(),
                                             m_Private->m_Form.toolBarList);
            item->setData(IdRole, name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m_Private->m_Visible.value(name) ? Qt::Checked : Qt::Unchecked);
        }
        for (const QString& id : m_Private->m_Catalog->GetCommandIds()) {
            const KyAction* action = m_Private->m_Catalog->GetAction(id);
            auto* item = new QListWidgetItem(action->icon(), m_Private->m_Catalog->GetText(id), m_Private->m_Form.commandList);
            item->setData(IdRole, id);
            item->setToolTip(id);
        }
    }

    connect(m_Private->m_Form.toolBarList, SIGNAL(currentRowChanged(int)), this, SLOT(OnToolBarChanged()));
    connect(m_Private->m_Form.toolBarList, SIGNAL(itemChanged(QListWidgetItem*)), this,
            SLOT(OnToolBarItemChanged(QListWidgetItem*)));
    connect(m_Private->m_Form.entryList, SIGNAL(currentRowChanged(int)), this, SLOT(UpdateButtons()));
    connect(m_Private->m_Form.commandList, SIGNAL(currentRowChanged(int)), this, SLOT(UpdateButtons()));
    connect(m_Private->m_Form.commandList, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this, SLOT(OnAdd()));
    connect(m_Private->m_Form.commandFilter, SIGNAL(textChanged(const QString&)), this,
            SLOT(OnCommandFilterChanged(const QString&)));
    connect(m_Private->m_Form.upButton, SIGNAL(clicked()), this, SLOT(OnMoveUp()));
    connect(m_Private->m_Form.downButton, SIGNAL(clicked()), this, SLOT(OnMoveDown()));
    connect(m_Private->m_Form.removeButton, SIGNAL(clicked()), this, SLOT(OnRemove()));
    connect(m_Private->m_Form.separatorButton, SIGNAL(clicked()), this, SLOT(OnAddSeparator()));
    connect(m_Private->m_Form.addButton, SIGNAL(clicked()), this, SLOT(OnAdd()));
    connect(m_Private->m_Form.resetButton, SIGNAL(clicked()), this, SLOT(OnReset()));
    connect(m_Private->m_Form.buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(m_Private->m_Form.buttonBox, SIGNAL(rejected()), this, SLOT(reject()));

    if (m_Private->m_Form.toolBarList->count() > 0)
        m_Private->m_Form.toolBarList->setCurrentRow(0);
    // Selecting a toolbar has already filled the list through the signal; with no toolbar this
    // call still sets the buttons.
    ShowEntries();
}

KyToolBarEditor::~KyToolBarEditor() = default;

// Empty when no toolbar is selected, which callers take as having nothing to edit.
QString KyToolBarEditor::CurrentToolBar() const
{
    const QListWidgetItem* item = m_Private->m_Form.toolBarList->currentItem();
    return item ? item->data(IdRole).toString() : QString();
}

// Rebuilds the list from the pending entries and keeps the selected row where it can.
void KyToolBarEditor::ShowEntries()
{
    const int row = m_Private->m_Form.entryList->currentRow();
    m_Private->m_Form.entryList->clear();
    for (const QString& entry : m_Private->m_Entries.value(CurrentToolBar())) {
        QListWidgetItem* item = nullptr;
        // The mark is no command and must not be looked up in the catalog; its row carries it as
        // data all the same.
        if (entry == KyCommandCatalog::Separator) {
            item = new QListWidgetItem(tr("--- separator ---"), m_Private->m_Form.entryList);
        } else {
            // An entry may have no action in the window; it still gets a row, without an icon,
            // because the rows must match the entries one to one.
            const KyAction* action = m_Private->m_Catalog->GetAction(entry);
            item = new QListWidgetItem(action ? action->icon() : QIcon(), m_Private->m_Catalog->GetText(entry), m_Private->m_Form.entryList);
            item->setToolTip(entry);
        }
        item->setData(IdRole, entry);
    }
    // After the last of three entries is removed, row 2 is limited to 1, the new last row. With no
    // earlier selection, -1 becomes 0.
    if (m_Private->m_Form.entryList->count() > 0)
        m_Private->m_Form.entryList->setCurrentRow(qBound(0, row, m_Private->m_Form.entryList->count() - 1));
    UpdateButtons();
}

// The selected row belongs to the toolbar just left. Dropping it makes ShowEntries start at the
// first entry of the new one.
void KyToolBarEditor::OnToolBarChanged()
{
    m_Private->m_Form.entryList->setCurrentRow(-1);
    ShowEntries();
}

// Runs for a change by the user and for one made by OnReset, so m_Visible follows the check marks
// without further code.
void KyToolBarEditor::OnToolBarItemChanged(QListWidgetItem* item)
{
    m_Private->m_Visible.insert(item->data(IdRole).toString(), item->checkState() == Qt::Checked);
}

// Moves the selected entry by step places; a move past either end does nothing. With A, B, C and
// row 0, a step of 1 gives B, A, C and selects row 1.
void KyToolBarEditor::Move(int step)
{
    const QString name = CurrentToolBar();
    QStringList& entries = m_Private->m_Entries[name];
    const int row = m_Private->m_Form.entryList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= entries.size())
        return;
    // The copy changes first and the list is rebuilt from it. The target is selected last, as
    // ShowEntries would otherwise leave the first row selected.
    entries.move(row, target);
    m_Private->m_Form.entryList->setCurrentRow(-1);
    ShowEntries();
    m_Private->m_Form.entryList->setCurrentRow(target);
}

void KyToolBarEditor::OnMoveUp()
{
    Move(-1);
}

void KyToolBarEditor::OnMoveDown()
{
    Move(1);
}

void KyToolBarEditor::OnRemove()
{
    const int row = m_Private->m_Form.entryList->currentRow();
    QStringList& entries = m_Private->m_Entries[CurrentToolBar()];
    if (row < 0 || row >= entries.size())
        return;
    // ShowEntries keeps the row number, so the entry that followed the removed one becomes
    // selected and repeated removal works downwards.
    entries.removeAt(row);
    ShowEntries();
}

// Unlike a command, a separator may stand in a toolbar several times, so there is no check for one
// already present.
void KyToolBarEditor::OnAddSeparator()
{
    const QString name = CurrentToolBar();
    if (name.isEmpty())
        return;
    QStringList& entries = m_Private->m_Entries[name];
    const int row = m_Private->m_Form.entryList->currentRow();
    // Inserts after the selected entry: with row 1 selected the new one goes to index 2. With no
    // selection it goes to the end.
    const int at = row < 0 ? entries.size() : row + 1;
    entries.insert(at, KyCommandCatalog::Separator);
    ShowEntries();
    m_Private->m_Form.entryList->setCurrentRow(at);
}

// Reached by the button and by a double click. The double click does not depend on the button
// being enabled, so the conditions are checked again here.
void KyToolBarEditor::OnAdd()
{
    const QString name = CurrentToolBar();
    const QListWidgetItem* command = m_Private->m_Form.commandList->currentItem();
    if (name.isEmpty() || !command || command->isHidden())
        return;
    const QString id = command->data(IdRole).toString();
    QStringList& entries = m_Private->m_Entries[name];
    // A command stands at most once in a toolbar.
    if (entries.contains(id))
        return;
    const int row = m_Private->m_Form.entryList->currentRow();
    const int at = row < 0 ? entries.size() : row + 1;
    entries.insert(at, id);
    ShowEntries();
    m_Private->m_Form.entryList->setCurrentRow(at);
}

// Matches a command by its text or its id, ignoring case. Hiding an item does not make another one
// current, so the buttons have to be updated here: Add goes off when the current command is
// hidden.
void KyToolBarEditor::OnCommandFilterChanged(const QString& text)
{
    const QString filter = text.trimmed();
    for (int row = 0; row < m_Private->m_Form.commandList->count(); ++row) {
        QListWidgetItem* item = m_Private->m_Form.commandList->item(row);
        item->setHidden(!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive)
                        && !item->data(IdRole).toString().contains(filter, Qt::CaseInsensitive));
    }
    UpdateButtons();
}

// Puts every toolbar back to its defaults, not just the selected one, but only in the copies.
// m_Reset stays set through later edits, so accept() replaces all that is kept.
void KyToolBarEditor::OnReset()
{
    m_Private->m_Reset = true;
    for (int row = 0; row < m_Private->m_Form.toolBarList->count(); ++row) {
        QListWidgetItem* item = m_Private->m_Form.toolBarList->item(row);
        const QString name = item->data(IdRole).toString();
        m_Private->m_Entries.insert(name, m_Private->m_Catalog->GetDefaultEntries(name));
        // A changed check mark updates m_Visible through OnToolBarItemChanged; an unchanged one
        // sends no signal, and m_Visible already agrees with it.
        item->setCheckState(m_Private->m_Catalog->GetDefaultVisible(name) ? Qt::Checked : Qt::Unchecked);
    }
    ShowEntries();
}

// Up needs an entry above the selected one and Down one below: with three entries, row 0 allows
// only Down and row 2 only Up.
void KyToolBarEditor::UpdateButtons()
{
    const bool toolBar = !CurrentToolBar().isEmpty();
    const int row = m_Private->m_Form.entryList->currentRow();
    const int count = m_Private->m_Form.entryList->count();
    m_Private->m_Form.upButton->setEnabled(row > 0);
    m_Private->m_Form.downButton->setEnabled(row >= 0 && row + 1 < count);
    m_Private->m_Form.removeButton->setEnabled(row >= 0);
    m_Private->m_Form.separatorButton->setEnabled(toolBar);
    const QListWidgetItem* command = m_Private->m_Form.commandList->currentItem();
    // Add is off for a command the toolbar already has, in line with the check in OnAdd.
    m_Private->m_Form.addButton->setEnabled(toolBar && command && !command->isHidden()
                                  && !m_Private->m_Entries.value(CurrentToolBar()).contains(command->data(IdRole).toString()));
}

void KyToolBarEditor::accept()
{
    if (!m_Private->m_Catalog) {
        QDialog::accept();
        return;
    }
    // Only what the user changed is written: a toolbar left as it was keeps
    // what is kept for it, commands absent this time included; after a
    // reset nothing of the earlier changes is kept.
    const bool reset = m_Private->m_Reset;
    KyCustomisationStore store(*m_Private->m_Catalog, m_Private->m_Group);
    // Has to come before the loop, which then writes each toolbar anew, changed or not.
    if (reset)
        store.ForgetToolBars();
    for (auto it = m_Private->m_Entries.constBegin(); it != m_Private->m_Entries.constEnd(); ++it) {
        const QString& name = it.key();
        QToolBar* toolBar = m_Private->m_Catalog->GetToolBar(name);
        if (!toolBar)
            continue;
        // Both comparisons are made before the window is touched; afterwards it would match the
        // copies and nothing would count as changed.
        const bool entriesChanged = m_Private->m_Catalog->GetEntries(name) != it.value();
        const bool visible = m_Private->m_Visible.value(name);
        const bool visibleChanged = toolBar->isVisibleTo(m_Private->m_Catalog->GetWindow()) != visible;
        if (entriesChanged)
            m_Private->m_Catalog->SetEntries(name, it.value());
        toolBar->setVisible(visible);
        // Entries and visibility are written separately, so merely hiding a toolbar leaves its
        // kept entries as they are.
        if (entriesChanged || reset)
            store.WriteEntries(name, it.value());
        if (visibleChanged || reset)
            store.WriteVisible(name, visible);
    }
    QDialog::accept();
}

} // namespace QtUi
} // namespace Tarvo
