#include <KyRecentFiles.h>

#include "core/KySettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSet>

namespace Tarvo {
namespace QtUi {

namespace {

const char* const FilesKey = "RecentFiles";
// Longer than any path a file system takes (Windows' long paths included).
const int MaximumPathLength = 32767;

QString Normalised(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The list's key among the library's kept values.
QString Key(const QString& group)
{
    return group + QLatin1Char('/') + QLatin1String(FilesKey);
}

QString Escaped(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

class KyRecentFiles::Private
{
public:
    explicit Private(const QString& group) : m_Group(group), m_Maximum(DefaultMaximum) {}

    const QString m_Group;
    int m_Maximum;
    // The application's menu; cleared by Qt when the menu goes.
    QPointer<QMenu> m_Menu;
};

KyRecentFiles::KyRecentFiles(const QString& group, QObject* parent)
    : QObject(parent), m_Private(new Private(group))
{
}

KyRecentFiles::~KyRecentFiles() = default;

int KyRecentFiles::GetMaximum() const
{
    return m_Private->m_Maximum;
}

QMenu* KyRecentFiles::GetMenu() const
{
    return m_Private->m_Menu;
}

QStringList KyRecentFiles::GetFiles() const
{
    // Cut to the maximum first, then one pass: a long list edited by hand
    // costs no more than the maximum.
    const QStringList kept = KySettingsStore().ReadList(Key(m_Private->m_Group), m_Private->m_Maximum, MaximumPathLength);
    QStringList files;
    QSet<QString> seen;
    for (const QString& file : kept) {
        // A list edited by hand may hold blanks, relative paths and repeats.
        const QString path = Normalised(file);
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            files << path;
        }
    }
    return files;
}

void KyRecentFiles::Store(const QStringList& files) const
{
    KySettingsStore store;
    if (files.isEmpty())
        store.Remove(Key(m_Private->m_Group));
    else
        store.WriteList(Key(m_Private->m_Group), files.mid(0, m_Private->m_Maximum));
}

void KyRecentFiles::AddRecentFile(const QString& path)
{
    const QString file = Normalised(path);
    if (file.isEmpty())
        return;
    QStringList files = GetFiles();
    files.removeAll(file);
    files.prepend(file);
    Store(files);
}

void KyRecentFiles::RemoveRecentFile(const QString& path)
{
    QStringList files = GetFiles();
    if (files.removeAll(Normalised(path)) > 0)
        Store(files);
}

void KyRecentFiles::Clear()
{
    Store(QStringList());
}

int KyRecentFiles::RemoveMissing()
{
    const QStringList files = GetFiles();
    QStringList kept;
    for (const QString& file : files) {
        if (QFileInfo(file).isFile())
            kept << file;
    }
    if (kept.size() != files.size())
        Store(kept);
    return files.size() - kept.size();
}

void KyRecentFiles::SetMaximum(int maximum)
{
    m_Private->m_Maximum = qMax(1, maximum);
    bool longer = false;
    KySettingsStore().ReadList(Key(m_Private->m_Group), m_Private->m_Maximum, MaximumPathLength, &longer);
    if (longer)
        Store(GetFiles());
}

void KyRecentFiles::SetMenu(QMenu* menu)
{
    if (m_Private->m_Menu)
        disconnect(m_Private->m_Menu, nullptr, this, nullptr);
    m_Private->m_Menu = menu;
    if (!menu)
        return;
    connect(menu, SIGNAL(aboutToShow()), this, SLOT(OnAboutToShow()));
    FillMenu();
}

void KyRecentFiles::OnAboutToShow()
{
    RemoveMissing();
    FillMenu();
}

void KyRecentFiles::FillMenu()
{
    if (!m_Private->m_Menu)
        return;
    m_Private->m_Menu->clear();
    const QStringList files = GetFiles();
    if (files.isEmpty()) {
        QAction* none = m_Private->m_Menu->addAction(tr("No Recent Files"));
        none->setEnabled(false);
        return;
    }
    // A name that two files share is told apart by its folder.
    QMap<QString, int> names;
    for (const QString& file : files)
        ++names[QFileInfo(file).fileName()];
    int number = 1;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        const QString shown = names.value(name) > 1 ? QDir::toNativeSeparators(file) : name;
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(Escaped(shown))
                                         : QStringLiteral("%1 %2").arg(number).arg(Escaped(shown));
        QAction* action = m_Private->m_Menu->addAction(text);
        action->setData(file);
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
        connect(action, SIGNAL(triggered()), this, SLOT(OnTriggered()));
        ++number;
    }
    m_Private->m_Menu->addSeparator();
    QAction* clear = m_Private->m_Menu->addAction(tr("&Clear Menu"));
    connect(clear, SIGNAL(triggered()), this, SLOT(OnClear()));
}

void KyRecentFiles::OnTriggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString file = action->data().toString();
    if (!QFileInfo(file).isFile()) {
        // Gone since the menu opened; the menu is refilled when it opens
        // again (not now: the action that is being triggered is one of its).
        RemoveRecentFile(file);
        return;
    }
    // The chosen file becomes the most recent one.
    AddRecentFile(file);
    emit RecentFileChosen(file);
}

void KyRecentFiles::OnClear()
{
    // The menu is refilled when it opens again, not while one of its
    // actions is being triggered.
    Clear();
}

} // namespace QtUi
} // namespace Tarvo
