#pragma once

#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/TopoShape.h>

namespace Tarvo {
namespace API {

/// Turns exact shapes into displayable nodes.
class VELMORAAPI_EXPORT TopoShapeConvert
{
public:
    /// A converter; it keeps no state between conversions.
    TopoShapeConvert();

    /// Tessellates the shape so that no point of a facet lies farther than
    /// deflection from the exact surface (values <= 0 pick a default). A null
    /// shape gives a null node. A mesh shape whose mesh already has its
    /// normals and edges gives a node that shares that mesh, unchanged.
    EntitySceneNode ToEntityNode(const TopoShape& shape, float deflection) const;
};

} // namespace API
} // namespace Tarvo
