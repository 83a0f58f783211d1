#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <cstdint>

namespace Tarvo {
namespace API {

/// A snapshot of a view's drawing state, taken when View3d::GetRenderer is called.
class VELMORAAPI_EXPORT Renderer
{
public:
    /// The state of a view that has drawn nothing: all zero.
    Renderer() = default;
    /// A snapshot with these values (the platform makes them).
    Renderer(int width, int height, std::uint64_t framesRendered, std::uint64_t framesPresented, bool presenting)
        : m_Width(width), m_Height(height), m_FramesRendered(framesRendered),
          m_FramesPresented(framesPresented), m_Presenting(presenting) {}

    /// Size of the frame in pixels (the native window's real pixel size).
    int GetWidth() const { return m_Width; }
    /// Height of the frame in pixels.
    int GetHeight() const { return m_Height; }
    /// How many times the scene was rendered into the frame.
    std::uint64_t GetFramesRendered() const { return m_FramesRendered; }
    /// How many times the frame was put into the native window.
    std::uint64_t GetFramesPresented() const { return m_FramesPresented; }
    /// Whether the view puts its frame into a real native window.
    bool IsPresenting() const { return m_Presenting; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::uint64_t m_FramesRendered = 0;
    std::uint64_t m_FramesPresented = 0;
    bool m_Presenting = false;
};

} // namespace API
} // namespace Tarvo
