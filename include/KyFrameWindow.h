#pragma once

#include <KyCommandBuilder.h>
#include <KyEventListener.h>
#include <VelmoraQtExport.h>

#include <QMainWindow>

class QWidget;

namespace Tarvo {
namespace QtUi {

/// A Qt window that is also the platform's listener and the parent of the
/// listener's file dialogs, with the window's command builder.
///
/// Used as KyFrameWindow<QMainWindow>, which the library instantiates and
/// exports and KyMainWindow derives from; applications derive from
/// KyMainWindow, not from this template.
/// \tparam T the Qt window class: QMainWindow
template <class T>
class VELMORAQT_EXPORT KyFrameWindow : public T, public KyEventListener
{
public:
    /// Makes the Qt window, always top-level, then the listener (which
    /// registers with the platform), then the command builder.
    /// \param parent accepted for source compatibility and not passed on
    explicit KyFrameWindow(QWidget* parent = nullptr);
    /// Destroys the command builder, the listener (which unregisters) and the
    /// window, in that order.
    ~KyFrameWindow() override;

    /// The window itself, so that the platform's file dialogs belong to it.
    QWidget* GetWidget() override;

protected:
    /// The builder of the window's menus, toolbars and actions;
    /// KyMainWindow::InitializeWindow() loads the command file into it. A
    /// derived window may read its actions (KyCommandBuilder::GetActions())
    /// and records, and ask it for a menu or toolbar by name.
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
