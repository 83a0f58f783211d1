#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Tarvo {
namespace API {

struct RenderJob;

// A view's own drawing thread, started with its first job: draws the jobs
// handed to it one after the other. Handing a job over and seeing it
// finished never wait for the drawing, nor for a thread to start or end
// (on a busy machine a thread that ends may not run again for a scheduler
// slice, and joining it would hold the view's thread that long).
class RenderWorker
{
public:
    RenderWorker() = default;
    // Cancels the jobs not finished and waits for the thread to end.
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // Queues the job; false when no thread could be started for it.
    bool Start(const std::shared_ptr<RenderJob>& job);

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::shared_ptr<RenderJob>> m_Queue;
    bool m_Stop = false;
    std::thread m_Thread;
};

} // namespace API
} // namespace Tarvo
