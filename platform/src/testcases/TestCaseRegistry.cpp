/*
 * Stores test cases by category and adds the built-in ones when Instance is first called. Each
 * built-in case is a function that builds its shapes and passes them to Show for the view it is
 * given. Categories are found by a linear search for the exact name, and CategoryNamed adds one
 * only when none matches.
 */
#include "testcases/TestCaseRegistry.h"

#include <VelmoraAPI/TestCaseManager.h>

#include "view/ViewState.h"

namespace Tarvo {
namespace API {

namespace {

// Adds the shapes to the view and frames them.
void Show(View3d& view, const std::vector<TopoShape>& shapes)
{
    const std::shared_ptr<ViewState>& state = view.GetState();
    if (!state)
        return;
    for (const TopoShape& shape : shapes)
        state->AddShapeNode(shape);
    // Comes after all the shapes are in, so that the framing takes in the whole set.
    state->ZoomToFit();
}

} // namespace

TestCaseRegistry& TestCaseRegistry::Instance()
{
    // Never deleted, so the registry still exists while other static objects are destroyed at
    // exit.
    static TestCaseRegistry* registry = new TestCaseRegistry;
    return *registry;
}

TestCaseRegistry::TestCaseRegistry()
{
    // Runs inside the first Instance call, so nothing in here may call Instance again.
    AddBuiltInCases();
}

void TestCaseRegistry::AddBuiltInCases()
{
    auto add = [this](const std::string& category, const std::string& name, TestCase::Function function) {
        CategoryNamed(category).cases.emplace_back(category, name, std::move(function));
    };
    add("Primitives", "Box", [](View3d& view) { Show(view, {TopoShape::MakeBox(40, 30, 20)}); });
    add("Primitives", "Cylinder", [](View3d& view) { Show(view, {TopoShape::MakeCylinder(15, 40)}); });
    add("Primitives", "Sphere", [](View3d& view) { Show(view, {TopoShape::MakeSphere(20, Vector3(0, 0, 20))}); });
    add("Scenes", "Box grid", [](View3d& view) {
        std::vector<TopoShape> boxes;
        // Heights cycle through 4, 8 and 12: i = 3, j = 2 gives 5 % 3 = 2 and a height of 12.
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                boxes.push_back(TopoShape::MakeBox(8, 8, 4.0f + 4.0f * ((i + j) % 3), Vector3(i * 12.0f, j * 12.0f, 0)));
        }
        Show(view, boxes);
    });
    add("Scenes", "Primitives side by side", [](View3d& view) {
        Show(view, {TopoShape::MakeBox(20, 20, 20, Vector3(-40, -10, 0)), TopoShape::MakeCylinder(10, 25),
                    TopoShape::MakeSphere(12, Vector3(35, 0, 12))});
    });
}

TestCaseRegistry::Category& TestCaseRegistry::CategoryNamed(const std::string& name)
{
    for (Category& category : m_Categories) {
        if (category.name == name)
            return category;
    }
    m_Categories.push_back(Category{name, {}});
    return m_Categories.back();
}

const TestCaseRegistry::Category* TestCaseRegistry::FindCategory(const std::string& name) const
{
    for (const Category& category : m_Categories) {
        if (category.name == name)
            return &category;
    }
    return nullptr;
}

void TestCaseRegistry::Remove(const std::string& name)
{
    for (auto it = m_Categories.begin(); it != m_Categories.end(); ++it) {
        if (it->name == name) {
            // Erasing invalidates the iterator, so the loop must end here.
            m_Categories.erase(it);
            return;
        }
    }
}

} // namespace API
} // namespace Tarvo
