#pragma once

#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/Vector3.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>

namespace Tarvo {
namespace API {

struct TopoShapeData;

/// A handle to an exact shape: a box, a cylinder, a sphere, or a triangle mesh
/// read from a file. Copies share the shape; a default constructed one is null.
class VELMORAAPI_EXPORT TopoShape
{
public:
    /// What a shape is.
    enum class Kind
    {
        None,     ///< a null shape
        Box,      ///< MakeBox()
        Cylinder, ///< MakeCylinder()
        Sphere,   ///< MakeSphere()
        Mesh      ///< MakeMesh() or a file read
    };

    /// A null shape.
    TopoShape();

    /// An axis-aligned box with one corner at origin and the given edge lengths.
    static TopoShape MakeBox(float dx, float dy, float dz, const Vector3& origin = Vector3());
    /// A cylinder standing on the XY plane at base (its axis is +Z).
    static TopoShape MakeCylinder(float radius, float height, const Vector3& base = Vector3());
    /// A sphere around center.
    static TopoShape MakeSphere(float radius, const Vector3& center = Vector3());
    /// A shape made of a copy of the mesh.
    static TopoShape MakeMesh(const TriangleMesh& mesh);
    /// The same, taking the mesh over instead of copying it.
    static TopoShape MakeMesh(TriangleMesh&& mesh);

    /// True for a default constructed shape, or one a failed read returned.
    bool IsNull() const;
    /// What the shape is; Kind::None for a null shape.
    Kind GetKind() const;

    /// The shape's shared state, for the platform's own use.
    const std::shared_ptr<TopoShapeData>& GetData() const { return m_Data; }

private:
    std::shared_ptr<TopoShapeData> m_Data;
};

} // namespace API
} // namespace Tarvo
