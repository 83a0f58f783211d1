/*
 * Lets the user change the shortcuts of a window's commands and applies them on OK. The
 * constructor copies the catalog's shortcuts into m_Pending, and edits change this copy alone
 * until accept() hands it to the catalog and the store. A recorded or reset sequence goes through
 * Propose, which either sets it with SetPending or opens a conflict that locks the editing
 * controls and OK until OnTakeOver or OnKeepOld closes it. UpdateButtons derives the controls'
 * state from the current row, the pending map and the conflict, so it has to run after a change to
 * any of these.
 */
#include <KyShortcutEditor.h>

#include "customisation/KyCommandCatalog.h"
#include "customisation/KyCustomisationStore.h"
#include "customisation/KyShortcutEditorPrivate.h"

#include <KyMainWindow.h>

#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QTreeWidget>

namespace Tarvo {
namespace QtUi {

namespace {

// The numbers must match the form's columns. The text in IdColumn is also the key that ties a row
// to m_Pending, so it has to stay the bare id.
enum Column { TextColumn = 0, IdColumn = 1, ShortcutColumn = 2, DefaultColumn = 3 };

// The platform's own notation, for display and filtering; nothing here parses it back into a
// sequence.
QString Shown(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

} // namespace

// Applies the kept shortcuts without showing a dialog. The result is 0 when the window has no
// catalog.
int KyShortcutEditor::ApplySavedShortcuts(KyMainWindow* window, const QString& group)
{
    KyCommandCatalog* catalog = KyCommandCatalog::For(window);
    return catalog ? KyCustomisationStore(*catalog, group).ApplyShortcuts() : 0;
}

// The window serves as parent when none is given. The rows are filled before the signals are
// connected, so no handler runs on a half-built tree.
KyShortcutEditor::KyShortcutEditor(KyMainWindow* window, const QString& group, QWidget* parent)
    : QDialog(parent ? parent : window),
      m_Private(new KyShortcutEditorPrivate(KyCommandCatalog::For(window), group))
{
    m_Private->m_Form.setupUi(this);
    m_Private->m_Form.conflictFrame->hide();
    // The key sequence edit takes the focus in a line edit of its own, which
    // the label (the edit's buddy) does not name for screen readers.
    if (auto* keys = m_Private->m_Form.sequenceEdit->findChild<QLineEdit*>()) {
        // A label "&Keys:" gives the name "Keys": the mnemonic mark and the closing colon are for
        // the eye only.
        QString name = m_Private->m_Form.sequenceLabel->text();
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        keys->setAccessibleName(name);
    }
    QTreeWidget* tree = m_Private->m_Form.commandTree;
    if (m_Private->m_Catalog) {
        for (const QString& id : m_Private->m_Catalog->GetCommandIds()) {
            auto* item = new QTreeWidgetItem(tree);
            item->setText(TextColumn, m_Private->m_Catalog->GetText(id));
            item->setText(IdColumn, id);
            item->setText(DefaultColumn, Shown(m_Private->m_Catalog->GetDefaultShortcut(id)));
            // The copy starts out equal to the window's shortcuts, so OK without an edit changes
            // no command, though accept() still writes the map to the store.
            m_Private->m_Pending.insert(id, m_Private->m_Catalog->GetShortcut(id));
            item->setText(ShortcutColumn, Shown(m_Private->m_Pending.value(id)));
        }
    }
    for (int column = 0; column < tree->columnCount(); ++column)
        tree->resizeColumnToContents(column);

    connect(m_Private->m_Form.filterEdit, SIGNAL(textChanged(const QString&)), this, SLOT(OnFilterChanged(const QString&)));
    connect(tree, SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), this, SLOT(OnCurrentItemChanged()));
    connect(m_Private->m_Form.sequenceEdit, SIGNAL(editingFinished()), this, SLOT(OnSequenceRecorded()));
    connect(m_Private->m_Form.clearButton, SIGNAL(clicked()), this, SLOT(OnClear()));
    connect(m_Private->m_Form.resetButton, SIGNAL(clicked()), this, SLOT(OnReset()));
    connect(m_Private->m_Form.resetAllButton, SIGNAL(clicked()), this, SLOT(OnResetAll()));
    connect(m_Private->m_Form.takeOverButton, SIGNAL(clicked()), this, SLOT(OnTakeOver()));
    connect(m_Private->m_Form.keepButton, SIGNAL(clicked()), this, SLOT(OnKeepOld()));
    connect(m_Private->m_Form.buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(m_Private->m_Form.buttonBox, SIGNAL(rejected()), this, SLOT(reject()));

    // Selecting a row runs UpdateButtons through the signal connected above; the direct call after
    // it covers an empty tree, where no row becomes current.
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    UpdateButtons();
}

KyShortcutEditor::~KyShortcutEditor() = default;

// Empty when no row is current or when the filter hides the current one, so the handlers that ask
// for it leave a command the user cannot see alone.
QString KyShortcutEditor::CurrentId() const
{
    const QTreeWidgetItem* item = m_Private->m_Form.commandTree->currentItem();
    return item && !item->isHidden() ? item->text(IdColumn) : QString();
}

QTreeWidgetItem* KyShortcutEditor::ItemOf(const QString& id) const
{
    QTreeWidget* tree = m_Private->m_Form.commandTree;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->text(IdColumn) == id)
            return tree->topLevelItem(row);
    }
    return nullptr;
}

// Matches the text, the id and the pending shortcut, not the one in force in the window. Blanks
// around the filter are ignored, and an empty filter shows every row.
void KyShortcutEditor::OnFilterChanged(const QString& text)
{
    const QString filter = text.trimmed();
    QTreeWidget* tree = m_Private->m_Form.commandTree;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        const QString id = item->text(IdColumn);
        const QKeySequence sequence = m_Private->m_Pending.value(id);
        // The portable form is searched as well, so that "Ctrl+S" finds its command on macOS,
        // where the native text shows symbols.
        const bool shown = filter.isEmpty() || item->text(TextColumn).contains(filter, Qt::CaseInsensitive)
                           || id.contains(filter, Qt::CaseInsensitive)
                           || Shown(sequence).contains(filter, Qt::CaseInsensitive)
                           || sequence.toString(QKeySequence::PortableText).contains(filter, Qt::CaseInsensitive);
        item->setHidden(!shown);
    }
    QTreeWidgetItem* current = tree->currentItem();
    // A hidden row must not stay current. The first shown row takes its place; when the filter
    // matches nothing, no row is current and the editing buttons go off.
    if (!current || current->isHidden()) {
        tree->setCurrentItem(nullptr);
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            if (!tree->topLevelItem(row)->isHidden()) {
                tree->setCurrentItem(tree->topLevelItem(row));
                break;
            }
        }
    }
    UpdateButtons();
}

