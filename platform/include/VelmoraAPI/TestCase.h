#pragma once

#include <VelmoraAPI/View3d.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <functional>
#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct TestCaseData;

// A named piece of work run on a view. A default constructed one is null.
class VELMORAAPI_EXPORT TestCase
{
public:
    using Function = std::function<void(View3d& view)>;

    TestCase();
    TestCase(std::string category, std::string name, Function function);

    bool IsNull() const;
    std::string GetCategory() const;
    std::string GetName() const;
    // Runs the case on the view; a null case does nothing.
    void Run(const View& view) const;

private:
    std::shared_ptr<const TestCaseData> m_Data;
};

} // namespace API
} // namespace Tarvo
