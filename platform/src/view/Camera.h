#pragma once

#include <VelmoraAPI/Vector3.h>

namespace Tarvo {
namespace API {

// An orthographic camera looking at a target point. Screen positions are in
// frame pixels with the origin at the top-left corner and y growing downward.
class Camera
{
public:
    Camera();

    // Looks along -direction (direction points from the target to the eye).
    void SetOrientation(const Vector3& direction, const Vector3& up);
    const Vector3& GetDirection() const { return m_Direction; }
    const Vector3& GetUp() const { return m_Up; }
    Vector3 GetRight() const;
    const Vector3& GetTarget() const { return m_Target; }
    void SetTarget(const Vector3& target) { m_Target = target; }
    // Half the height of the visible region, in model units.
    float GetHalfHeight() const { return m_HalfHeight; }
    void SetHalfHeight(float halfHeight);

    // Pixels per model unit for a frame of that height.
    float PixelsPerUnit(int frameHeight) const;
    // x, y: frame pixels; depth: distance towards the eye from the target plane.
    void Project(const Vector3& point, int width, int height, float& x, float& y, float& depth) const;
    Vector3 Unproject(float x, float y, float depth, int width, int height) const;

    void Orbit(float dx, float dy);
    void Pan(float dx, float dy, int height);
    // Scales the visible region by factor, keeping the point under (x, y) in place.
    void ZoomAt(float x, float y, float factor, int width, int height);
    // Frames the box [lo, hi] with a small margin, keeping the orientation.
    void Fit(const Vector3& lo, const Vector3& hi, int width, int height);

private:
    Vector3 m_Target;
    Vector3 m_Direction;
    Vector3 m_Up;
    float m_HalfHeight;
};

} // namespace API
} // namespace Tarvo
