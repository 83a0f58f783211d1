// Pictures of large scenes are drawn by the view's worker thread, never on
// the caller's: whatever arrives in between, the view ends with the picture
// of the view as it is, at its size.
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "FrameTools.h"
#include "probe/DrawingProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace Tarvo::API;
using namespace VelmoraTest;

namespace {

InputEvent Left(float x, float y)
{
    InputEvent event;
    event.SetMousePosition(Vector2(x, y));
    event.SetLButtonDown();
    return event;
}

// Ticks as the shell does until the frame shows the view as it is (a
// generous limit: sanitizer builds draw slowly).
bool TickUntilCurrent(View3d& view)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        view.OnTimer(false);
        view.Redraw();
        if (DrawingProbe::IsPictureCurrent(view))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The picture the view's scene gives when drawn directly, in full.
std::vector<std::uint32_t> DirectPicture(const View3d& view)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(DrawingProbe::DrawAtScale(view, 1, width, height, pixels));
    return pixels;
}

class ViewWorkerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Shape = new TopoShape(WavySurface(400)); }
    static void TearDownTestSuite()
    {
        delete s_Shape;
        s_Shape = nullptr;
    }
    void SetUp() override
    {
        m_View = GlobalInstance::application.CreateView(0, 100, 100);
        m_View.OnSize(320, 240);
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(*s_Shape, 0.01f);
        node.SetId(1);
        node.SetColor(Vector3(0.9f, 0.5f, 0.1f));
        m_View.GetSceneManager().AddNode(node);
        m_View.ExecuteCommand("IsoView", "");
        m_View.ExecuteCommand("ZoomToFit", "");
    }
    void TearDown() override { m_View.OnDestroy(); }

    static TopoShape* s_Shape;
    View3d m_View;
};

TopoShape* ViewWorkerTest::s_Shape = nullptr;

TEST_F(ViewWorkerTest, FirstPictureComesFromTheWorkerAndIsTheFullOne)
{
    m_View.Redraw();
    EXPECT_FALSE(DrawingProbe::IsPictureCurrent(m_View));  // not drawn on this thread
    ASSERT_TRUE(TickUntilCurrent(m_View));
    const Frame frame = ReadFrame(m_View);
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 240);
    EXPECT_GT(frame.Count(IsWarmSurface), 320 * 240 / 10);
    EXPECT_EQ(frame.pixels, DirectPicture(m_View));
}

// Moves, wheel steps and a new size arrive while the worker draws, one
// after the other without waiting for it: the worker's coarse pictures show
// older cameras, but the view ends with the picture of the last camera, at
// the last size.
TEST_F(ViewWorkerTest, ChangesWhileTheWorkerDrawsEndWithTheLatestView)
{
    ASSERT_TRUE(TickUntilCurrent(m_View));
    m_View.OnLButtonDown(Left(100, 100));
    for (int i = 1; i <= 6; ++i) {
        m_View.OnMouseMove(Left(100 + 9.0f * i, 100 + 4.0f * i));
        m_View.OnTimer(false);
        m_View.Redraw();
    }
    m_View.OnButtonUp(Left(154, 124));
    InputEvent wheel;
    wheel.SetDelta(240);
    m_View.OnMouseWheel(wheel);
    m_View.Redraw();
    m_View.OnSize(200, 150);
    m_View.Redraw();
    ASSERT_TRUE(TickUntilCurrent(m_View));
    const Frame frame = ReadFrame(m_View);
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 150);
    EXPECT_EQ(frame.pixels, DirectPicture(m_View));
}

// A view destroyed while its worker draws, or with pictures queued for it,
// lets them go with it.
TEST_F(ViewWorkerTest, DestroyingTheViewWhileItsWorkerDrawsEndsTheDrawing)
{
    for (int i = 0; i < 3; ++i) {
        m_View.ExecuteCommand(i % 2 ? "TopView" : "FrontView", "");
        m_View.Redraw();
    }
    m_View.OnDestroy();
    EXPECT_FALSE(DrawingProbe::IsDrawing(m_View));
    EXPECT_FALSE(DrawingProbe::IsPictureCurrent(m_View));
}

} // namespace
