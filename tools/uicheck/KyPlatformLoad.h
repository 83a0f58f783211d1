#pragma once

#include "KyRecord.h"
#include "KyUiFinding.h"

#include <VelmoraAPI/UiCommandManager.h>

#include <QList>
#include <QString>

#include <string>

namespace Tarvo {
namespace QtUi {

// A command file loaded through the platform exactly as the command builder
// loads it: the platform's verdict, its notes and its records.
class KyPlatformLoad
{
public:
    // Loads the file, with the platform's own copy of a load error on
    // standard error held back: the checker reports it, with its line.
    explicit KyPlatformLoad(const QString& fileName);

    bool Loaded() const { return m_Loaded; }

    // What the platform's reader let through and noted (a raw "<" in a
    // value, a declared entity), with its line, for the lines before the
    // given one.
    void AddNotes(int beforeLine, QList<KyUiFinding>& findings) const;

    // The records of a file that loaded, in file order.
    void Records(QList<KyRecord>& commands, QList<KyRecord>& toolBars) const;

    // The line and reason of the platform's error: false when the error is
    // not in the form "file:line: reason" (the file as it was given).
    bool ErrorAt(int& line, std::string& reason) const;
    // The whole error text.
    std::string Error() const { return m_Manager.GetLastError(); }

private:
    API::UiCommandManager m_Manager;
    std::string m_Path;
    bool m_Loaded = false;
};

} // namespace QtUi
} // namespace Tarvo
