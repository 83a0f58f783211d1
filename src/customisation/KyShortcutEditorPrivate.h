#pragma once

#include <KyShortcutEditor.h>

#include "ui_ShortcutEditor.h"

#include <QKeySequence>
#include <QMap>
#include <QString>

namespace Tarvo {
namespace QtUi {

class KyCommandCatalog;

// What a KyShortcutEditor holds: its form and the shortcuts it would apply.
// Kept out of the installed header so that it can change between releases;
// the library's own tests reach it through Of().
class KyShortcutEditorPrivate
{
public:
    explicit KyShortcutEditorPrivate(KyCommandCatalog* catalog, const QString& group)
        : m_Catalog(catalog), m_Group(group), m_ResetAll(false)
    {
    }

    static const KyShortcutEditorPrivate& Of(const KyShortcutEditor& editor) { return *editor.m_Private; }

    // The form's widgets, owned by the dialog.
    const Ui::ShortcutEditor* GetForm() const { return &m_Form; }
    // The sequence OK would apply to a command.
    QKeySequence GetPendingShortcut(const QString& id) const { return m_Pending.value(id); }
    // True while a recorded sequence that another command holds waits for
    // Take Over or Keep.
    bool HasConflict() const { return !m_ConflictId.isEmpty(); }

    Ui::ShortcutEditor m_Form;
    KyCommandCatalog* const m_Catalog;
    const QString m_Group;
    QMap<QString, QKeySequence> m_Pending;
    QString m_ConflictId;
    QKeySequence m_ConflictSequence;
    // Set once the user pressed Reset All: OK then forgets every kept shortcut.
    bool m_ResetAll;
};

} // namespace QtUi
} // namespace Tarvo
