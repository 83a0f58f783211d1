#pragma once

// Reading a view's frame in tests.

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/TriangleMesh.h>
#include <VelmoraAPI/View3d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace VelmoraTest {

// A gently waved square surface of 2 * n * n triangles; n = 400 is well past
// the size the views draw on the caller's thread.
inline Tarvo::API::TopoShape WavySurface(int n)
{
    using Tarvo::API::Vector3;
    Tarvo::API::TriangleMesh mesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh.positions.push_back(Vector3(static_cast<float>(i), static_cast<float>(j),
                                             3.0f * std::sin(i * 0.11f) * std::cos(j * 0.07f)));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            mesh.triangles.push_back({a, b, d});
            mesh.triangles.push_back({a, d, c});
        }
    return Tarvo::API::TopoShape::MakeMesh(mesh);
}

// The platform's fixed colours.
constexpr std::uint32_t Background = 0xFF202A36u;
constexpr std::uint32_t AxisX = 0xFFFF0000u;
constexpr std::uint32_t AxisY = 0xFF00FF00u;
constexpr std::uint32_t AxisZ = 0xFF0000FFu;
constexpr std::uint32_t RubberBand = 0xFFFFFFFFu;
constexpr std::uint32_t TriadX = 0xFFE05050u;
constexpr std::uint32_t TriadY = 0xFF50D050u;
constexpr std::uint32_t TriadZ = 0xFF5A5AFFu;

struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int Count(const std::function<bool(std::uint32_t)>& match) const
    {
        int n = 0;
        for (std::uint32_t p : pixels)
            n += match(p) ? 1 : 0;
        return n;
    }
    int Count(std::uint32_t color) const
    {
        return Count([color](std::uint32_t p) { return p == color; });
    }
    // Mean position of the matching pixels; false when there are none.
    bool Centroid(const std::function<bool(std::uint32_t)>& match, double& cx, double& cy) const
    {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (match(At(x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        if (n == 0)
            return false;
        cx = sx / n;
        cy = sy / n;
        return true;
    }
    // Bounding box of the matching pixels.
    bool Bounds(const std::function<bool(std::uint32_t)>& match, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = width;
        y0 = height;
        x1 = -1;
        y1 = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (match(At(x, y))) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        return x1 >= 0;
    }
};

inline Frame ReadFrame(const Tarvo::API::View& view)
{
    Frame frame;
    EXPECT_TRUE(Tarvo::API::Probe::ReadFrame(view, frame.width, frame.height, frame.pixels));
    return frame;
}

inline int Red(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
inline int Green(std::uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
inline int Blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// A shaded surface of a colour with clearly more red than green than blue
// (as the test shapes use).
inline bool IsWarmSurface(std::uint32_t p)
{
    return Red(p) > Green(p) + 20 && Green(p) > Blue(p) + 20;
}

} // namespace VelmoraTest
