/*
 * Appends calls to one process-wide list and copies them out, oldest first, whole or for a single
 * view.
 */
#include "probe/Journal.h"

#include <cstdio>

namespace Tarvo {
namespace API {

Journal& Journal::Instance()
{
    // Leaked on purpose: views released by static destructors still record.
    static Journal* journal = new Journal;
    return *journal;
}

std::vector<ProbeCall> Journal::CallsOf(int view) const
{
    std::vector<ProbeCall> calls;
    for (const ProbeCall& call : m_Calls) {
        if (call.view == view)
            calls.push_back(call);
    }
    return calls;
}

void Journal::Record(int view, const char* name, std::vector<std::string> args)
{
    if (!m_Recording)
        return;
    // Room is made before the push: with 200000 calls held, one goes and the new one brings the
    // count back to 200000.
    if (m_Calls.size() >= Capacity)
        m_Calls.pop_front();
    ProbeCall call;
    call.view = view;
    call.name = name;
    call.args = std::move(args);
    m_Calls.push_back(std::move(call));
}

void Journal::RecordInput(int view, const char* name, const InputEvent& input)
{
    // While recording is off Record adds nothing, so back() below would overwrite an earlier
    // call's input or read an empty deque.
    if (!m_Recording)
        return;
    Record(view, name);
    m_Calls.back().input = input;
}

std::string Journal::Text(int value)
{
    return std::to_string(value);
}

std::string Journal::Text(long value)
{
    return std::to_string(value);
}

std::string Journal::Text(bool value)
{
    return value ? "true" : "false";
}

std::string Journal::Text(double value)
{
    char buffer[64];
    // %g keeps six significant digits: 1234567.0 becomes 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace API
} // namespace Tarvo
