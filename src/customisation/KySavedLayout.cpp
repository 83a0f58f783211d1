#include <KySavedLayout.h>

#include <KyMainWindow.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QEvent>
#include <QMainWindow>
#include <QSettings>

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

} // namespace

KySavedLayout* KyMainWindow::EnableSavedLayout(const QString& group)
{
    if (auto* found = findChild<KySavedLayout*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new KySavedLayout(this, group);
}

KySavedLayout::KySavedLayout(QMainWindow* window, const QString& group)
    : QObject(window), m_Window(window), m_Group(group), m_Restored(false)
{
    window->installEventFilter(this);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), this, SLOT(OnAboutToQuit()));
    if (window->centralWidget())
        Restore();
}

KySavedLayout::~KySavedLayout() = default;

void KySavedLayout::Save() const
{
    const QByteArray geometry = m_Window->saveGeometry();
    const QByteArray state = m_Window->saveState(StateVersion);
    QSettings settings;
    settings.beginGroup(m_Group);
    settings.setValue(QLatin1String(GeometryKey), geometry);
    settings.setValue(QLatin1String(StateKey), state);
    settings.setValue(QLatin1String(CheckKey), QString::fromLatin1(Check(geometry, state)));
}

bool KySavedLayout::Restore()
{
    m_Restored = true;
    QSettings settings;
    settings.beginGroup(m_Group);
    if (!settings.contains(QLatin1String(GeometryKey)) && !settings.contains(QLatin1String(StateKey)))
        return false;
    const QVariant geometryValue = settings.value(QLatin1String(GeometryKey));
    const QVariant stateValue = settings.value(QLatin1String(StateKey));
    const QByteArray geometry = geometryValue.toByteArray();
    const QByteArray state = stateValue.toByteArray();
    const QString check = settings.value(QLatin1String(CheckKey)).toString();
    // A layout that was not written whole by Save is not handed to Qt at all:
    // half of a damaged state would leave the window half arranged.
    if (check.isEmpty() || check.toLatin1() != Check(geometry, state)) {
        qWarning().noquote() << QStringLiteral("VelmoraQt: the saved window layout in \"%1\" is damaged or foreign and is ignored")
                                    .arg(settings.group());
        return false;
    }
    const QByteArray geometryBefore = m_Window->saveGeometry();
    if (!m_Window->restoreGeometry(geometry) || !m_Window->restoreState(state, StateVersion)) {
        m_Window->restoreGeometry(geometryBefore);
        qWarning().noquote() << QStringLiteral("VelmoraQt: the saved window layout in \"%1\" cannot be read and is ignored")
                                    .arg(settings.group());
        return false;
    }
    return true;
}

void KySavedLayout::Clear() const
{
    QSettings settings;
    settings.remove(m_Group);
}

void KySavedLayout::OnAboutToQuit()
{
    // A closed window was saved as it closed.
    if (m_Window->isVisible())
        Save();
}

bool KySavedLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Window) {
        if (event->type() == QEvent::Show && !m_Restored)
            Restore();
        else if (event->type() == QEvent::Close)
            Save();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace QtUi
} // namespace Tarvo
