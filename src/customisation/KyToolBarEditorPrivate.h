#pragma once

#include <KyToolBarEditor.h>

#include "ui_ToolBarEditor.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

class KyCommandCatalog;

// What a KyToolBarEditor holds: its form and the toolbars it would apply.
// Kept out of the installed header so that it can change between releases;
// the library's own tests reach it through Of().
class KyToolBarEditorPrivate
{
public:
    explicit KyToolBarEditorPrivate(KyCommandCatalog* catalog, const QString& group)
        : m_Catalog(catalog), m_Group(group), m_Reset(false)
    {
    }

    static const KyToolBarEditorPrivate& Of(const KyToolBarEditor& editor) { return *editor.m_Private; }

    // The form's widgets, owned by the dialog.
    const Ui::ToolBarEditor* GetForm() const { return &m_Form; }
    // The entries OK would give a toolbar: command ids, and "-" for a separator.
    QStringList GetPendingEntries(const QString& toolBar) const { return m_Entries.value(toolBar); }

    Ui::ToolBarEditor m_Form;
    KyCommandCatalog* const m_Catalog;
    const QString m_Group;
    QMap<QString, QStringList> m_Entries;
    QMap<QString, bool> m_Visible;
    // Set once the user pressed "Reset to the Command File": OK then forgets
    // every kept change.
    bool m_Reset;
};

} // namespace QtUi
} // namespace Tarvo
