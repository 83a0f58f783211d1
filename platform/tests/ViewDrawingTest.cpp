#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "FrameTools.h"
#include "probe/DrawingProbe.h"
#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace Tarvo::API;
using namespace VelmoraTest;

namespace {

const Vector3 Warm(0.9f, 0.5f, 0.1f);
const Vector3 Cool(0.1f, 0.5f, 0.9f);

bool IsCoolSurface(std::uint32_t p)
{
    return Blue(p) > Green(p) + 20 && Green(p) > Red(p) + 20;
}

EntitySceneNode AddShape(View3d& view, const TopoShape& shape, int id, const Vector3& color)
{
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0.01f);
    node.SetId(id);
    node.SetColor(color);
    view.GetSceneManager().AddNode(node);
    return node;
}

// Shaded in the platform's selection colour (cyan).
bool IsSelected(std::uint32_t p)
{
    return Green(p) > Red(p) + 60 && std::abs(Green(p) - Blue(p)) <= 2;
}

bool IsTriad(std::uint32_t p)
{
    return p == TriadX || p == TriadY || p == TriadZ;
}

InputEvent At(float x, float y)
{
    InputEvent event;
    event.SetMousePosition(Vector2(x, y));
    return event;
}

InputEvent Left(float x, float y)
{
    InputEvent event = At(x, y);
    event.SetLButtonDown();
    return event;
}

InputEvent Middle(float x, float y)
{
    InputEvent event = At(x, y);
    event.SetMButtonDown();
    return event;
}

class ViewDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_View = GlobalInstance::application.CreateView(0, 100, 100);
        m_View.OnSize(240, 180);
    }
    // The point the view reports under the cursor at (x, y).
    Vector3 PointAt(float x, float y)
    {
        m_Listener.positions.clear();
        m_View.OnMouseMove(At(x, y));
        EXPECT_EQ(m_Listener.positions.size(), 1u);
        return m_Listener.positions.empty() ? Vector3() : m_Listener.positions.back();
    }
    std::uint64_t Rendered() const { return m_View.GetRenderer().GetFramesRendered(); }

    RecordingListener m_Listener;
    View3d m_View;
};

TEST_F(ViewDrawingTest, FrameHasTheViewSizeAndBackground)
{
    m_View.Redraw();
    Frame frame = ReadFrame(m_View);
    EXPECT_EQ(frame.width, 240);
    EXPECT_EQ(frame.height, 180);
    EXPECT_EQ(m_View.GetRenderer().GetWidth(), 240);
    EXPECT_EQ(m_View.GetRenderer().GetHeight(), 180);
    EXPECT_FALSE(m_View.GetRenderer().IsPresenting());
    EXPECT_EQ(frame.At(0, 0), Background);
    EXPECT_GT(frame.Count(Background), frame.width * frame.height / 2);
}

TEST_F(ViewDrawingTest, AbsurdSizesAreCappedOrEmpty)
{
    m_View.OnSize(100000, 10);
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).width, 8192);
    EXPECT_EQ(ReadFrame(m_View).height, 10);
    m_View.OnSize(-5, 20);
    m_View.Redraw();
    EXPECT_EQ(m_View.GetRenderer().GetWidth(), 0);
    EXPECT_EQ(Rendered(), 1u);  // nothing to draw at zero width
    m_View.OnSize(30, 20);
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).width, 30);
}

TEST_F(ViewDrawingTest, NothingIsRenderedBeforeTheFirstDraw)
{
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_FALSE(Probe::ReadFrame(m_View, w, h, pixels));
    EXPECT_FALSE(Probe::ReadFrame(View3d(), w, h, pixels));
    EXPECT_EQ(Rendered(), 0u);
}

TEST_F(ViewDrawingTest, AxesInTheirColoursPointTheRightWay)
{
    m_View.ShowCoordinateAxis(true);
    m_View.ExecuteCommand("FrontView", "");
    m_View.Redraw();
    Frame front = ReadFrame(m_View);
    double cx, cy;
    // Looking from the front: X to the right, Z up, Y away from the viewer.
    ASSERT_TRUE(front.Centroid([](std::uint32_t p) { return p == AxisX; }, cx, cy));
    EXPECT_GT(cx, 120 + 10);
    EXPECT_NEAR(cy, 90, 3);
    ASSERT_TRUE(front.Centroid([](std::uint32_t p) { return p == AxisZ; }, cx, cy));
    EXPECT_NEAR(cx, 120, 3);
    EXPECT_LT(cy, 90 - 10);

    m_View.ExecuteCommand("TopView", "");
    m_View.Redraw();
    Frame top = ReadFrame(m_View);
    ASSERT_TRUE(top.Centroid([](std::uint32_t p) { return p == AxisY; }, cx, cy));
    EXPECT_LT(cy, 90 - 10);
    EXPECT_GT(top.Count(AxisX), 20);

    m_View.ExecuteCommand("IsoView", "");
    m_View.Redraw();
    Frame iso = ReadFrame(m_View);
    EXPECT_GT(iso.Count(AxisX), 20);
    EXPECT_GT(iso.Count(AxisY), 20);
    EXPECT_GT(iso.Count(AxisZ), 20);

    m_View.ShowCoordinateAxis(false);
    m_View.Redraw();
    Frame none = ReadFrame(m_View);
    EXPECT_EQ(none.Count(AxisX) + none.Count(AxisY) + none.Count(AxisZ), 0);
}

