#include "KyUiChecker.h"

#include "commands/KyIconGuard.h"

#include <KyApp.h>

#include "core/KyQtCompat.h"

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiCommandManager.h>
#include <VelmoraAPI/UiToolBar.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QSet>
#include <QXmlStreamReader>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Tarvo {
namespace QtUi {

namespace {

QString FromPlatform(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// A value of the file in quotes. A long one is shortened, so that a damaged
// or hostile file still gives findings of readable length.
// What the checker says of an icon the shell refuses.
QString RefusedIcon(const KyIconCheck& check)
{
    return QStringLiteral("%1 (the shell shows no icon)").arg(check.reason);
}

QString Quoted(const QString& text)
{
    const int longest = 120;
    if (text.size() <= longest)
        return QLatin1Char('"') + text + QLatin1Char('"');
    int cut = 100;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(cut)).arg(text.size());
}

// The platform writes its load errors to standard error as well; the checker
// reports them itself, with the line, so the copy is held back while it loads.
class KyQuietStandardError
{
public:
    KyQuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        std::cerr.flush();
        m_Saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (m_Saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
#endif
    }
    ~KyQuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        std::cerr.flush();
        if (m_Saved >= 0) {
            ::dup2(m_Saved, STDERR_FILENO);
            ::close(m_Saved);
        }
#endif
    }
    KyQuietStandardError(const KyQuietStandardError&) = delete;
    KyQuietStandardError& operator=(const KyQuietStandardError&) = delete;

private:
    int m_Saved = -1;
};

// Why a path cannot be read as a command file, before anything opens it, or
// empty when it names a regular file. Opening a named pipe blocks until a
// writer comes, and a device reads for ever, so only regular files are read.
// A path that names something other than a regular file sets notRegular; its
// reason is worded as the platform's readers word it ("not a regular file:
// it is a named pipe").
QString NotReadable(const QString& fileName, bool& notRegular)
{
    notRegular = false;
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("cannot be read: no such file");
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISREG(status.st_mode))
        return QString();
    notRegular = true;
    const char* kind = "something other than a file";
    if (S_ISDIR(status.st_mode))
        kind = "a directory";
    else if (S_ISFIFO(status.st_mode))
        kind = "a named pipe";
    else if (S_ISCHR(status.st_mode))
        kind = "a character device";
    else if (S_ISBLK(status.st_mode))
        kind = "a block device";
    else if (S_ISSOCK(status.st_mode))
        kind = "a socket";
    return QStringLiteral("not a regular file: it is %1").arg(QLatin1String(kind));
#else
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("cannot be read: no such file");
    if (info.isFile())
        return QString();
    notRegular = true;
    if (info.isDir())
        return QStringLiteral("not a regular file: it is a directory");
    return QStringLiteral("not a regular file: it is something other than a file");
#endif
}

// Line starts of a text, so that an offset gives its 1-based line with a
// binary search: the cost stays linear in the size of the file however many
// records ask for their line.
class KyLineIndex
{
public:
    KyLineIndex() = default;
    KyLineIndex(const char* text, std::size_t length)
    {
        m_Starts.push_back(0);
        const char* at = text;
        const char* end = text + length;
        while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
            ++at;
            m_Starts.push_back(static_cast<std::size_t>(at - text));
        }
    }

    int LineOf(std::ptrdiff_t offset) const
    {
        if (offset < 0 || m_Starts.empty())
            return 0;
        const auto it = std::upper_bound(m_Starts.begin(), m_Starts.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(it - m_Starts.begin());
    }

private:
    std::vector<std::size_t> m_Starts;
};

// One record of the file, as the platform gives it or, for a file that does
// not load, as the lenient read finds it.
struct KyRecord
{
    int line = 0;
    bool hasKey = true; // the Id (Name for a toolbar) attribute is there
    QString id;         // Id, or a toolbar's Name
    QString shortCut;
    QString icon;
    QString menuBar;
    QString toolBar;
    QString orientation;
    QString dockArea;
};

// The file's own text parsed with pugixml, leniently: whatever the platform
// refuses after parsing (a value it does not accept, a missing attribute) is
// still there to be checked, and a file that stops parsing half-way keeps the
// records before the fault. Offsets and lines are counted as the platform
// counts them (after a UTF-8 byte order mark).
class KyLenientRead
{
public:
    // The longest attribute value the platform accepts, in bytes.
    static constexpr std::size_t MaxValueSize = 64 * 1024;

