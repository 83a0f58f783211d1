/*
 * Turns a shape description into positions, normals, triangles and drawn edges. Tessellate hands
 * an empty mesh to the builder for the shape's kind, and the round builders take their facet count
 * from SegmentsFor. A mesh shape is copied instead, rid of triangles with bad indices, and given
 * normals and edges where it lacks them. A shape with an infinite or NaN measure yields an empty
 * mesh.
 */
#include "scene/Tessellator.h"

#include <VelmoraAPI/EntitySceneNode.h>

#include "scene/FeatureEdges.h"
#include "scene/MeshCorners.h"
#include "scene/TopoShapeData.h"
#include "scene/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarvo {
namespace API {

namespace {

constexpr float Pi = 3.14159265358979323846f;

float EffectiveDeflection(float deflection, float size)
{
    // Non-positive (or NaN) asks for the default: a fine picture of the shape.
    if (!(deflection > 0.0f))
        return 0.002f * size;
    return deflection;
}

void Box(const TopoShapeData& shape, TriangleMesh& mesh)
{
    Vector3 a = shape.origin;
    Vector3 b = shape.origin + shape.size;
    // Sizes may be negative: origin x 5 with size x -2 gives lo.x 3 and hi.x 5, so the windings
    // below still face outward.
    Vector3 lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    Vector3 hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    // Bits 0, 1 and 2 of i pick the high side in x, y and z: corner 5 (binary 101) is (hi.x, lo.y,
    // hi.z).
    auto corner = [&](int i) { return Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    // Each face: four corners counter-clockwise seen from outside, and its normal.
    struct Face { int c[4]; Vector3 n; };
    const Face faces[6] = {
        {{0, 2, 3, 1}, Vector3(0, 0, -1)}, {{4, 5, 7, 6}, Vector3(0, 0, 1)},
        {{0, 1, 5, 4}, Vector3(0, -1, 0)}, {{2, 6, 7, 3}, Vector3(0, 1, 0)},
        {{0, 4, 6, 2}, Vector3(-1, 0, 0)}, {{1, 3, 7, 5}, Vector3(1, 0, 0)},
    };
    for (const Face& face : faces) {
        // Each face adds its own four corners, 24 in all, because a corner shared by three faces
        // could hold only one normal.
        int base = static_cast<int>(mesh.positions.size());
        for (int c : face.c) {
            mesh.positions.push_back(corner(c));
            mesh.normals.push_back(face.n);
        }
        mesh.triangles.push_back({base, base + 1, base + 2});
        mesh.triangles.push_back({base, base + 2, base + 3});
    }
    // The twelve edges, taken from the bottom face (0..3), the top face (4..7)
    // and the verticals between their corners.
    const int bottom[4] = {0, 1, 2, 3};  // corners 0, 2, 3, 1
    // These are positions in the mesh counted from 0, so the mesh must be empty on entry. The top
    // face was stored as corners 4, 5, 7, 6; reading it backwards puts top[i] above bottom[i].
    const int top[4] = {4, 7, 6, 5};     // corners 4, 6, 7, 5 in the same order
    for (int i = 0; i < 4; ++i) {
        mesh.edges.push_back({bottom[i], bottom[(i + 1) % 4]});
        mesh.edges.push_back({top[i], top[(i + 1) % 4]});
        mesh.edges.push_back({bottom[i], top[i]});
    }
}

void Cylinder(const TopoShapeData& shape, float deflection, TriangleMesh& mesh)
{
    float r = std::fabs(shape.radius);
    float h = shape.height;
    int n = Tessellator::SegmentsFor(r, EffectiveDeflection(deflection, std::max(r, std::fabs(h))),
                                     Tessellator::MaxCylinderSegments);
    Vector3 base = shape.origin;
    Vector3 up(0, 0, h >= 0 ? 1.0f : -1.0f);
    // Side: a ring at the bottom and one at the top with radial normals.
    int side = static_cast<int>(mesh.positions.size());
    for (int i = 0; i < n; ++i) {
        float t = 2 * Pi * i / n;
        Vector3 radial(std::cos(t), std::sin(t), 0);
        mesh.positions.push_back(base + radial * r);
        mesh.normals.push_back(radial);
        mesh.positions.push_back(base + radial * r + Vector3(0, 0, h));
        mesh.normals.push_back(radial);
    }
    for (int i = 0; i < n; ++i) {
        // The last segment wraps to the first pair: with n = 8, i = 7 gives j = 0.
        int j = (i + 1) % n;
        int b0 = side + 2 * i, t0 = b0 + 1, b1 = side + 2 * j, t1 = b1 + 1;
        // With a negative height the t points lie below the b points, so the order is swapped to
        // keep the facets counter-clockwise seen from outside.
        if (h >= 0) {
            mesh.triangles.push_back({b0, b1, t1});
            mesh.triangles.push_back({b0, t1, t0});
        } else {
            mesh.triangles.push_back({b0, t1, b1});
            mesh.triangles.push_back({b0, t0, t1});
        }
    }
    // Caps: fans around their centres.
    for (int cap = 0; cap < 2; ++cap) {
        Vector3 centre = base + Vector3(0, 0, cap ? h : 0.0f);
        Vector3 normal = cap ? up : -up;
        // The rim is stored again with the cap's normal, so that the side's radial normals do not
        // round off the sharp edge.
        int c = static_cast<int>(mesh.positions.size());
        mesh.positions.push_back(centre);
        mesh.normals.push_back(normal);
        for (int i = 0; i < n; ++i) {
            float t = 2 * Pi * i / n;
            mesh.positions.push_back(centre + Vector3(std::cos(t), std::sin(t), 0) * r);
            mesh.normals.push_back(normal);
        }
        bool outwardIsUp = normal.z > 0;
        for (int i = 0; i < n; ++i) {
            int a = c + 1 + i, b = c + 1 + (i + 1) % n;
            if (outwardIsUp)
                mesh.triangles.push_back({c, a, b});
            else
                mesh.triangles.push_back({c, b, a});
            mesh.edges.push_back({a, b});
        }
    }
}

void Sphere(const TopoShapeData& shape, float deflection, TriangleMesh& mesh)
{
    float r = std::fabs(shape.radius);
    // Half the deviation along each direction keeps the facets' centres
    // within the whole deflection.
    int n = Tessellator::SegmentsFor(r, 0.5f * EffectiveDeflection(deflection, r), Tessellator::MaxSphereSegments);
    // Latitude spans half a circle, so it needs half as many steps: n = 71 gives 36 rings.
    int rings = std::max(2, (n + 1) / 2);
    int base = static_cast<int>(mesh.positions.size());
    for (int k = 0; k <= rings; ++k) {
        float phi = Pi * k / rings;  // from the north pole
        // Runs to n inclusive: the first column is repeated at the end, which makes a row n + 1
        // points long and spares the triangles a wrap.
        for (int i = 0; i <= n; ++i) {
            float t = 2 * Pi * i / n;
            Vector3 dir(std::sin(phi) * std::cos(t), std::sin(phi) * std::sin(t), std::cos(phi));
            mesh.positions.push_back(shape.origin + dir * r);
            mesh.normals.push_back(dir);
        }
    }
    for (int k = 0; k < rings; ++k) {
        for (int i = 0; i < n; ++i) {
            int a = base + k * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            // In the first band a and b are both the north pole, in the last c and d both the
            // south pole; the triangle without area is left out.
            if (k != 0)
                mesh.triangles.push_back({a, c, b});
            if (k != rings - 1)
                mesh.triangles.push_back({b, c, d});
        }
    }
}

} // namespace

int Tessellator::SegmentsFor(float radius, float deflection, int maxSegments)
{
    if (!(radius > 0.0f) || !std::isfinite(radius))
        return MinSegments;
    // Radius 10 and deflection 0.02 give a ratio of 0.002, a half angle of about 0.0633 and Pi /
    // half of about 49.7, so 50 segments. The cap at 1 keeps acos in its range however large the
    // deflection.
    double ratio = std::min(1.0, static_cast<double>(deflection) / radius);
    if (!(ratio > 0.0))
        return maxSegments;
    // A chord over the angle a deviates r (1 - cos(a / 2)) from its arc.
    double half = std::acos(1.0 - ratio);
    double segments = std::ceil(Pi / half);
    // A ratio too small to change 1.0 makes half zero and segments infinite; comparing before the
    // cast keeps such a value out of the int.
    if (!(segments < maxSegments))
        return maxSegments;
    return std::max(MinSegments, static_cast<int>(segments));
}

TriangleMesh Tessellator::Tessellate(const TopoShapeData& shape, float deflection)
{
    TriangleMesh mesh;
    switch (shape.kind) {
    case TopoShape::Kind::Box:
        if (IsFinite(shape.origin) && IsFinite(shape.size))
            Box(shape, mesh);
        break;
    case TopoShape::Kind::Cylinder:
        if (IsFinite(shape.origin) && std::isfinite(shape.radius) && std::isfinite(shape.height))
            Cylinder(shape, deflection, mesh);
        break;
    case TopoShape::Kind::Sphere:
        if (IsFinite(shape.origin) && std::isfinite(shape.radius))
            Sphere(shape, deflection, mesh);
        break;
    case TopoShape::Kind::Mesh:
        if (shape.mesh) {
            mesh = *shape.mesh;
            // Must come first: the normals index the positions without a check of their own.
            DropTrianglesWithoutCorners(mesh);
            FillFlatNormals(mesh);
            if (mesh.edges.empty())
                AddFeatureEdges(mesh, EntitySceneNode::FeatureEdgeAngle);
        }
        break;
    case TopoShape::Kind::None:
        break;
    }
    return mesh;
}

bool Tessellator::NamesOnlyItsCorners(const TriangleMesh& mesh)
{
    const std::size_t corners = mesh.positions.size();
    return std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                       [corners](const std::array<int, 3>& t) { return NamesCorners(t, corners); });
}

void Tessellator::DropTrianglesWithoutCorners(TriangleMesh& mesh)
{
    if (NamesOnlyItsCorners(mesh))
        return;
    const std::size_t corners = mesh.positions.size();
    // Only triangles go; the positions stay, so the indices in the others remain right.
    mesh.triangles.erase(std::remove_if(mesh.triangles.begin(), mesh.triangles.end(),
                                        [corners](const std::array<int, 3>& t) { return !NamesCorners(t, corners); }),
                         mesh.triangles.end());
}

void Tessellator::FillFlatNormals(TriangleMesh& mesh)
{
    if (mesh.normals.size() == mesh.positions.size())
        return;
    mesh.normals.assign(mesh.positions.size(), Vector3());
    for (const auto& t : mesh.triangles) {
        // The cross product's length is twice the triangle's area, so at a corner shared by
        // several triangles the larger ones weigh more. A corner used by a single triangle gets
        // that triangle's flat normal.
        Vector3 n = Cross(mesh.positions[t[1]] - mesh.positions[t[0]], mesh.positions[t[2]] - mesh.positions[t[0]]);
        for (int i : t)
            mesh.normals[i] = mesh.normals[i] + n;
    }
    for (Vector3& n : mesh.normals)
        n = Normalized(n);
}

bool Tessellator::AddFeatureEdges(TriangleMesh& mesh, float angleDegrees, const std::atomic<bool>* cancel)
{
    return FeatureEdges::Add(mesh, angleDegrees, cancel);
}

} // namespace API
} // namespace Tarvo
