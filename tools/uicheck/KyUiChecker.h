#pragma once

#include "KyUiFinding.h"
#include "KyUiIcons.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Tarvo {
namespace QtUi {

class KyLenientRead;
class KyPlatformLoad;
struct KyRecord;

// Loads a command file through the platform, as the shell does, and lists
// what an author would want to fix before shipping it: a file that does not
// load, shortcuts that do not parse, are used twice or take keys from the
// console's input line, ids used twice, icons without an image, toolbar
// records the shell does not understand, menus and toolbars whose names
// differ only in case, missing view commands. A file that does not load is
// read again leniently, so that its other problems are reported as well.
class KyUiChecker
{
public:
    enum Result { Clean = 0, HasFindings = 1, Unreadable = 2 };

    // Relative icon paths are resolved against workingDirectory, the folder
    // the application will be started from; empty means the current one,
    // which is what the shell itself does.
    explicit KyUiChecker(const QString& workingDirectory = QString());

    // Makes the resources listed in a Qt resource list (.qrc) known, so that
    // an application's own ":/..." icon paths are checked against the files
    // the list compiles in. False, with a reason, when the list cannot be read.
    bool AddResourceList(const QString& qrcFile, QString& error);

    // Anything that is not a regular file (a directory, a named pipe, a
    // device) is refused before it is opened: Unreadable, like a file that is
    // missing or cannot be opened.
    Result Check(const QString& fileName, QList<KyUiFinding>& findings) const;

    // How many ":/..." icons that resolved to no image were looked up without
    // any resource list given (AddResourceList), over every file checked.
    int UnlistedResourceIcons() const { return m_Icons.UnlistedResourceIcons(); }

private:
    static bool ReadFile(const QString& fileName, QByteArray& bytes, QList<KyUiFinding>& findings);
    static int ReportLoadError(const KyPlatformLoad& load, const KyLenientRead& lenient, QList<KyUiFinding>& findings);
    static void CheckViewCommands(const QList<KyRecord>& commands, QList<KyUiFinding>& findings);
    static void SortByLine(QList<KyUiFinding>& findings);

    // Checking a file changes nothing a caller sees but what the icons cost
    // to look at, which is kept for the files after it.
    mutable KyUiIcons m_Icons;
};

} // namespace QtUi
} // namespace Tarvo
