/*
 * Keeps an application's values between runs in a text file of key=value lines, by giving
 * QSettings its own reader and writer. On loading, ReadFile bounds the size and Parse fills the
 * settings map line by line; on saving, WriteFile stores what Serialise makes of that map. The
 * typed Read and Write methods sit on top and keep each value as text, so the file stays readable.
 * Escaped and Unescaped must remain inverses, or values change from run to run. Input that does
 * not parse is reported as a warning and passed over, not treated as a failure.
 */
#include "core/KySettingsStore.h"

#include "core/KyQtCompat.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QIODevice>

namespace Tarvo {
namespace QtUi {

namespace {

// QSettings uses this as the file's suffix, so changing it leaves values kept earlier unfound.
const char* const Extension = "velmoraqt";
// The leading "#" makes Parse skip this line, and the line break keeps the first entry from
// becoming part of the comment.
const char* const Header = "# VelmoraQt: values kept between runs, one key=value a line\n";

// Takes both cases, though Escaped writes lower case only, so an escape typed by hand as \x3D
// reads as well. Gives -1 for anything else.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Backslash escapes for the backslash, line breaks, tabs and every other
// control character; in keys also for "=", which ends the key, and "#",
// which begins a comment line.
QByteArray Escaped(const QString& text, bool isKey)
{
    static const char* const hex = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would pass the
        // control character test below. As unsigned they are 0x80 or more and go out unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f || (isKey && (c == '=' || c == '#')))
            out += QByteArray("\\x") + hex[byte >> 4] + hex[byte & 15];
        else
            out += c;
    }
    return out;
}

// The text of an escaped field; false when an escape or the UTF-8 is broken.
bool Unescaped(const char* begin, const char* end, QString& text)
{
    QByteArray bytes;
    bytes.reserve(static_cast<int>(end - begin));
    for (const char* p = begin; p < end; ++p) {
        if (*p != '\\') {
            bytes += *p;
            continue;
        }
        // A backslash as the last byte has nothing to escape.
        if (++p == end)
            return false;
        switch (*p) {
        case '\\': bytes += '\\'; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'x': {
            // Both digits must lie before end, which is the "=" or the line's end, so an escape
            // never borrows from the next field. For \x3d the digits are 3 and 13, giving 3 * 16 +
            // 13 = 61, the "=".
            const int high = p + 1 < end ? HexDigit(p[1]) : -1;
            const int low = p + 2 < end ? HexDigit(p[2]) : -1;
            if (high < 0 || low < 0)
                return false;
            bytes += static_cast<char>(high * 16 + low);
            // Steps over the two digits; the loop's own increment passes the last of the three
            // characters.
            p += 2;
            break;
        }
        default:
            return false;
        }
    }
    text = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to replacement characters: it does not round trip.
    return text.toUtf8() == bytes;
}

// Why a line does not parse, or null when it does.
const char* ParseLine(const char* begin, const char* end, QString& key, QString& value)
{
    if (end - begin > KySettingsStore::MaximumLineLength)
        return "it is too long";
    // The first "=" ends the key, since Escaped writes one inside a key as \x3d. Later ones belong
    // to the value: "a=Zg==" gives the key "a" and the value "Zg==", so Base64 padding needs no
    // escape.
    const char* equals = static_cast<const char*>(memchr(begin, '=', static_cast<size_t>(end - begin)));
    if (!equals)
        return "it has no \"=\"";
    // QSettings writes keys without empty parts; one with an empty group
    // name would be a group that holds itself.
    if (!Unescaped(begin, equals, key) || key.isEmpty() || key.startsWith(QLatin1Char('/'))
        || key.endsWith(QLatin1Char('/')) || key.contains(QLatin1String("//")))
        return "its key does not parse";
    if (!Unescaped(equals + 1, end, value))
        return "its value does not parse";
    return nullptr;
}

bool ReadFile(QIODevice& device, QSettings::SettingsMap& map)
{
    // The cast gives null for a device that is not a file; the warning then uses a general name.
    const QFile* file = qobject_cast<QFile*>(&device);
    const QString name = file ? file->fileName() : QStringLiteral("the kept values");
    // Read at most one byte past the bound: a file that grows meanwhile is
    // caught as well.
    const QByteArray bytes = device.read(KySettingsStore::MaximumFileSize + 1);
    if (bytes.size() > KySettingsStore::MaximumFileSize) {
        qWarning().noquote() << QStringLiteral("VelmoraQt: %1 is larger than %2 bytes and is ignored")
                                    .arg(name)
                                    .arg(KySettingsStore::MaximumFileSize);
        return true;
    }
    KySettingsStore::Parse(bytes, map);
    // A false answer would make QSettings write the file anew without the
    // values that did parse.
    return true;
}

bool WriteFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    return device.write(KySettingsStore::Serialise(map)) >= 0;
}

QSettings::Format Format()
{
    // The static registers the format once, however many stores are built; each further
    // registration would use up another of QSettings' few custom formats.
    static const QSettings::Format format = QSettings::registerFormat(QLatin1String(Extension), ReadFile, WriteFile);
    return format;
}

QString Organization()
{
    // As QSettings' default constructor names an unnamed organisation.
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("Unknown Organization") : name;
}

} // namespace

