#pragma once

#include <map>
#include <memory>
#include <string>

namespace mu {
class Parser;
}

namespace Tarvo {
namespace API {

// Evaluates arithmetic for the "expr" command with muParser. Variables are
// created by assignment ("x = 1") and keep their values for the life of the
// process (or until the platform state is reset); using an unknown name is
// an error rather than a silent zero.
class ExpressionEvaluator
{
public:
    static ExpressionEvaluator& Instance();
    ExpressionEvaluator();
    ~ExpressionEvaluator();

    // True with the value's text in answer, or false with the error.
    bool Evaluate(const std::string& text, std::string& answer, std::string& error);
    void Reset();

private:
    std::unique_ptr<mu::Parser> m_Parser;
    std::map<std::string, double> m_Variables;  // nodes stay put, so muParser may keep pointers
};

} // namespace API
} // namespace Tarvo
