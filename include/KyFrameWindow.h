#pragma once

#include <KyCommandBuilder.h>
#include <KyEventListener.h>
#include <VelmoraQtExport.h>

class QWidget;

namespace Tarvo {
namespace QtUi {

// A Qt window that is also the platform's listener and the parent of its dialogs.
// Used as KyFrameWindow<QMainWindow>, which the library instantiates and exports.
template <class T>
class VELMORAQT_EXPORT KyFrameWindow : public T, public KyEventListener
{
public:
    // The Qt window is always made top-level; parent is accepted for
    // source compatibility and not passed on.
    explicit KyFrameWindow(QWidget* parent = nullptr)
        : T(nullptr), KyEventListener(), m_CommandBuilder()
    {
        (void)parent;
    }
    ~KyFrameWindow() override {}

    QWidget* GetWidget() override { return this; }

protected:
    KyCommandBuilder m_CommandBuilder;
};

} // namespace QtUi
} // namespace Tarvo
