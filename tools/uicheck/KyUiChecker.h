#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace Tarvo {
namespace QtUi {

// One problem found in a command file. Line 0 means the problem concerns the
// file as a whole.
struct KyUiFinding
{
    int line = 0;
    QString message;
};

// Loads a command file through the platform, as the shell does, and lists
// what an author would want to fix before shipping it: a file that does not
// load, shortcuts that do not parse or are used twice, ids used twice, icons
// without an image, toolbar records the shell does not understand, menus and
// toolbars whose names differ only in case, missing view commands.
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

    Result Check(const QString& fileName, QList<KyUiFinding>& findings) const;

    // The ten view command ids the view toolbar looks for, in toolbar order.
    static QStringList ViewCommandIds();

private:
    QString ResolveIcon(const QString& icon) const;

    QString m_WorkingDirectory;
    QHash<QString, QString> m_ResourceFiles; // ":/prefix/name" -> file on disk
};

} // namespace QtUi
} // namespace Tarvo
