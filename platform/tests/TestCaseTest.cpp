/*
 * Checks a registry of named callbacks, grouped in categories, that draw into a view. Registration
 * goes through static calls and is visible to a manager that already exists, so the tests share
 * one registry and it may hold more than the built-in entries. The tests find a case by category
 * and name, run it on a view, then count the nodes or the callback's runs.
 */
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TestCaseManager.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tarvo::API;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(TestCaseRegistry, BuiltInCasesAddShapesToTheView)
{
    TestCaseManager manager;
    std::vector<std::string> categories = manager.ListCategories();
    // Stops the test here if the list is too short to index. More than two is fine, since other
    // tests add categories.
    ASSERT_GE(categories.size(), 2u);
    EXPECT_EQ(categories[0], "Primitives");
    EXPECT_EQ(categories[1], "Scenes");
    EXPECT_EQ(manager.ListTestCases("Primitives"), std::vector<std::string>({"Box", "Cylinder", "Sphere"}));
    EXPECT_TRUE(Contains(manager.ListTestCases("Scenes"), "Box grid"));

    View3d view = GlobalInstance::application.CreateView(0, 200, 100);
    TestCase box = manager.FindTestCase("Primitives", "Box");
    ASSERT_FALSE(box.IsNull());
    EXPECT_EQ(box.GetCategory(), "Primitives");
    EXPECT_EQ(box.GetName(), "Box");
    box.Run(view);
    EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 1);
    manager.FindTestCase("Scenes", "Box grid").Run(view);
    // The grid adds 16 boxes to the one already there, so running a case does not clear the view
    // first.
    EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 17);
    // Fresh ids, none reused.
    std::set<int> ids;
    for (const SceneNode& node : view.GetSceneManager().GetNodes())
        ids.insert(node.GetId());
    // A set drops duplicates, so 17 entries for 17 nodes means that no id was given twice.
    EXPECT_EQ(ids.size(), 17u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST(TestCaseRegistry, UnknownPairsGiveNullCases)
{
    TestCaseManager manager;
    EXPECT_TRUE(manager.FindTestCase("Primitives", "Cone").IsNull());
    // "Box" exists, but in another category: both parts of the pair must match, and the next line
    // shows that case matters too.
    EXPECT_TRUE(manager.FindTestCase("Nothing", "Box").IsNull());
    EXPECT_TRUE(manager.FindTestCase("primitives", "box").IsNull());
    EXPECT_TRUE(manager.ListTestCases("Nothing").empty());
    TestCase none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.GetName(), "");
    none.Run(View());  // does nothing
}

TEST(TestCaseRegistry, ApplicationsRegisterReplaceAndRemoveCases)
{
    int runs = 0, replaced = 0;
    const View* seen = nullptr;
    TestCaseManager::RegisterTestCase("Mine", "First: with colon", [&](View3d& view) {
        ++runs;
        seen = &view;
    });
    TestCaseManager::RegisterTestCase("Mine", "Second", [&](View3d&) { ++runs; });
    TestCaseManager manager;
    // A new category goes to the end of the list, after the built-in ones.
    EXPECT_EQ(manager.ListCategories().back(), "Mine");
    EXPECT_EQ(manager.ListTestCases("Mine"), std::vector<std::string>({"First: with colon", "Second"}));

    View3d view = GlobalInstance::application.CreateView(0, 10, 10);
    manager.FindTestCase("Mine", "First: with colon").Run(view);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(seen, nullptr);

    // Same pair: replaced in place, order kept.
    TestCaseManager::RegisterTestCase("Mine", "First: with colon", [&](View3d&) { ++replaced; });
    EXPECT_EQ(manager.ListTestCases("Mine"), std::vector<std::string>({"First: with colon", "Second"}));
    manager.FindTestCase("Mine", "First: with colon").Run(view);
    // Still 1: the replaced callback is no longer reached through the pair.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(replaced, 1);

    // The callbacks hold references to this test's locals, so they must leave the registry before
    // the test returns.
    TestCaseManager::RemoveCategory("Mine");
    EXPECT_FALSE(Contains(manager.ListCategories(), "Mine"));
    EXPECT_TRUE(manager.FindTestCase("Mine", "Second").IsNull());
}

TEST(TestCaseRegistry, CategoryWithoutCasesIsListedEmpty)
{
    TestCaseManager::RegisterCategory("Empty");
    // An empty case name creates the category but lists no case in it.
    TestCaseManager::RegisterTestCase("Also empty", "", [](View3d&) {});
    TestCaseManager manager;
    EXPECT_TRUE(Contains(manager.ListCategories(), "Empty"));
    EXPECT_TRUE(Contains(manager.ListCategories(), "Also empty"));
    EXPECT_TRUE(manager.ListTestCases("Empty").empty());
    EXPECT_TRUE(manager.ListTestCases("Also empty").empty());
    // Registering again does not duplicate it.
    TestCaseManager::RegisterCategory("Empty");
    auto categories = manager.ListCategories();
    EXPECT_EQ(std::count(categories.begin(), categories.end(), "Empty"), 1);
}

TEST(TestCaseRegistry, CaseMayReplaceItselfWhileRunning)
{
    int later = 0;
    // The first run overwrites its own registry entry while its callback is still executing, so
    // that callback has to outlive its replacement. Only the second run reaches the new one, which
    // takes later from 0 to 1.
    TestCaseManager::RegisterTestCase("Self", "Case", [&](View3d&) {
        TestCaseManager::RegisterTestCase("Self", "Case", [&](View3d&) { ++later; });
    });
    View3d view = GlobalInstance::application.CreateView(0, 10, 10);
    TestCaseManager manager;
    manager.FindTestCase("Self", "Case").Run(view);
    manager.FindTestCase("Self", "Case").Run(view);
    EXPECT_EQ(later, 1);
}

} // namespace
