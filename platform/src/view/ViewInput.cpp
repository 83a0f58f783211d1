// Mouse, wheel and key input of a view: camera moves, picking, the rubber
// band, and the position under the cursor.

#include "view/ViewState.h"

#include <VelmoraAPI/EventListener.h>

#include "core/PlatformState.h"
#include "scene/VectorMath.h"

#include <cmath>

namespace Tarvo {
namespace API {

namespace {

// Qt's key codes, which the shell passes on unchanged.
constexpr int EscapeKey = 0x01000000;
constexpr int HomeKey = 0x01000010;
constexpr int LeftKey = 0x01000012;
constexpr int UpKey = 0x01000013;
constexpr int RightKey = 0x01000014;
constexpr int DownKey = 0x01000015;
constexpr int ShiftKey = 0x01000020;
constexpr int PlusKey = 0x2b;
constexpr int MinusKey = 0x2d;
constexpr int EqualKey = 0x3d;  // + without Shift on many keyboards
// One arrow key press orbits as a drag of this many pixels does (about 9
// degrees), pans a tenth of the view's height, and +/- zoom as a wheel notch.
constexpr float OrbitStep = 16.0f;
constexpr float PanShare = 0.1f;
constexpr float ZoomStep = 0.85f;
// A rubber band smaller than this (in shell pixels) is taken as a plain click.
constexpr float MinRectangle = 3.0f;

EventListener* Listener()
{
    return PlatformState::Instance().CurrentListener();
}

} // namespace

void ViewState::LButtonDown(const InputEvent& event)
{
    if (!valid || !event.HasMousePosition())
        return;
    shiftHeld = event.IsShiftKeyDown();
    Vector2 p = event.GetMousePosition();
    if (pending == Pending::Pick) {
        pending = Pending::None;
        std::set<int> ids;
        Pick(ToFrame(p), ids);
        // What was hit is highlighted; a pick that hits nothing clears the
        // highlight and reports an empty set.
        MarkChanged();
        if (EventListener* listener = Listener())
            listener->OnSelectElement(ids);
        return;
    }
    if (pending == Pending::ZoomByRect) {
        pending = Pending::None;
        drag = Drag::Rectangle;
        dragStart = dragLast = p;
        MarkChanged();
        return;
    }
    if (drag == Drag::None) {
        drag = Drag::Orbit;
        dragStart = dragLast = p;
    }
}

void ViewState::MButtonDown(const InputEvent& event)
{
    if (!valid || !event.HasMousePosition())
        return;
    shiftHeld = event.IsShiftKeyDown();
    if (drag == Drag::None) {
        drag = Drag::Pan;
        dragStart = dragLast = event.GetMousePosition();
    }
}

void ViewState::RButtonDown(const InputEvent&)
{
    // The right button has no camera role; applications use it for menus.
}

void ViewState::ButtonUp(const InputEvent& event)
{
    if (!valid)
        return;
    Vector2 p = event.HasMousePosition() ? event.GetMousePosition() : dragLast;
    switch (drag) {
    case Drag::Rectangle:
        if (!event.IsLButtonDown()) {
            drag = Drag::None;
            ZoomToRectangle(dragStart, p);
            MarkChanged();
        }
        break;
    case Drag::Orbit:
        if (!event.IsLButtonDown())
            drag = Drag::None;
        break;
    case Drag::Pan:
        if (!event.IsMButtonDown())
            drag = Drag::None;
        break;
    case Drag::None:
        break;
    }
}

void ViewState::MouseMove(const InputEvent& event)
{
    if (!valid || !event.HasMousePosition())
        return;
    shiftHeld = event.IsShiftKeyDown();
    Vector2 p = event.GetMousePosition();
    float dx = p.x - dragLast.x, dy = p.y - dragLast.y;
    switch (drag) {
    case Drag::Orbit:
        if (!event.IsLButtonDown()) {
            drag = Drag::None;  // the release went elsewhere
        } else if (dx != 0.0f || dy != 0.0f) {
            camera.Orbit(dx, dy);
            MarkChanged();
            interacting = true;
        }
        break;
    case Drag::Pan:
        if (!event.IsMButtonDown()) {
            drag = Drag::None;
        } else if (dx != 0.0f || dy != 0.0f) {
            Vector2 a = ToFrame(dragLast), b = ToFrame(p);
            camera.Pan(b.x - a.x, b.y - a.y, FrameHeight());
            MarkChanged();
            interacting = true;
        }
        break;
    case Drag::Rectangle:
        if (!event.IsLButtonDown())
            drag = Drag::None;
        MarkChanged();
        interacting = drag == Drag::Rectangle;
        break;
    case Drag::None:
        break;
    }
    dragLast = p;
    if (EventListener* listener = Listener())
        listener->OnMousePositionChanged(PointUnder(ToFrame(p)));
}

void ViewState::MouseWheel(const InputEvent& event)
{
    if (!valid || event.GetDelta() == 0)
        return;
    // One notch (120) in shows 15 % less of the model, about the cursor.
    float factor = static_cast<float>(std::pow(0.85, event.GetDelta() / 120.0));
    Vector2 p = event.HasMousePosition() ? ToFrame(event.GetMousePosition())
                                         : Vector2(FrameWidth() * 0.5f, FrameHeight() * 0.5f);
    camera.ZoomAt(p.x, p.y, factor, FrameWidth(), FrameHeight());
    MarkChanged();
    interacting = true;
}

void ViewState::KeyDown(const InputEvent& event)
{
    if (!valid)
        return;
    if (event.GetKey() == ShiftKey) {
        shiftHeld = true;
        return;
    }
    if (CameraKey(event.GetKey())) {
        MarkChanged();
        return;
    }
    if (event.GetKey() != EscapeKey)
        return;
    // Escape gives up a pick or a zoom by rectangle that is waiting or running.
    pending = Pending::None;
    if (drag == Drag::Rectangle) {
        drag = Drag::None;
        MarkChanged();
    }
}

void ViewState::KeyUp(const InputEvent& event)
{
    if (event.GetKey() == ShiftKey)
        shiftHeld = false;
}

bool ViewState::CameraKey(int key)
{
    const float h = static_cast<float>(FrameHeight());
    const float w = static_cast<float>(FrameWidth());
    switch (key) {
    case LeftKey:
    case RightKey:
    case UpKey:
    case DownKey: {
        // Left and Right turn or move the model as a drag that way does.
        const float sign = key == LeftKey || key == UpKey ? -1.0f : 1.0f;
        const bool sideways = key == LeftKey || key == RightKey;
        if (shiftHeld) {
            const float step = sign * h * PanShare;
            camera.Pan(sideways ? step : 0.0f, sideways ? 0.0f : step, FrameHeight());
        } else {
            camera.Orbit(sideways ? sign * OrbitStep : 0.0f, sideways ? 0.0f : sign * OrbitStep);
        }
        return true;
    }
    case PlusKey:
    case EqualKey:
    case MinusKey:
        camera.ZoomAt(w * 0.5f, h * 0.5f, key == MinusKey ? 1.0f / ZoomStep : ZoomStep, FrameWidth(), FrameHeight());
        return true;
    case HomeKey:
        ZoomToFit();
        return true;
    default:
        return false;
    }
}

void ViewState::ZoomToRectangle(const Vector2& a, const Vector2& b)
{
    if (std::fabs(a.x - b.x) < MinRectangle && std::fabs(a.y - b.y) < MinRectangle)
        return;
    Vector2 fa = ToFrame(a), fb = ToFrame(b);
    int w = FrameWidth(), h = FrameHeight();
    if (w <= 0 || h <= 0)
        return;
    Vector3 centre = camera.Unproject((fa.x + fb.x) * 0.5f, (fa.y + fb.y) * 0.5f, 0.0f, w, h);
    float share = std::max(std::fabs(fa.x - fb.x) / w, std::fabs(fa.y - fb.y) / h);
    camera.SetTarget(centre);
    camera.SetHalfHeight(camera.GetHalfHeight() * share);
}

bool ViewState::Pick(const Vector2& framePosition, std::set<int>& ids)
{
    // Pick what the picture shows: bring the frame up to date first.
    RenderIfChanged();
    int x = static_cast<int>(std::floor(framePosition.x)), y = static_cast<int>(std::floor(framePosition.y));
    if (frame.IsEmpty() || x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
        selected = SceneNode();
        return false;
    }
    int index = frame.node[static_cast<std::size_t>(y) * frame.width + x];
    if (index <= 0 || index > static_cast<int>(nodes.size())) {
        selected = SceneNode();
        return false;
    }
    selected = nodes[index - 1];
    ids.insert(selected.GetId());
    return true;
}

Vector3 ViewState::PointUnder(const Vector2& framePosition)
{
    int w = FrameWidth(), h = FrameHeight();
    int x = static_cast<int>(std::floor(framePosition.x)), y = static_cast<int>(std::floor(framePosition.y));
    // On a surface when the current picture shows one there; rendering is
    // not forced, so a stale picture falls back to the plane.
    if (!dirty && shownScale > 0 && frame.width == w && frame.height == h && x >= 0 && y >= 0 && x < w && y < h) {
        std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (frame.node[i] > 0)
            return camera.Unproject(framePosition.x, framePosition.y, frame.depth[i], w, h);
    }
    // Else on the working plane z = 0, or on the plane through the target
    // when the view looks along the working plane.
    Vector3 onScreen = camera.Unproject(framePosition.x, framePosition.y, 0.0f, w, h);
    const Vector3& direction = camera.GetDirection();
    if (std::fabs(direction.z) < 1e-4f)
        return onScreen;
    return onScreen - direction * (onScreen.z / direction.z);
}

} // namespace API
} // namespace Tarvo
