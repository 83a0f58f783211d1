/*
 * Loads a command file once, in the constructor, and turns what the manager then holds into the
 * checker's own types. The other methods only read that manager: notes become findings, commands
 * and toolbars become records, and the error text is split into a line and a reason. That split
 * relies on m_Path being the very string the load was given.
 */
#include "KyPlatformLoad.h"

#include "KyQuietStandardError.h"

#include <KyApp.h>

#include "core/KyPlatformText.h"

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiToolBar.h>

#include <utility>
#include <vector>

namespace Tarvo {
namespace QtUi {

KyPlatformLoad::KyPlatformLoad(const QString& fileName) : m_Path(KyApp::ToString(fileName))
{
    // Lives until the constructor returns, so standard error is back before any other method runs.
    KyQuietStandardError quiet;
    m_Loaded = m_Manager.LoadFromFile(m_Path);
}

void KyPlatformLoad::AddNotes(int beforeLine, QList<KyUiFinding>& findings) const
{
    for (const std::pair<int, std::string>& note : m_Manager.GetLoadNotes()) {
        // A note on beforeLine itself is left out.
        if (note.first < beforeLine)
            findings.append({note.first, FromPlatform(note.second)});
    }
}

void KyPlatformLoad::Records(QList<KyRecord>& commands, QList<KyRecord>& toolBars) const
{
    const int count = m_Manager.GetUiCommandCount();
    for (int index = 0; index < count; ++index) {
        const API::UiCommand command = m_Manager.GetUiCommand(index);
        // For a command, orientation and dockArea stay empty; hasKey keeps its default of true.
        KyRecord record;
        record.line = command.GetLine();
        record.id = FromPlatform(command.GetId());
        record.shortCut = FromPlatform(command.GetShortCut());
        record.icon = FromPlatform(command.GetIcon());
        record.menuBar = FromPlatform(command.GetMenuBar());
        record.toolBar = FromPlatform(command.GetToolBar());
        commands.append(record);
    }
    for (const API::UiToolBar& toolBar : m_Manager.GetUiToolBars()) {
        KyRecord record;
        record.line = toolBar.GetLine();
        record.id = FromPlatform(toolBar.GetName());
        record.orientation = FromPlatform(toolBar.GetOrientation());
        record.dockArea = FromPlatform(toolBar.GetDockArea());
        toolBars.append(record);
    }
}

bool KyPlatformLoad::ErrorAt(int& line, std::string& reason) const
{
    // The prefix is taken off by its known length: the reason itself may
    // quote values of the file that look like ":12: ".
    const std::string error = m_Manager.GetLastError();
    const std::string prefix = m_Path + ":";
    if (error.compare(0, prefix.size(), prefix) != 0)
        return false;
    // With the path ui.xml and the error "ui.xml:12: bad value", the prefix takes 7 characters and
    // digits is 9, so line becomes 12 and reason "bad value".
    const std::size_t digits = error.find_first_not_of("0123456789", prefix.size());
    // At most nine digits pass, which keeps the number within a 32-bit int, so std::stoi does not
    // throw. On false, line and reason are left untouched.
    if (digits == std::string::npos || digits == prefix.size() || error.compare(digits, 2, ": ") != 0
        || digits - prefix.size() >= 10)
        return false;
    line = std::stoi(error.substr(prefix.size(), digits - prefix.size()));
    reason = error.substr(digits + 2);
    return true;
}

} // namespace QtUi
} // namespace Tarvo
