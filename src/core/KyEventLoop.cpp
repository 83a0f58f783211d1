#include "core/KyEventLoop.h"

#include <QEventLoop>

KyEventLoop::KyEventLoop(int loopId)
    : QObject(nullptr), m_ExitCode(0), m_LoopId(loopId)
{
}

int KyEventLoop::Exec()
{
    QEventLoop loop;
    connect(this, SIGNAL(QuitLoop()), &loop, SLOT(quit()));
    // The local loop's own result is not used: the code comes from Exit.
    loop.exec(QEventLoop::AllEvents);
    return m_ExitCode;
}

namespace Tarvo {
namespace QtUi {

KyEventLoopRegistry& KyEventLoopRegistry::Instance()
{
    static KyEventLoopRegistry registry;
    return registry;
}

int KyEventLoopRegistry::Execute(int id)
{
    std::shared_ptr<KyEventLoop> loop = std::make_shared<KyEventLoop>(id);

    std::shared_ptr<KyEventLoop>& entry = m_Loops[id];
    // Loop ids are meant to be unique among running loops. If an earlier loop
    // with this id still runs, replacing its entry would leave it reachable by
    // nobody, and the platform call waiting in it would hang until the
    // application quits. End it instead, as a wait without an answer (code 0);
    // being further out, it returns once the new loop has returned.
    if (entry)
        EndLoop(*entry, 0);
    entry = loop;

    const int code = loop->Exec();
    // The entry is left in place: it goes with Exit, Clear or a later Execute.
    return code;
}

void KyEventLoopRegistry::Exit(int id, int code)
{
    const auto it = m_Loops.find(id);
    if (it == m_Loops.end())
        return;
    // The running Execute holds its own reference, so the loop outlives its
    // entry until its exec has returned.
    EndLoop(*it->second, code);
    m_Loops.erase(it);
}

void KyEventLoopRegistry::Clear()
{
    // A loop whose entry is gone can no longer be ended by Exit, so every loop
    // still running is ended here, as a wait without an answer (code 0): the
    // platform calls waiting in them return instead of hanging until the
    // application quits. They return as control unwinds, innermost first.
    std::map<int, std::shared_ptr<KyEventLoop>> loops;
    loops.swap(m_Loops);
    for (auto& entry : loops)
        EndLoop(*entry.second, 0);
}

bool KyEventLoopRegistry::Contains(int id) const
{
    return m_Loops.find(id) != m_Loops.end();
}

int KyEventLoopRegistry::Count() const
{
    return static_cast<int>(m_Loops.size());
}

KyEventLoop* KyEventLoopRegistry::Find(int id) const
{
    const auto it = m_Loops.find(id);
    return it == m_Loops.end() ? nullptr : it->second.get();
}

void KyEventLoopRegistry::EndLoop(KyEventLoop& loop, int code)
{
    loop.m_ExitCode = code;
    emit loop.QuitLoop();
}

} // namespace QtUi
} // namespace Tarvo
