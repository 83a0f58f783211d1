/*
 * Asks stat for the type of a path without opening it, and words the reason when it is missing,
 * cannot be examined or is not a regular file.
 */
#include "KyReadablePath.h"

#include "core/KyPlatformText.h"

#include "io/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace Tarvo {
namespace QtUi {

QString NotReadable(const QString& fileName, bool& notRegular)
{
    // Stays false when stat fails, so a missing file is told apart from one of the wrong kind.
    notRegular = false;
    struct stat status;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) {
        // ENOTDIR means that an earlier part of the path is not a directory, so no such file can
        // exist.
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("cannot be read: no such file");
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISREG(status.st_mode))
        return QString();
    notRegular = true;
    return FromPlatform(API::RegularFile::NotRegularReason(status.st_mode));
}

} // namespace QtUi
} // namespace Tarvo