TEST_F(ViewDrawingTest, ShapeIsDrawnShadedWithTheNearerSurfaceInFront)
{
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeBox(40, 40, 10, Vector3(-20, -20, 0)), 1, Warm);
    m_View.Redraw();
    Frame frame = ReadFrame(m_View);
    EXPECT_TRUE(IsWarmSurface(frame.At(120, 90)));
    EXPECT_EQ(frame.At(2, 2), Background);
    int x0, y0, x1, y1;
    ASSERT_TRUE(frame.Bounds(IsWarmSurface, x0, y0, x1, y1));
    // 40 units of the default 120-unit-high view in 180 pixels: 60 pixels.
    EXPECT_NEAR(x1 - x0 + 1, 60, 3);
    EXPECT_NEAR(y1 - y0 + 1, 60, 3);

    // A taller box in the middle hides the first one there.
    AddShape(m_View, TopoShape::MakeBox(10, 10, 30, Vector3(-5, -5, 0)), 2, Cool);
    m_View.Redraw();
    Frame both = ReadFrame(m_View);
    EXPECT_TRUE(IsCoolSurface(both.At(120, 90)));
    EXPECT_TRUE(IsWarmSurface(both.At(120 + 20, 90)));
}

TEST_F(ViewDrawingTest, IdleViewRendersNothing)
{
    m_View.ShowCoordinateAxis(true);
    AddShape(m_View, TopoShape::MakeSphere(10), 1, Warm);
    m_View.OnTimer(false);
    m_View.Redraw();
    ASSERT_EQ(Rendered(), 1u);
    for (int i = 0; i < 20; ++i) {
        m_View.OnTimer(false);
        m_View.Redraw();
    }
    m_View.RequestDraw(false);
    m_View.Redraw();
    m_View.RequestDraw(true);
    m_View.ShowCoordinateAxis(true);  // no change
    m_View.Redraw();
    EXPECT_EQ(Rendered(), 1u);
    EXPECT_EQ(m_View.GetRenderer().GetFramesPresented(), 0u);  // no window to put it into
}

TEST_F(ViewDrawingTest, EachKindOfChangeRendersOnce)
{
    m_View.Redraw();
    std::uint64_t count = Rendered();
    auto expectOneMore = [&](const char* what) {
        m_View.OnTimer(false);
        m_View.Redraw();
        m_View.OnTimer(false);
        m_View.Redraw();
        EXPECT_EQ(Rendered(), ++count) << what;
    };
    EntitySceneNode node = AddShape(m_View, TopoShape::MakeBox(5, 5, 5), 1, Warm);
    expectOneMore("node added");
    node.SetColor(Cool);
    expectOneMore("node colour");
    m_View.ShowCoordinateAxis(true);
    expectOneMore("axes");
    m_View.ExecuteCommand("TopView", "");
    expectOneMore("standard view");
    m_View.OnMouseWheel([] { InputEvent e = At(10, 10); e.SetDelta(120); return e; }());
    expectOneMore("wheel");
    m_View.OnLButtonDown(Left(10, 10));
    m_View.OnMouseMove(Left(30, 15));
    m_View.OnButtonUp(At(30, 15));
    expectOneMore("orbit");
    m_View.OnSize(120, 90);
    expectOneMore("size");
    EXPECT_EQ(ReadFrame(m_View).width, 120);
    m_View.GetSceneManager().RemoveNode(node);
    expectOneMore("node removed");
    // A mouse move without a drag changes nothing.
    m_View.OnMouseMove(At(50, 50));
    m_View.Redraw();
    EXPECT_EQ(Rendered(), count);
    // A forced tick renders at once; a draw request renders only what changed.
    m_View.OnTimer(true);
    EXPECT_EQ(Rendered(), ++count);
    m_View.ExecuteCommand("FrontView", "");
    m_View.RequestDraw(true);
    EXPECT_EQ(Rendered(), ++count);
}

TEST_F(ViewDrawingTest, StandardViewsGiveDifferentPictures)
{
    m_View.ShowCoordinateAxis(true);
    AddShape(m_View, TopoShape::MakeBox(30, 20, 10, Vector3(5, 5, 0)), 1, Warm);
    const char* views[] = {"TopView", "BottomView", "FrontView", "BackView", "RightView", "LeftView", "IsoView"};
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const char* name : views) {
        EXPECT_TRUE(m_View.ExecuteCommand(name, "")) << name;
        m_View.Redraw();
        pictures.push_back(ReadFrame(m_View).pixels);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << views[i] << " and " << views[j];
    }
    // Unknown commands change nothing.
    std::uint64_t count = Rendered();
    EXPECT_FALSE(m_View.ExecuteCommand("SideView", ""));
    EXPECT_FALSE(m_View.ExecuteCommand("topview", ""));
    EXPECT_FALSE(m_View.ExecuteCommand("", ""));
    m_View.Redraw();
    EXPECT_EQ(Rendered(), count);
}

TEST_F(ViewDrawingTest, ZoomToFitFramesTheScene)
{
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeBox(4, 4, 4, Vector3(200, 100, 0)), 1, Warm);
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).Count(IsWarmSurface), 0);  // far outside the view
    EXPECT_TRUE(m_View.ExecuteCommand("ZoomToFit", ""));
    m_View.Redraw();
    Frame frame = ReadFrame(m_View);
    int x0, y0, x1, y1;
    ASSERT_TRUE(frame.Bounds(IsWarmSurface, x0, y0, x1, y1));
    EXPECT_GT(y1 - y0, 180 * 0.7);
    EXPECT_GT(y0, 0);
    EXPECT_LT(y1, 179);
    EXPECT_NEAR((x0 + x1) / 2.0, 120, 3);
}

// A pyramid of four slanted facets over a square, each with corners of its
// own, and its eight edges.
TriangleMesh FacetPyramid()
{
    const Vector3 apex(0, 0, 25), base[4] = {Vector3(-30, -30, 0), Vector3(30, -30, 0), Vector3(30, 30, 0),
                                             Vector3(-30, 30, 0)};
    TriangleMesh mesh;
    mesh.facetCorners = true;
    for (int k = 0; k < 4; ++k) {
        const int first = static_cast<int>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), {base[k], base[(k + 1) % 4], apex});
        mesh.triangles.push_back({first, first + 1, first + 2});
        mesh.edges.push_back({first, first + 1});
        mesh.edges.push_back({first, first + 2});
    }
    return mesh;
}

