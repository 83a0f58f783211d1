#pragma once

#include "view/FrameBuffer.h"
#include "view/SoftwareRenderer.h"

#include <atomic>

namespace Tarvo {
namespace API {

// A picture to be drawn by the view's RenderWorker, while the view's own
// thread stays free: the full picture once the camera rests, or a coarse one
// that would hold the view's thread too long. The view takes the frame once
// Finished() is true, or cancels the job and forgets it; the worker then
// stops drawing it soon (the drawing looks at the flag often) and lets it go.
struct RenderJob
{
    RenderJob(RenderScene picture, int pictureScale, double estimated, bool forMovingCamera)
        : scene(std::move(picture)), scale(pictureScale), estimate(estimated), moving(forMovingCamera)
    {
    }
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    bool Finished() const { return finished.load(std::memory_order_acquire); }
    void Cancel() { cancel.store(true, std::memory_order_relaxed); }

    const RenderScene scene;
    const int scale;            // 1: the full picture; n: one pixel for n x n
    const double estimate;      // milliseconds, before the view's correction
    const bool moving;          // drawn for a camera moving under the mouse
    FrameBuffer frame;          // read only once Finished()
    double milliseconds = 0.0;  // read only once Finished()
    bool completed = false;     // read only once Finished()
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
};

} // namespace API
} // namespace Tarvo
