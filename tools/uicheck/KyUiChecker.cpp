#include "KyUiChecker.h"

#include "commands/KyIconGuard.h"

#include <KyApp.h>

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
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Tarvo {
namespace QtUi {

namespace {

QString FromPlatform(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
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
void CheckAttributeNames(const QString& fileName, QList<KyUiFinding>& findings)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    static const QStringList commandNames = {QStringLiteral("Id"),        QStringLiteral("UiName"),
                                             QStringLiteral("Tooltip"),   QStringLiteral("Icon"),
                                             QStringLiteral("ShortCut"),  QStringLiteral("Checkable"),
                                             QStringLiteral("MenuBar"),   QStringLiteral("ToolBar")};
    static const QStringList toolBarNames = {QStringLiteral("Name"), QStringLiteral("Orientation"),
                                             QStringLiteral("DockArea")};
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool command = xml.name() == QLatin1String("Command");
        if (!command && xml.name() != QLatin1String("ToolBar"))
            continue;
        // The line of the record's "<", as the platform counts it: a raw "<"
        // cannot occur inside the tag, so the last one before the reader's
        // position starts it.
        const int start = text.lastIndexOf(QLatin1Char('<'), static_cast<int>(xml.characterOffset()) - 1);
        const int line = text.leftRef(qMax(start, 0)).count(QLatin1Char('\n')) + 1;
        const QStringList& known = command ? commandNames : toolBarNames;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            const QString name = attribute.name().toString();
            if (known.contains(name))
                continue;
            for (const QString& meant : known) {
                if (name.compare(meant, Qt::CaseInsensitive) == 0) {
                    findings.append({line, QStringLiteral("attribute %1 is not read (names are compared exactly): "
                                                          "did you mean %2?")
                                               .arg(Quoted(name), Quoted(meant))});
                    break;
                }
            }
        }
    }
}

struct KyFirstUse
{
    int line = 0;
    QString id;
};

} // namespace

KyUiChecker::KyUiChecker(const QString& workingDirectory)
    : m_WorkingDirectory(workingDirectory)
{
}

bool KyUiChecker::AddResourceList(const QString& qrcFile, QString& error)
{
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
    return true;
}