void KyShortcutEditor::OnCurrentItemChanged()
{
    UpdateButtons();
}

// A recording that ends while a conflict is open is dropped: it would otherwise replace the
// sequence the user is being asked about.
void KyShortcutEditor::OnSequenceRecorded()
{
    const QString id = CurrentId();
    if (id.isEmpty() || m_Private->HasConflict())
        return;
    Propose(id, m_Private->m_Form.sequenceEdit->keySequence());
}

// Sets the empty sequence directly, without the search for holders that Propose makes.
void KyShortcutEditor::OnClear()
{
    const QString id = CurrentId();
    if (!id.isEmpty())
        SetPending(id, QKeySequence());
    UpdateButtons();
}

// The default goes through Propose like a recorded sequence, because another command may have been
// given it in the meantime.
void KyShortcutEditor::OnReset()
{
    const QString id = CurrentId();
    if (!id.isEmpty() && m_Private->m_Catalog)
        Propose(id, m_Private->m_Catalog->GetDefaultShortcut(id));
}

// Sets the defaults as the catalog gives them, without asking about holders. m_ResetAll stays set
// even if the user edits further, so accept() still forgets the kept shortcuts before it writes
// the final ones.
void KyShortcutEditor::OnResetAll()
{
    if (!m_Private->m_Catalog)
        return;
    m_Private->m_ConflictId.clear();
    m_Private->m_Form.conflictFrame->hide();
    m_Private->m_ResetAll = true;
    for (const QString& id : m_Private->m_Catalog->GetCommandIds())
        SetPending(id, m_Private->m_Catalog->GetDefaultShortcut(id));
    UpdateButtons();
}

// Sets the sequence at once if no other command's pending shortcut clashes with it. Otherwise
// m_Pending stays untouched and the proposal is parked in the conflict fields until the user
// decides.
void KyShortcutEditor::Propose(const QString& id, const QKeySequence& sequence)
{
    const QStringList holders = HoldersOf(sequence, id);
    if (holders.isEmpty()) {
        SetPending(id, sequence);
        UpdateButtons();
        return;
    }
    // A non-empty id is what HasConflict() tests, so this opens the conflict; the UpdateButtons
    // call below then locks the controls.
    m_Private->m_ConflictId = id;
    m_Private->m_ConflictSequence = sequence;
    QStringList names;
    for (const QString& holder : holders) {
        const QString text = m_Private->m_Catalog ? m_Private->m_Catalog->GetText(holder) : holder;
        names << tr("\"%1\" (%2)").arg(text.isEmpty() ? holder : text, holder);
    }
    m_Private->m_Form.conflictLabel->setText(tr("%1 is already the shortcut of %2. Take it over for \"%3\"?")
                                       .arg(Shown(sequence), names.join(QStringLiteral(", ")),
                                            m_Private->m_Catalog ? m_Private->m_Catalog->GetText(id) : id));
    m_Private->m_Form.conflictFrame->show();
    UpdateButtons();
}

