// The feature edges of meshes without edges of their own, found in one part
// and split into several, against a plain search of every pair of facets.
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <vector>

using namespace Tarvo::API;

namespace {

using Edges = std::vector<std::array<int, 2>>;

// A soup: every facet has corners of its own.
TriangleMesh Soup(const std::vector<std::array<Vector3, 3>>& facets)
{
    TriangleMesh mesh;
    for (const auto& facet : facets) {
        const int base = static_cast<int>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), facet.begin(), facet.end());
        mesh.triangles.push_back({base, base + 1, base + 2});
    }
    return mesh;
}

Edges EdgesOf(const TriangleMesh& mesh)
{
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(TopoShape::MakeMesh(mesh), 0.0f);
    return node.GetMesh()->edges;
}

// What the views must show, found the plain way: corners at one place are
// the first of them; an edge used by other than two facets, or by two that
// meet at more than 30 degrees, is drawn from its smaller corner to its
// larger, the way its first facet runs, in the order of its corners.
Edges Expected(const TriangleMesh& mesh)
{
    auto bits = [](float v) {
        if (v == 0.0f)
            v = 0.0f;
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        return b;
    };
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, int> first;
    std::vector<int> vertexOf(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3& p = mesh.positions[i];
        vertexOf[i] = static_cast<int>(i);
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            vertexOf[i] = first.emplace(std::make_tuple(bits(p.x), bits(p.y), bits(p.z)), static_cast<int>(i)).first->second;
    }
    auto normal = [&](std::size_t t) {
        const auto& tri = mesh.triangles[t];
        const Vector3 &a = mesh.positions[tri[0]], &b = mesh.positions[tri[1]], &c = mesh.positions[tri[2]];
        const double e[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        const double f[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
        double n[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        std::array<float, 3> unit = {0, 0, 0};
        if (length > 0 && std::isfinite(length))
            unit = {float(n[0] / length), float(n[1] / length), float(n[2] / length)};
        return unit;
    };
    std::map<std::pair<int, int>, std::vector<std::pair<std::size_t, bool>>> uses;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int a = vertexOf[mesh.triangles[t][k]], b = vertexOf[mesh.triangles[t][(k + 1) % 3]];
            if (a != b)
                uses[{std::min(a, b), std::max(a, b)}].push_back({t, a < b});
        }
    }
    const double limit = std::cos(30.0f * 3.14159265358979323846f / 180.0f);
    Edges edges;
    for (auto& [key, list] : uses) {
        std::sort(list.begin(), list.end());
        bool feature = list.size() != 2;
        if (!feature) {
            const auto n1 = normal(list[0].first), n2 = normal(list[1].first);
            feature = double(n1[0]) * n2[0] + double(n1[1]) * n2[1] + double(n1[2]) * n2[2] < limit;
        }
        if (feature)
            edges.push_back(list[0].second ? std::array<int, 2>{key.first, key.second}
                                           : std::array<int, 2>{key.second, key.first});
    }
    return edges;
}

// A height field over a side x side grid, two facets per cell, the facets in
// a shuffled order and each starting at a random corner.
TriangleMesh ShuffledGrid(int side, float roughness, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> height(0.0f, roughness);
    std::vector<float> z((side + 1) * (side + 1));
    for (float& v : z)
        v = height(random);
    auto at = [&](int i, int j) { return Vector3(float(i), float(j), z[i * (side + 1) + j]); };
    std::vector<std::array<Vector3, 3>> facets;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            facets.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            facets.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    std::shuffle(facets.begin(), facets.end(), random);
    for (auto& f : facets)
        std::rotate(f.begin(), f.begin() + random() % 3, f.end());
    return Soup(facets);
}

// Two facets on the edge from (0,0,0) to (0,1,0), folded by the given angle.
TriangleMesh Fold(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return Soup({{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
                 {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(-float(std::cos(a)), 0, float(std::sin(a)))}});
}

TriangleMesh Cube()
{
    std::vector<std::array<Vector3, 3>> facets;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            auto corner = [&](int u, int v) {
                float c[3];
                c[axis] = float(side);
                c[(axis + 1) % 3] = float(side ? u : v);
                c[(axis + 2) % 3] = float(side ? v : u);
                return Vector3(c[0], c[1], c[2]);
            };
            facets.push_back({corner(0, 0), corner(1, 0), corner(1, 1)});
            facets.push_back({corner(0, 0), corner(1, 1), corner(0, 1)});
        }
    }
    return Soup(facets);
}

struct Case
{
    const char* name;
    TriangleMesh mesh;
    std::size_t edges;  // how many the views show
};

class FeatureEdgeSearch : public ::testing::TestWithParam<Case>
{
protected:
    void TearDown() override { Probe::SetSplitting(0); }
};

// However the search is split, it finds exactly what the plain search finds,
// in the same order and directions.
TEST_P(FeatureEdgeSearch, SplitOrWholeFindsTheEdgesOfEveryPairOfFacets)
{
    const Case& c = GetParam();
    const Edges expected = Expected(c.mesh);
    EXPECT_EQ(expected.size(), c.edges);
    for (int parts : {1, 2, 7, 16, 0}) {
        Probe::SetSplitting(parts);
        EXPECT_EQ(EdgesOf(c.mesh), expected) << parts << " parts";
    }
}

TriangleMesh WithSignedZeros()
{
    // The second facet names the shared corners with -0.
    return Soup({{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
                 {Vector3(1, -0.0f, 0), Vector3(1, 1, 0), Vector3(-0.0f, 1, -0.0f)}});
}

TriangleMesh WithNotFiniteCorners()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return Soup({{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(nan, 1, 0)},
                 {Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(nan, 1, 0)}});
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, FeatureEdgeSearch,
    ::testing::Values(
        Case{"cube", Cube(), 12},
        Case{"flat_grid_rim_only", ShuffledGrid(6, 0.0f, 1), 24},
        Case{"fold_under_the_angle", Fold(29.0), 4},
        Case{"fold_over_the_angle", Fold(31.0), 5},
        Case{"fin_of_three_facets_on_one_edge",
             Soup({{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0)},
                   {Vector3(0, 1, 0), Vector3(0, 0, 0), Vector3(-1, 0, 0)},
                   {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}}),
             7},
        Case{"signed_zeros_are_one_place", WithSignedZeros(), 4},
        Case{"corners_not_finite_are_vertices_of_their_own", WithNotFiniteCorners(), 5},
        Case{"facet_using_an_edge_twice",
             Soup({{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 0)}, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}}),
             3},
        Case{"rough_shuffled_grid", ShuffledGrid(40, 2.0f, 7), Expected(ShuffledGrid(40, 2.0f, 7)).size()},
        Case{"large_shuffled_grid", ShuffledGrid(200, 0.3f, 11), Expected(ShuffledGrid(200, 0.3f, 11)).size()}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
