#pragma once

#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>

namespace Tarvo {
namespace API {

struct TopoShapeData;

// A handle to an exact shape: a box, a cylinder, a sphere, or a triangle mesh
// read from a file. Copies share the shape; a default constructed one is null.
class VELMORAAPI_EXPORT TopoShape
{
public:
    enum class Kind { None, Box, Cylinder, Sphere, Mesh };

    TopoShape();

    // An axis-aligned box with one corner at origin and the given edge lengths.
    static TopoShape MakeBox(float dx, float dy, float dz, const Vector3& origin = Vector3());
    // A cylinder standing on the XY plane at base (its axis is +Z).
    static TopoShape MakeCylinder(float radius, float height, const Vector3& base = Vector3());
    static TopoShape MakeSphere(float radius, const Vector3& center = Vector3());
    static TopoShape MakeMesh(const TriangleMesh& mesh);
    // The same, taking the mesh over instead of copying it.
    static TopoShape MakeMesh(TriangleMesh&& mesh);

    bool IsNull() const;
    Kind GetKind() const;

    const std::shared_ptr<TopoShapeData>& GetData() const { return m_Data; }

private:
    std::shared_ptr<TopoShapeData> m_Data;
};

} // namespace API
} // namespace Tarvo
