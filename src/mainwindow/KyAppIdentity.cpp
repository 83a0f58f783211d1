/*
 * Finds or makes the object among a main window's children that carries the application's banner
 * and notice, and builds the name and version text from what Qt holds at the time of the call.
 */
#include "mainwindow/KyAppIdentity.h"

#include <KyMainWindow.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace Tarvo {
namespace QtUi {

namespace {

const char* const ObjectName = "applicationIdentity";

} // namespace

KyAppIdentity::KyAppIdentity(QObject* parent) : QObject(parent)
{
    setObjectName(QString::fromLatin1(ObjectName));
}

const KyAppIdentity* KyAppIdentity::Of(const KyMainWindow* window)
{
    if (!window)
        return nullptr;
    // Goes through direct children only; dynamic_cast tells the type, since the class has no
    // Q_OBJECT macro for qobject_cast or findChild to go by.
    for (QObject* child : window->children()) {
        if (auto* identity = dynamic_cast<KyAppIdentity*>(child))
            return identity;
    }
    return nullptr;
}

KyAppIdentity* KyAppIdentity::Ensure(KyMainWindow* window)
{
    // A second call gets the same object, so a window never gains two through here.
    if (const KyAppIdentity* identity = Of(window))
        return const_cast<KyAppIdentity*>(identity);
    return new KyAppIdentity(window);
}

QString KyAppIdentity::NameAndVersion()
{
    // The name for people where the application gave one (QGuiApplication
    // falls back to applicationName()).
    QString name = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                       ? QGuiApplication::applicationDisplayName()
                       : QString();
    // Also reached without a QGuiApplication, where the cast gives null.
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

} // namespace QtUi
} // namespace Tarvo
