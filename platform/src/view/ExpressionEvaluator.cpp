#include "view/ExpressionEvaluator.h"

#include <muParser.h>

#include <cstdio>
#include <regex>
#include <vector>

namespace Tarvo {
namespace API {

ExpressionEvaluator& ExpressionEvaluator::Instance()
{
    static ExpressionEvaluator evaluator;
    return evaluator;
}

ExpressionEvaluator::ExpressionEvaluator() : m_Parser(std::make_unique<mu::Parser>()) {}

ExpressionEvaluator::~ExpressionEvaluator() = default;

void ExpressionEvaluator::Reset()
{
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
    static const std::regex assignment("([A-Za-z_][A-Za-z0-9_]*)\\s*=(?!=)");
    std::vector<std::string> added;
    try {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), assignment); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1].str();
            if (m_Variables.count(name))
                continue;
            double& slot = m_Variables[name];
            slot = 0.0;
            added.push_back(name);
            m_Parser->DefineVar(name, &slot);
        }
        m_Parser->SetExpr(text);
        double value = m_Parser->Eval();
        char buffer[64];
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