QString KyUiChecker::ResolveIcon(const QString& icon) const
{
    if (icon.startsWith(QLatin1Char(':'))) {
        // The application's own resources, then the library's bundle.
        const QString name = QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + icon.mid(1));
        return m_ResourceFiles.value(name, icon);
    }
    if (QDir::isRelativePath(icon) && !m_WorkingDirectory.isEmpty())
        return QDir(m_WorkingDirectory).absoluteFilePath(icon);
    return icon;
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

    const QFileInfo info(fileName);
    if (!info.exists()) {
        findings.append({0, QStringLiteral("cannot be read: no such file")});
        return Unreadable;
    }
    if (info.isDir()) {
        findings.append({0, QStringLiteral("cannot be read: it is a directory")});
        return Unreadable;
    }
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly)) {
        findings.append({0, QStringLiteral("cannot be read: %1").arg(probe.errorString())});
        return Unreadable;
    }
    probe.close();

    // Loaded exactly as the command builder loads it.
    API::UiCommandManager manager;
    const std::string path = KyApp::ToString(fileName);
    bool loaded;
    {
        KyQuietStandardError quiet;
        loaded = manager.LoadFromFile(path);
    }
    if (!loaded) {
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
        if (line >= 0)
            findings.append({line, QStringLiteral("does not load: %1").arg(FromPlatform(reason))});
        else
            findings.append({0, QStringLiteral("does not load: %1")
                                    .arg(error.empty() ? QStringLiteral("no reason given") : FromPlatform(error))});
        return HasFindings;
    }

    KyNameRegister menus(QStringLiteral("menu"));
    KyNameRegister toolBars(QStringLiteral("toolbar"));
    // The shell adds its own window menu for the console toggle; a file menu
    // of the same name in another case would stand beside it.
    menus.Add(QStringLiteral("&Window"), 0, findings);
    QHash<QString, int> idLines;
    QHash<QString, KyFirstUse> shortcuts;
    QHash<QString, int> toolBarsNamedByCommands;

    const int count = manager.GetUiCommandCount();
    for (int index = 0; index < count; ++index) {
        const API::UiCommand record = manager.GetUiCommand(index);
        const int line = record.GetLine();
        const QString id = FromPlatform(record.GetId());
        const QString menu = FromPlatform(record.GetMenuBar());
        const QString toolBar = FromPlatform(record.GetToolBar());

        menus.Add(menu, line, findings);
        toolBars.Add(toolBar, line, findings);
        if (!toolBar.isEmpty() && !toolBarsNamedByCommands.contains(toolBar))
            toolBarsNamedByCommands.insert(toolBar, line);

        if (id == QLatin1String("-"))
            continue;

        const QString bare = id.trimmed();
        if (bare.isEmpty()) {
            findings.append({line, QStringLiteral("command record without an id")});
        } else if (bare.count(QLatin1Char('-')) == bare.size()) {
            findings.append({line, QStringLiteral("id %1 is not a separator (only \"-\" is): it makes an action")
                                       .arg(Quoted(id))});
        }

        const auto earlierId = idLines.constFind(id);
        if (earlierId != idLines.constEnd() && !id.isEmpty()) {
            findings.append({line, QStringLiteral("id %1 is defined again (first on line %2)")
                                       .arg(Quoted(id)).arg(earlierId.value())});
        } else {
            idLines.insert(id, line);
        }

        const QString shortcut = FromPlatform(record.GetShortCut());
        if (!shortcut.isEmpty()) {
            const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
            bool parses = !keys.isEmpty();
            for (int k = 0; k < keys.count(); ++k) {
                if ((keys[k] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown || keys[k] == 0)
                    parses = false;
            }
            if (!parses) {
                findings.append({line, QStringLiteral("shortcut %1 does not parse in portable form "
                                                      "(write it as Qt does in English, for example Ctrl+Shift+S)")
                                           .arg(Quoted(shortcut))});
            } else {
                const QString normal = keys.toString(QKeySequence::PortableText);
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

        const QString icon = FromPlatform(record.GetIcon());
        if (!icon.isEmpty()) {
            const bool relative = !icon.startsWith(QLatin1Char(':')) && QDir::isRelativePath(icon);
            const QString resolved = ResolveIcon(icon);
            // The shell's own guard, run before anything decodes the file.
            const KyIconCheck check = KyIconGuard::Check(resolved);
            // No file or no image at all: reported below as no image.
            const bool refused = !check.IsUsable() && check.verdict != KyIconCheck::Missing
                                 && check.verdict != KyIconCheck::NotAnImage
                                 && check.verdict != KyIconCheck::SizeUnknown;
            if (refused) {
                findings.append({line, QStringLiteral("icon %1 of %2: %3 (the shell shows no icon)")
                                           .arg(Quoted(icon), Quoted(id), check.reason)});
            } else if (!check.IsUsable() || QIcon(resolved).pixmap(QSize(32, 32)).isNull()) {
                QString message = QStringLiteral("icon %1 of %2 resolves to no image").arg(Quoted(icon), Quoted(id));
                if (relative) {
                    const QString base = m_WorkingDirectory.isEmpty() ? QDir::currentPath()
                                                                      : QDir(m_WorkingDirectory).absolutePath();
                    message += QStringLiteral(" (relative paths are looked up from the working directory, here %1, "
                                              "not from the application directory)").arg(base);
                }
                findings.append({line, message});
            }
        }
    }

    QHash<QString, int> recordLines;
    for (const API::UiToolBar& record : manager.GetUiToolBars()) {
        const int line = record.GetLine();
        const QString name = FromPlatform(record.GetName());
        const QString orientation = FromPlatform(record.GetOrientation());
        const QString area = FromPlatform(record.GetDockArea());

        const auto earlier = recordLines.constFind(name);
        if (earlier != recordLines.constEnd()) {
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

        if (!toolBarsNamedByCommands.contains(name)) {
            findings.append({line, QStringLiteral("toolbar %1 is described but no command is placed in it")
                                       .arg(Quoted(name))});
        }
        toolBars.Add(name, line, findings);
    }

    CheckAttributeNames(fileName, findings);

    QStringList missing;
    for (const QString& id : ViewCommandIds()) {
        if (!manager.FindUiCommand(KyApp::ToString(id)).IsValid())
            missing.append(id);
    }
    if (!missing.isEmpty()) {
        findings.append({0, QStringLiteral("%1 of the ten view commands %2 missing, the view toolbar leaves %3 out: %4")
                                .arg(missing.size())
                                .arg(missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                                .arg(missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                                .arg(missing.join(QStringLiteral(", ")))});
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
