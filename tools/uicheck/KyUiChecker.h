#pragma once

#include "commands/KyIconGuard.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace Tarvo {
namespace QtUi {

// One problem found in a command file. Line 0 means the problem concerns the
// file as a whole.
struct KyUiFinding
{
    int line = 0;
    QString message;
    // Printed with its line even when that is 0 ("file:0: message"): the
    // refusal of a path that is no regular file, in the form the platform's
    // readers give it.
    bool numbered = false;
};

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

    // Files larger than this are refused by the platform before they are
    // parsed; the checker does not read them either.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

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
    int UnlistedResourceIcons() const { return m_UnlistedResourceIcons; }

    // The ten view command ids the view toolbar looks for, in toolbar order.
    static QStringList ViewCommandIds();

private:
    QString ResolveIcon(const QString& icon) const;
    // Why the icon gives no image, as the shell would load it (noImage: it
    // is missing or no image at all, rather than refused); empty when it
    // gives one. check is the guard's verdict. Each resolved path is looked
    // at once.
    QString IconProblem(const QString& resolved, bool& noImage, KyIconCheck& check) const;

    QString m_WorkingDirectory;
    QHash<QString, QString> m_ResourceFiles; // ":/prefix/name" -> file on disk
    bool m_HasResourceList = false;
    struct IconVerdict
    {
        QString problem;
        bool noImage = false;
        KyIconCheck check;
    };
    mutable QHash<QString, IconVerdict> m_IconProblems; // resolved path -> what the shell makes of it
    mutable int m_UnlistedResourceIcons = 0;
};

} // namespace QtUi
} // namespace Tarvo
