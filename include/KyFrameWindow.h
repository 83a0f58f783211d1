#pragma once

#include <KyCommandBuilder.h>
#include <KyEventListener.h>
#include <VelmoraQtExport.h>

#include <QMainWindow>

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
    explicit KyFrameWindow(QWidget* parent = nullptr);
    ~KyFrameWindow() override;

    QWidget* GetWidget() override;

protected:
    KyCommandBuilder m_CommandBuilder;
};

// The members are defined outside the class, so that they are not inline:
// every copy of them keeps the class's exported visibility.
template <class T>
KyFrameWindow<T>::KyFrameWindow(QWidget* parent) : T(nullptr), KyEventListener(), m_CommandBuilder()
{
    (void)parent;
}

template <class T>
KyFrameWindow<T>::~KyFrameWindow()
{
}

template <class T>
QWidget* KyFrameWindow<T>::GetWidget()
{
    return this;
}

// The library's own instantiation: applications use the library's copy.
extern template class VELMORAQT_EXPORT KyFrameWindow<QMainWindow>;

} // namespace QtUi
} // namespace Tarvo