Frame PictureOf(View3d& view, const EntitySceneNode& node)
{
    SceneManager scene = view.GetSceneManager();
    scene.AddNode(node);
    view.ExecuteCommand("ZoomToFit", "");
    view.OnTimer(true);
    Frame frame = ReadFrame(view);
    scene.RemoveNode(node);
    return frame;
}

// Facet corners without normals are shaded with their facets' normals: the
// picture is the one of the same mesh carrying those normals on its corners.
TEST_F(ViewDrawingTest, FacetCornersAreShadedWithTheirFacetsNormals)
{
    TriangleMesh lean = FacetPyramid();
    lean.edges.clear();  // only the shading is looked at
    TriangleMesh withNormals = lean;
    withNormals.facetCorners = false;
    for (std::size_t corner = 0; corner < lean.positions.size(); ++corner)
        withNormals.normals.push_back(lean.FacetNormal(corner / 3));

    const Frame expected = PictureOf(m_View, EntitySceneNode(withNormals));
    const Frame got = PictureOf(m_View, EntitySceneNode(lean));
    EXPECT_TRUE(got.pixels == expected.pixels);
    // Facets turned differently are lit differently: several shades of the
    // node's grey, whose blue is a little stronger than its red and green.
    std::vector<std::uint32_t> shades;
    for (std::uint32_t p : got.pixels)
        if (Red(p) == Green(p) && Blue(p) > Red(p) && Blue(p) < Red(p) + 20 && Red(p) > 40)
            shades.push_back(p);
    std::sort(shades.begin(), shades.end());
    EXPECT_GE(std::unique(shades.begin(), shades.end()) - shades.begin(), 3);
}

// Edges found after a mesh is shown are drawn from the next picture, as if
// the mesh had held them, and giving them draws exactly once.
TEST_F(ViewDrawingTest, EdgesGivenLaterAreDrawnFromTheNextPicture)
{
    const TriangleMesh complete = FacetPyramid();
    TriangleMesh bare = complete;
    bare.edges.clear();
    const Frame expected = PictureOf(m_View, EntitySceneNode(complete));

    EntitySceneNode node(bare);
    m_View.GetSceneManager().AddNode(node);
    m_View.ExecuteCommand("ZoomToFit", "");
    m_View.OnTimer(true);
    const Frame before = ReadFrame(m_View);
    EXPECT_FALSE(before.pixels == expected.pixels);
    const std::uint64_t rendered = Rendered();
    node.SetFeatureEdges(complete.edges);
    for (int i = 0; i < 3; ++i) {
        m_View.OnTimer(false);
        m_View.Redraw();
    }
    EXPECT_EQ(Rendered(), rendered + 1);
    EXPECT_TRUE(ReadFrame(m_View).pixels == expected.pixels);
}

TEST_F(ViewDrawingTest, MouseMoveReportsTheSurfaceElseTheWorkingPlane)
{
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeBox(20, 20, 15, Vector3(-10, -10, 0)), 1, Warm);
    m_View.Redraw();
    Vector3 onTop = PointAt(120, 90);
    EXPECT_NEAR(onTop.z, 15, 0.2);
    EXPECT_NEAR(onTop.x, 0, 1);
    EXPECT_NEAR(onTop.y, 0, 1);
    Vector3 beside = PointAt(10, 10);
    EXPECT_NEAR(beside.z, 0, 1e-3);
    // 110 pixels left and 80 up of the centre, at 1.5 pixels per unit.
    EXPECT_NEAR(beside.x, -110 / 1.5, 1);
    EXPECT_NEAR(beside.y, 80 / 1.5, 1);

    // Looking obliquely, a plane point is still on z = 0.
    m_View.ExecuteCommand("IsoView", "");
    m_View.Redraw();
    EXPECT_NEAR(PointAt(20, 170).z, 0, 1e-2);
}

TEST_F(ViewDrawingTest, WheelZoomsAboutTheCursor)
{
    m_View.ExecuteCommand("TopView", "");
    Vector3 before = PointAt(40, 30);
    Vector3 centreBefore = PointAt(120, 90);
    InputEvent wheel = At(40, 30);
    wheel.SetDelta(240);
    m_View.OnMouseWheel(wheel);
    m_View.Redraw();
    Vector3 after = PointAt(40, 30);
    EXPECT_NEAR(after.x, before.x, 0.05);
    EXPECT_NEAR(after.y, before.y, 0.05);
    // Zoomed in: the centre moved towards the cursor's point.
    Vector3 centreAfter = PointAt(120, 90);
    EXPECT_LT(std::fabs(centreAfter.x - before.x), std::fabs(centreBefore.x - before.x));
    // Turning back restores the scale.
    wheel.SetDelta(-240);
    m_View.OnMouseWheel(wheel);
    Vector3 back = PointAt(120, 90);
    EXPECT_NEAR(back.x, centreBefore.x, 0.05);
    EXPECT_NEAR(back.y, centreBefore.y, 0.05);
}

TEST_F(ViewDrawingTest, MiddleDragPansWithTheCursor)
{
    m_View.ExecuteCommand("TopView", "");
    Vector3 grabbed = PointAt(100, 100);
    m_View.OnMButtonDown(Middle(100, 100));
    m_View.OnMouseMove(Middle(115, 110));
    m_View.OnMouseMove(Middle(130, 120));
    m_View.OnButtonUp(At(130, 120));
    Vector3 now = PointAt(130, 120);
    EXPECT_NEAR(now.x, grabbed.x, 0.05);
    EXPECT_NEAR(now.y, grabbed.y, 0.05);
    // After the release, moves do not pan.
    Vector3 still = PointAt(10, 10);
    m_View.OnMouseMove(At(60, 60));
    EXPECT_NEAR(PointAt(10, 10).x, still.x, 1e-4);
}

