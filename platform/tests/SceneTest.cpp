/*
 * Tests the conversion of shapes into triangle meshes and the handles for nodes, scenes and views.
 * The tessellation tests build a shape, pass it through TopoShapeConvert and measure the resulting
 * mesh against exact geometry: areas, edge lengths and distances from the true surface. The scene
 * tests check that copies of a handle refer to one shared object, that null handles accept calls
 * without effect, and that a view's state lives until its last holder lets go.
 */
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

using namespace Tarvo::API;

namespace {

float Distance(const Vector3& a, const Vector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Largest distance from the sphere of random points on the facets.
float SphereDeviation(const TriangleMesh& mesh, const Vector3& centre, float radius)
{
    // The fixed seed makes the sampled points the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float worst = 0.0f;
    for (const auto& t : mesh.triangles) {
        const Vector3 &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
        for (int k = 0; k < 8; ++k) {
            float u = unit(random), v = unit(random);
            // Two independent numbers cover a parallelogram, twice the facet. Points in the far
            // half are mirrored back: u = 0.9 and v = 0.4 become 0.1 and 0.6, whose sum is below 1
            // again.
            if (u + v > 1) {
                u = 1 - u;
                v = 1 - v;
            }
            Vector3 p(a.x + (b.x - a.x) * u + (c.x - a.x) * v, a.y + (b.y - a.y) * u + (c.y - a.y) * v,
                      a.z + (b.z - a.z) * u + (c.z - a.z) * v);
            worst = std::max(worst, std::fabs(Distance(p, centre) - radius));
        }
        // The facet's centre is where the deviation peaks.
        Vector3 m((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
        worst = std::max(worst, std::fabs(Distance(m, centre) - radius));
    }
    return worst;
}

TEST(Tessellation, NullShapeGivesNullNode)
{
    // A null shape is a valid input: the result is a null node, and asking that node for its mesh
    // yields nullptr.
    TopoShapeConvert convert;
    EntitySceneNode node = convert.ToEntityNode(TopoShape(), 0.1f);
    EXPECT_TRUE(node.IsNull());
    EXPECT_EQ(node.GetMesh(), nullptr);
    EXPECT_TRUE(TopoShape().IsNull());
    EXPECT_EQ(TopoShape().GetKind(), TopoShape::Kind::None);
}

TEST(Tessellation, BoxHasTwelveFacetsAndEdgesOnItsCorners)
{
    TopoShapeConvert convert;
    EntitySceneNode node = convert.ToEntityNode(TopoShape::MakeBox(2, 3, 4, Vector3(1, 1, 1)), 0.1f);
    ASSERT_FALSE(node.IsNull());
    const TriangleMesh* mesh = node.GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Six faces of two triangles each. The edge count is also 12, the box's real edges, so the six
    // face diagonals must not be listed.
    EXPECT_EQ(mesh->triangles.size(), 12u);
    EXPECT_EQ(mesh->edges.size(), 12u);
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    double area = 0;
    for (const auto& t : mesh->triangles) {
        const Vector3 &a = mesh->positions[t[0]], &b = mesh->positions[t[1]], &c = mesh->positions[t[2]];
        Vector3 u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
        // The cross product of two sides points to where the corners run counterclockwise, and
        // half its length is the facet's area. One vector thus serves both the area sum and the
        // orientation check.
        Vector3 n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        area += 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Every facet faces the way its normal says: outwards.
        const Vector3& normal = mesh->normals[t[0]];
        EXPECT_GT(n.x * normal.x + n.y * normal.y + n.z * normal.z, 0.0f);
    }
    // The faces measure 6, 12 and 8, each twice, so the total is 52. A missing or doubled facet
    // would change it.
    EXPECT_NEAR(area, 2 * (2 * 3 + 3 * 4 + 2 * 4), 1e-4);
    for (const auto& e : mesh->edges) {
        float length = Distance(mesh->positions[e[0]], mesh->positions[e[1]]);
        // A face diagonal would fail here: on the 2 by 3 face it is about 3.61 long, which matches
        // none of the sides.
        EXPECT_TRUE(std::fabs(length - 2) < 1e-5 || std::fabs(length - 3) < 1e-5 || std::fabs(length - 4) < 1e-5)
            << length;
    }
}

// Carries one deflection per test case, so each tolerance passes or fails under its own name.
class SphereDeflection : public ::testing::TestWithParam<float>
{
};

TEST_P(SphereDeflection, FacetsStayWithinTheDeflection)
{
    float deflection = GetParam();
    Vector3 centre(5, -2, 3);
    TopoShapeConvert convert;
    EntitySceneNode node = convert.ToEntityNode(TopoShape::MakeSphere(10, centre), deflection);
    const TriangleMesh& mesh = *node.GetMesh();
    for (const Vector3& p : mesh.positions)
        EXPECT_NEAR(Distance(p, centre), 10.0f, 1e-4f);
    // The corners lie on the sphere, so the error comes from the flat facets cutting below it. The
    // factor of 1.001 leaves room for float rounding.
    EXPECT_LE(SphereDeviation(mesh, centre, 10), deflection * 1.001f);
}

INSTANTIATE_TEST_SUITE_P(Values, SphereDeflection, ::testing::Values(2.0f, 0.5f, 0.1f, 0.01f));

TEST(Tessellation, FinerDeflectionGivesMoreFacets)
{
    TopoShapeConvert convert;
    // The temporary node lives until the end of the full expression, so its mesh pointer is still
    // good when the size is read.
    auto count = [&](float d) { return convert.ToEntityNode(TopoShape::MakeCylinder(10, 5), d).GetMesh()->triangles.size(); };
    EXPECT_LT(count(1.0f), count(0.1f));
    EXPECT_LT(count(0.1f), count(0.01f));
    // Non-positive deflection picks a fine default; huge and tiny ones stay bounded.
    EXPECT_GT(count(0.0f), count(1.0f));
    EXPECT_EQ(count(-1.0f), count(0.0f));
    // The limits come to at least 32 facets for the huge deflection and at most 8192 for the tiny
    // one.
    EXPECT_GE(count(1000.0f), 8u * 4u);
    EXPECT_LE(count(1e-9f), 2048u * 4u);
}

TEST(Tessellation, CylinderSideStaysWithinTheDeflection)
{
    float radius = 7, deflection = 0.05f;
    TopoShapeConvert convert;
    EntitySceneNode node = convert.ToEntityNode(TopoShape::MakeCylinder(radius, 3, Vector3(1, 2, 0)), deflection);
    const TriangleMesh& mesh = *node.GetMesh();
    // The chord midpoints of the bottom ring.
    for (const auto& e : mesh.edges) {
        const Vector3 &a = mesh.positions[e[0]], &b = mesh.positions[e[1]];
        // Moves the midpoint into coordinates centred on the axis at (1, 2). The height plays no
        // part in the distance from the axis, so it is set to 0.
        Vector3 mid((a.x + b.x) / 2 - 1, (a.y + b.y) / 2 - 2, 0);
        // A chord is farthest from its arc at the middle, so this gap is the largest error along
        // the edge.
        EXPECT_LE(radius - std::sqrt(mid.x * mid.x + mid.y * mid.y), deflection * 1.001f);
        EXPECT_TRUE(a.z == 0.0f || a.z == 3.0f);
    }
    for (const Vector3& p : mesh.positions)
        EXPECT_TRUE(p.z >= 0.0f && p.z <= 3.0f);
}

TEST(Tessellation, MeshShapeKeepsItsTrianglesAndGetsNormalsAndEdges)
{
    TriangleMesh mesh;
    // The corners run counterclockwise seen from above, which is why the generated normals must
    // point to +z.
    mesh.positions = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    mesh.triangles = {{0, 1, 2}};
    TopoShape shape = TopoShape::MakeMesh(mesh);
    EXPECT_EQ(shape.GetKind(), TopoShape::Kind::Mesh);
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0.5f);
    ASSERT_EQ(node.GetMesh()->triangles.size(), 1u);
    ASSERT_EQ(node.GetMesh()->normals.size(), 3u);
    EXPECT_NEAR(node.GetMesh()->normals[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(node.GetMesh()->edges.size(), 3u);  // a lone facet: all boundary
}

class MeshWithAStrayIndex : public ::testing::TestWithParam<int>
{
};

TEST_P(MeshWithAStrayIndex, LeavesOutTheTriangleThatNamesNoCorner)
{
    TriangleMesh mesh;
    mesh.positions = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)};
    // The first and last triangles make up a unit square and share the edge from 1 to 2. The
    // middle one uses that edge too, but its other index is the parameter.
    mesh.triangles = {{0, 1, 2}, {1, GetParam(), 2}, {1, 3, 2}};
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(TopoShape::MakeMesh(mesh), 0.5f);
    ASSERT_EQ(node.GetMesh()->triangles.size(), 2u);
    EXPECT_EQ(node.GetMesh()->triangles[1], (std::array<int, 3>{1, 3, 2}));
    ASSERT_EQ(node.GetMesh()->normals.size(), 4u);
    // Corner 3 belongs to the last triangle alone, so a sound normal here shows that work went on
    // after the skipped one.
    EXPECT_NEAR(node.GetMesh()->normals[3].z, 1.0f, 1e-6f);
    EXPECT_EQ(node.GetMesh()->edges.size(), 4u);  // the square's outline
}

// With valid indices 0 to 3, these are the nearest values outside on both sides, a large one, and
// INT_MIN, on which arithmetic such as negation would overflow.
INSTANTIATE_TEST_SUITE_P(Tessellation, MeshWithAStrayIndex, ::testing::Values(-1, 4, 1 << 30, INT_MIN));

TEST(Scene, NodesAreSharedHandlesAndTheSceneFindsThemById)
{
    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    SceneManager scene = view.GetSceneManager();
    EXPECT_FALSE(scene.IsNull());
    SceneNode node = SceneNode::Create();
    EXPECT_FALSE(node.IsNull());
    // A new node has id 0 until SetId is called, the same value a null node reports.
    EXPECT_EQ(node.GetId(), 0);
    node.SetId(5);
    SceneNode copy = node;
    copy.SetColor(Vector3(1, 0, 0));
    EXPECT_EQ(node.GetColor().x, 1.0f);
    EXPECT_TRUE(copy == node);

    scene.AddNode(node);
    scene.AddNode(copy);  // the same node: added once
    // Asking the view again gives a handle to the same scene, not a fresh, empty one.
    EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 1);
    EXPECT_TRUE(scene.FindNode(5) == node);
    EXPECT_TRUE(scene.FindNode(6).IsNull());
    scene.AddNode(SceneNode());  // a null node is ignored
    EXPECT_EQ(scene.GetNodeCount(), 1);

    SceneNode other = SceneNode::Create();
    // Duplicate ids are allowed: both nodes stay in the scene, and FindNode goes by the order in
    // which they were added.
    other.SetId(5);
    scene.AddNode(other);
    EXPECT_TRUE(scene.FindNode(5) == node);  // the first with that id
    scene.RemoveNode(node);
    EXPECT_TRUE(scene.FindNode(5) == other);
    scene.RemoveNode(node);  // not in the scene any more: ignored
    EXPECT_EQ(scene.GetNodeCount(), 1);
    scene.Clear();
    EXPECT_EQ(scene.GetNodeCount(), 0);

    SceneManager none;
    EXPECT_TRUE(none.IsNull());
    none.AddNode(node);
    EXPECT_TRUE(none.FindNode(5).IsNull());
    SceneNode nothing;
    // There is no node behind the handle to store the id, so the call is dropped and GetId still
    // says 0.
    nothing.SetId(3);
    EXPECT_EQ(nothing.GetId(), 0);
}

TEST(Scene, ViewHandlesShareTheViewAndReleaseIt)
{
    View3d empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.GetSceneManager().IsNull());
    EXPECT_FALSE(empty.ExecuteCommand("TopView", ""));
    empty.OnSize(10, 10);  // harmless on an empty handle
    empty.Redraw();

    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    EXPECT_TRUE(view.IsValid());
    EXPECT_FALSE(view.IsNull());
    // A weak pointer watches the state without keeping it alive, so it tells when the last real
    // owner has gone.
    std::weak_ptr<ViewState> state = view.GetState();
    {
        View3d copy = view;
        View plain = copy;
        // Converting to View and back must keep the same state: the node added through this handle
        // is then counted through the first one.
        View3d again(plain);
        again.GetSceneManager().AddNode(SceneNode::Create());
        EXPECT_EQ(view.GetSceneManager().GetNodeCount(), 1);
    }
    EXPECT_FALSE(state.expired());
    SceneManager scene = view.GetSceneManager();
    view = View3d();
    // The scene manager still holds the view.
    EXPECT_FALSE(state.expired());
    // The last owner goes, and the state must be freed at once; a hidden reference or a cycle
    // would keep it alive.
    scene = SceneManager();
    EXPECT_TRUE(state.expired());
}

TEST(Scene, DestroyedViewIsInvalid)
{
    View3d view = GlobalInstance::application.CreateView(0, 100, 100);
    // Destroying the view ends its validity but does not detach the handle, so callers must use
    // IsValid rather than IsNull to learn about it.
    view.OnDestroy();
    EXPECT_FALSE(view.IsValid());
    EXPECT_FALSE(view.IsNull());
}

} // namespace