    explicit KyLenientRead(const QByteArray& bytes)
    {
        const char* text = bytes.constData();
        std::size_t length = static_cast<std::size_t>(bytes.size());
        if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
            text += 3;
            length -= 3;
        }
        m_Text = text;
        m_Length = length;
        m_Lines = KyLineIndex(text, length);
        if (length == 0)
            return;
        m_Result = m_Document.load_buffer(text, length,
                                          pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment,
                                          pugi::encoding_utf8);
        m_Root = m_Document.document_element();
        if (!m_Result)
            m_BadRecord = FindBadRecord();
        for (pugi::xml_node node = m_Root.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element || node == m_BadRecord)
                continue;
            if (std::strcmp(node.name(), "Command") == 0 || std::strcmp(node.name(), "ToolBar") == 0)
                m_Records.push_back(node);
        }
    }

    // Whether the parser stopped at an error before the end of the file.
    bool Stopped() const { return m_Length > 0 && !m_Result; }
    // Whether every record of the file was read: the parser reached the end
    // and found the root element. (A NUL byte ends pugixml's text early.)
    bool Complete() const { return m_Length > 0 && m_Result && m_Root && !std::memchr(m_Text, 0, m_Length); }
    int ErrorLine() const { return m_Result ? 0 : m_Lines.LineOf(m_Result.offset); }
    // The line where the record the parser stopped in starts, or 0 when the
    // parser stopped outside any record.
    int BadRecordLine() const { return m_BadRecord ? LineOf(m_BadRecord) : 0; }

    int LineOf(const pugi::xml_node& node) const { return m_Lines.LineOf(node.offset_debug()); }
    const pugi::xml_node& Root() const { return m_Root; }
    const pugi::xml_node& BadRecord() const { return m_BadRecord; }
    const std::vector<pugi::xml_node>& Records() const { return m_Records; }

    void Commands(QList<KyRecord>& records) const { Collect("Command", "Id", records); }
    void ToolBars(QList<KyRecord>& records) const { Collect("ToolBar", "Name", records); }

private:
    // A value longer than the platform accepts is reported as such and not
    // looked into further.
    static QString Value(const pugi::xml_node& node, const char* name)
    {
        const char* value = node.attribute(name).value();
        if (std::strlen(value) > MaxValueSize)
            return QString();
        return QString::fromUtf8(value);
    }

    void Collect(const char* element, const char* key, QList<KyRecord>& records) const
    {
        for (const pugi::xml_node& node : m_Records) {
            if (std::strcmp(node.name(), element) != 0)
                continue;
            KyRecord record;
            record.line = LineOf(node);
            record.hasKey = static_cast<bool>(node.attribute(key));
            record.id = Value(node, key);
            record.shortCut = Value(node, "ShortCut");
            record.icon = Value(node, "Icon");
            record.menuBar = Value(node, "MenuBar");
            record.toolBar = Value(node, "ToolBar");
            record.orientation = Value(node, "Orientation");
            record.dockArea = Value(node, "DockArea");
            records.append(record);
        }
    }

    // The last record before the parser's error, when the error lies inside
    // it: its start tag does not end before the error, or it has content and
    // its end tag does not come before the error. A missing quote makes the
    // parser stop lines later than the record that has it.
    pugi::xml_node FindBadRecord() const
    {
        pugi::xml_node record = m_Root.last_child();
        while (record && record.type() != pugi::node_element)
            record = record.previous_sibling();
        if (!record || record.offset_debug() < 0)
            return pugi::xml_node();
        const std::size_t error = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(m_Result.offset, 0)), m_Length);
        const std::size_t name = std::strlen(record.name());
        std::size_t at = static_cast<std::size_t>(record.offset_debug()) + name;
        if (at >= error)
            return pugi::xml_node();
        char quote = 0;
        for (; at < error; ++at) {
            const char c = m_Text[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (at >= error)
            return record; // the error is in the start tag
        if (m_Text[at - 1] == '/')
            return pugi::xml_node(); // an empty-element tag: closed before the error
        const std::string_view content(m_Text + at + 1, error - at - 1);
        const std::string end = std::string("</") + record.name();
        std::size_t close = content.find(end);
        while (close != std::string_view::npos) {
            std::size_t after = close + end.size();
            while (after < content.size() && std::strchr(" \t\r\n", content[after]))
                ++after;
            if (after < content.size() && content[after] == '>')
                return pugi::xml_node(); // closed before the error
            close = content.find(end, close + 1);
        }
        return record;
    }

    const char* m_Text = nullptr;
    std::size_t m_Length = 0;
    KyLineIndex m_Lines;
    pugi::xml_document m_Document;
    pugi::xml_parse_result m_Result;
    pugi::xml_node m_Root;
    pugi::xml_node m_BadRecord;
    std::vector<pugi::xml_node> m_Records;
};

