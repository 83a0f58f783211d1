#include <KyFrameWindow.h>

#include <QMainWindow>

namespace Tarvo {
namespace QtUi {

// The one instantiation the library uses; made here so that it is exported.
template class KyFrameWindow<QMainWindow>;

} // namespace QtUi
} // namespace Tarvo
