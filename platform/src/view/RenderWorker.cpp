#include "view/RenderWorker.h"

#include "view/RenderJob.h"
#include "view/SoftwareRenderer.h"

#include <chrono>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Tarvo {
namespace API {

namespace {

// The worker draws on all cores, and the threads it starts for that inherit
// its priority: a little below the view's thread, which then gets a core at
// once whenever it has events to handle, however busy the machine.
void GiveWayToOtherThreads()
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

RenderWorker::~RenderWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
        for (const std::shared_ptr<RenderJob>& job : m_Queue)
            job->Cancel();
    }
    m_Wake.notify_one();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool RenderWorker::Start(const std::shared_ptr<RenderJob>& job)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Thread.joinable()) {
        try {
            m_Thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    m_Queue.push_back(job);
    m_Wake.notify_one();
    return true;
}

void RenderWorker::Run()
{
    GiveWayToOtherThreads();
    for (;;) {
        std::shared_ptr<RenderJob> job;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            if (m_Queue.empty())
                return;  // stopped, and nothing left to let go of
            job = m_Queue.front();
        }
        const auto start = std::chrono::steady_clock::now();
        bool complete = false;
        try {
            complete = SoftwareRenderer::Render(job->scene, job->frame, job->scale, &job->cancel);
        } catch (...) {
            // Out of memory for the frame: the picture the view has stays.
        }
        job->milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        job->completed = complete;
        job->finished.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.pop_front();
    }
}

} // namespace API
} // namespace Tarvo
