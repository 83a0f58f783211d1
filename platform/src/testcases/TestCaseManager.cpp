/*
 * Offers the process-wide TestCaseRegistry to callers; the methods keep nothing in the manager, so
 * separate managers see the same cases. Registration goes through CategoryNamed, which creates a
 * missing category, while lookups use FindCategory and leave the registry as it is. Lists come in
 * registry order.
 */
#include <VelmoraAPI/TestCaseManager.h>

#include "testcases/TestCaseRegistry.h"

namespace Tarvo {
namespace API {

TestCaseManager::TestCaseManager() = default;

void TestCaseManager::RegisterTestCase(const std::string& category, const std::string& name, TestCase::Function function)
{
    // Done before the name check, so an empty name still creates the category.
    TestCaseRegistry::Category& entry = TestCaseRegistry::Instance().CategoryNamed(category);
    if (name.empty())
        return;
    TestCase testCase(category, name, std::move(function));
    for (TestCase& existing : entry.cases) {
        if (existing.GetName() == name) {
            // Replacing in place keeps the case's position in the list. A case that is running
            // lives on, because TestCase::Run holds its data.
            existing = testCase;
            return;
        }
    }
    entry.cases.push_back(testCase);
}

void TestCaseManager::RegisterCategory(const std::string& category)
{
    TestCaseRegistry::Instance().CategoryNamed(category);
}

void TestCaseManager::RemoveCategory(const std::string& category)
{
    TestCaseRegistry::Instance().Remove(category);
}

std::vector<std::string> TestCaseManager::ListCategories() const
{
    std::vector<std::string> names;
    for (const TestCaseRegistry::Category& category : TestCaseRegistry::Instance().Categories())
        names.push_back(category.name);
    return names;
}

std::vector<std::string> TestCaseManager::ListTestCases(const std::string& category) const
{
    std::vector<std::string> names;
    if (const TestCaseRegistry::Category* entry = TestCaseRegistry::Instance().FindCategory(category)) {
        for (const TestCase& testCase : entry->cases)
            names.push_back(testCase.GetName());
    }
    return names;
}

TestCase TestCaseManager::FindTestCase(const std::string& category, const std::string& name) const
{
    if (const TestCaseRegistry::Category* entry = TestCaseRegistry::Instance().FindCategory(category)) {
        for (const TestCase& testCase : entry->cases) {
            if (testCase.GetName() == name)
                return testCase;
        }
    }
    // An unknown category or name gives a null case, whose Run does nothing.
    return TestCase();
}

} // namespace API
} // namespace Tarvo
