#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

// The one reader and writer of every value the library keeps between runs
// (recent files, console history, shortcuts, toolbar entries, the window
// layout). The values live in a file of their own beside the application's
// settings (same folder, named after the organisation and application, with
// the extension "velmoraqt"), in a line format of the library's own: one
// "key=value" line per value, plain text with backslash escapes. Nothing in
// it is ever decoded into a Qt type by QSettings, so a hostile or damaged
// value cannot make Qt allocate what it announces.
//
// Reading is bounded: a file over MaximumFileSize or lines past MaximumLines
// are not read, a line over MaximumLineLength is skipped, and a line or a
// value that does not parse is treated as missing, with one line on standard
// error. The other values stay and are written back unchanged.
class KySettingsStore
{
public:
    static constexpr qint64 MaximumFileSize = 8 * 1024 * 1024;
    static constexpr int MaximumLines = 100000;
    static constexpr int MaximumLineLength = 1024 * 1024;

    // The application's store (its organisation and application names).
    KySettingsStore();
    KySettingsStore(const KySettingsStore&) = delete;
    KySettingsStore& operator=(const KySettingsStore&) = delete;

    // The file the values are kept in.
    QString GetFileName() const { return m_Settings.fileName(); }

    bool Contains(const QString& key) const { return m_Settings.contains(key); }
    QStringList ChildKeys(const QString& group) const;
    QStringList ChildGroups(const QString& group) const;
    // Removes a key, or a group with everything under it.
    void Remove(const QString& key) { m_Settings.remove(key); }

    // A text; the fallback when it is missing.
    QString ReadText(const QString& key, const QString& fallback = QString()) const;
    void WriteText(const QString& key, const QString& text);

    // A list of texts, one a line, without empty entries. Entries longer
    // than maximumLength characters are dropped with one line on standard
    // error; at most the first maximumCount entries are taken, and *cut
    // (when given) says whether there were more (the caller knows whether
    // that is a fault).
    QStringList ReadList(const QString& key, int maximumCount, int maximumLength, bool* cut = nullptr) const;
    // Entries that hold a line break cannot be kept and are left out.
    void WriteList(const QString& key, const QStringList& entries);

    // Bytes, kept as Base64; empty when missing or not Base64, and *refused
    // (when given) says whether it was not Base64 (already told on standard
    // error).
    QByteArray ReadBytes(const QString& key, bool* refused = nullptr) const;
    void WriteBytes(const QString& key, const QByteArray& bytes);

    // A shortcut in Qt's portable text; an empty text is a shortcut the user
    // cleared. False when missing or when it does not parse (a key name Qt
    // does not know).
    bool ReadShortcut(const QString& key, QKeySequence& shortcut) const;
    void WriteShortcut(const QString& key, const QKeySequence& shortcut);

    // "true" or "false"; the fallback when missing or neither.
    bool ReadBool(const QString& key, bool fallback) const;
    void WriteBool(const QString& key, bool value);

    // The line format, for the file reader and the fuzz target: parses one
    // file's bytes into the map QSettings keeps; lines that do not parse are
    // left out, each with a line on standard error. Never fails.
    static void Parse(const QByteArray& bytes, QSettings::SettingsMap& map);
    static QByteArray Serialise(const QSettings::SettingsMap& map);

private:
    // The one line on standard error for a value that is treated as missing.
    void Refuse(const QString& key, const char* why) const;

    // Groups are entered and left again inside the const readers.
    mutable QSettings m_Settings;
};

} // namespace QtUi
} // namespace Tarvo
