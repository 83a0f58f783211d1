/*
 * Builds shape descriptions and hands them out as handles on shared data. Each maker fills a fresh
 * TopoShapeData with its kind and the measures that kind uses, leaving the rest at their defaults.
 * Measures are stored as given, without a check, and no facets are made here.
 */
#include <VelmoraAPI/TopoShape.h>

#include "scene/TopoShapeData.h"

#include <utility>

namespace Tarvo {
namespace API {

TopoShape::TopoShape() = default;

TopoShape TopoShape::MakeBox(float dx, float dy, float dz, const Vector3& origin)
{
    TopoShape shape;
    shape.m_Data = std::make_shared<TopoShapeData>();
    shape.m_Data->kind = Kind::Box;
    shape.m_Data->size = Vector3(dx, dy, dz);
    shape.m_Data->origin = origin;
    return shape;
}

TopoShape TopoShape::MakeCylinder(float radius, float height, const Vector3& base)
{
    TopoShape shape;
    shape.m_Data = std::make_shared<TopoShapeData>();
    shape.m_Data->kind = Kind::Cylinder;
    shape.m_Data->radius = radius;
    shape.m_Data->height = height;
    shape.m_Data->origin = base;
    return shape;
}

TopoShape TopoShape::MakeSphere(float radius, const Vector3& center)
{
    TopoShape shape;
    shape.m_Data = std::make_shared<TopoShapeData>();
    shape.m_Data->kind = Kind::Sphere;
    shape.m_Data->radius = radius;
    shape.m_Data->origin = center;
    return shape;
}

TopoShape TopoShape::MakeMesh(const TriangleMesh& mesh)
{
    TopoShape shape;
    shape.m_Data = std::make_shared<TopoShapeData>();
    shape.m_Data->kind = Kind::Mesh;
    // The shape keeps its own copy, so the caller may go on changing the mesh.
    shape.m_Data->mesh = std::make_shared<const TriangleMesh>(mesh);
    return shape;
}

TopoShape TopoShape::MakeMesh(TriangleMesh&& mesh)
{
    TopoShape shape;
    shape.m_Data = std::make_shared<TopoShapeData>();
    shape.m_Data->kind = Kind::Mesh;
    // Moves from the caller's mesh, whose contents should not be relied on afterwards. It is held
    // as const because nodes made from the shape may share it.
    shape.m_Data->mesh = std::make_shared<const TriangleMesh>(std::move(mesh));
    return shape;
}

bool TopoShape::IsNull() const
{
    return !m_Data;
}

TopoShape::Kind TopoShape::GetKind() const
{
    return m_Data ? m_Data->kind : Kind::None;
}

} // namespace API
} // namespace Tarvo
