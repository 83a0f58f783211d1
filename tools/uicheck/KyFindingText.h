#pragma once

#include <QString>

namespace Tarvo {
namespace QtUi {

// A value of the file in quotes, as findings cite it. A long one is
// shortened, so that a damaged or hostile file still gives findings of
// readable length.
QString Quoted(const QString& text);

} // namespace QtUi
} // namespace Tarvo
