#pragma once

#include "core/Parallel.h"

namespace Tarvo {
namespace API {

// The threads a picture is drawn with: one per core unless a test limits
// them, so that a picture drawn by one thread can be compared with the same
// picture drawn by many.
class DrawingThreads
{
public:
    // Threads used for drawing (the machine's cores, or fewer when limited).
    static int Count();
    // Draws with at most count threads (0: the machine's cores).
    static void Limit(int count);

    // Runs work(0) ... work(count - 1) at the same time, the caller taking 0;
    // parts whose thread cannot be started run on the caller, and a part
    // that throws has its exception rethrown here once all have ended.
    template <class Work> static void Run(int count, const Work& work) { ForEachPart(count, work); }
};

} // namespace API
} // namespace Tarvo
