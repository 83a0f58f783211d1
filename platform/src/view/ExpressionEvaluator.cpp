/*
 * Turns expression text into a number printed as text, with muParser doing the arithmetic. Each
 * call first scans for names being assigned, gives each new one a zeroed slot in the map and hands
 * the parser that slot's address, then evaluates. Parser and map must therefore change together,
 * since the parser works on the map's own doubles.
 */
#include "view/ExpressionEvaluator.h"

#include <muParser.h>

#include <cstdio>
#include <vector>

namespace Tarvo {
namespace API {

namespace {

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The names assigned to in the text: a name followed by "=" but not "==".
// A plain scan, so that very long input cannot exhaust the stack.
std::vector<std::string> AssignedNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < text.size()) {
        // A name cannot begin inside a longer word or number: in "2x = 1" the x is passed over
        // because a digit precedes it.
        bool startsName = IsNameStart(text[i]) && (i == 0 || (!IsNameChar(text[i - 1]) && text[i - 1] != '.'));
        if (!startsName) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        std::size_t next = end;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
            ++next;
        // "a = b = 2" yields both a and b; a name may also be listed twice.
        if (next < text.size() && text[next] == '=' && (next + 1 >= text.size() || text[next + 1] != '='))
            names.push_back(text.substr(i, end - i));
        i = end;
    }
    return names;
}

} // namespace

ExpressionEvaluator& ExpressionEvaluator::Instance()
{
    static ExpressionEvaluator evaluator;
    return evaluator;
}

ExpressionEvaluator::ExpressionEvaluator() : m_Parser(std::make_unique<mu::Parser>()) {}

ExpressionEvaluator::~ExpressionEvaluator() = default;

void ExpressionEvaluator::Reset()
{
    // The parser lets go of its pointers before the slots they point to are destroyed.
    m_Parser->ClearVar();
    m_Variables.clear();
}

bool ExpressionEvaluator::Evaluate(const std::string& text, std::string& answer, std::string& error)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "empty expression";
        return false;
    }
    // Names assigned to ("x = ...", not "x == ...") become variables before
    // parsing; if the expression then fails they are taken back.
    std::vector<std::string> added;
    try {
        for (const std::string& name : AssignedNames(text)) {
            if (m_Variables.count(name))
                continue;
            double& slot = m_Variables[name];
            slot = 0.0;
            // Recorded before DefineVar, so a name muParser rejects by throwing still loses its
            // slot below.
            added.push_back(name);
            m_Parser->DefineVar(name, &slot);
        }
        m_Parser->SetExpr(text);
        double value = m_Parser->Eval();
        char buffer[64];
        // Twelve significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        std::snprintf(buffer, sizeof buffer, "%.12g", value);
        answer = buffer;
        return true;
    } catch (const mu::Parser::exception_type& e) {
        error = e.GetMsg();
    }
    for (const std::string& name : added) {
        m_Parser->RemoveVar(name);
        m_Variables.erase(name);
    }
    return false;
}

} // namespace API
} // namespace Tarvo