TEST_F(ViewDrawingTest, LeftDragOrbits)
{
    m_View.ShowCoordinateAxis(true);
    m_View.ExecuteCommand("TopView", "");
    m_View.Redraw();
    Frame before = ReadFrame(m_View);
    m_View.OnLButtonDown(Left(100, 100));
    m_View.OnMouseMove(Left(100, 60));  // drag up: tilt
    m_View.OnButtonUp(At(100, 60));
    m_View.Redraw();
    Frame after = ReadFrame(m_View);
    EXPECT_NE(before.pixels, after.pixels);
    // Seen from above the Z axis is a dot; tilted it becomes a line.
    EXPECT_GT(after.Count(AxisZ), before.Count(AxisZ) + 20);
    // Orbiting keeps the point looked at.
    Vector3 centre = PointAt(120, 90);
    EXPECT_NEAR(centre.x, 0, 0.5);
    EXPECT_NEAR(centre.y, 0, 0.5);
}

TEST_F(ViewDrawingTest, ZoomByRectangleUsesTheNextLeftDrag)
{
    m_View.ExecuteCommand("TopView", "");
    Vector3 a = PointAt(40, 40), b = PointAt(100, 70), middle = PointAt(70, 55);
    EXPECT_TRUE(m_View.ExecuteCommand("ZoomByRect", ""));
    m_View.OnLButtonDown(Left(40, 40));
    m_View.OnMouseMove(Left(100, 70));
    m_View.Redraw();
    EXPECT_GT(ReadFrame(m_View).Count(RubberBand), 100);  // the band is shown while dragging
    m_View.OnButtonUp(At(100, 70));
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).Count(RubberBand), 0);
    Vector3 centre = PointAt(120, 90);
    EXPECT_NEAR(centre.x, middle.x, 0.1);
    EXPECT_NEAR(centre.y, middle.y, 0.1);
    // The band's 60 x 30 pixels now fill the 240 x 180 view: 4 times the scale (height-bound 6, width 4).
    Vector3 left = PointAt(0, 90), right = PointAt(240, 90);
    EXPECT_NEAR(right.x - left.x, (b.x - a.x), 0.5);

    // Only the next drag: the one after orbits again.
    m_View.OnLButtonDown(Left(40, 40));
    m_View.OnMouseMove(Left(60, 40));
    m_View.OnButtonUp(At(60, 40));
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).Count(RubberBand), 0);
}

TEST_F(ViewDrawingTest, ClickInsteadOfARectangleAndEscapeCancel)
{
    m_View.ExecuteCommand("TopView", "");
    Vector3 left = PointAt(0, 90), right = PointAt(240, 90);
    m_View.ExecuteCommand("ZoomByRect", "");
    m_View.OnLButtonDown(Left(40, 40));
    m_View.OnButtonUp(At(41, 41));
    EXPECT_NEAR(PointAt(240, 90).x - PointAt(0, 90).x, right.x - left.x, 1e-3);

    InputEvent escape;
    escape.SetKey(0x01000000);
    m_View.ExecuteCommand("ZoomByRect", "");
    m_View.OnKeyDown(escape);
    m_View.OnLButtonDown(Left(40, 40));
    m_View.OnMouseMove(Left(100, 100));
    m_View.OnButtonUp(At(100, 100));
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).Count(RubberBand), 0);
}

TEST_F(ViewDrawingTest, PickReportsTheNodeUnderTheNextClick)
{
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeBox(20, 20, 5, Vector3(-30, -10, 0)), 42, Warm);
    AddShape(m_View, TopoShape::MakeSphere(8, Vector3(25, 0, 0)), 7, Cool);
    // 20 units left of the centre at 1.5 pixels per unit.
    EXPECT_TRUE(m_View.ExecuteCommand("Pick", ""));
    m_View.OnLButtonDown(Left(120 - 30, 90));
    m_View.OnButtonUp(At(120 - 30, 90));
    ASSERT_EQ(m_Listener.selections.size(), 1u);
    EXPECT_EQ(m_Listener.selections[0], std::set<int>({42}));

    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(120 + 25 * 1.5f, 90));
    ASSERT_EQ(m_Listener.selections.size(), 2u);
    EXPECT_EQ(m_Listener.selections[1], std::set<int>({7}));

    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(5, 5));
    ASSERT_EQ(m_Listener.selections.size(), 3u);
    EXPECT_TRUE(m_Listener.selections[2].empty());

    // Without a pick pending a click selects nothing.
    m_View.OnLButtonDown(Left(90, 90));
    m_View.OnButtonUp(At(90, 90));
    EXPECT_EQ(m_Listener.selections.size(), 3u);
}

TEST_F(ViewDrawingTest, InputOnADestroyedOrInvalidViewIsIgnored)
{
    m_View.OnDestroy();
    m_View.OnMouseMove(At(10, 10));
    m_View.Redraw();
    EXPECT_TRUE(m_Listener.positions.empty());
    EXPECT_EQ(Rendered(), 0u);
}

TEST_F(ViewDrawingTest, ZoomingIntoAFaceOfAHugeBoxKeepsItFillingTheView)
{
    // The top face of a box of 10^6 fills the view at every zoom, down to the
    // closest the camera goes; its far-off corners must not spoil the picture.
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeBox(1e6f, 1e6f, 1e6f), 1, Warm);
    m_View.ExecuteCommand("ZoomToFit", "");
    InputEvent wheel = At(120, 90);
    wheel.SetDelta(120);
    for (int i = 0; i < 4; ++i)
        m_View.OnMouseWheel(wheel);  // the face now covers the whole view
    for (int notches : {1, 30, 60, 100, 140, 200}) {
        SCOPED_TRACE(notches);
        for (int i = 0; i < notches; ++i)
            m_View.OnMouseWheel(wheel);
        m_View.Redraw();
        Frame frame = ReadFrame(m_View);
        ASSERT_EQ(frame.width, 240);
        // Everything is the face, apart from the grid, axes and triad drawn on it.
        EXPECT_GT(frame.Count(IsWarmSurface), frame.width * frame.height * 8 / 10);
        for (auto [x, y] : {std::pair{120, 85}, {233, 7}, {233, 172}, {100, 7}})
            EXPECT_TRUE(IsWarmSurface(frame.At(x, y))) << x << ", " << y;
    }
}

