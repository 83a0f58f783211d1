#pragma once

namespace Tarvo {
namespace API {

/// A point or direction in model space.
struct Vector3
{
    /// The x coordinate.
    float x = 0.0f;
    /// The y coordinate.
    float y = 0.0f;
    /// The z coordinate.
    float z = 0.0f;

    /// The point (0, 0, 0).
    Vector3() = default;
    /// The point (px, py, pz).
    Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}
};

} // namespace API
} // namespace Tarvo
