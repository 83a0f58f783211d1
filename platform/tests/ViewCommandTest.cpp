/*
 * Sends text commands to a view and checks the outcome through a recording listener and the view's
 * scene. Shape commands take their sizes from the parameters or, when these are empty, from the
 * listener's answer to a prompt; "expr" evaluates a formula. Results and errors both arrive as
 * warnings, so a test tells them apart by the return value and the text. The listener needs no
 * explicit registration: one that exists during the command receives its prompts and messages.
 */
#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Tarvo::API;
using VelmoraTest::RecordingListener;

namespace {

class ViewCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Variables set by "expr" outlive a view, so without this reset one test's x would still
        // be defined in the next.
        Probe::ResetGlobalState();
        m_View = GlobalInstance::application.CreateView(0, 100, 100);
    }
    int Nodes() const { return m_View.GetSceneManager().GetNodeCount(); }
    // Gives an empty string when nothing was reported, because back() on an empty vector is
    // undefined.
    std::string LastWarning() const { return m_Listener.warnings.empty() ? std::string() : m_Listener.warnings.back(); }
    // Extent of the mesh of the node with that id along x, y and z.
    Vector3 Extent(int id) const
    {
        SceneNode node = m_View.GetSceneManager().FindNode(id);
        // ASSERT_FALSE cannot be used in a function that returns a value, so the failure is
        // recorded here and the null node is handled below.
        EXPECT_FALSE(node.IsNull());
        // The bounds start inverted so that the first point replaces both of them.
        Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        if (node.IsNull() || !node.GetData())
            return Vector3();
        const TriangleMesh* mesh = EntitySceneNode(node).GetMesh();
        if (!mesh)
            return Vector3();
        for (const Vector3& p : mesh->positions) {
            lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        return Vector3(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
    }

    RecordingListener m_Listener;
    View3d m_View;
};

TEST_F(ViewCommandTest, ExpressionsKeepTheirVariables)
{
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "x = 1"));
    EXPECT_EQ(LastWarning(), "1");
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "x * 2"));
    EXPECT_EQ(LastWarning(), "2");
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "y = x + 0.5"));
    EXPECT_EQ(LastWarning(), "1.5");
    // With y = 1.5 from the step before: 4 + 3 = 7.
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "sqrt(16) + y * 2"));
    EXPECT_EQ(LastWarning(), "7");
    // A comparison answers 1 for true.
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "x == 1"));
    EXPECT_EQ(LastWarning(), "1");
    EXPECT_TRUE(m_View.ExecuteCommand("expr", "_pi"));
    // Pi rounded to twelve significant digits.
    EXPECT_EQ(LastWarning(), "3.14159265359");

    // Variables belong to the process, not to one view.
    View3d other = GlobalInstance::application.CreateView(0, 10, 10);
    EXPECT_TRUE(other.ExecuteCommand("expr", "x + 10"));
    EXPECT_EQ(LastWarning(), "11");
    Probe::ResetGlobalState();
    // The same view knew x a moment ago; the reset alone removed it.
    EXPECT_FALSE(other.ExecuteCommand("expr", "x + 10"));
}

TEST_F(ViewCommandTest, BadExpressionsAnswerWithTheirError)
{
    for (const char* text : {"", "   ", "unknown + 1", "1 +", "sqrt(", "2 * * 3", "Box"}) {
        m_Listener.warnings.clear();
        EXPECT_FALSE(m_View.ExecuteCommand("expr", text)) << text;
        ASSERT_EQ(m_Listener.warnings.size(), 1u) << text;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(m_Listener.warnings[0].rfind("Error: ", 0), 0u) << m_Listener.warnings[0];
        // "Error: " is 7 characters long, so a longer message has some text after the prefix.
        EXPECT_GT(m_Listener.warnings[0].size(), 7u);
    }
    // A failed assignment defines nothing.
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "z = sqrt("));
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "z"));
    // Using an unknown name is an error, not a silent zero.
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "w * 2"));
    // The failed use above must not have created w as a side effect.
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "w"));
}

