#pragma once

#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/Vector3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

// The state behind SceneNode handles.
struct SceneNodeData
{
    int id = 0;
    Vector3 color = Vector3(0.7f, 0.7f, 0.75f);
    std::shared_ptr<const TriangleMesh> mesh;   // null for a geometry-less node
    // Lines between the mesh's corners found after it was shown, drawn beside
    // its own edges; kept apart so that the mesh need not be copied for them.
    std::shared_ptr<const std::vector<std::array<int, 2>>> featureEdges;

    // Bumped on every change of any node, so views can tell that their
    // picture may be out of date without walking their scenes.
    static std::uint64_t& Revision()
    {
        static std::uint64_t revision = 0;
        return revision;
    }
};

} // namespace API
} // namespace Tarvo
