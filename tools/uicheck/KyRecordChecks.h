#pragma once

#include "KyNameRegister.h"
#include "KyRecord.h"
#include "KyShortcutChecks.h"
#include "KyUiFinding.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Tarvo {
namespace QtUi {

class KyUiIcons;

// The checks of the records of one command file, in file order: ids,
// shortcuts and icons of the commands, the toolbar records, and the names of
// menus and toolbars across both.
class KyRecordChecks
{
public:
    // icons judges the commands' icons, over this file and the others; a
    // new file begins for it here, with the window's whole budget of pixels.
    explicit KyRecordChecks(KyUiIcons& icons);

    // Checks the command records.
    void Commands(const QList<KyRecord>& commands, QList<KyUiFinding>& findings);
    // Checks the toolbar records, after the commands. complete: every record
    // of the file was read, so a toolbar that no command names is unused.
    void ToolBars(const QList<KyRecord>& toolBars, bool complete, QList<KyUiFinding>& findings);

private:
    void Id(const KyRecord& record, QList<KyUiFinding>& findings);
    void ToolBar(const KyRecord& record, bool complete, QList<KyUiFinding>& findings);

    KyUiIcons& m_Icons;
    KyNameRegister m_Menus;
    KyNameRegister m_ToolBarNames;
    KyShortcutChecks m_Shortcuts;
    QHash<QString, int> m_IdLines;          // id -> line of its first record
    QHash<QString, int> m_NamedByCommands;  // toolbar name -> line of the first command placed in it
    QHash<QString, int> m_ToolBarLines;     // toolbar name -> line of its first record
};

} // namespace QtUi
} // namespace Tarvo