// The names are read here, so the application must have set its own before it builds a store.
KySettingsStore::KySettingsStore()
    : m_Settings(Format(), QSettings::UserScope, Organization(), QCoreApplication::applicationName())
{
    // Only the application's own file: neither the organisation's nor the
    // system's.
    m_Settings.setFallbacksEnabled(false);
}

void KySettingsStore::Parse(const QByteArray& bytes, QSettings::SettingsMap& map)
{
    int refused = 0;
    int firstRefused = 0;
    const char* firstReason = nullptr;
    int lineNumber = 0;
    const char* const end = bytes.constData() + bytes.size();
    for (const char* line = bytes.constData(); line < end;) {
        const char* next = static_cast<const char*>(memchr(line, '\n', static_cast<size_t>(end - line)));
        const char* lineEnd = next ? next : end;
        const char* const following = next ? next + 1 : end;
        ++lineNumber;
        // Blank and comment lines count towards the limit too.
        if (lineNumber > MaximumLines) {
            qWarning().noquote() << QStringLiteral("VelmoraQt: the kept values past line %1 are ignored").arg(MaximumLines);
            break;
        }
        // Written by an editor that ends lines with CR LF.
        if (lineEnd > line && lineEnd[-1] == '\r')
            --lineEnd;
        if (lineEnd > line && *line != '#') {
            QString key;
            QString value;
            if (const char* reason = ParseLine(line, lineEnd, key, value)) {
                // Only the first refusal is kept for the message, so a damaged file gives one
                // warning instead of one for each line.
                if (refused++ == 0) {
                    firstRefused = lineNumber;
                    firstReason = reason;
                }
            } else {
                // When a key occurs twice, the later line wins.
                map.insert(key, value);
            }
        }
        line = following;
    }
    if (refused > 0) {
        qWarning().noquote()
            << QStringLiteral("VelmoraQt: %1 line(s) of the kept values do not parse and are ignored (line %2: %3)")
                   .arg(refused)
                   .arg(firstRefused)
                   .arg(QLatin1String(firstReason));
    }
}

// The map is ordered by key, so the same values give the same bytes. It carries no comments, so
// those added to the file by hand are lost at the next save.
QByteArray KySettingsStore::Serialise(const QSettings::SettingsMap& map)
{
    QByteArray out(Header);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out += Escaped(it.key(), true) + '=' + Escaped(it.value().toString(), false) + '\n';
    return out;
}

QStringList KySettingsStore::ChildKeys(const QString& group) const
{
    // The group prefixes every key used until endGroup, so the two calls must stay paired;
    // otherwise later reads and writes would land inside the group.
    m_Settings.beginGroup(group);
    const QStringList keys = m_Settings.childKeys();
    m_Settings.endGroup();
    return keys;
}

QStringList KySettingsStore::ChildGroups(const QString& group) const
{
    m_Settings.beginGroup(group);
    const QStringList groups = m_Settings.childGroups();
    m_Settings.endGroup();
    return groups;
}

void KySettingsStore::Refuse(const QString& key, const char* why) const
{
    qWarning().noquote() << QStringLiteral("VelmoraQt: the kept value \"%1\" in %2 %3 and is ignored")
                                .arg(key, m_Settings.fileName(), QLatin1String(why));
}

