#pragma once

namespace Tarvo {
namespace API {

// A point or offset in a view's window, in pixels.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float px, float py) : x(px), y(py) {}
};

} // namespace API
} // namespace Tarvo
