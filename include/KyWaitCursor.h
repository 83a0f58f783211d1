#pragma once

#include <VelmoraQtExport.h>

#include <QPointer>

class QProgressBar;

namespace Tarvo {
namespace QtUi {

/// A busy indicator for the lifetime of the object: the application shows the
/// wait cursor and the main window's status bar a full progress bar without
/// text. Create one on the stack around a long operation on the GUI thread.
///
/// Every wait cursor pushes one override-cursor level when it is made and pops
/// that one level when it ends. Copies share one bar, which goes (with the
/// next pass of the event loop) when the last wait cursor showing it ends.
/// Without a main window only the cursor shows.
class VELMORAQT_EXPORT KyWaitCursor
{
public:
    /// Shows the wait cursor and a bar in the status bar of the process-wide
    /// main window.
    KyWaitCursor();
    /// A further wait cursor that shows the same bar: it pushes a cursor level
    /// of its own.
    KyWaitCursor(const KyWaitCursor& other);
    /// Pops this wait cursor's cursor level; the bar goes once no wait cursor
    /// shows it.
    ~KyWaitCursor();

    /// Shows the source's bar from now on; the bar shown before goes when no
    /// other wait cursor shows it. The cursor levels are not touched.
    KyWaitCursor& operator=(const KyWaitCursor& other);

private:
    // Guarded: null once the bar is gone (or there was none, without a main window).
    QPointer<QProgressBar> m_ProgressBar;
};

} // namespace QtUi
} // namespace Tarvo
