/*
 * Finds the image behind each command's icon, tells whether the shell would show it, and adds up
 * the pixels it costs. Check resolves the path, takes the verdict from Problem, and then charges
 * the icon to the budget of the current command file. Verdicts and resource names are kept from
 * file to file, while StartFile clears the budget and must run before the first icon of each file.
 * A resource list affects only the icons checked after it was added.
 */
#include "KyUiIcons.h"

#include "KyFindingText.h"
#include "KyReadablePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QXmlStreamReader>

namespace Tarvo {
namespace QtUi {

namespace {

// What the checker says of an icon the shell refuses.
QString RefusedIcon(const KyIconCheck& check)
{
    return QStringLiteral("%1 (the shell shows no icon)").arg(check.reason);
}

} // namespace

bool KyUiIcons::AddResourceList(const QString& qrcFile, QString& error)
{
    // Tested before the open, since opening a named pipe could block. Here only the reason is
    // used, not the kind of refusal.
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
    // Paths in the list are relative to the folder of the list itself, not to the working
    // directory.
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
            // Read before the text, because readElementText moves the reader on to the end tag,
            // which has no attributes.
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString path = xml.readElementText().trimmed();
            const QString name = QDir::cleanPath(QLatin1Char('/') + prefix + QLatin1Char('/')
                                                 + (alias.isEmpty() ? path : alias));
            // An alias replaces the path in the resource name only. With prefix "icons", alias
            // "open.png" and path "img/open_32.png", the key is ":/icons/open.png" and the value
            // is img/open_32.png in the folder of the list.
            m_ResourceFiles.insert(QLatin1Char(':') + name, base.absoluteFilePath(path));
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    // Reached only when a list was read to its end without error; from then on NoImage no longer
    // counts unlisted icons.
    m_HasResourceList = true;
    return true;
}

void KyUiIcons::StartFile()
{
    // m_Verdicts is left alone: what a file holds is judged once, while the budget belongs to one
    // window.
    m_Decoded.clear();
    m_Pixels = 0;
}

QString KyUiIcons::Resolve(const QString& icon) const
{
    if (icon.startsWith(QLatin1Char(':'))) {
        // The application's own resources, then the library's bundle.
        const QString name = QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + icon.mid(1));
        // The name is built as in AddResourceList, or the lookup would miss. A name in no list is
        // returned as written, so that Qt looks for it among the resources compiled into this
        // program.
        return m_ResourceFiles.value(name, icon);
    }
    // Clean, as the shell's cache keys its icons.
    if (QDir::isRelativePath(icon) && !m_WorkingDirectory.isEmpty())
        return QDir::cleanPath(QDir(m_WorkingDirectory).absoluteFilePath(icon));
    return QDir::cleanPath(icon);
}

QString KyUiIcons::Problem(const QString& resolved, bool& noImage, KyIconCheck& check)
{
    // Each resolved path is examined once, and a refusal is remembered like a success. The budget
    // is no part of the verdict, since it depends on the icons that came before.
    auto known = m_Verdicts.constFind(resolved);
    if (known == m_Verdicts.constEnd()) {
        // The shell's own guard, run before anything decodes the file: what
        // it refuses the shell shows no icon for. No file, or no image at
        // all, is reported as no image.
        Verdict verdict;
        verdict.check = KyIconGuard::Check(resolved);
        const KyIconCheck& guarded = verdict.check;
        switch (guarded.verdict) {
        case KyIconCheck::NotRegular:
        case KyIconCheck::FileTooLarge:
        case KyIconCheck::TooManyImages:
        case KyIconCheck::CanvasTooLarge:
        case KyIconCheck::TooCostly:
        case KyIconCheck::OverBudget:
            verdict.problem = RefusedIcon(guarded);
            break;
        default:
            // The order matters: an icon the guard finds unusable is never handed to QIcon, so
            // nothing decodes it. The pixmap is what shows whether an image comes out, as a QIcon
            // can be made from a path without one. QPixmap needs a running QGuiApplication.
            verdict.noImage = !guarded.IsUsable() || QIcon(resolved).pixmap(QSize(32, 32)).isNull();
            if (verdict.noImage)
                verdict.problem = QStringLiteral("resolves to no image");
            break;
        }
        known = m_Verdicts.insert(resolved, verdict);
    }
    noImage = known->noImage;
    // Handed back for its pixel count, which Check needs even when there is no problem.
    check = known->check;
    return known->problem;
}

QString KyUiIcons::NoImage(const QString& icon, const QString& id)
{
    QString message = QStringLiteral("icon %1 of %2 resolves to no image").arg(Quoted(icon), Quoted(id));
    const bool resource = icon.startsWith(QLatin1Char(':'));
    if (!resource && QDir::isRelativePath(icon)) {
        const QString base = m_WorkingDirectory.isEmpty() ? QDir::currentPath() : QDir(m_WorkingDirectory).absolutePath();
        message += QStringLiteral(" (relative paths are looked up from the working directory, here %1, "
                                  "not from the application directory)")
                       .arg(base);
    }
    // Counted for each finding, so one missing icon shared by two commands adds two.
    if (resource && !m_HasResourceList)
        ++m_UnlistedResourceIcons;
    return message;
}

void KyUiIcons::Check(const QString& icon, const QString& id, int line, QList<KyUiFinding>& findings)
{
    bool noImage = false;
    KyIconCheck check;
    const QString resolved = Resolve(icon);
    QString problem = Problem(resolved, noImage, check);
    // The shell decodes each file once, within one budget of pixels for all
    // icons of the window.
    if (problem.isEmpty() && !m_Decoded.contains(resolved)) {
        // A file enters the budget at its first use only: an image of 10,000 pixels on three
        // commands adds 10,000, not 30,000. One that no longer fits is neither added nor
        // remembered, so its next use is judged again and reported on that line too.
        check = KyIconGuard::WithinBudget(check, m_Pixels);
        if (check.IsUsable()) {
            m_Pixels += check.pixels;
            m_Decoded.insert(resolved);
        } else {
            problem = RefusedIcon(check);
        }
    }
    // A missing image is tested first because its problem text is set as well; NoImage gives the
    // fuller message.
    if (noImage)
        findings.append({line, NoImage(icon, id)});
    else if (!problem.isEmpty())
        findings.append({line, QStringLiteral("icon %1 of %2: %3").arg(Quoted(icon), Quoted(id), problem)});
}

} // namespace QtUi
} // namespace Tarvo