TEST_F(ViewCommandTest, VeryLongExpressionsAreEvaluatedOrRefused)
{
    // 1 plus a thousand times 1 gives the 1001 expected below.
    std::string sum = "x = 1";
    for (int i = 0; i < 1000; ++i)
        sum += "+1";
    EXPECT_TRUE(m_View.ExecuteCommand("expr", sum));
    EXPECT_EQ(LastWarning(), "1001");
    // Past muParser's own limit: refused with its message, nothing defined.
    std::string longName(100000, 'a');
    EXPECT_FALSE(m_View.ExecuteCommand("expr", longName + " = 2"));
    EXPECT_EQ(LastWarning().rfind("Error: ", 0), 0u);
    EXPECT_FALSE(m_View.ExecuteCommand("expr", std::string(100000, '(')));
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "aaaa = 1 + " + longName));
    EXPECT_FALSE(m_View.ExecuteCommand("expr", "aaaa"));
    // One warning for each of the five commands: the sum's result and four errors.
    EXPECT_EQ(m_Listener.warnings.size(), 5u);
}

// One row of the prompt test: the command, the exact question it must ask, the reply to give and
// the resulting size of the mesh along x, y and z.
struct ShapePrompt
{
    const char* command;
    const char* prompt;
    const char* answer;
    Vector3 extent;
};

class ShapePromptTest : public ViewCommandTest, public ::testing::WithParamInterface<ShapePrompt>
{
};

TEST_P(ShapePromptTest, AsksForTheSizesAndAddsTheShape)
{
    const ShapePrompt& c = GetParam();
    // Queued before the command runs, because the prompt is answered inside ExecuteCommand.
    m_Listener.answers.push_back(c.answer);
    EXPECT_TRUE(m_View.ExecuteCommand(c.command, ""));
    ASSERT_EQ(m_Listener.prompts.size(), 1u);
    EXPECT_EQ(m_Listener.prompts[0].first, c.prompt);
    EXPECT_NE(m_Listener.prompts[0].second, 0);
    ASSERT_EQ(Nodes(), 1);
    int id = m_View.GetSceneManager().GetNodes()[0].GetId();
    EXPECT_EQ(id, 1);
    Vector3 extent = Extent(id);
    // Within the default deflection of the round shapes.
    EXPECT_NEAR(extent.x, c.extent.x, 0.01);
    EXPECT_NEAR(extent.y, c.extent.y, 0.01);
    EXPECT_NEAR(extent.z, c.extent.z, 0.01);
    EXPECT_EQ(LastWarning(), std::string(c.command) + " added as node 1");
}

// The extents are full widths, so a cylinder of radius 5 and height 8 measures 10 x 10 x 8. The
// second Box row shows that commas and stray spaces also separate numbers.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapePromptTest,
                         ::testing::Values(ShapePrompt{"Box", "Box size (length width height):", "10 20 30", Vector3(10, 20, 30)},
                                           ShapePrompt{"Box", "Box size (length width height):", " 1,2 ,3 ", Vector3(1, 2, 3)},
                                           ShapePrompt{"Cylinder", "Cylinder size (radius height):", "5 8", Vector3(10, 10, 8)},
                                           ShapePrompt{"Sphere", "Sphere radius:", "2.5", Vector3(5, 5, 5)}),
                         [](const ::testing::TestParamInfo<ShapePrompt>& info) {
                             // Test names must be unique and Box appears twice, so the index is
                             // added: Box0, Box1, Cylinder2, Sphere3.
                             return std::string(info.param.command) + std::to_string(info.index);
                         });

TEST_F(ViewCommandTest, ParametersAreUsedInsteadOfAPrompt)
{
    EXPECT_TRUE(m_View.ExecuteCommand("Sphere", "4"));
    EXPECT_TRUE(m_View.ExecuteCommand("Box", "1 2 3"));
    EXPECT_TRUE(m_Listener.prompts.empty());
    EXPECT_EQ(Nodes(), 2);
    // The sphere took id 1, so the box is node 2, and its third number is the height along z.
    EXPECT_NEAR(Extent(2).z, 3, 1e-4);
    // Bad parameters are the caller's error: false, a message, nothing added.
    for (const char* bad : {"1 2", "1 2 3 4", "a b c", "1 -2 3", "0 1 1", "1e400 1 1", "nan 1 1", "1 2 3x"}) {
        m_Listener.warnings.clear();
        // Besides wrong counts and signs, the list has a number too large for a double (1e400),
        // one that is not a number (nan) and one with trailing text (3x).
        EXPECT_FALSE(m_View.ExecuteCommand("Box", bad)) << bad;
        ASSERT_EQ(m_Listener.warnings.size(), 1u);
        EXPECT_NE(m_Listener.warnings[0].find("three positive numbers"), std::string::npos);
    }
    EXPECT_EQ(Nodes(), 2);
    EXPECT_TRUE(m_Listener.prompts.empty());
}

