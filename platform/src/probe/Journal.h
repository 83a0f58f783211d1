#pragma once

#include <VelmoraAPI/Probe.h>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tarvo {
namespace API {

// The ordered record of calls into the platform. It records only while a
// test has turned recording on, and keeps at most Capacity calls (the oldest
// are dropped first), so a long-running recorder cannot grow without bound.
class Journal
{
public:
    static constexpr std::size_t Capacity = 200000;

    static Journal& Instance();

    bool IsRecording() const { return m_Recording; }
    void SetRecording(bool on) { m_Recording = on; }
    void Clear() { m_Calls.clear(); }
    std::vector<ProbeCall> Calls() const { return std::vector<ProbeCall>(m_Calls.begin(), m_Calls.end()); }
    std::vector<ProbeCall> CallsOf(int view) const;

    void Record(int view, const char* name, std::vector<std::string> args = {});
    void RecordInput(int view, const char* name, const InputEvent& input);

    static std::string Text(int value);
    static std::string Text(long value);
    static std::string Text(bool value);
    static std::string Text(double value);

private:
    bool m_Recording = false;
    std::deque<ProbeCall> m_Calls;
};

} // namespace API
} // namespace Tarvo
