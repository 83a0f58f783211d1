#pragma once

namespace Tarvo {
namespace API {

// A point or direction in model space.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}
};

} // namespace API
} // namespace Tarvo
