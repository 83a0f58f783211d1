#pragma once

namespace Tarvo {
namespace API {

/// A point or offset in a view's window, in pixels.
struct Vector2
{
    /// Horizontal, from the window's left edge.
    float x = 0.0f;
    /// Vertical, downwards from the window's top edge.
    float y = 0.0f;

    /// The point (0, 0).
    Vector2() = default;
    /// The point (px, py).
    Vector2(float px, float py) : x(px), y(py) {}
};

} // namespace API
} // namespace Tarvo