// The fallback stands in for a missing key only; a value kept as empty text comes back empty.
QString KySettingsStore::ReadText(const QString& key, const QString& fallback) const
{
    const QVariant value = m_Settings.value(key);
    return value.isValid() ? value.toString() : fallback;
}

void KySettingsStore::WriteText(const QString& key, const QString& text)
{
    m_Settings.setValue(key, text);
}

// Entries are separated by line breaks; empty and overlong ones are left out without counting.
// With a maximumCount of 2, "a\nb\nc" gives a and b and sets cut. An overlong entry does not set
// cut, it only causes a warning.
QStringList KySettingsStore::ReadList(const QString& key, int maximumCount, int maximumLength, bool* cut) const
{
    const QString text = ReadText(key);
    QStringList entries;
    bool tooMany = false;
    bool tooLong = false;
    int start = 0;
    while (start < text.size()) {
        int stop = text.indexOf(QLatin1Char('\n'), start);
        if (stop < 0)
            stop = text.size();
        if (stop - start > maximumLength) {
            tooLong = true;
        } else if (stop > start) {
            // Checked only when another usable entry turns up, so a list of exactly maximumCount
            // entries does not count as cut.
            if (entries.size() == maximumCount) {
                tooMany = true;
                break;
            }
            entries << text.mid(start, stop - start);
        }
        start = stop + 1;
    }
    if (tooLong)
        Refuse(key, qPrintable(QStringLiteral("has entries longer than %1 characters, which").arg(maximumLength)));
    if (cut)
        *cut = tooMany;
    return entries;
}

void KySettingsStore::WriteList(const QString& key, const QStringList& entries)
{
    QStringList kept;
    for (const QString& entry : entries) {
        // ReadList would split an entry holding a line break in two and skip an empty one, so
        // neither is written.
        if (!entry.isEmpty() && !entry.contains(QLatin1Char('\n')))
            kept << entry;
    }
    m_Settings.setValue(key, kept.join(QLatin1Char('\n')));
}

// A missing or empty value gives an empty array without setting refused; the flag tells that case
// from text that does not decode.
QByteArray KySettingsStore::ReadBytes(const QString& key, bool* refused) const
{
    if (refused)
        *refused = false;
    const QString text = ReadText(key);
    if (text.isEmpty())
        return QByteArray();
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Characters beyond Latin-1 became '?', which Base64 does not use.
    if (!decoded) {
        if (refused)
            *refused = true;
        Refuse(key, "is not Base64");
        return QByteArray();
    }
    return *decoded;
}

void KySettingsStore::WriteBytes(const QString& key, const QByteArray& bytes)
{
    m_Settings.setValue(key, QString::fromLatin1(bytes.toBase64()));
}

// Returns false and leaves shortcut untouched when the key is missing or unreadable, so the
// caller's default stands. Empty text counts as read and yields an empty sequence: a shortcut
// removed on purpose stays removed.
bool KySettingsStore::ReadShortcut(const QString& key, QKeySequence& shortcut) const
{
    if (!Contains(key))
        return false;
    const QString text = ReadText(key);
    const QKeySequence read = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (!text.isEmpty() && !IsReadableSequence(read)) {
        Refuse(key, "is not a shortcut");
        return false;
    }
    shortcut = read;
    return true;
}

void KySettingsStore::WriteShortcut(const QString& key, const QKeySequence& shortcut)
{
    m_Settings.setValue(key, shortcut.toString(QKeySequence::PortableText));
}

// Only the exact lower-case words count. "True" or "1" causes a warning and gives the fallback,
// while a missing key gives it silently.
bool KySettingsStore::ReadBool(const QString& key, bool fallback) const
{
    const QString text = ReadText(key);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    if (Contains(key))
        Refuse(key, "is neither true nor false");
    return fallback;
}

void KySettingsStore::WriteBool(const QString& key, bool value)
{
    // Stored as text, so ReadBool sees the same words before and after the file is reloaded.
    m_Settings.setValue(key, QLatin1String(value ? "true" : "false"));
}

} // namespace QtUi
} // namespace Tarvo
