#pragma once

#include <cstdint>
#include <vector>

namespace Tarvo {
namespace API {

// A rendered picture: colours (0xAARRGGBB), depth towards the eye, and for
// every pixel which scene node covers it (index + 1, 0 for none).
struct FrameBuffer
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> color;
    std::vector<float> depth;
    std::vector<int> node;

    void Resize(int newWidth, int newHeight)
    {
        width = newWidth > 0 ? newWidth : 0;
        height = newHeight > 0 ? newHeight : 0;
        std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        color.assign(count, 0);
        depth.assign(count, 0.0f);
        node.assign(count, 0);
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace API
} // namespace Tarvo
