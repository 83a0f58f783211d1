/*
 * Maps between model space and pixels with a parallel projection. The state is a target shown at
 * the frame's centre, a unit direction from it towards the viewer, a unit up perpendicular to
 * that, and half the model height the frame shows. Orbit turns the two axes, Pan moves the target,
 * and zooming changes the half height, from which PixelsPerUnit derives the scale for the
 * projections.
 */
#include "view/Camera.h"

#include "scene/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {
namespace API {

namespace {

constexpr float MinHalfHeight = 1e-4f;
constexpr float MaxHalfHeight = 1e7f;

// Rotates v about the unit axis by angle (Rodrigues).
Vector3 Rotate(const Vector3& v, const Vector3& axis, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

} // namespace

Camera::Camera() : m_HalfHeight(60.0f)
{
    SetOrientation(Vector3(1, -1, 1), Vector3(0, 0, 1));
}

void Camera::SetOrientation(const Vector3& direction, const Vector3& up)
{
    m_Direction = Normalized(direction);
    // Keep up perpendicular to the direction.
    m_Up = Normalized(up - m_Direction * Dot(up, m_Direction));
}

Vector3 Camera::GetRight() const
{
    return Cross(-m_Direction, m_Up);
}

void Camera::SetHalfHeight(float halfHeight)
{
    // NaN or infinity leaves the zoom as it was.
    if (!std::isfinite(halfHeight))
        return;
    m_HalfHeight = std::clamp(halfHeight, MinHalfHeight, MaxHalfHeight);
}

float Camera::PixelsPerUnit(int frameHeight) const
{
    // A frame 600 pixels high with a half height of 60 shows 120 units, so 5 pixels each.
    return std::max(1, frameHeight) / (2.0f * m_HalfHeight);
}

void Camera::Project(const Vector3& point, int width, int height, float& x, float& y, float& depth) const
{
    float ppu = PixelsPerUnit(height);
    Vector3 d = point - m_Target;
    x = width * 0.5f + Dot(d, GetRight()) * ppu;
    // Pixel rows grow downward, so the share along up is subtracted.
    y = height * 0.5f - Dot(d, m_Up) * ppu;
    depth = Dot(d, m_Direction);
}

Vector3 Camera::Unproject(float x, float y, float depth, int width, int height) const
{
    float ppu = PixelsPerUnit(height);
    return m_Target + GetRight() * ((x - width * 0.5f) / ppu) + m_Up * ((height * 0.5f - y) / ppu) + m_Direction * depth;
}

void Camera::Orbit(float dx, float dy)
{
    // Turntable: sideways about the model's Z axis, up and down about the
    // screen's horizontal axis.
    const Vector3 z(0, 0, 1);
    // 0.01 radians a pixel: a drag of 100 pixels turns the view by 1 radian, about 57 degrees.
    float yaw = -dx * 0.01f, pitch = -dy * 0.01f;
    Vector3 direction = Rotate(m_Direction, z, yaw);
    Vector3 up = Rotate(m_Up, z, yaw);
    // Taken after the yaw, so that the pitch turns about the new horizontal axis.
    Vector3 right = Cross(-direction, up);
    direction = Rotate(direction, right, pitch);
    up = Rotate(up, right, pitch);
    SetOrientation(direction, up);
}

void Camera::Pan(float dx, float dy, int height)
{
    float ppu = PixelsPerUnit(height);
    // The target moves against the drag, so the model follows the pointer.
    m_Target = m_Target - GetRight() * (dx / ppu) + m_Up * (dy / ppu);
}

void Camera::ZoomAt(float x, float y, float factor, int width, int height)
{
    Vector3 anchor = Unproject(x, y, 0.0f, width, height);
    SetHalfHeight(m_HalfHeight * factor);
    // Read again after the clamp, so the anchor stays under the pointer even when a zoom limit cut
    // the factor short.
    float ppu = PixelsPerUnit(height);
    m_Target = anchor - GetRight() * ((x - width * 0.5f) / ppu) - m_Up * ((height * 0.5f - y) / ppu);
}

void Camera::Fit(const Vector3& lo, const Vector3& hi, int width, int height)
{
    // In double precision: the sum of two corners near the float limit (3e38)
    // overflows a float, and an infinite centre would leave the view empty.
    const double cx = (static_cast<double>(lo.x) + hi.x) * 0.5;
    const double cy = (static_cast<double>(lo.y) + hi.y) * 0.5;
    const double cz = (static_cast<double>(lo.z) + hi.z) * 0.5;
    const Vector3 right = GetRight();
    double extentX = 0.0, extentY = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double dx = (i & 1 ? hi.x : lo.x) - cx;
        const double dy = (i & 2 ? hi.y : lo.y) - cy;
        const double dz = (i & 4 ? hi.z : lo.z) - cz;
        extentX = std::max(extentX, std::fabs(dx * right.x + dy * right.y + dz * right.z));
        extentY = std::max(extentY, std::fabs(dx * m_Up.x + dy * m_Up.y + dz * m_Up.z));
    }
    // Turns a half width into the half height that shows it: in an 800 by 600 frame an extentX of
    // 80 needs 80 * 0.75 = 60, and the margin below makes that 69.
    const double aspect = static_cast<double>(std::max(1, height)) / std::max(1, width);
    m_Target = Vector3(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    // Clamped like every other zoom, before it becomes a float.
    const double halfHeight = std::max(extentY, extentX * aspect) * 1.15;
    SetHalfHeight(static_cast<float>(std::min<double>(halfHeight, MaxHalfHeight)));
}

} // namespace API
} // namespace Tarvo
