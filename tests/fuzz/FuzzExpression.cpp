// Takes each input as lines of arithmetic typed at the "expr" command of one
// view, in order, so that later lines use the variables earlier ones made.
// Every input starts from no variables. A line that assigns nothing gives
// the same outcome when it is evaluated again.
#include "FuzzTarget.h"

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/View3d.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Tarvo::API::View3d* g_View = nullptr;

[[noreturn]] void Inconsistent(const char* what)
{
    std::fprintf(stderr, "fuzz_expression: inconsistency: %s\n", what);
    std::abort();
}

} // namespace

void FuzzInitialize(int*, char***)
{
    if (g_View)
        return;
    g_View = new Tarvo::API::View3d(Tarvo::API::GlobalInstance::application.CreateView(0, 64, 64));
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    Tarvo::API::Probe::ResetGlobalState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const bool first = g_View->ExecuteCommand("expr", line);
        if (line.find('=') == std::string::npos && g_View->ExecuteCommand("expr", line) != first)
            Inconsistent("a line without assignment gave another outcome the second time");
        start = end + 1;
    }
}
