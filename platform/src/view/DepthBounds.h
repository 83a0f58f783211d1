#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace Tarvo {
namespace API {

// For each run of Run pixels along a row of a strip, the farthest depth drawn
// there (the lowest, depths growing towards the eye). A triangle that is
// nowhere on a run nearer than that fails the depth test on every pixel of
// it, so the run can be passed over at once. Depths only ever grow while a
// strip is drawn, so a bound not updated after a write stays a true one.
class DepthBounds
{
public:
    static constexpr int Run = 32;

    // Nothing drawn yet: no run can be passed over.
    void Reset(int rows, int width)
    {
        m_Width = width;
        m_Runs = (width + Run - 1) / Run;
        m_Farthest.assign(static_cast<std::size_t>(rows) * m_Runs, -std::numeric_limits<float>::infinity());
    }
    float Farthest(int row, int run) const { return m_Farthest[Index(row, run)]; }
    // After pixels of the run changed: its farthest depth, from the row's depths.
    void Update(int row, int run, const float* rowDepths)
    {
        const int from = run * Run, to = std::min(m_Width, from + Run);
        float farthest = rowDepths[from];
        for (int x = from + 1; x < to; ++x)
            farthest = std::min(farthest, rowDepths[x]);
        m_Farthest[Index(row, run)] = farthest;
    }

private:
    std::size_t Index(int row, int run) const { return static_cast<std::size_t>(row) * m_Runs + run; }

    int m_Width = 0;
    int m_Runs = 0;
    std::vector<float> m_Farthest;
};

} // namespace API
} // namespace Tarvo