TEST_F(ViewDrawingTest, TrianglesWithCoordinatesNearTheFloatLimitAreDrawn)
{
    // One triangle spanning almost the whole float range, and one tiny
    // triangle far out: both finite, neither a reason to fail.
    const float big = 3e38f;
    TriangleMesh mesh;
    mesh.positions = {Vector3(-big, -big, 0), Vector3(big, -big, 0), Vector3(0, big, 0),
                      Vector3(big, big, big), Vector3(big * 0.99f, big, big), Vector3(big, big * 0.99f, big)};
    mesh.triangles = {{0, 1, 2}, {3, 4, 5}};
    m_View.ExecuteCommand("TopView", "");
    AddShape(m_View, TopoShape::MakeMesh(mesh), 1, Warm);
    m_View.Redraw();
    Frame frame = ReadFrame(m_View);
    // The view looks at the origin: inside the big triangle.
    EXPECT_TRUE(IsWarmSurface(frame.At(120, 90)) || IsWarmSurface(frame.At(110, 80)));
    EXPECT_GT(frame.Count(IsWarmSurface), frame.width * frame.height / 2);
    m_View.ExecuteCommand("ZoomToFit", "");
    m_View.ExecuteCommand("IsoView", "");
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).width, 240);
}

TEST_F(ViewDrawingTest, ZoomToFitFramesAModelNearTheFloatLimit)
{
    // A closed box whose corners lie near 3e38: the sum of two corners
    // overflows a float, which used to leave the camera aimed at infinity and
    // the view empty. Fitted, the view looks at the box's centre, which its
    // faces cover from every side.
    const float big = 3e38f;
    TriangleMesh mesh;
    mesh.positions = {Vector3(big * 0.5f, big * 0.5f, big * 0.5f), Vector3(big, big * 0.5f, big * 0.5f),
                      Vector3(big, big, big * 0.5f),              Vector3(big * 0.5f, big, big * 0.5f),
                      Vector3(big * 0.5f, big * 0.5f, big),       Vector3(big, big * 0.5f, big),
                      Vector3(big, big, big),                     Vector3(big * 0.5f, big, big)};
    mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                      {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    AddShape(m_View, TopoShape::MakeMesh(mesh), 1, Warm);
    for (const char* side : {"TopView", "FrontView", "IsoView"}) {
        SCOPED_TRACE(side);
        m_View.ExecuteCommand(side, "");
        m_View.ExecuteCommand("ZoomToFit", "");
        m_View.Redraw();
        Frame frame = ReadFrame(m_View);
        EXPECT_TRUE(IsWarmSurface(frame.At(frame.width / 2, frame.height / 2)));
    }
}

TEST_F(ViewDrawingTest, OrientationTriadShowsTheWorldAxesInTheBottomLeftCorner)
{
    // Seen from each side, the triad's arms point where the world axes do,
    // with or without the axes at the origin. Its centre is 32 pixels from
    // the left and bottom edges.
    struct Case
    {
        const char* command;
        std::uint32_t right;  // the arm pointing right
        std::uint32_t up;     // the arm pointing up
    };
    const Case cases[] = {{"TopView", TriadX, TriadY}, {"FrontView", TriadX, TriadZ}, {"RightView", TriadY, TriadZ}};
    const double ox = 32, oy = 180 - 32;
    for (bool axes : {false, true}) {
        m_View.ShowCoordinateAxis(axes);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (axes ? " with axes" : ""));
            m_View.ExecuteCommand(c.command, "");
            m_View.Redraw();
            Frame frame = ReadFrame(m_View);
            double cx, cy;
            ASSERT_TRUE(frame.Centroid([&](std::uint32_t p) { return p == c.right; }, cx, cy));
            EXPECT_GT(cx, ox + 6);
            EXPECT_NEAR(cy, oy, 2);
            ASSERT_TRUE(frame.Centroid([&](std::uint32_t p) { return p == c.up; }, cx, cy));
            EXPECT_NEAR(cx, ox, 2);
            EXPECT_LT(cy, oy - 6);
            int x0, y0, x1, y1;
            ASSERT_TRUE(frame.Bounds(IsTriad, x0, y0, x1, y1));
            EXPECT_GE(x0, 5);
            EXPECT_LE(x1, 64);
            EXPECT_GE(y0, 180 - 64);
            EXPECT_LE(y1, 180 - 5);
        }
    }
    // It stays in its corner when the view pans away from the origin.
    m_View.OnMButtonDown(Middle(120, 90));
    m_View.OnMouseMove(Middle(400, 90));
    m_View.OnButtonUp(At(400, 90));
    m_View.Redraw();
    int x0, y0, x1, y1;
    ASSERT_TRUE(ReadFrame(m_View).Bounds(IsTriad, x0, y0, x1, y1));
    EXPECT_LE(x1, 64);
    EXPECT_GE(y0, 180 - 64);
}

