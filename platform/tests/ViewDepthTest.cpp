// Runs of pixels that a triangle is behind everywhere are passed over: a
// triangle drawn after a stack of others must still show exactly where it is
// nearer, however close its depth comes to theirs.
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "FrameTools.h"
#include "probe/DrawingProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tarvo::API;
using namespace VelmoraTest;

namespace {

// Triangles far larger than the view, seen from above: each at the height
// z0 at x = 0 and rising by slope per unit of x.
void AddCovering(TriangleMesh& mesh, float z0, float slope)
{
    const int base = static_cast<int>(mesh.positions.size());
    for (const Vector3& p : {Vector3(-4000, -4000, 0), Vector3(4000, -4000, 0), Vector3(0, 4000, 0)})
        mesh.positions.push_back(Vector3(p.x, p.y, z0 + slope * p.x));
    mesh.triangles.push_back({base, base + 1, base + 2});
}

bool IsCool(std::uint32_t p)
{
    return Blue(p) > Green(p) + 20 && Green(p) > Red(p) + 20;
}


struct Case
{
    const char* what;
    float offset;   // of the last triangle's height from the stack's top, at x = 0
    float slope;    // of the last triangle
    int threads;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class LastTriangleTest : public ::testing::TestWithParam<Case>
{
};

// A stack of 60 covering triangles, the highest through z = 10 at x = 0
// (drawn in the middle of the stack, sloping against the last one), then
// one more in another colour: in front of the stack wherever it is higher
// than that, behind it elsewhere.
TEST_P(LastTriangleTest, ShowsExactlyWhereItIsNearerThanTheStack)
{
    const Case c = GetParam();
    struct ThreadsBack
    {
        ~ThreadsBack() { DrawingProbe::SetDrawingThreads(0); }
    } threadsBack;
    DrawingProbe::SetDrawingThreads(c.threads);
    TriangleMesh stack;
    for (int k = 0; k < 60; ++k)
        AddCovering(stack, k == 30 ? 10.0f : 9.0f - static_cast<float>((k * 37) % 60) * 0.25f, k == 30 ? -c.slope : 0.0f);
    TriangleMesh last;
    AddCovering(last, 10.0f + c.offset, c.slope);

    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    view.OnSize(640, 160);
    int id = 1;
    for (const TriangleMesh* mesh : {&stack, &last}) {
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(TopoShape::MakeMesh(*mesh), 0.0f);
        node.SetId(id);
        node.SetColor(id == 1 ? Vector3(0.9f, 0.5f, 0.1f) : Vector3(0.1f, 0.5f, 0.9f));
        view.GetSceneManager().AddNode(node);
        ++id;
    }
    view.ExecuteCommand("TopView", "");
    view.ExecuteCommand("ZoomToFit", "");
    InputEvent wheel;
    wheel.SetDelta(20 * 120);  // the view well inside every triangle
    view.OnMouseWheel(wheel);
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(DrawingProbe::DrawAtScale(view, 1, width, height, pixels));
    const Frame frame{width, height, pixels};
    view.OnDestroy();

    // The columns where the last triangle lies above the stack: all, none, or
    // those right of the centre (give or take the column it crosses in).
    // The rows above the orientation triad in the bottom-left corner.
    for (int y = 0; y < frame.height - 64; y += 7) {
        int cool = 0, firstCool = frame.width;
        for (int x = 0; x < frame.width; ++x) {
            if (IsCool(frame.At(x, y))) {
                ++cool;
                firstCool = std::min(firstCool, x);
            } else {
                ASSERT_TRUE(IsWarmSurface(frame.At(x, y))) << "x " << x << " y " << y;
            }
        }
        if (c.slope == 0.0f) {
            EXPECT_EQ(cool, c.offset > 0.0f ? frame.width : 0) << "row " << y;
        } else {
            EXPECT_NEAR(firstCool, frame.width / 2, 1) << "row " << y;
            EXPECT_EQ(cool, frame.width - firstCool) << "row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, LastTriangleTest,
    ::testing::Values(Case{"a thousandth in front, one thread", 1e-3f, 0.0f, 1},
                      Case{"a thousandth in front, all threads", 1e-3f, 0.0f, 0},
                      Case{"a thousandth behind", -1e-3f, 0.0f, 0},
                      Case{"rising through the stack's top, one thread", 0.0f, 1e-4f, 1},
                      Case{"rising through the stack's top, all threads", 0.0f, 1e-4f, 0}));

} // namespace
