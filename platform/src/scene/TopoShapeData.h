#pragma once

#include <VelmoraAPI/TopoShape.h>

#include <memory>

namespace Tarvo {
namespace API {

// The exact description behind TopoShape handles.
struct TopoShapeData
{
    TopoShape::Kind kind = TopoShape::Kind::None;
    Vector3 origin;       // box corner, cylinder base centre, sphere centre
    Vector3 size;         // box edge lengths
    float radius = 0.0f;  // cylinder and sphere
    float height = 0.0f;  // cylinder
    std::shared_ptr<const TriangleMesh> mesh;  // mesh shapes
};

} // namespace API
} // namespace Tarvo