TEST_F(ViewDrawingTest, PickedNodeIsHighlightedUntilAPickMissesOrTheNodeGoes)
{
    m_View.ExecuteCommand("TopView", "");
    EntitySceneNode box = AddShape(m_View, TopoShape::MakeBox(20, 20, 5, Vector3(-30, -10, 0)), 42, Warm);
    AddShape(m_View, TopoShape::MakeSphere(8, Vector3(25, 0, 0)), 7, Cool);
    m_View.Redraw();
    Frame before = ReadFrame(m_View);
    EXPECT_EQ(before.Count(IsSelected), 0);
    const int warm = before.Count(IsWarmSurface), cool = before.Count(IsCoolSurface);

    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(120 - 30, 90));
    m_View.Redraw();
    Frame picked = ReadFrame(m_View);
    EXPECT_EQ(m_Listener.selections.back(), std::set<int>({42}));
    // The box, and only the box, is now in the selection colour.
    EXPECT_EQ(picked.Count(IsWarmSurface), 0);
    EXPECT_NEAR(picked.Count(IsSelected), warm, warm / 10);
    EXPECT_EQ(picked.Count(IsCoolSurface), cool);
    EXPECT_TRUE(IsSelected(picked.At(120 - 30, 90)));

    // Another hit moves the highlight; a miss clears it and reports nothing.
    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(120 + 25 * 1.5f, 90));
    m_View.Redraw();
    EXPECT_EQ(m_Listener.selections.back(), std::set<int>({7}));
    EXPECT_EQ(ReadFrame(m_View).Count(IsWarmSurface), warm);
    EXPECT_EQ(ReadFrame(m_View).Count(IsCoolSurface), 0);
    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(5, 5));
    m_View.Redraw();
    EXPECT_TRUE(m_Listener.selections.back().empty());
    EXPECT_EQ(ReadFrame(m_View).pixels, before.pixels);

    // A highlighted node that leaves the scene takes its highlight along.
    m_View.ExecuteCommand("Pick", "");
    m_View.OnLButtonDown(Left(120 - 30, 90));
    m_View.GetSceneManager().RemoveNode(box);
    m_View.GetSceneManager().AddNode(box);
    m_View.Redraw();
    EXPECT_EQ(ReadFrame(m_View).Count(IsSelected), 0);
    EXPECT_EQ(ReadFrame(m_View).Count(IsWarmSurface), warm);
}

// Triangles that each cover the whole view, at different depths: a costly
// picture whatever the machine.
TopoShape CoveringTriangles(int count)
{
    TriangleMesh mesh;
    for (int t = 0; t < count; ++t) {
        const int base = static_cast<int>(mesh.positions.size());
        const float z = static_cast<float>((t * 7919) % 997) * 0.04f - 20.0f;
        mesh.positions.push_back(Vector3(-400, -400, z));
        mesh.positions.push_back(Vector3(400, -400, z + 3));
        mesh.positions.push_back(Vector3(0, 400, z - 3));
        mesh.triangles.push_back({base, base + 1, base + 2});
    }
    return TopoShape::MakeMesh(mesh);
}

// Ticks as the shell does, every few milliseconds, until done() (a generous
// limit: sanitizer builds draw slowly).
template <class Done>
bool TickUntil(View3d& view, const Done& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        view.OnTimer(false);
        view.Redraw();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Until the frame shows the view as it is now, at full resolution (a full
// picture of an earlier camera does not count).
bool TickUntilStill(View3d& view)
{
    return TickUntil(view, [&view] { return DrawingProbe::IsPictureCurrent(view); });
}

// The view's scene as it is now, drawn at the scale of its frame.
std::vector<std::uint32_t> PictureAtFrameScale(const View3d& view)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(DrawingProbe::DrawAtScale(view, DrawingProbe::FrameScale(view), width, height, pixels));
    return pixels;
}

TEST_F(ViewDrawingTest, CostlySceneShowsEveryMoveAndEndsWithTheSamePictureAsWithoutADrag)
{
    const TopoShape shape = CoveringTriangles(4000);
    View3d dragged = GlobalInstance::application.CreateView(0, 100, 100);
    View3d still = GlobalInstance::application.CreateView(0, 100, 100);
    for (View3d* view : {&dragged, &still}) {
        view->OnSize(480, 360);
        view->ShowCoordinateAxis(true);
        AddShape(*view, shape, 1, Warm);
    }
    ASSERT_TRUE(TickUntilStill(dragged));

    // A drag, the next move coming once the last one is shown: each move
    // gets one picture drawn with the moved camera (a coarse one when the
    // full one would take too long), at the tick after it when that picture
    // fits the GUI thread's budget, else as soon as the worker has drawn it.
    dragged.OnLButtonDown(Left(100, 100));
    still.OnLButtonDown(Left(100, 100));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const std::uint64_t rendered = dragged.GetRenderer().GetFramesRendered();
        dragged.OnMouseMove(Left(100 + 7.0f * i, 100 + 3.0f * i));
        still.OnMouseMove(Left(100 + 7.0f * i, 100 + 3.0f * i));
        ASSERT_TRUE(TickUntil(dragged, [&] { return dragged.GetRenderer().GetFramesRendered() > rendered; }));
        EXPECT_EQ(dragged.GetRenderer().GetFramesRendered(), rendered + 1);
        EXPECT_GE(DrawingProbe::FrameScale(dragged), 1);
        EXPECT_FALSE(DrawingProbe::IsDrawing(dragged));  // nothing full-size while the mouse moves
        EXPECT_GT(ReadFrame(dragged).Count(IsWarmSurface), 480 * 360 / 2);
        EXPECT_EQ(ReadFrame(dragged).pixels, PictureAtFrameScale(dragged));
    }
    dragged.OnButtonUp(At(135, 115));
    still.OnButtonUp(At(135, 115));

    // At rest, the full picture follows by itself and is exactly the one a
    // view that never drew the drag shows.
    ASSERT_TRUE(TickUntilStill(dragged));
    ASSERT_TRUE(TickUntilStill(still));
    EXPECT_EQ(ReadFrame(dragged).pixels, ReadFrame(still).pixels);

    // A change while the full picture is being drawn replaces it.
    dragged.ExecuteCommand("TopView", "");
    dragged.Redraw();
    dragged.ExecuteCommand("FrontView", "");
    still.ExecuteCommand("FrontView", "");
    ASSERT_TRUE(TickUntilStill(dragged));
    ASSERT_TRUE(TickUntilStill(still));
    EXPECT_EQ(ReadFrame(dragged).pixels, ReadFrame(still).pixels);
    // Destroying a view while it draws ends the drawing with it.
    dragged.ExecuteCommand("IsoView", "");
    dragged.Redraw();
    dragged.OnDestroy();
    EXPECT_FALSE(DrawingProbe::IsDrawing(dragged));
    still.OnDestroy();
}

