#include "KyUiChecker.h"

#include "KyLenientRead.h"
#include "KyPlatformLoad.h"
#include "KyReadablePath.h"
#include "KyRecord.h"
#include "KyRecordChecks.h"
#include "KyRecordRuleChecks.h"

#include "core/KyPlatformText.h"
#include "mainwindow/KyViewCommandIds.h"

#include "commands/CommandFileLimits.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <string>

namespace Tarvo {
namespace QtUi {

KyUiChecker::KyUiChecker(const QString& workingDirectory) : m_Icons(workingDirectory) {}

bool KyUiChecker::AddResourceList(const QString& qrcFile, QString& error)
{
    return m_Icons.AddResourceList(qrcFile, error);
}

KyUiChecker::Result KyUiChecker::Check(const QString& fileName, QList<KyUiFinding>& findings) const
{
    findings.clear();
    QByteArray bytes;
    if (!ReadFile(fileName, bytes, findings))
        return Unreadable;
    const KyPlatformLoad load(fileName);
    // Read again for what the platform does not keep (attribute names), and
    // for the records of a file the platform refuses.
    const KyLenientRead lenient(bytes);

    QList<KyRecord> commands;
    QList<KyRecord> toolBars;
    bool complete = true;
    if (load.Loaded()) {
        load.AddNotes(INT_MAX, findings);
        load.Records(commands, toolBars);
    } else {
        // Go on with what the lenient read finds, so that one error does not
        // hide the others. Checks that need the whole file are left out when
        // the parser stopped early.
        CheckRecordRules(lenient, ReportLoadError(load, lenient, findings), findings);
        lenient.Commands(commands);
        lenient.ToolBars(toolBars);
        complete = lenient.Complete();
    }
    KyRecordChecks records(m_Icons);
    records.Commands(commands, findings);
    records.ToolBars(toolBars, complete, findings);
    CheckAttributeNames(lenient, findings);
    if (complete)
        CheckViewCommands(commands, findings);
    SortByLine(findings);
    return findings.isEmpty() ? Clean : HasFindings;
}

bool KyUiChecker::ReadFile(const QString& fileName, QByteArray& bytes, QList<KyUiFinding>& findings)
{
    // Refused before anything opens the file: opening a named pipe would
    // wait for a writer, and a device would be read for ever.
    bool notRegular = false;
    const QString notReadable = NotReadable(fileName, notRegular);
    if (!notReadable.isEmpty()) {
        KyUiFinding finding{0, notReadable};
        finding.numbered = notRegular;
        findings.append(finding);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        findings.append({0, QStringLiteral("cannot be read: %1").arg(file.errorString())});
        return false;
    }
    // A file larger than the platform reads is not read here either.
    if (static_cast<quint64>(file.size()) <= API::CommandFileLimits::MaxFileSize)
        bytes = file.readAll();
    return true;
}

// Reports why the platform refused the file, with its line, and the notes
// of the platform's reader before that line: past a value without its
// closing quote, the reader took markup for the value's text. Returns the
// line the error is reported on, -1 when the error names none.
int KyUiChecker::ReportLoadError(const KyPlatformLoad& load, const KyLenientRead& lenient, QList<KyUiFinding>& findings)
{
    int line = -1;
    std::string reason;
    if (!load.ErrorAt(line, reason)) {
        const std::string error = load.Error();
        findings.append({0, QStringLiteral("does not load: %1")
                                .arg(error.empty() ? QStringLiteral("no reason given") : FromPlatform(error))});
        return -1;
    }
    QString message = QStringLiteral("does not load: %1").arg(FromPlatform(reason));
    if (lenient.Stopped() && line == lenient.ErrorLine()) {
        // Name the line where the faulty record starts; the parser may have
        // stopped many lines later (a missing quote).
        const int start = lenient.BadRecordLine();
        if (start > 0 && start != line) {
            message += QStringLiteral(" (in the record that starts here; the parser stopped on line %1)").arg(line);
            line = start;
        }
    }
    if (lenient.Stopped())
        message += QStringLiteral("; the rest of the file is not checked");
    load.AddNotes(line, findings);
    findings.append({line, message});
    return line;
}

void KyUiChecker::CheckViewCommands(const QList<KyRecord>& commands, QList<KyUiFinding>& findings)
{
    QStringList missing;
    for (const QString& id : ViewCommandIds()) {
        const bool found = std::any_of(commands.cbegin(), commands.cend(),
                                       [&id](const KyRecord& record) { return record.id == id; });
        if (!found)
            missing.append(id);
    }
    if (missing.isEmpty())
        return;
    findings.append({0, QStringLiteral("%1 of the ten view commands %2 missing, the view toolbar leaves %3 out: %4")
                            .arg(missing.size())
                            .arg(missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                            .arg(missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                            .arg(missing.join(QStringLiteral(", ")))});
}

void KyUiChecker::SortByLine(QList<KyUiFinding>& findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const KyUiFinding& a, const KyUiFinding& b) {
        // Whole-file findings come last, after the located ones in line order.
        const int la = a.line == 0 ? INT_MAX : a.line;
        const int lb = b.line == 0 ? INT_MAX : b.line;
        return la < lb;
    });
}

} // namespace QtUi
} // namespace Tarvo
