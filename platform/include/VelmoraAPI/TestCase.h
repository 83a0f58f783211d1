#pragma once

#include <VelmoraAPI/View3d.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <functional>
#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct TestCaseData;

/// A named piece of work run on a view. A default constructed one is null.
class VELMORAAPI_EXPORT TestCase
{
public:
    /// The work of a case, run on a view.
    using Function = std::function<void(View3d& view)>;

    /// A null case.
    TestCase();
    /// A case of that category and name that runs the function.
    TestCase(std::string category, std::string name, Function function);

    /// True for a default constructed case, or one the manager did not find.
    bool IsNull() const;
    /// The category; empty for a null case.
    std::string GetCategory() const;
    /// The name; empty for a null case.
    std::string GetName() const;
    /// Runs the case on the view; a null case does nothing.
    void Run(const View& view) const;

private:
    std::shared_ptr<const TestCaseData> m_Data;
};

} // namespace API
} // namespace Tarvo
