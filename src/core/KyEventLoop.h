#pragma once

#include <QObject>

#include <map>
#include <memory>

namespace Tarvo {
namespace QtUi {
class KyEventLoopRegistry;
}
}

// One nested wait of the platform: runs a local Qt event loop until the
// registry asks it to quit, and hands back the exit code stored for it.
class KyEventLoop : public QObject
{
    Q_OBJECT

public:
    explicit KyEventLoop(int loopId);

    // Runs a nested event loop that processes every event of the GUI thread
    // and returns the exit code stored by KyEventLoopRegistry::Exit (0 when
    // the loop was ended without one).
    int Exec();

    int GetExitCode() const { return m_ExitCode; }
    int GetLoopId() const { return m_LoopId; }

signals:
    void QuitLoop();

private:
    friend class Tarvo::QtUi::KyEventLoopRegistry;

    int m_ExitCode;
    int m_LoopId;
};

namespace Tarvo {
namespace QtUi {

// The running nested loops of the process, by the platform's loop id.
class KyEventLoopRegistry
{
public:
    // The one registry of the process, created empty on first use.
    static KyEventLoopRegistry& Instance();

    // Runs a nested loop under id and returns its exit code.
    int Execute(int id);
    // Ends the loop registered under id with code; an unknown id is ignored.
    void Exit(int id, int code);
    // Ends every registered loop with code 0 and removes all entries.
    void Clear();

    bool Contains(int id) const;
    int Count() const;
    // The loop registered under id, or null.
    KyEventLoop* Find(int id) const;

private:
    KyEventLoopRegistry() = default;
    KyEventLoopRegistry(const KyEventLoopRegistry&) = delete;
    KyEventLoopRegistry& operator=(const KyEventLoopRegistry&) = delete;

    // Stores code in the loop and asks its local event loop to quit; a loop
    // that Qt has already ended is not affected.
    static void EndLoop(KyEventLoop& loop, int code);

    std::map<int, std::shared_ptr<KyEventLoop>> m_Loops;
};

} // namespace QtUi
} // namespace Tarvo
