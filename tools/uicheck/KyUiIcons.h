#pragma once

#include "KyUiFinding.h"

#include "commands/KyIconGuard.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace Tarvo {
namespace QtUi {

// The icons of command files, judged as the shell would load them: resolved
// against the working directory and the resource lists given, run through
// the shell's own icon guard, and decoded within one budget of pixels for
// all icons of a window. What each resolved path gives is looked at once,
// however many files and records name it.
class KyUiIcons
{
public:
    // Relative icon paths are resolved against workingDirectory; empty means
    // the current one.
    explicit KyUiIcons(const QString& workingDirectory) : m_WorkingDirectory(workingDirectory) {}

    // Makes the files a Qt resource list (.qrc) compiles in known under
    // their ":/..." paths. False, with a reason, when the list cannot be read.
    bool AddResourceList(const QString& qrcFile, QString& error);

    // Begins a new command file: a new window, with the whole budget.
    void StartFile();

    // Checks the icon of the command id on the line.
    void Check(const QString& icon, const QString& id, int line, QList<KyUiFinding>& findings);

    // How many ":/..." icons that resolved to no image were looked up without
    // any resource list given, over every file checked.
    int UnlistedResourceIcons() const { return m_UnlistedResourceIcons; }

private:
    QString Resolve(const QString& icon) const;
    // Why the icon gives no image, as the shell would load it (noImage: it
    // is missing or no image at all, rather than refused); empty when it
    // gives one. check is the guard's verdict.
    QString Problem(const QString& resolved, bool& noImage, KyIconCheck& check);
    QString NoImage(const QString& icon, const QString& id);

    QString m_WorkingDirectory;
    QHash<QString, QString> m_ResourceFiles; // ":/prefix/name" -> file on disk
    bool m_HasResourceList = false;
    struct Verdict
    {
        QString problem;
        bool noImage = false;
        KyIconCheck check;
    };
    QHash<QString, Verdict> m_Verdicts; // resolved path -> what the shell makes of it
    int m_UnlistedResourceIcons = 0;
    // Of the file being checked: the resolved paths decoded, each counted
    // once, and the pixels they take.
    QSet<QString> m_Decoded;
    qint64 m_Pixels = 0;
};

} // namespace QtUi
} // namespace Tarvo
