/*
 * Drives the application object and its views through their public calls, then reads back through
 * Probe the journal those calls leave. The journal is shared by the whole process, so a fixture
 * empties it and turns recording on before each test, and undoes both afterwards. Entries hold a
 * view id, a call name, the arguments as text and, for input operations, the event. The tests
 * check these fields, the order of entries, the release of views, a forced creation failure and
 * the limit on the journal's length.
 */
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include "RecordingListener.h"

#include <gtest/gtest.h>

using namespace Tarvo::API;

namespace {

using Args = std::vector<std::string>;

// Gives each test an empty journal with recording already on, so the exact entry counts and fixed
// indexes used below hold whatever ran earlier in the process.
class JournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Probe::ClearJournal();
        Probe::SetRecording(true);
    }
    void TearDown() override
    {
        // The test body's local views are destroyed before this runs, so entries written by their
        // release are cleared here too.
        Probe::SetRecording(false);
        Probe::ClearJournal();
    }
};

TEST_F(JournalTest, RecordsNothingUntilTurnedOn)
{
    // SetUp has already turned recording on, so it must go off before the calls that should leave
    // no trace.
    Probe::SetRecording(false);
    EXPECT_FALSE(Probe::IsRecording());
    GlobalInstance::SetConfigFileName("quiet.cfg");
    View3d view = GlobalInstance::application.CreateView(1, 10, 10);
    view.Redraw();
    EXPECT_TRUE(Probe::Journal().empty());
    Probe::SetRecording(true);
    EXPECT_TRUE(Probe::IsRecording());
    view.Redraw();
    // Only the second Redraw is there: calls made while recording was off are not added later.
    EXPECT_EQ(Probe::Journal().size(), 1u);
    Probe::ClearJournal();
    EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(JournalTest, ApplicationCallsWithTheirArguments)
{
    VelmoraTest::RecordingListener listener;
    GlobalInstance::SetConfigFileName("app.cfg");
    ::testing::internal::CaptureStderr();
    GlobalInstance::Initialize("/no/such/dir");
    ::testing::internal::GetCapturedStderr();
    View3d view = GlobalInstance::application.CreateView(4242, 100, 80);
    GlobalInstance::application.SetTextureLibraryPath("/x/../Library/Textures/");
    GlobalInstance::application.SetModelLibraryPath("/x/../Library/Model/");
    GlobalInstance::application.WaitForEventLoop(-3);
    GlobalInstance::application.ExitEventLoop(-3, true);
    GlobalInstance::application.ExitEventLoop(9, false);
    GlobalInstance::application.NewEventLoopId();  // not a call of the shell's

    std::vector<ProbeCall> calls = Probe::ApplicationJournal();
    // Stops the test here on a wrong count, since the lambda below indexes calls without a check
    // of its own.
    ASSERT_EQ(calls.size(), 8u);
    auto expect = [&](std::size_t i, const char* name, const Args& args) {
        // Calls on the application carry 0, which is no real view's id: those start above 0.
        EXPECT_EQ(calls[i].view, 0);
        EXPECT_EQ(calls[i].name, name);
        EXPECT_EQ(calls[i].args, args) << name;
    };
    expect(0, "SetConfigFileName", {"app.cfg"});
    expect(1, "Initialize", {"/no/such/dir"});
    expect(2, "CreateView", {"4242", "100", "80"});
    expect(3, "SetTextureLibraryPath", {"/x/../Library/Textures/"});
    expect(4, "SetModelLibraryPath", {"/x/../Library/Model/"});
    expect(5, "WaitForEventLoop", {"-3"});
    expect(6, "ExitEventLoop", {"-3", "true"});
    expect(7, "ExitEventLoop", {"9", "false"});
    // The whole journal is no longer than the application's part, so creating the view added
    // nothing under the view's own id.
    EXPECT_EQ(Probe::Journal().size(), 8u);
}

TEST_F(JournalTest, ViewCallsCarryTheViewIdInCreationOrder)
{
    View3d first = GlobalInstance::application.CreateView(11, 100, 100);
    View3d second = GlobalInstance::application.CreateView(12, 100, 100);
    EXPECT_GT(Probe::ViewId(first), 0);
    EXPECT_EQ(Probe::ViewId(second), Probe::ViewId(first) + 1);
    EXPECT_EQ(Probe::ViewWindow(second), 12);
    EXPECT_EQ(Probe::ViewId(View3d()), 0);
    second.Redraw();
    first.OnTimer(true);
    EXPECT_EQ(Probe::ViewCallNames(first), std::vector<std::string>({"OnTimer"}));
    EXPECT_EQ(Probe::ViewCallNames(second), std::vector<std::string>({"Redraw"}));
    // A null handle has id 0, as application calls do, yet it must not be given the two CreateView
    // entries.
    EXPECT_TRUE(Probe::ViewJournal(View3d()).empty());
    std::vector<ProbeCall> all = Probe::Journal();
    ASSERT_EQ(all.size(), 4u);  // two CreateView, then the view calls, in order
    // The second view was called first, so its entry comes first: the order is that of the calls,
    // not of the ids.
    EXPECT_EQ(all[2].view, Probe::ViewId(second));
    EXPECT_EQ(all[3].view, Probe::ViewId(first));
}

TEST_F(JournalTest, EveryViewOperationAndItsArguments)
{
    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    int id = Probe::ViewId(view);
    SceneNode node = SceneNode::Create();
    node.SetId(7);
    InputEvent press;
    press.SetMousePosition(Vector2(10, 20));
    press.SetLButtonDown();
    press.SetCtrlKeyDown();
    InputEvent wheel;
    wheel.SetMousePosition(Vector2(1.5f, 2));
    wheel.SetDelta(-120);
    InputEvent key;
    key.SetKey(0x41);

    view.ShowCoordinateAxis(true);
    view.GetSceneManager().AddNode(node);
    view.GetSceneManager().FindNode(7);
    view.GetSceneManager().RemoveNode(node);
    // The text after the command name stays one argument, "a b", and is not split at the space.
    view.ExecuteCommand("NoSuchCommand", "a b");
    view.OnSize(640, 480);
    view.Redraw();
    view.RequestDraw(true);
    view.RequestDraw(false);
    view.OnLButtonDown(press);
    view.OnButtonUp(InputEvent());
    view.OnMouseMove(press);
    view.OnRButtonDown(press);
    view.OnMButtonDown(press);
    view.OnMouseWheel(wheel);
    view.OnKeyDown(key);
    view.OnKeyUp(key);
    view.OnTimer(false);
    view.ShowCoordinateAxis(false);
    // Not journaled.
    view.GetRenderer();
    view.IsValid();
    view.IsNull();
    view.GetSceneManager();
    // Unlike the four calls just above, this one is journaled and is the last expected entry.
    view.OnDestroy();

    std::vector<ProbeCall> calls = Probe::ViewJournal(view);
    // A node is written as its id, here 7. Input operations have no text arguments, as their event
    // is kept separately.
    const std::vector<std::pair<std::string, Args>> expected = {
        {"ShowCoordinateAxis", {"true"}}, {"AddNode", {"7"}},      {"FindNode", {"7"}},
        {"RemoveNode", {"7"}},            {"ExecuteCommand", {"NoSuchCommand", "a b"}},
        {"OnSize", {"640", "480"}},       {"Redraw", {}},          {"RequestDraw", {"true"}},
        {"RequestDraw", {"false"}},       {"OnLButtonDown", {}},   {"OnButtonUp", {}},
        {"OnMouseMove", {}},              {"OnRButtonDown", {}},   {"OnMButtonDown", {}},
        {"OnMouseWheel", {}},             {"OnKeyDown", {}},       {"OnKeyUp", {}},
        {"OnTimer", {"false"}},           {"ShowCoordinateAxis", {"false"}}, {"OnDestroy", {}},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].view, id);
        EXPECT_EQ(calls[i].name, expected[i].first) << i;
        EXPECT_EQ(calls[i].args, expected[i].second) << calls[i].name;
    }
    // The input operations keep a copy of the event.
    const InputEvent& pressed = calls[9].input;
    EXPECT_TRUE(pressed.HasMousePosition());
    EXPECT_EQ(pressed.GetMousePosition().x, 10.0f);
    EXPECT_EQ(pressed.GetMousePosition().y, 20.0f);
    EXPECT_TRUE(pressed.IsLButtonDown());
    EXPECT_FALSE(pressed.IsRButtonDown());
    EXPECT_TRUE(pressed.IsCtrlKeyDown());
    EXPECT_FALSE(pressed.IsShiftKeyDown());
    // Entry 10 is OnButtonUp, which was given a default event, so nothing of the press before it
    // may show up here.
    EXPECT_FALSE(calls[10].input.HasMousePosition());
    EXPECT_FALSE(calls[10].input.IsLButtonDown());
    EXPECT_EQ(calls[14].input.GetDelta(), -120);
    EXPECT_EQ(calls[14].input.GetMousePosition().x, 1.5f);
    EXPECT_EQ(calls[15].input.GetKey(), 0x41);
    EXPECT_FALSE(calls[15].input.HasMousePosition());
    EXPECT_EQ(calls[6].input.GetKey(), 0);  // not an input operation: default event
}