// Thin triangles across the view, each its own three feature edges, at the
// same height (level) or each at a height of its own; two specks at opposite
// corners give both scenes the same bounds.
TopoShape AcrossTheView(int count, bool level)
{
    TriangleMesh mesh;
    auto add = [&mesh](Vector3 a, Vector3 b, Vector3 c) {
        const int base = static_cast<int>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), {a, b, c});
        mesh.triangles.push_back({base, base + 1, base + 2});
    };
    for (int t = 0; t < count; ++t) {
        const float y = level ? 0.0f : -390.0f + 780.0f * static_cast<float>(t) / static_cast<float>(count);
        const float z = static_cast<float>(t) * 0.01f;
        add(Vector3(-400, y, z), Vector3(400, y, z), Vector3(0, y + 0.5f, z));
    }
    add(Vector3(-400, -400, 0), Vector3(-399, -400, 0), Vector3(-400, -399, 0));
    add(Vector3(400, 400, 0), Vector3(399, 400, 0), Vector3(400, 399, 0));
    return TopoShape::MakeMesh(mesh);
}

// The rows of a picture are shared out over the threads in strips, and a
// picture is not done before its costliest strip: edges that all lie on one
// row cost their one strip all of their steps, however many threads draw the
// rest. Such a picture must not be expected as soon as the same work spread
// over every row, or a coarse one is drawn on the caller's thread and holds
// it several times longer than expected.
TEST_F(ViewDrawingTest, WorkOnFewRowsIsNotExpectedToBeSharedOutOverTheThreads)
{
    if (std::thread::hardware_concurrency() < 4)
        GTEST_SKIP() << "fewer than four cores: one strip per thread is all there is";
    DrawingProbe::SetDrawingThreads(4);
    double expected[2] = {};
    for (bool level : {true, false}) {
        View3d view = GlobalInstance::application.CreateView(0, 100, 100);
        view.OnSize(640, 480);
        AddShape(view, AcrossTheView(3000, level), 1, Warm);
        view.ExecuteCommand("TopView", "");
        view.ExecuteCommand("ZoomToFit", "");
        expected[level ? 0 : 1] = DrawingProbe::EstimatedDrawingTime(view, 1);
        view.OnDestroy();
    }
    DrawingProbe::SetDrawingThreads(0);
    EXPECT_GT(expected[0], 2.0 * expected[1]) << "level " << expected[0] << " ms, spread " << expected[1] << " ms";
}

