/*
 * Adds arithmetic to the platform's Vector3 as small inline functions that leave their operands
 * alone and return new values.
 */
#pragma once

// Small vector helpers on the platform's Vector3.

#include <VelmoraAPI/Vector3.h>

#include <cmath>

namespace Tarvo {
namespace API {

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(const Vector3& a, float s) { return Vector3(a.x * s, a.y * s, a.z * s); }
inline Vector3 operator*(float s, const Vector3& a) { return a * s; }
inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Follows the right-hand rule: x cross y is z. Swapping the operands flips the sign, so their
// order decides which way a facet normal points.
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
// (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); a zero length skips the division and gives a
// default Vector3.
inline Vector3 Normalized(const Vector3& a)
{
    float length = Length(a);
    return length > 0.0f ? a * (1.0f / length) : Vector3();
}
inline bool IsFinite(const Vector3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

} // namespace API
} // namespace Tarvo
