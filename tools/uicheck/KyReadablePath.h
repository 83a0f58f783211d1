#pragma once

#include <QString>

namespace Tarvo {
namespace QtUi {

// Why a path cannot be read as an input file, before anything opens it, or
// empty when it names a regular file. Opening a named pipe blocks until a
// writer comes, and a device reads for ever, so only regular files are read.
// A path that names something other than a regular file sets notRegular; its
// reason is worded as the platform's readers word it ("not a regular file:
// it is a named pipe").
QString NotReadable(const QString& fileName, bool& notRegular);

} // namespace QtUi
} // namespace Tarvo
