#pragma once

#include <VelmoraAPI/TestCase.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <string>
#include <vector>

namespace Tarvo {
namespace API {

/// The process-wide registry of test cases. It starts with a few built-in
/// categories; applications register their own cases. Every manager object
/// sees the same registry.
class VELMORAAPI_EXPORT TestCaseManager
{
public:
    /// A handle to the process-wide registry.
    TestCaseManager();

    /// Adds a case, or replaces the one with the same category and name.
    /// Registering a category with no case (an empty name is refused) makes
    /// the category known with an empty list.
    static void RegisterTestCase(const std::string& category, const std::string& name, TestCase::Function function);
    /// Makes the category known, with no case yet; a known category is left as it is.
    static void RegisterCategory(const std::string& category);
    /// Forgets the category and its cases; an unknown one is ignored.
    static void RemoveCategory(const std::string& category);

    /// Categories in the order they were first registered.
    std::vector<std::string> ListCategories() const;
    /// Case names of one category in registration order; empty for an unknown category.
    std::vector<std::string> ListTestCases(const std::string& category) const;
    /// The case, or a null case for an unknown pair.
    TestCase FindTestCase(const std::string& category, const std::string& name) const;
};

} // namespace API
} // namespace Tarvo
