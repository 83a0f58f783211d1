#include <KyFrameWindow.h>

#include <QMainWindow>

namespace Tarvo {
namespace QtUi {

// The one instantiation the library uses; made here so that all its members
// are exported.
template class KyFrameWindow<QMainWindow>;

} // namespace QtUi
} // namespace Tarvo
