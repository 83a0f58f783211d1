#pragma once

#include <array>
#include <cstddef>

namespace Tarvo {
namespace API {

// Whether every index of a triangle or an edge names one of the count
// corners of its mesh: a mesh from outside may hold any index.
template <std::size_t N> bool NamesCorners(const std::array<int, N>& indices, std::size_t count)
{
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            return false;
    }
    return true;
}

} // namespace API
} // namespace Tarvo
