#pragma once

#include <VelmoraAPI/InputEvent.h>
#include <VelmoraAPI/Renderer.h>
#include <VelmoraAPI/SceneManager.h>
#include <VelmoraAPI/View.h>

namespace Tarvo {
namespace API {

// A 3D view drawing into a native window. The virtual operations are declared
// in the platform's slot order; do not reorder them.
class VELMORAAPI_EXPORT View3d : public View
{
public:
    View3d();
    explicit View3d(const View& view);
    View3d(const View3d& other);
    View3d& operator=(const View3d& other);

    // True when the view was created and has not been destroyed.
    bool IsValid() const;
    void ShowCoordinateAxis(bool show);
    SceneManager GetSceneManager() const;
    Renderer GetRenderer() const;

    virtual bool IsNull() const;
    virtual void OnDestroy();
    virtual void OnSize(int width, int height);
    virtual void Redraw();
    virtual void RequestDraw(bool immediate);
    virtual void OnLButtonDown(const InputEvent& event);
    virtual void OnButtonUp(const InputEvent& event);
    virtual void OnMouseMove(const InputEvent& event);
    virtual void OnRButtonDown(const InputEvent& event);
    virtual void OnMButtonDown(const InputEvent& event);
    virtual void OnMouseWheel(const InputEvent& event);
    virtual void OnKeyDown(const InputEvent& event);
    virtual void OnKeyUp(const InputEvent& event);
    virtual void OnTimer(bool force);

    virtual ~View3d();
};

} // namespace API
} // namespace Tarvo