// Names of menus or toolbars in the order of their first mention; reports a
// name that differs from an earlier one only in letter case, since the shell
// compares names exactly and makes two of them.
class KyNameRegister
{
public:
    explicit KyNameRegister(const QString& kind) : m_Kind(kind) {}

    void Add(const QString& name, int line, QList<KyUiFinding>& findings)
    {
        if (name.isEmpty() || m_Lines.contains(name))
            return;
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
            return;
        }
        m_ByFolded.insert(folded, name);
    }

    bool Contains(const QString& name) const { return m_Lines.contains(name); }

private:
    QString m_Kind;
    QHash<QString, int> m_Lines;
    QHash<QString, QString> m_ByFolded;
};

// Attribute names are compared exactly and unknown ones are ignored, so that
// newer files still load. A name that differs from a known one only in case
// ("Shortcut", "ToolTip") is almost surely a slip that silently loses its value.
void CheckAttributeNames(const KyLenientRead& read, QList<KyUiFinding>& findings)
{
    static const QStringList commandNames = {QStringLiteral("Id"),        QStringLiteral("UiName"),
                                             QStringLiteral("Tooltip"),   QStringLiteral("Icon"),
                                             QStringLiteral("ShortCut"),  QStringLiteral("Checkable"),
                                             QStringLiteral("MenuBar"),   QStringLiteral("ToolBar")};
    static const QStringList toolBarNames = {QStringLiteral("Name"), QStringLiteral("Orientation"),
                                             QStringLiteral("DockArea")};
    for (const pugi::xml_node& node : read.Records()) {
        const bool command = std::strcmp(node.name(), "Command") == 0;
        const QStringList& known = command ? commandNames : toolBarNames;
        int line = -1;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            if (known.contains(name))
                continue;
            for (const QString& meant : known) {
                if (name.compare(meant, Qt::CaseInsensitive) == 0) {
                    if (line < 0)
                        line = read.LineOf(node);
                    findings.append({line, QStringLiteral("attribute %1 is not read (names are compared exactly): "
                                                          "did you mean %2?")
                                               .arg(Quoted(name), Quoted(meant))});
                    break;
                }
            }
        }
    }
}

// The platform stops at the first record it refuses. For a file it refused,
// the record rules are applied here to every other record, so that an author
// sees all the records to mend at once, not one per run. The record at the
// platform's own error line is left out: that error is reported already.
void CheckRecordRules(const KyLenientRead& read, int reportedLine, QList<KyUiFinding>& findings)
{
    const std::size_t maxValueSize = KyLenientRead::MaxValueSize;
    for (pugi::xml_node node = read.Root().first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || node == read.BadRecord())
            continue;
        const int line = read.LineOf(node);
        if (line == reportedLine)
            continue;
        const auto refuse = [&findings, line](const QString& reason) {
            findings.append({line, QStringLiteral("also keeps the file from loading: %1").arg(reason)});
        };
        const QString name = QString::fromUtf8(node.name());
        if (name != QLatin1String("Command") && name != QLatin1String("ToolBar")) {
            refuse(QStringLiteral("unknown element <%1>; records are <Command> and <ToolBar>").arg(name));
            continue;
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element) {
                refuse(QStringLiteral("a <%1> record has no content; found <%2>").arg(name, QString::fromUtf8(child.name())));
                break;
            }
        }
        QSet<QString> seen;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const QString key = QString::fromUtf8(attribute.name());
            if (seen.contains(key))
                refuse(QStringLiteral("attribute %1 is given twice").arg(key));
            seen.insert(key);
            const std::size_t size = std::strlen(attribute.value());
            if (size > maxValueSize)
                refuse(QStringLiteral("attribute %1 is %2 bytes long (at most %3)").arg(key).arg(size).arg(maxValueSize));
        }
        if (name == QLatin1String("Command")) {
            if (!node.attribute("Id"))
                refuse(QStringLiteral("a <Command> record has no Id attribute"));
            const std::string checkable = node.attribute("Checkable").value();
            if (!checkable.empty() && checkable != "true" && checkable != "1" && checkable != "false" && checkable != "0")
                refuse(QStringLiteral("Checkable is %1; it must be \"true\" or \"false\"")
                           .arg(Quoted(QString::fromStdString(checkable))));
        } else if (!node.attribute("Name")) {
            refuse(QStringLiteral("a <ToolBar> record has no Name attribute"));
        }
    }
}

