/*
 * Overrides six listener callbacks so that each stores its arguments in a public container, which
 * a test reads after driving the platform. Callbacks left out here keep the base class's answers.
 */
#pragma once

// A listener that records what the platform asked of it and answers prompts
// from a queue.

#include <VelmoraAPI/EventListener.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace VelmoraTest {

class RecordingListener : public Tarvo::API::EventListener
{
public:
    std::vector<std::string> warnings;
    std::vector<std::set<int>> selections;
    std::vector<Tarvo::API::Vector3> positions;
    std::vector<std::pair<std::string, int>> prompts;  // prompt and loop id
    std::vector<int> executed;                          // loop ids
    std::vector<std::pair<int, int>> exited;            // loop id and code
    std::deque<std::string> answers;
    // Returned by each OnExecuteEventLoop call; a test sets it beforehand to recognise its own
    // value.
    int loopResult = 0;

    void OnDebugWarning(const std::string& text) override { warnings.push_back(text); }
    void OnSelectElement(const std::set<int>& ids) override { selections.push_back(ids); }
    void OnMousePositionChanged(const Tarvo::API::Vector3& position) override { positions.push_back(position); }
    int OnExecuteEventLoop(int loopId) override
    {
        executed.push_back(loopId);
        return loopResult;
    }
    void OnExitLoopEvent(int loopId, int code) override { exited.emplace_back(loopId, code); }
    std::string OnGetInput(const std::string& prompt, int option, int loopId) override
    {
        (void)option;
        // Recorded before the queue is looked at, so a prompt that gets no answer is still
        // counted.
        prompts.emplace_back(prompt, loopId);
        if (answers.empty())
            return std::string();
        // Copied before pop_front, which destroys the element that front refers to.
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace VelmoraTest
