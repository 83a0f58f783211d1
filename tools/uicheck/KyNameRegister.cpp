/*
 * Keeps each distinct name with the line of its first mention and, under its case-folded form, the
 * first spelling seen; a new spelling whose folded form is already taken yields a finding.
 */
#include "KyNameRegister.h"

#include "KyFindingText.h"

namespace Tarvo {
namespace QtUi {

void KyNameRegister::Add(const QString& name, int line, QList<KyUiFinding>& findings)
{
    if (name.isEmpty() || m_Lines.contains(name))
        return;
    // Stored even when a finding follows, so that a spelling is reported once at most.
    m_Lines.insert(name, line);
    const QString folded = name.toCaseFolded();
    const auto earlier = m_ByFolded.constFind(folded);
    if (earlier != m_ByFolded.constEnd()) {
        const QString& other = earlier.value();
        const int otherLine = m_Lines.value(other);
        QString where = otherLine > 0 ? QStringLiteral(" (line %1)").arg(otherLine)
                                      : QStringLiteral(" (made by the shell itself)");
        findings.append({line, QStringLiteral("%1 %2 differs from %1 %3%4 only in case: the shell makes two %1s")
                                   .arg(m_Kind, Quoted(name), Quoted(other), where)});
        // The first spelling stays the one cited: after "File" and "file", a later "FILE" is
        // compared with "File" too.
        return;
    }
    m_ByFolded.insert(folded, name);
}

} // namespace QtUi
} // namespace Tarvo
