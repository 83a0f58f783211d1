#include <VelmoraAPI/TopoShapeConvert.h>

#include "scene/Tessellator.h"
#include "scene/TopoShapeData.h"

namespace Tarvo {
namespace API {

TopoShapeConvert::TopoShapeConvert() = default;

EntitySceneNode TopoShapeConvert::ToEntityNode(const TopoShape& shape, float deflection) const
{
    if (shape.IsNull())
        return EntitySceneNode();
    return EntitySceneNode(Tessellator::Tessellate(*shape.GetData(), deflection));
}

} // namespace API
} // namespace Tarvo