TEST_F(JournalTest, ReleasedWhenTheLastHandleGoes)
{
    View3d view = GlobalInstance::application.CreateView(0, 10, 10);
    // The id is taken while a handle exists, because the release is looked up after both are gone.
    int id = Probe::ViewId(view);
    View3d copy = view;
    view = View3d();
    // Dropping one of two handles must not journal a release yet.
    EXPECT_TRUE(Probe::ViewCallNames(copy).empty());
    copy = View3d();
    // No handle is left to ask for a view's journal, so the whole journal is read: CreateView,
    // then Released.
    std::vector<ProbeCall> all = Probe::Journal();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].view, id);
    EXPECT_EQ(all[1].name, "Released");
    EXPECT_TRUE(all[1].args.empty());
}

TEST_F(JournalTest, FailNextCreateViewGivesOneInvalidView)
{
    Probe::FailNextCreateView();
    View3d failed = GlobalInstance::application.CreateView(5, 100, 100);
    View3d next = GlobalInstance::application.CreateView(6, 100, 100);
    EXPECT_FALSE(failed.IsValid());
    // A failed view is invalid but not null: it still has an id and a journal, so its Redraw is
    // recorded although no frame is rendered.
    EXPECT_FALSE(failed.IsNull());
    EXPECT_TRUE(next.IsValid());
    failed.Redraw();
    EXPECT_EQ(failed.GetRenderer().GetFramesRendered(), 0u);
    EXPECT_EQ(Probe::ViewCallNames(failed), std::vector<std::string>({"Redraw"}));
    Probe::FailNextCreateView();
    // The reset must cancel the pending failure, so the next view is valid.
    Probe::ResetGlobalState();
    EXPECT_TRUE(GlobalInstance::application.CreateView(7, 10, 10).IsValid());
}

TEST_F(JournalTest, TextFormats)
{
    View3d view = GlobalInstance::application.CreateView(-1, -5, 0);
    // The smallest int is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // so negating that literal would not give an int.
    view.OnSize(2147483647, -2147483647 - 1);
    std::vector<ProbeCall> calls = Probe::Journal();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, Args({"-1", "-5", "0"}));
    EXPECT_EQ(calls[1].args, Args({"2147483647", "-2147483648"}));
}

TEST_F(JournalTest, KeepsTheNewestCallsUpToItsCapacity)
{
    View3d view = GlobalInstance::application.CreateView(0, 0, 0);
    // Removes the CreateView entry, leaving only OnSize calls to count.
    Probe::ClearJournal();
    const int capacity = 200000;
    for (int i = 0; i < capacity + 5; ++i)
        view.OnSize(i, i);
    std::vector<ProbeCall> calls = Probe::Journal();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(capacity));
    // The loop makes 200005 calls, numbered 0 to 200004. The oldest five, 0 to 4, are dropped, so
    // the journal runs from 5 to 200004.
    EXPECT_EQ(calls.front().args[0], "5");
    EXPECT_EQ(calls.back().args[0], std::to_string(capacity + 4));
}

} // namespace
