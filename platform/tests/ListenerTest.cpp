/*
 * Checks which listener the platform calls while several are alive, and how GlobalInstance starts
 * up, reports errors and stores settings. The listener tests create listeners in nested scopes,
 * drive them through GlobalInstance::application or Probe, and read back what a RecordingListener
 * stored. The current listener is state shared by the whole process, so these tests rely on their
 * listeners being destroyed at the end of their scopes. The longer initialization test resets the
 * global state before and after its work for the same reason.
 */
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>

#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tarvo::API;
using VelmoraTest::RecordingListener;

namespace {

TEST(ListenerRegistration, MostRecentLiveListenerIsCurrent)
{
    // Both ways of asking must agree that nothing is registered yet; a listener left alive by an
    // earlier test would show up here.
    EXPECT_EQ(Probe::CurrentListener(), nullptr);
    EXPECT_EQ(GlobalInstance::application.GetEventListener(), nullptr);
    {
        RecordingListener first;
        EXPECT_EQ(Probe::CurrentListener(), &first);
        {
            auto second = std::make_unique<RecordingListener>();
            EXPECT_EQ(Probe::CurrentListener(), second.get());
            EXPECT_EQ(GlobalInstance::application.GetEventListener(), second.get());
            auto third = std::make_unique<RecordingListener>();
            // Destroying one that is not current leaves the current alone.
            second.reset();
            EXPECT_EQ(Probe::CurrentListener(), third.get());
            // With second already gone, destroying third has to fall back past it to first, so
            // registration must keep more than one predecessor.
            third.reset();
            EXPECT_EQ(Probe::CurrentListener(), &first);
        }
        EXPECT_EQ(Probe::CurrentListener(), &first);
    }
    EXPECT_EQ(Probe::CurrentListener(), nullptr);
}

TEST(ListenerRegistration, CopiesRegisterAndAssignmentDoesNot)
{
    RecordingListener original;
    {
        // Copy construction makes a new object with its own address, which becomes current just as
        // a freshly built listener does.
        RecordingListener copy(original);
        EXPECT_EQ(Probe::CurrentListener(), &copy);
        RecordingListener other;
        other = original;
        EXPECT_EQ(Probe::CurrentListener(), &other);
        // The target is older than the current listener here, so an assignment that registered its
        // target would make copy current and fail the next check.
        copy = other;
        EXPECT_EQ(Probe::CurrentListener(), &other);
    }
    EXPECT_EQ(Probe::CurrentListener(), &original);
}

TEST(ListenerRegistration, BaseListenerDoesNothing)
{
    // The plain base class can be instantiated, and its answers of 0 and empty strings are what a
    // listener gives for callbacks it leaves alone.
    EventListener base;
    EXPECT_FALSE(base.IsNull());
    EXPECT_EQ(base.OnExecuteEventLoop(4), 0);
    EXPECT_EQ(base.OnGetInput("prompt", 0, 1), "");
    EXPECT_EQ(base.OnGetOpenFileName("t", "f"), "");
    EXPECT_EQ(base.OnGetSaveFileName("t", "n", "f"), "");
    // Through the application, too.
    EXPECT_EQ(GlobalInstance::application.WaitForEventLoop(4), 0);
    GlobalInstance::application.ExitEventLoop(4, true);
}

TEST(LoopBridge, WaitAndExitReachTheCurrentListener)
{
    RecordingListener listener;
    // A value other than 0 proves that the result comes from the listener, because 0 is also the
    // answer without one.
    listener.loopResult = -7;
    EXPECT_EQ(GlobalInstance::application.WaitForEventLoop(12), -7);
    GlobalInstance::application.ExitEventLoop(12, true);
    GlobalInstance::application.ExitEventLoop(13, false);
    EXPECT_EQ(listener.executed, std::vector<int>({12}));
    ASSERT_EQ(listener.exited.size(), 2u);
    // The bool of ExitEventLoop reaches the listener as an int code: true arrives as 1 and false
    // as 0, with the loop id unchanged.
    EXPECT_EQ(listener.exited[0], std::make_pair(12, 1));
    EXPECT_EQ(listener.exited[1], std::make_pair(13, 0));
}

TEST(LoopBridge, WithoutListenerWaitReturnsZero)
{
    EXPECT_EQ(Probe::CurrentListener(), nullptr);
    EXPECT_EQ(GlobalInstance::application.WaitForEventLoop(3), 0);
    GlobalInstance::application.ExitEventLoop(3, true);
}

TEST(LoopBridge, NewLoopIdsAreUniqueAndNonZero)
{
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int id = GlobalInstance::application.NewEventLoopId();
        EXPECT_NE(id, 0);
        // The insertion reports false for an id already in the set, so one repeat among the 1000
        // fails and prints that id.
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(Triggers, CallTheCurrentListener)
{
    RecordingListener listener;
    // One answer for two prompts: the first call takes "42", the second finds the queue empty and
    // gets an empty string.
    listener.answers.push_back("42");
    Probe::TriggerDebugWarning("careful");
    Probe::TriggerMousePosition(Vector3(1, 2, 3));
    Probe::TriggerSelectElement({4, 5});
    EXPECT_EQ(Probe::TriggerGetInput("Radius:", 3, 77), "42");
    EXPECT_EQ(Probe::TriggerGetInput("Again:", 0), "");
    EXPECT_EQ(listener.warnings, std::vector<std::string>({"careful"}));
    ASSERT_EQ(listener.positions.size(), 1u);
    EXPECT_EQ(listener.positions[0].z, 3.0f);
    EXPECT_EQ(listener.selections, std::vector<std::set<int>>({{4, 5}}));
    ASSERT_EQ(listener.prompts.size(), 2u);
    EXPECT_EQ(listener.prompts[0], std::make_pair(std::string("Radius:"), 77));
    // The second call passed no loop id, yet the listener must receive a usable one, which is
    // therefore not 0.
    EXPECT_NE(listener.prompts[1].second, 0);
}

TEST(Triggers, WithoutListenerDoNothing)
{
    Probe::TriggerDebugWarning("nobody");
    EXPECT_EQ(Probe::TriggerGetInput("nobody", 0), "");
}

TEST(GlobalInstanceTest, InitializeNeedsAnExistingDirectory)
{
    Probe::ResetGlobalState();
    EXPECT_FALSE(GlobalInstance::IsInitialized());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GlobalInstance::Initialize("/no/such/directory/anywhere"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(GlobalInstance::GetLastError().find("/no/such/directory/anywhere"), std::string::npos);
    // The message goes to stderr as well as to GetLastError, followed by one newline and nothing
    // else.
    EXPECT_EQ(err, GlobalInstance::GetLastError() + "\n");
    EXPECT_FALSE(GlobalInstance::IsInitialized());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GlobalInstance::Initialize(""));
    ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(GlobalInstance::Initialize(::testing::TempDir()));
    EXPECT_TRUE(GlobalInstance::IsInitialized());
    // Success also clears the error left by the two failed attempts above.
    EXPECT_EQ(GlobalInstance::GetLastError(), "");

    GlobalInstance::SetConfigFileName("app.cfg");
    // The paths contain ".." on purpose: they must come back exactly as given, not normalised.
    GlobalInstance::application.SetTextureLibraryPath("/a/../Library/Textures/");
    GlobalInstance::application.SetModelLibraryPath("/a/../Library/Model/");
    EXPECT_EQ(GlobalInstance::GetConfigFileName(), "app.cfg");
    EXPECT_EQ(GlobalInstance::application.GetTextureLibraryPath(), "/a/../Library/Textures/");
    EXPECT_EQ(GlobalInstance::application.GetModelLibraryPath(), "/a/../Library/Model/");

    Probe::ResetGlobalState();
    EXPECT_FALSE(GlobalInstance::IsInitialized());
    EXPECT_EQ(GlobalInstance::GetConfigFileName(), "");
    EXPECT_EQ(GlobalInstance::application.GetTextureLibraryPath(), "");
    EXPECT_EQ(GlobalInstance::application.GetModelLibraryPath(), "");
}

TEST(GlobalInstanceTest, InitializeRefusesAPlainFile)
{
    std::string file = ::testing::TempDir() + "/velmora-not-a-directory";
    // Creates an empty file, so the path exists and only its being no directory can make
    // Initialize fail.
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GlobalInstance::Initialize(file));
    ::testing::internal::GetCapturedStderr();
}

} // namespace