// A key of a sequence with its modifiers, as one number on Qt 5 and Qt 6.
int KeyAt(const QKeySequence& keys, int index)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return keys[static_cast<uint>(index)].toCombined();
#else
    return static_cast<int>(keys[static_cast<uint>(index)]);
#endif
}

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

struct KyFirstUse
{
    int line = 0;
    QString id;
};

// The checks of one shortcut. Returns the normalised form for the duplicate
// check, or an empty string when the shortcut has no dependable meaning.
QString CheckShortcut(const QString& shortcut, const QString& id, int line, QList<KyUiFinding>& findings)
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
    bool parses = !keys.isEmpty();
    for (int k = 0; k < keys.count(); ++k) {
        const int combined = KeyAt(keys, k);
        if ((combined & ~static_cast<int>(Qt::KeyboardModifierMask)) == Qt::Key_unknown || combined == 0)
            parses = false;
    }
    if (!parses) {
        findings.append({line, QStringLiteral("shortcut %1 does not parse in portable form "
                                              "(write it as Qt does in English, for example Ctrl+Shift+S)")
                                   .arg(Quoted(shortcut))});
        return QString();
    }
    // Only the first key matters: once it is pressed, the rest of a sequence
    // no longer reaches the line.
    if (IsEditingKey(KeyAt(keys, 0))) {
        const QString first = QKeySequence(KeyAt(keys, 0)).toString(QKeySequence::PortableText);
        findings.append({line, QStringLiteral("shortcut %1 of %2 starts with %3, a key the console's input line needs "
                                              "for typing and editing: give it Ctrl, Alt or Meta")
                                   .arg(Quoted(shortcut), Quoted(id), first)});
    }
    return keys.toString(QKeySequence::PortableText);
}

} // namespace

KyUiChecker::KyUiChecker(const QString& workingDirectory)
    : m_WorkingDirectory(workingDirectory)
{
}

bool KyUiChecker::AddResourceList(const QString& qrcFile, QString& error)
{
    bool notRegular = false;
    const QString notReadable = NotReadable(qrcFile, notRegular);
    if (!notReadable.isEmpty()) {
        error = notReadable;
        return false;
    }
    QFile file(qrcFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QDir base = QFileInfo(qrcFile).absoluteDir();
    QXmlStreamReader xml(&file);
    QString prefix;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString path = xml.readElementText().trimmed();
            const QString name = QDir::cleanPath(QLatin1Char('/') + prefix + QLatin1Char('/')
                                                 + (alias.isEmpty() ? path : alias));
            m_ResourceFiles.insert(QLatin1Char(':') + name, base.absoluteFilePath(path));
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    m_HasResourceList = true;
    return true;
}

QString KyUiChecker::ResolveIcon(const QString& icon) const
{
    if (icon.startsWith(QLatin1Char(':'))) {
        // The application's own resources, then the library's bundle.
        const QString name = QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + icon.mid(1));
        return m_ResourceFiles.value(name, icon);
    }
    // Clean, as the shell's cache keys its icons.
    if (QDir::isRelativePath(icon) && !m_WorkingDirectory.isEmpty())
        return QDir::cleanPath(QDir(m_WorkingDirectory).absoluteFilePath(icon));
    return QDir::cleanPath(icon);
}

