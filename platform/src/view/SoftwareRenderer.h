#pragma once

#include <cstdint>

namespace Tarvo {
namespace API {

struct FrameBuffer;
struct ViewState;

// Draws a view's scene into its frame: background, shaded depth-tested
// triangles, the working plane's grid, feature edges, the coordinate axes and
// the rubber band of a zoom by rectangle.
class SoftwareRenderer
{
public:
    static constexpr std::uint32_t Background = 0xFF202A36u;
    static constexpr std::uint32_t GridColor = 0xFF46525Fu;
    static constexpr std::uint32_t AxisX = 0xFFFF0000u;
    static constexpr std::uint32_t AxisY = 0xFF00FF00u;
    static constexpr std::uint32_t AxisZ = 0xFF0000FFu;
    static constexpr std::uint32_t RubberBand = 0xFFFFFFFFu;

    // lineScale: frame pixels per shell pixel, so lines keep their width on
    // high-density screens.
    static void Render(const ViewState& view, FrameBuffer& frame, float lineScale);
};

} // namespace API
} // namespace Tarvo
