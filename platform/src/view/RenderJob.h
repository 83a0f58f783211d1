#pragma once

#include "view/FrameBuffer.h"
#include "view/SoftwareRenderer.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace Tarvo {
namespace API {

// A full-resolution picture drawn on a thread of its own, while the view's
// own thread stays free. The view takes the frame when Finished() is true,
// or drops the job (which cancels and waits for it; the drawing checks for
// that often, so this is quick).
struct RenderJob
{
    RenderJob(RenderScene picture, double estimated) : scene(std::move(picture)), estimate(estimated) {}
    ~RenderJob()
    {
        cancel.store(true, std::memory_order_relaxed);
        if (thread.joinable())
            thread.join();
    }
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    // False when no thread could be started.
    bool Start()
    {
        try {
            thread = std::thread([this] {
                const auto start = std::chrono::steady_clock::now();
                bool complete = false;
                try {
                    complete = SoftwareRenderer::Render(scene, frame, 1, &cancel);
                } catch (...) {
                    // Out of memory for the frame: the coarse picture stays.
                }
                milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                completed = complete;
                finished.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    bool Finished() const { return finished.load(std::memory_order_acquire); }

    RenderScene scene;
    double estimate;            // milliseconds, before the view's correction
    FrameBuffer frame;          // read only once Finished()
    double milliseconds = 0.0;  // read only once Finished()
    bool completed = false;     // read only once Finished()
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::thread thread;
};

} // namespace API
} // namespace Tarvo
