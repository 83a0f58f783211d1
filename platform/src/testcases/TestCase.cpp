#include <VelmoraAPI/TestCase.h>

namespace Tarvo {
namespace API {

struct TestCaseData
{
    std::string category;
    std::string name;
    TestCase::Function function;
};

TestCase::TestCase() = default;

TestCase::TestCase(std::string category, std::string name, Function function)
    : m_Data(std::make_shared<const TestCaseData>(TestCaseData{std::move(category), std::move(name), std::move(function)}))
{
}

bool TestCase::IsNull() const
{
    return !m_Data;
}

std::string TestCase::GetCategory() const
{
    return m_Data ? m_Data->category : std::string();
}

std::string TestCase::GetName() const
{
    return m_Data ? m_Data->name : std::string();
}

void TestCase::Run(const View& view) const
{
    if (!m_Data || !m_Data->function)
        return;
    // The data is held for the call: the case may replace itself in the registry.
    std::shared_ptr<const TestCaseData> data = m_Data;
    View3d target(view);
    data->function(target);
}

} // namespace API
} // namespace Tarvo
