#include "KyShortcutChecks.h"

#include "KyFindingText.h"

#include "core/KyQtCompat.h"

#include <QKeySequence>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

namespace {

// The keys of a shortcut as written, split at the commas that separate keys.
// A comma right after "+" is the comma key itself ("Ctrl+,"), and so is a
// shortcut that is nothing but a comma. Blank entries are kept: they are
// empty keys ("Ctrl+A,,Ctrl+B", a comma at either end), which Qt reads
// otherwise than written.
QStringList WrittenKeys(const QString& shortcut)
{
    if (shortcut.trimmed() == QLatin1String(","))
        return {QStringLiteral(",")};
    QStringList keys;
    QString key;
    QChar last; // the key's last character other than a blank, so far
    for (const QChar c : shortcut) {
        if (c == QLatin1Char(',') && last != QLatin1Char('+')) {
            keys.append(key.trimmed());
            key.clear();
            last = QChar();
        } else {
            key.append(c);
            if (!c.isSpace())
                last = c;
        }
    }
    keys.append(key.trimmed());
    return keys;
}

// Keys that the console's input line uses for editing and for submitting the
// line. Pressed without Ctrl, Alt or Meta (Shift only selects or types a
// capital), a shortcut on one of them would take the key from the line.
bool IsEditingKey(int combined)
{
    const int modifiers = combined & static_cast<int>(Qt::KeyboardModifierMask);
    if (modifiers & ~static_cast<int>(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const int key = combined & ~static_cast<int>(Qt::KeyboardModifierMask);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // Printable characters have key codes below the special keys.
        return key >= Qt::Key_Space && key < Qt::Key_Escape;
    }
}

// The checks of one shortcut on its own. Returns the normalised form for the
// duplicate check, or an empty string when the shortcut has no dependable
// meaning.
QString CheckOne(const QString& shortcut, const QString& id, int line, QList<KyUiFinding>& findings)
{
    const QStringList written = WrittenKeys(shortcut);
    if (written.contains(QString())) {
        findings.append({line, QStringLiteral("shortcut %1 has an empty key (two commas in a row, or a comma at "
                                              "either end): keys are separated by one comma, as in Ctrl+K, Ctrl+C")
                                   .arg(Quoted(shortcut))});
        return QString();
    }
    if (written.size() > 4) {
        findings.append({line, QStringLiteral("shortcut %1 has %2 keys: Qt keeps the first four and drops the rest")
                                   .arg(Quoted(shortcut))
                                   .arg(written.size())});
    }

    const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
    if (!IsReadableSequence(keys)) {
        findings.append({line, QStringLiteral("shortcut %1 does not parse in portable form "
                                              "(write it as Qt does in English, for example Ctrl+Shift+S)")
                                   .arg(Quoted(shortcut))});
        return QString();
    }
    // Only the first key matters: once it is pressed, the rest of a sequence
    // no longer reaches the line.
    if (IsEditingKey(SequenceElement(keys, 0))) {
        const QString first = QKeySequence(SequenceElement(keys, 0)).toString(QKeySequence::PortableText);
        findings.append({line, QStringLiteral("shortcut %1 of %2 starts with %3, a key the console's input line needs "
                                              "for typing and editing: give it Ctrl, Alt or Meta")
                                   .arg(Quoted(shortcut), Quoted(id), first)});
    }
    return keys.toString(QKeySequence::PortableText);
}

} // namespace

void KyShortcutChecks::Check(const QString& shortcut, const QString& id, int line, QList<KyUiFinding>& findings)
{
    const QString normal = CheckOne(shortcut, id, line, findings);
    if (normal.isEmpty())
        return;
    const auto first = m_FirstUses.constFind(normal);
    if (first == m_FirstUses.constEnd()) {
        m_FirstUses.insert(normal, {line, id});
        return;
    }
    findings.append({line, QStringLiteral("shortcut %1 of %2 is already used by %3 (line %4): Qt then triggers neither")
                               .arg(normal, Quoted(id), Quoted(first->id))
                               .arg(first->line)});
}

} // namespace QtUi
} // namespace Tarvo