// A coarse picture is drawn on the view's own thread only when it is
// expected to take well within the budget (a third of it): how long a
// coarse picture takes depends on how the triangles lie in the view, and an
// expectation learnt at another camera may miss by twice or more. Otherwise
// the worker draws it and the view shows it from the tick it is done.
TEST_F(ViewDrawingTest, ACoarsePictureIsDrawnAtOnceOnlyWellWithinTheBudget)
{
    struct Case
    {
        const char* what;
        double coarseMs;    // what every coarse picture is expected to take
        bool drawnAtOnce;
    };
    const Case cases[] = {
        {"well within the budget", 5.0, true},
        {"within the budget, but not well within", 20.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View3d view = GlobalInstance::application.CreateView(0, 100, 100);
        view.OnSize(480, 360);
        AddShape(view, CoveringTriangles(4000), 1, Warm);
        ASSERT_TRUE(TickUntilStill(view));
        // Expectations as if measured: the full picture far over the
        // budget, every coarse one at the case's time.
        DrawingProbe::ReportDrawingTime(view, 1, 10.0, 1000.0);
        for (int round = 0; round < 20; ++round) {
            for (int scale : {2, 4, 8, 16, 32}) {
                const double estimate = DrawingProbe::EstimatedDrawingTime(view, scale);
                ASSERT_GT(estimate, c.coarseMs / 64) << "the scene is too cheap to be expected that slow";
                DrawingProbe::ReportDrawingTime(view, scale, 10.0, 10.0 * c.coarseMs / estimate);
            }
        }
        ASSERT_NEAR(DrawingProbe::ExpectedDrawingTime(view, 2, DrawingProbe::EstimatedDrawingTime(view, 2)), c.coarseMs,
                    0.05 * c.coarseMs);

        view.OnLButtonDown(Left(100, 100));
        const std::uint64_t rendered = view.GetRenderer().GetFramesRendered();
        view.OnMouseMove(Left(120, 110));
        view.Redraw();
        EXPECT_EQ(view.GetRenderer().GetFramesRendered(), rendered + (c.drawnAtOnce ? 1 : 0));
        ASSERT_TRUE(TickUntil(view, [&] { return view.GetRenderer().GetFramesRendered() > rendered; }));
        EXPECT_EQ(DrawingProbe::FrameScale(view), c.drawnAtOnce ? 2 : 32);
        EXPECT_EQ(ReadFrame(view).pixels, PictureAtFrameScale(view));
        view.OnButtonUp(At(120, 110));
        view.OnDestroy();
    }
}

// Pictures are drawn in bands of rows on all cores, a coarse one down to a
// single row per band, and a large mesh is first sorted into the bands: every
// pixel must still come out exactly as one thread draws it, at every scale.
TEST_F(ViewDrawingTest, PictureDoesNotDependOnTheNumberOfThreads)
{
    struct ThreadsBack
    {
        ~ThreadsBack() { DrawingProbe::SetDrawingThreads(0); }
    } threadsBack;
    const struct
    {
        const char* what;
        TopoShape shape;
        int zoomIn;  // wheel steps towards the centre, so that triangles cross rows
    } scenes[] = {
        {"covering triangles, each edge a feature edge", CoveringTriangles(1500), 0},
        {"a surface of 80,000 triangles, sorted into bands", WavySurface(200), 6},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        View3d view = GlobalInstance::application.CreateView(0, 100, 100);
        view.OnSize(320, 240);
        view.ShowCoordinateAxis(true);
        AddShape(view, scene.shape, 1, Warm);
        view.ExecuteCommand("IsoView", "");
        view.ExecuteCommand("ZoomToFit", "");
        InputEvent wheel = At(160, 120);
        wheel.SetDelta(120);
        for (int step = 0; step < scene.zoomIn; ++step)
            view.OnMouseWheel(wheel);
        for (int scale : {1, 2, 4, 8, 16, 32}) {
            SCOPED_TRACE(scale);
            int width = 0, height = 0, manyWidth = 0, manyHeight = 0;
            std::vector<std::uint32_t> one, many;
            DrawingProbe::SetDrawingThreads(1);
            ASSERT_TRUE(DrawingProbe::DrawAtScale(view, scale, width, height, one));
            DrawingProbe::SetDrawingThreads(0);
            ASSERT_TRUE(DrawingProbe::DrawAtScale(view, scale, manyWidth, manyHeight, many));
            EXPECT_EQ(width, 320);
            EXPECT_EQ(height, 240);
            EXPECT_EQ(manyWidth, width);
            EXPECT_EQ(manyHeight, height);
            // Something to compare: the surface shows (a coarse picture's grid
            // lines and edges are widened with it and cover much of it).
            EXPECT_GT(std::count_if(one.begin(), one.end(), IsWarmSurface), 320 * 240 / 100);
            EXPECT_TRUE(one == many);
        }
        view.OnDestroy();
    }
}

// A picture is drawn at once only at a scale whose expected time fits the
// budget. Pictures of different scales are cheap in different ways (coarse
// ones mostly per triangle, the full one mostly per pixel), so what one scale
// took must not decide whether another fits: after a drag of quick coarse
// pictures the full one must still be expected to take as long as it did
// (otherwise the next move draws it on the caller's thread), and one slow
// coarse scale must not push the others out.
TEST_F(ViewDrawingTest, WhatOneScaleTakesDoesNotDecideWhetherAnotherFits)
{
    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 1, 10.0), 10.0);  // nothing measured yet

    // The full picture took twenty times its estimate; coarse ones are
    // expected to miss alike until one is drawn.
    DrawingProbe::ReportDrawingTime(view, 1, 10.0, 200.0);
    const double full = DrawingProbe::ExpectedDrawingTime(view, 1, 10.0);
    EXPECT_GT(full, 30.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 4, 10.0), full);

    // A drag: coarse pictures, at several scales, take a fifth of theirs.
    for (int scale : {4, 8, 2, 16, 32, 4, 4, 8})
        DrawingProbe::ReportDrawingTime(view, scale, 10.0, 2.0);
    EXPECT_LT(DrawingProbe::ExpectedDrawingTime(view, 8, 10.0), 30.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 1, 10.0), full);

    // One coarse scale turns out slow; the others stay as they were.
    const double quarter = DrawingProbe::ExpectedDrawingTime(view, 4, 10.0);
    for (int i = 0; i < 3; ++i)
        DrawingProbe::ReportDrawingTime(view, 2, 10.0, 60.0);
    EXPECT_GT(DrawingProbe::ExpectedDrawingTime(view, 2, 10.0), 30.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 4, 10.0), quarter);
    EXPECT_LT(quarter, 30.0);

    // The full picture's own next time moves its expectation.
    DrawingProbe::ReportDrawingTime(view, 1, 10.0, 10.0);
    EXPECT_LT(DrawingProbe::ExpectedDrawingTime(view, 1, 10.0), full);
    EXPECT_GT(DrawingProbe::ExpectedDrawingTime(view, 1, 10.0), 30.0);

    // Estimates too small to tell anything teach nothing.
    DrawingProbe::ReportDrawingTime(view, 1, 0.5, 500.0);
    EXPECT_LT(DrawingProbe::ExpectedDrawingTime(view, 1, 10.0), full);
    view.OnDestroy();
}

// A picture estimated well within the budget that takes far longer (a
// coarse picture of triangles that each cover the view: every row of every
// triangle costs, however few pixels) is expected to take that long from
// then on, at once and not half way, so that the next one is not drawn on
// the view's thread again.
TEST_F(ViewDrawingTest, APictureOverTheBudgetIsExpectedToBeThatSlow)
{
    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    DrawingProbe::ReportDrawingTime(view, 32, 2.0, 45.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 32, 2.0), 45.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(view, 16, 2.0), 45.0);  // another coarse scale, not drawn yet

    // Quicker pictures bring the expectation down step by step.
    DrawingProbe::ReportDrawingTime(view, 32, 2.0, 5.0);
    const double after = DrawingProbe::ExpectedDrawingTime(view, 32, 2.0);
    EXPECT_LT(after, 45.0);
    EXPECT_GT(after, 5.0);

    // A slow picture within the budget moves the expectation half way only.
    View3d other = GlobalInstance::application.CreateView(0, 100, 100);
    DrawingProbe::ReportDrawingTime(other, 32, 2.0, 20.0);
    EXPECT_DOUBLE_EQ(DrawingProbe::ExpectedDrawingTime(other, 32, 2.0), 11.0);
    other.OnDestroy();
    view.OnDestroy();
}

} // namespace