QString KyUiChecker::IconProblem(const QString& resolved, bool& noImage, KyIconCheck& check) const
{
    auto known = m_IconProblems.constFind(resolved);
    if (known == m_IconProblems.constEnd()) {
        // The shell's own guard, run before anything decodes the file: what
        // it refuses the shell shows no icon for. No file, or no image at
        // all, is reported as no image.
        IconVerdict verdict;
        verdict.check = KyIconGuard::Check(resolved);
        const KyIconCheck& check = verdict.check;
        switch (check.verdict) {
        case KyIconCheck::NotRegular:
        case KyIconCheck::FileTooLarge:
        case KyIconCheck::TooManyImages:
        case KyIconCheck::CanvasTooLarge:
        case KyIconCheck::TooCostly:
        case KyIconCheck::OverBudget:
            verdict.problem = RefusedIcon(check);
            break;
        default:
            verdict.noImage = !check.IsUsable() || QIcon(resolved).pixmap(QSize(32, 32)).isNull();
            if (verdict.noImage)
                verdict.problem = QStringLiteral("resolves to no image");
            break;
        }
        known = m_IconProblems.insert(resolved, verdict);
    }
    noImage = known->noImage;
    check = known->check;
    return known->problem;
}

QStringList KyUiChecker::ViewCommandIds()
{
    return {QStringLiteral("TopView"), QStringLiteral("BottomView"), QStringLiteral("FrontView"),
            QStringLiteral("BackView"), QStringLiteral("RightView"), QStringLiteral("LeftView"),
            QStringLiteral("IsoView"), QStringLiteral("ZoomToFit"), QStringLiteral("ZoomByRect"),
            QStringLiteral("Pick")};
}

