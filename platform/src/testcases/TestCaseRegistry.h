/*
 * Keeps named categories of test cases; a lookup either creates what is missing (CategoryNamed) or
 * answers null (FindCategory).
 */
#pragma once

#include <VelmoraAPI/TestCase.h>

#include <string>
#include <vector>

namespace Tarvo {
namespace API {

// The process-wide list of test cases behind every TestCaseManager.
class TestCaseRegistry
{
public:
    struct Category
    {
        std::string name;
        std::vector<TestCase> cases;
    };

    static TestCaseRegistry& Instance();

    Category& CategoryNamed(const std::string& name);
    const Category* FindCategory(const std::string& name) const;
    void Remove(const std::string& name);
    const std::vector<Category>& Categories() const { return m_Categories; }

private:
    TestCaseRegistry();
    void AddBuiltInCases();

    // In order of creation. Growing or erasing here ends the references and pointers handed out by
    // the lookups above.
    std::vector<Category> m_Categories;
};

} // namespace API
} // namespace Tarvo
