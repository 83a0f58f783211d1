#include "view/DrawingThreads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace Tarvo {
namespace API {

namespace {

// At most this many threads draw (0: one per core).
std::atomic<int> g_ThreadLimit{0};

} // namespace

int DrawingThreads::Count()
{
    static const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 64);
    const int limit = g_ThreadLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, cores) : cores;
}

void DrawingThreads::Limit(int count)
{
    g_ThreadLimit.store(std::max(0, count), std::memory_order_relaxed);
}

} // namespace API
} // namespace Tarvo
