#pragma once

#include <QString>
#include <QStringList>

namespace Tarvo {
namespace QtUi {

// The ten view command ids that every 3D view's toolbar looks for in the
// command file, in toolbar order. The command file checker reports the ones
// a file leaves out.
inline const QStringList& ViewCommandIds()
{
    static const QStringList ids = {
        QStringLiteral("TopView"),   QStringLiteral("BottomView"), QStringLiteral("FrontView"),
        QStringLiteral("BackView"),  QStringLiteral("RightView"),  QStringLiteral("LeftView"),
        QStringLiteral("IsoView"),   QStringLiteral("ZoomToFit"),  QStringLiteral("ZoomByRect"),
        QStringLiteral("Pick")};
    return ids;
}

} // namespace QtUi
} // namespace Tarvo
