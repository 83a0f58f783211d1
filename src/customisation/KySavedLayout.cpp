#include <KySavedLayout.h>

#include "core/KySettingsStore.h"
#include "mainwindow/KyCommandFileState.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QEvent>
#include <QMainWindow>

namespace Tarvo {
namespace QtUi {

namespace {

// The version handed to QMainWindow's state: a state written by another
// program, or by another layout of this one, is refused by it.
const int StateVersion = 0x4b5901;

const char* const GeometryKey = "geometry";
const char* const StateKey = "state";
const char* const CheckKey = "check";

QByteArray Check(const QByteArray& geometry, const QByteArray& state)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(geometry);
    hash.addData(state);
    return hash.result().toHex();
}

QString Key(const QString& group, const char* name)
{
    return group + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class KySavedLayout::Private
{
public:
    Private(QMainWindow* window, const QString& group) : m_Window(window), m_Group(group), m_Restored(false) {}

    QMainWindow* const m_Window;
    const QString m_Group;
    // Set by the first Restore(): a later Show leaves the window as it is.
    bool m_Restored;
};

KySavedLayout::KySavedLayout(QMainWindow* window, const QString& group)
    : QObject(window), m_Private(new Private(window, group))
{
    window->installEventFilter(this);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), this, SLOT(OnAboutToQuit()));
    if (window->centralWidget())
        Restore();
}

KySavedLayout::~KySavedLayout() = default;

const QString& KySavedLayout::GetGroup() const
{
    return m_Private->m_Group;
}

void KySavedLayout::Save() const
{
    // A window built without its command file lacks the user's toolbars:
    // its layout would replace the one kept from a complete window.
    if (HasCommandFileFailed(m_Private->m_Window))
        return;
    const QByteArray geometry = m_Private->m_Window->saveGeometry();
    const QByteArray state = m_Private->m_Window->saveState(StateVersion);
    KySettingsStore store;
    store.WriteBytes(Key(m_Private->m_Group, GeometryKey), geometry);
    store.WriteBytes(Key(m_Private->m_Group, StateKey), state);
    store.WriteText(Key(m_Private->m_Group, CheckKey), QString::fromLatin1(Check(geometry, state)));
}

bool KySavedLayout::Restore()
{
    m_Private->m_Restored = true;
    const KySettingsStore store;
    if (!store.Contains(Key(m_Private->m_Group, GeometryKey)) && !store.Contains(Key(m_Private->m_Group, StateKey)))
        return false;
    bool geometryRefused = false;
    bool stateRefused = false;
    const QByteArray geometry = store.ReadBytes(Key(m_Private->m_Group, GeometryKey), &geometryRefused);
    const QByteArray state = store.ReadBytes(Key(m_Private->m_Group, StateKey), &stateRefused);
    // The store has said why; one line is enough.
    if (geometryRefused || stateRefused)
        return false;
    const QString check = store.ReadText(Key(m_Private->m_Group, CheckKey));
    // A layout that was not written whole by Save is not handed to Qt at all:
    // half of a damaged state would leave the window half arranged.
    if (check.isEmpty() || check.toLatin1() != Check(geometry, state)) {
        qWarning().noquote() << QStringLiteral("VelmoraQt: the saved window layout in \"%1\" is damaged or foreign and is ignored")
                                    .arg(m_Private->m_Group);
        return false;
    }
    const QByteArray geometryBefore = m_Private->m_Window->saveGeometry();
    if (!m_Private->m_Window->restoreGeometry(geometry) || !m_Private->m_Window->restoreState(state, StateVersion)) {
        m_Private->m_Window->restoreGeometry(geometryBefore);
        qWarning().noquote() << QStringLiteral("VelmoraQt: the saved window layout in \"%1\" cannot be read and is ignored")
                                    .arg(m_Private->m_Group);
        return false;
    }
    return true;
}

void KySavedLayout::Clear() const
{
    // Only the layout's own keys: an application may keep other values,
    // the console's history for one, in the same group.
    KySettingsStore store;
    for (const char* key : {GeometryKey, StateKey, CheckKey})
        store.Remove(Key(m_Private->m_Group, key));
}

void KySavedLayout::OnAboutToQuit()
{
    // A closed window was saved as it closed.
    if (m_Private->m_Window->isVisible())
        Save();
}

bool KySavedLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Private->m_Window) {
        if (event->type() == QEvent::Show && !m_Private->m_Restored)
            Restore();
        else if (event->type() == QEvent::Close)
            Save();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace QtUi
} // namespace Tarvo