// Gives the parked sequence to its command and leaves every command that clashes with it without a
// shortcut.
void KyShortcutEditor::OnTakeOver()
{
    if (!m_Private->HasConflict())
        return;
    // The holders are searched again rather than remembered from Propose. The conflict's id is
    // cleared only after the last call that reads it.
    for (const QString& holder : HoldersOf(m_Private->m_ConflictSequence, m_Private->m_ConflictId))
        SetPending(holder, QKeySequence());
    SetPending(m_Private->m_ConflictId, m_Private->m_ConflictSequence);
    m_Private->m_ConflictId.clear();
    m_Private->m_Form.conflictFrame->hide();
    UpdateButtons();
}

// Drops the proposal. As m_Pending was never changed, UpdateButtons puts the command's former
// sequence back into the edit.
void KyShortcutEditor::OnKeepOld()
{
    m_Private->m_ConflictId.clear();
    m_Private->m_Form.conflictFrame->hide();
    UpdateButtons();
}

// Changes the copy and its row together, so the tree shows what OK would apply. It does no clash
// check and leaves the buttons to the caller.
void KyShortcutEditor::SetPending(const QString& id, const QKeySequence& sequence)
{
    m_Private->m_Pending.insert(id, sequence);
    if (QTreeWidgetItem* item = ItemOf(id)) {
        item->setText(ShortcutColumn, Shown(sequence));
        // A shortcut that differs from the file's stands out.
        QFont font = item->font(ShortcutColumn);
        font.setBold(m_Private->m_Catalog && sequence != m_Private->m_Catalog->GetDefaultShortcut(id));
        item->setFont(ShortcutColumn, font);
    }
}

// Searches the pending shortcuts, so a sequence freed earlier in this dialog counts as free. More
// than one command can be returned: Ctrl+K clashes with both "Ctrl+K, Ctrl+C" and "Ctrl+K,
// Ctrl+U".
QStringList KyShortcutEditor::HoldersOf(const QKeySequence& sequence, const QString& except) const
{
    QStringList holders;
    for (auto it = m_Private->m_Pending.constBegin(); it != m_Private->m_Pending.constEnd(); ++it) {
        if (it.key() != except && KyCustomisationStore::Clash(it.value(), sequence))
            holders << it.key();
    }
    return holders;
}

void KyShortcutEditor::UpdateButtons()
{
    const QString id = CurrentId();
    const bool conflict = m_Private->HasConflict();
    const bool selected = !id.isEmpty();
    {
        // Showing the command's sequence is not a recording.
        const QSignalBlocker blocker(m_Private->m_Form.sequenceEdit);
        // During a conflict the edit shows the sequence in question, although the command does not
        // hold it yet.
        m_Private->m_Form.sequenceEdit->setKeySequence(conflict ? m_Private->m_ConflictSequence : m_Private->m_Pending.value(id));
    }
    m_Private->m_Form.sequenceEdit->setEnabled(selected && !conflict);
    m_Private->m_Form.clearButton->setEnabled(selected && !conflict && !m_Private->m_Pending.value(id).isEmpty());
    m_Private->m_Form.resetButton->setEnabled(selected && !conflict && m_Private->m_Catalog
                                    && m_Private->m_Pending.value(id) != m_Private->m_Catalog->GetDefaultShortcut(id));
    m_Private->m_Form.resetAllButton->setEnabled(!conflict);
    // With the tree and the filter locked, the current row stays the command the conflict is
    // about.
    m_Private->m_Form.commandTree->setEnabled(!conflict);
    m_Private->m_Form.filterEdit->setEnabled(!conflict);
    if (QPushButton* ok = m_Private->m_Form.buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!conflict);
}

// Applies the copy to the window first, then to the store, and closes the dialog. An open conflict
// keeps it open.
void KyShortcutEditor::accept()
{
    if (m_Private->HasConflict() || !m_Private->m_Catalog)
        return;
    // Taken away first, so that no two commands hold one sequence even for a moment.
    for (auto it = m_Private->m_Pending.constBegin(); it != m_Private->m_Pending.constEnd(); ++it) {
        // Only changed commands are emptied. If two commands swap Ctrl+1 and Ctrl+2, both are
        // emptied here, and the second pass gives each its new sequence.
        if (m_Private->m_Catalog->GetShortcut(it.key()) != it.value())
            m_Private->m_Catalog->SetShortcut(it.key(), QKeySequence());
    }
    for (auto it = m_Private->m_Pending.constBegin(); it != m_Private->m_Pending.constEnd(); ++it) {
        if (m_Private->m_Catalog->GetShortcut(it.key()) != it.value())
            m_Private->m_Catalog->SetShortcut(it.key(), it.value());
    }

    // The window's commands only: what is kept for commands it lacks this
    // time stays, unless the user reset them all.
    KyCustomisationStore store(*m_Private->m_Catalog, m_Private->m_Group);
    // Forgetting has to come before writing, or it would remove the shortcuts just written.
    if (m_Private->m_ResetAll)
        store.ForgetShortcuts();
    store.WriteShortcuts(m_Private->m_Pending);
    QDialog::accept();
}

} // namespace QtUi
} // namespace Tarvo
