#pragma once

#include <VelmoraAPI/InputEvent.h>
#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/View.h>

namespace Tarvo {
namespace API {

/// A 3D view drawing into a native window. The virtual operations are declared
/// in the platform's slot order; do not reorder them.
class VELMORAAPI_EXPORT View3d : public View
{
public:
    /// An empty, invalid handle; Application::CreateView() makes real views.
    View3d();
    /// A handle to the same view as the given one.
    explicit View3d(const View& view);
    /// A handle to the same view.
    View3d(const View3d& other);
    /// Refers to the other's view from now on.
    View3d& operator=(const View3d& other);

    /// True when the view was created and has not been destroyed.
    bool IsValid() const;
    /// Shows or hides the coordinate axes at the origin.
    void ShowCoordinateAxis(bool show);
    /// The view's scene; a null handle for an invalid view.
    SceneManager GetSceneManager() const;
    /// A snapshot of the view's drawing state.
    Renderer GetRenderer() const;

    /// True for a handle without a view (the opposite of IsValid()).
    virtual bool IsNull() const;
    /// Tells the view that its window goes; the view draws no more. Its last call.
    virtual void OnDestroy();
    /// Tells the view its window's new size, in Qt's device-independent units.
    virtual void OnSize(int width, int height);
    /// Shows the picture in the window, drawing it first if something changed.
    virtual void Redraw();
    /// Asks for a new picture: at once when immediate, else at the next timer tick.
    virtual void RequestDraw(bool immediate);
    /// A press of the left button: starts an orbit, or a pick or a zoom rectangle when a view
    /// command asked for one.
    virtual void OnLButtonDown(const InputEvent& event);
    /// A release of any button: ends what the press started.
    virtual void OnButtonUp(const InputEvent& event);
    /// A move: follows an orbit or a pan, and reports the point under the cursor to the listener
    /// (EventListener::OnMousePositionChanged()).
    virtual void OnMouseMove(const InputEvent& event);
    /// A press of the right button: does nothing (left to applications).
    virtual void OnRButtonDown(const InputEvent& event);
    /// A press of the middle button: starts a pan.
    virtual void OnMButtonDown(const InputEvent& event);
    /// A turn of the wheel: zooms about the point under the cursor.
    virtual void OnMouseWheel(const InputEvent& event);
    /// A key press: Escape gives up a pending pick or zoom by rectangle.
    virtual void OnKeyDown(const InputEvent& event);
    /// A key release.
    virtual void OnKeyUp(const InputEvent& event);
    /// A timer tick: brings the picture up to date when something changed, or always when force.
    virtual void OnTimer(bool force);

    /// Releases this handle; the view lives on in the handles that share it.
    virtual ~View3d();
};

} // namespace API
} // namespace Tarvo
