#pragma once

#include <VelmoraAPI/Vector3.h>

#include "view/Camera.h"

namespace Tarvo {
namespace API {

// Projection at 1/scale of the frame's resolution, in double precision:
// corners far outside the frame stay exact until they are clipped.
struct Projector
{
    Projector(const Camera& camera, int width, int height, int scale)
    {
        const Vector3 right = camera.GetRight(), up = camera.GetUp(), direction = camera.GetDirection();
        const Vector3 target = camera.GetTarget();
        r[0] = right.x, r[1] = right.y, r[2] = right.z;
        u[0] = up.x, u[1] = up.y, u[2] = up.z;
        d[0] = direction.x, d[1] = direction.y, d[2] = direction.z;
        t[0] = target.x, t[1] = target.y, t[2] = target.z;
        ppu = static_cast<double>(camera.PixelsPerUnit(height)) / scale;
        cx = width * 0.5 / scale;
        cy = height * 0.5 / scale;
    }
    void Project(const Vector3& p, double& x, double& y, double& depth) const
    {
        const double px = p.x - t[0], py = p.y - t[1], pz = p.z - t[2];
        x = cx + (px * r[0] + py * r[1] + pz * r[2]) * ppu;
        y = cy - (px * u[0] + py * u[1] + pz * u[2]) * ppu;
        depth = px * d[0] + py * d[1] + pz * d[2];
    }
    double r[3], u[3], d[3], t[3];
    double ppu, cx, cy;
};

} // namespace API
} // namespace Tarvo