TEST_F(ViewCommandTest, EmptyOrInvalidAnswerCancelsAndAddsNothing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Box", ""}, {"Box", "  "}, {"Box", "ten"}, {"Box", "1 2"}, {"Cylinder", "1"}, {"Sphere", "-1"},
        {"Sphere", "1 2"}, {"Box", "1 2 3 4"},
    };
    for (const auto& c : cases) {
        m_Listener.answers.push_back(c.second);
        m_Listener.warnings.clear();
        // True even though nothing is added: a bad answer to a prompt cancels the command, whereas
        // bad parameters make it return false.
        EXPECT_TRUE(m_View.ExecuteCommand(c.first, "")) << c.first << " " << c.second;
        ASSERT_EQ(m_Listener.warnings.size(), 1u);
        EXPECT_EQ(m_Listener.warnings[0].rfind(std::string(c.first) + " cancelled: ", 0), 0u) << m_Listener.warnings[0];
    }
    EXPECT_EQ(Nodes(), 0);
    // One prompt for each of the eight cases, so an invalid answer is not asked for again.
    EXPECT_EQ(m_Listener.prompts.size(), 8u);
}

// Uses TEST rather than the fixture, whose listener member would answer the prompt.
TEST(ViewCommandWithoutListener, ShapeCommandCancels)
{
    View3d view = GlobalInstance::application.CreateView(0, 10, 10);
    EXPECT_TRUE(view.ExecuteCommand("Box", ""));
    EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 0);
    EXPECT_TRUE(view.ExecuteCommand("Box", "1 1 1"));
    EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 1);
    EXPECT_TRUE(view.ExecuteCommand("expr", "1 + 1"));
}

// Runs a callback in the middle of a prompt, before the answer is returned, so that a test can
// change the view while a command is waiting.
class ClosingListener : public RecordingListener
{
public:
    std::function<void()> onPrompt;
    std::string OnGetInput(const std::string& prompt, int option, int loopId) override
    {
        if (onPrompt)
            onPrompt();
        return RecordingListener::OnGetInput(prompt, option, loopId);
    }
};

TEST_F(ViewCommandTest, ViewClosedWhileAskingAddsNothing)
{
    ClosingListener listener;
    listener.answers.push_back("1 1 1");
    // The answer that follows is valid, so only the closed view can be the reason that no box is
    // added.
    listener.onPrompt = [&] { m_View.OnDestroy(); };
    EXPECT_TRUE(m_View.ExecuteCommand("Box", ""));
    EXPECT_EQ(Nodes(), 0);
    EXPECT_NE(listener.warnings.back().find("closed"), std::string::npos);
}

TEST_F(ViewCommandTest, LastHandleDroppedWhileAskingIsSafe)
{
    ClosingListener listener;
    listener.answers.push_back("1 1 1");
    auto view = std::make_unique<View3d>(GlobalInstance::application.CreateView(0, 10, 10));
    // A weak pointer watches the state without keeping it alive.
    std::weak_ptr<ViewState> state = view->GetState();
    listener.onPrompt = [&] { view.reset(); };
    // The prompt empties the unique_ptr during the call, so the call goes through a plain pointer.
    // Once the prompt returns, the command can no longer use the members of the handle it was
    // called on.
    View* caller = view.get();
    // The command runs on a handle that the prompt destroys.
    EXPECT_TRUE(caller->ExecuteCommand("Box", ""));
    // Whatever kept the state alive during the command must have let go of it by the time the
    // command returns.
    EXPECT_TRUE(state.expired());
}

} // namespace