KyUiChecker::Result KyUiChecker::Check(const QString& fileName, QList<KyUiFinding>& findings) const
{
    findings.clear();

    // Refused before anything opens the file: opening a named pipe would
    // wait for a writer, and a device would be read for ever.
    bool notRegular = false;
    const QString notReadable = NotReadable(fileName, notRegular);
    if (!notReadable.isEmpty()) {
        KyUiFinding finding{0, notReadable};
        finding.numbered = notRegular;
        findings.append(finding);
        return Unreadable;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        findings.append({0, QStringLiteral("cannot be read: %1").arg(file.errorString())});
        return Unreadable;
    }
    QByteArray bytes;
    if (file.size() <= MaxFileSize)
        bytes = file.readAll();
    file.close();

    // Loaded exactly as the command builder loads it.
    API::UiCommandManager manager;
    const std::string path = KyApp::ToString(fileName);
    bool loaded;
    {
        KyQuietStandardError quiet;
        loaded = manager.LoadFromFile(path);
    }
    // What the platform's reader let through and noted (a raw "<" in a
    // value, a declared entity), with its line. Of a file that does not
    // load, only the notes before its error count: past a value without its
    // closing quote, the reader took markup for the value's text.
    const std::vector<std::pair<int, std::string>> notes = manager.GetLoadNotes();
    auto addNotes = [&](int before) {
        for (const std::pair<int, std::string>& note : notes) {
            if (note.first < before)
                findings.append({note.first, FromPlatform(note.second)});
        }
    };
    if (loaded)
        addNotes(INT_MAX);
    // Read again for what the platform does not keep (attribute names), and
    // for the records of a file the platform refuses.
    const KyLenientRead lenient(bytes);

    QList<KyRecord> commands;
    QList<KyRecord> toolBarRecords;
    bool complete = true;
    if (loaded) {
        const int count = manager.GetUiCommandCount();
        for (int index = 0; index < count; ++index) {
            const API::UiCommand command = manager.GetUiCommand(index);
            KyRecord record;
            record.line = command.GetLine();
            record.id = FromPlatform(command.GetId());
            record.shortCut = FromPlatform(command.GetShortCut());
            record.icon = FromPlatform(command.GetIcon());
            record.menuBar = FromPlatform(command.GetMenuBar());
            record.toolBar = FromPlatform(command.GetToolBar());
            commands.append(record);
        }
        for (const API::UiToolBar& toolBar : manager.GetUiToolBars()) {
            KyRecord record;
            record.line = toolBar.GetLine();
            record.id = FromPlatform(toolBar.GetName());
            record.orientation = FromPlatform(toolBar.GetOrientation());
            record.dockArea = FromPlatform(toolBar.GetDockArea());
            toolBarRecords.append(record);
        }
    } else {
        // The platform's reason reads "file:line: reason", with the file as it
        // was given. The prefix is taken off by its known length: the reason
        // itself may quote values of the file that look like ":12: ".
        const std::string error = manager.GetLastError();
        const std::string prefix = path + ":";
        int line = -1;
        std::string reason;
        if (error.compare(0, prefix.size(), prefix) == 0) {
            const std::size_t digits = error.find_first_not_of("0123456789", prefix.size());
            if (digits != std::string::npos && digits > prefix.size() && error.compare(digits, 2, ": ") == 0
                && digits - prefix.size() < 10) {
                line = std::stoi(error.substr(prefix.size(), digits - prefix.size()));
                reason = error.substr(digits + 2);
            }
        }
        if (line >= 0) {
            QString message = QStringLiteral("does not load: %1").arg(FromPlatform(reason));
            if (lenient.Stopped() && line == lenient.ErrorLine()) {
                // Name the line where the faulty record starts; the parser
                // may have stopped many lines later (a missing quote).
                const int start = lenient.BadRecordLine();
                if (start > 0 && start != line) {
                    message += QStringLiteral(" (in the record that starts here; the parser stopped on line %1)")
                                   .arg(line);
                    line = start;
                }
            }
            if (lenient.Stopped())
                message += QStringLiteral("; the rest of the file is not checked");
            addNotes(line);
            findings.append({line, message});
        } else {
            findings.append({0, QStringLiteral("does not load: %1")
                                    .arg(error.empty() ? QStringLiteral("no reason given") : FromPlatform(error))});
        }
        // Go on with what the lenient read finds, so that one error does not
        // hide the others. Checks that need the whole file are left out when
        // the parser stopped early.
        CheckRecordRules(lenient, line, findings);
        lenient.Commands(commands);
        lenient.ToolBars(toolBarRecords);
        complete = lenient.Complete();
    }

    KyNameRegister menus(QStringLiteral("menu"));
    KyNameRegister toolBars(QStringLiteral("toolbar"));
    // The shell adds its own window menu for the console toggle; a file menu
    // of the same name in another case would stand beside it.
    menus.Add(QStringLiteral("&Window"), 0, findings);
    QHash<QString, int> idLines;
    QHash<QString, KyFirstUse> shortcuts;
    QSet<QString> decodedIcons; // resolved paths, each counted once
    qint64 iconPixels = 0;
    QHash<QString, int> toolBarsNamedByCommands;

    for (const KyRecord& record : commands) {
        const int line = record.line;
        const QString& id = record.id;

        menus.Add(record.menuBar, line, findings);
        toolBars.Add(record.toolBar, line, findings);
        if (!record.toolBar.isEmpty() && !toolBarsNamedByCommands.contains(record.toolBar))
            toolBarsNamedByCommands.insert(record.toolBar, line);

        if (id == QLatin1String("-"))
            continue;

        // A missing Id attribute is the platform's load error already.
        const QString bare = id.trimmed();
        if (bare.isEmpty()) {
            if (record.hasKey)
                findings.append({line, QStringLiteral("command record without an id")});
        } else if (bare.count(QLatin1Char('-')) == bare.size()) {
            findings.append({line, QStringLiteral("id %1 is not a separator (only \"-\" is): it makes an action")
                                       .arg(Quoted(id))});
        }

        const auto earlierId = idLines.constFind(id);
        if (earlierId != idLines.constEnd() && !id.isEmpty()) {
            findings.append({line, QStringLiteral("id %1 is defined again (first on line %2)")
                                       .arg(Quoted(id)).arg(earlierId.value())});
        } else if (record.hasKey) {
            idLines.insert(id, line);
        }

        if (!record.shortCut.isEmpty()) {
            const QString normal = CheckShortcut(record.shortCut, id, line, findings);
            if (!normal.isEmpty()) {
                const auto first = shortcuts.constFind(normal);
                if (first != shortcuts.constEnd()) {
                    findings.append({line, QStringLiteral("shortcut %1 of %2 is already used by %3 (line %4): "
                                                          "Qt then triggers neither")
                                               .arg(normal, Quoted(id), Quoted(first->id)).arg(first->line)});
                } else {
                    shortcuts.insert(normal, {line, id});
                }
            }
        }

        const QString& icon = record.icon;
        if (!icon.isEmpty()) {
            const bool resource = icon.startsWith(QLatin1Char(':'));
            const bool relative = !resource && QDir::isRelativePath(icon);
            bool noImage = false;
            KyIconCheck check;
            const QString resolved = ResolveIcon(icon);
            QString problem = IconProblem(resolved, noImage, check);
            // The shell decodes each file once, within one budget of pixels
            // for all icons of the window.
            if (problem.isEmpty() && !decodedIcons.contains(resolved)) {
                check = KyIconGuard::WithinBudget(check, iconPixels);
                if (check.IsUsable()) {
                    iconPixels += check.pixels;
                    decodedIcons.insert(resolved);
                } else {
                    problem = RefusedIcon(check);
                }
            }
            if (!problem.isEmpty() && !noImage) {
                findings.append({line, QStringLiteral("icon %1 of %2: %3").arg(Quoted(icon), Quoted(id), problem)});
            } else if (noImage) {
                QString message = QStringLiteral("icon %1 of %2 resolves to no image").arg(Quoted(icon), Quoted(id));
                if (relative) {
                    const QString base = m_WorkingDirectory.isEmpty() ? QDir::currentPath()
                                                                      : QDir(m_WorkingDirectory).absolutePath();
                    message += QStringLiteral(" (relative paths are looked up from the working directory, here %1, "
                                              "not from the application directory)").arg(base);
                }
                if (resource && !m_HasResourceList)
                    ++m_UnlistedResourceIcons;
                findings.append({line, message});
            }
        }
    }

    QHash<QString, int> recordLines;
    for (const KyRecord& record : toolBarRecords) {
        const int line = record.line;
        const QString& name = record.id;
        const QString& orientation = record.orientation;
        const QString& area = record.dockArea;

        const auto earlier = recordLines.constFind(name);
        if (!record.hasKey) {
            // A missing Name attribute is the platform's load error already.
        } else if (earlier != recordLines.constEnd()) {
            findings.append({line, QStringLiteral("toolbar %1 is described again (first on line %2)")
                                       .arg(Quoted(name)).arg(earlier.value())});
        } else {
            recordLines.insert(name, line);
        }

        if (!orientation.isEmpty() && orientation != QLatin1String("Vertical")
            && orientation != QLatin1String("Horizontal")) {
            findings.append({line, QStringLiteral("toolbar %1: orientation %2 is not recognised "
                                                  "(only \"Vertical\" and \"Horizontal\", exactly so): it will be horizontal")
                                       .arg(Quoted(name), Quoted(orientation))});
        }
        if (area == QLatin1String("RightToolBarArea") || area == QLatin1String("BottomToolBarArea")) {
            findings.append({line, QStringLiteral("toolbar %1: dock area %2 is not supported "
                                                  "(only \"LeftToolBarArea\" and \"TopToolBarArea\"): it will be at the top")
                                       .arg(Quoted(name), Quoted(area))});
        } else if (!area.isEmpty() && area != QLatin1String("LeftToolBarArea")
                   && area != QLatin1String("TopToolBarArea")) {
            findings.append({line, QStringLiteral("toolbar %1: dock area %2 is not recognised "
                                                  "(only \"LeftToolBarArea\" and \"TopToolBarArea\", exactly so): "
                                                  "it will be at the top")
                                       .arg(Quoted(name), Quoted(area))});
        }

        if (complete && record.hasKey && !toolBarsNamedByCommands.contains(name)) {
            findings.append({line, QStringLiteral("toolbar %1 is described but no command is placed in it")
                                       .arg(Quoted(name))});
        }
        toolBars.Add(name, line, findings);
    }

    CheckAttributeNames(lenient, findings);

    if (complete) {
        QStringList missing;
        for (const QString& id : ViewCommandIds()) {
            const bool found = std::any_of(commands.cbegin(), commands.cend(),
                                           [&id](const KyRecord& record) { return record.id == id; });
            if (!found)
                missing.append(id);
        }
        if (!missing.isEmpty()) {
            findings.append({0, QStringLiteral("%1 of the ten view commands %2 missing, the view toolbar leaves %3 out: %4")
                                    .arg(missing.size())
                                    .arg(missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                                    .arg(missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                                    .arg(missing.join(QStringLiteral(", ")))});
        }
    }

    std::stable_sort(findings.begin(), findings.end(), [](const KyUiFinding& a, const KyUiFinding& b) {
        // Whole-file findings come last, after the located ones in line order.
        const int la = a.line == 0 ? INT_MAX : a.line;
        const int lb = b.line == 0 ? INT_MAX : b.line;
        return la < lb;
    });
    return findings.isEmpty() ? Clean : HasFindings;
}

} // namespace QtUi
} // namespace Tarvo
