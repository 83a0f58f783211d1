#pragma once

// Shared by the MDI and theme tests: the command file with the view commands,
// named as InitializeWindow wants it (relative to the application folder).

#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString MdiCommandFile()
{
    const QString file = QStringLiteral(VELMORA_FIXTURES_DIR "/mdi/commands.xml");
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(file);
}

// The ten view commands of the view toolbar, all defined by that file.
inline QStringList ViewCommandIds()
{
    return {QStringLiteral("TopView"),   QStringLiteral("BottomView"), QStringLiteral("FrontView"),
            QStringLiteral("BackView"),  QStringLiteral("RightView"),  QStringLiteral("LeftView"),
            QStringLiteral("IsoView"),   QStringLiteral("ZoomToFit"),  QStringLiteral("ZoomByRect"),
            QStringLiteral("Pick")};
}
