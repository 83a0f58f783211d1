#pragma once

// Running the parts of one piece of work on several cores at once.

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Tarvo {
namespace API {

// When above 0, the number of parts every piece of work is split into,
// however small (set by tests through the probe).
inline std::atomic<int> g_ForcedParts{0};

// Parts to split work of the given size into: one per core (at most 16),
// fewer when each part would be smaller than minPerPart.
inline int ParallelParts(std::size_t size, std::size_t minPerPart)
{
    const int forced = g_ForcedParts.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
    return static_cast<int>(std::clamp<std::size_t>(size / std::max<std::size_t>(minPerPart, 1), 1, cores));
}

// Runs work(0) ... work(count - 1) at the same time, the caller taking 0,
// and returns when all are done. A part that throws has its exception
// rethrown here, after every part has ended; parts whose thread cannot be
// started run on the caller.
template <class Work>
void ForEachPart(int count, const Work& work)
{
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(std::max(count, 1)));
    auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    int started = 1;
    try {
        threads.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
        for (; started < count; ++started)
            threads.emplace_back(run, started);
    } catch (const std::exception&) {
    }
    run(0);
    for (int part = started; part < count; ++part)
        run(part);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace API
} // namespace Tarvo
