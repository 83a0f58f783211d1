#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Tarvo::API;

namespace {

std::string Fixture(const char* name)
{
    return std::string(VELMORAAPI_FIXTURES_DIR) + "/stl/" + name;
}

void PutFloat(std::string& out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(bits >> (8 * i) & 0xFF);
}

// A binary STL of the given facets (nine floats each); count overrides the header's number.
std::string Binary(const std::vector<std::array<float, 9>>& facets, long count = -1, const std::string& header = "binary")
{
    std::string out = header;
    out.resize(80, ' ');
    std::uint32_t n = count < 0 ? static_cast<std::uint32_t>(facets.size()) : static_cast<std::uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(n >> (8 * i) & 0xFF);
    for (const auto& f : facets) {
        for (int i = 0; i < 3; ++i)
            PutFloat(out, 0.0f);
        for (float v : f)
            PutFloat(out, v);
        out += std::string(2, '\0');
    }
    return out;
}

const std::vector<std::array<float, 9>> Square = {
    {0, 0, 0, 4, 0, 0, 4, 4, 0},
    {0, 0, 0, 4, 4, 0, 0, 4, 0},
};

TEST(StlReader, ReadsAsciiIntoAMeshShape)
{
    std::string error;
    TopoShape shape = StlReader::ReadFile(Fixture("tetrahedron.stl"), error);
    ASSERT_FALSE(shape.IsNull()) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(shape.GetKind(), TopoShape::Kind::Mesh);
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0.1f);
    const TriangleMesh& mesh = *node.GetMesh();
    EXPECT_EQ(mesh.triangles.size(), 4u);
    EXPECT_EQ(mesh.edges.size(), 6u);  // all six edges are sharp
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    // The slanted facet's normal comes from its corners.
    EXPECT_NEAR(mesh.normals[9].x, 1 / std::sqrt(3.0f), 1e-5);
}

TEST(StlReader, ReadsBinaryAlsoWhenTheHeaderSaysSolid)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    for (const char* header : {"binary", "solid but binary"}) {
        std::string error;
        TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "square.stl", Binary(Square, -1, header)), error);
        ASSERT_FALSE(shape.IsNull()) << error;
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
        EXPECT_EQ(node.GetMesh()->triangles.size(), 2u);
        EXPECT_EQ(node.GetMesh()->edges.size(), 4u);  // the outline; the diagonal is flat
        EXPECT_NEAR(node.GetMesh()->normals[0].z, 1.0f, 1e-6);
    }
}

struct Damaged
{
    const char* name;
    std::string bytes;     // empty name of a fixture instead when fixture is set
    const char* fixture;
    const char* reason;
};

class DamagedStlTest : public ::testing::TestWithParam<Damaged>
{
};

TEST_P(DamagedStlTest, GivesAClearErrorAndNoShape)
{
    const Damaged& d = GetParam();
    std::string path;
    if (d.fixture) {
        path = Fixture(d.fixture);
    } else {
        std::filesystem::path dir = VelmoraTest::ScratchDirectory();
        path = (dir / "damaged.stl").string();
        if (std::string(d.name) != "missing")
            VelmoraTest::WriteFile(path, d.bytes);
    }
    std::string error;
    TopoShape shape = StlReader::ReadFile(path, error);
    EXPECT_TRUE(shape.IsNull());
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
}

std::string Truncated()
{
    std::string bytes = Binary(Square);
    bytes.resize(bytes.size() - 7);
    return bytes;
}

std::string NotFinite()
{
    auto facets = Square;
    facets[1][4] = std::numeric_limits<float>::quiet_NaN();
    return Binary(facets);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStlTest,
    ::testing::Values(Damaged{"missing", "", nullptr, "cannot open"},
                      Damaged{"empty", "", nullptr, "not an STL file"},
                      Damaged{"truncated_binary", Truncated(), nullptr, "announces 2 triangles (184 bytes), but the file has 177 bytes"},
                      Damaged{"too_many_announced", Binary(Square, 1000000), nullptr, "announces 1000000 triangles"},
                      Damaged{"no_triangles", Binary({}), nullptr, "no triangles"},
                      Damaged{"nan_corner", NotFinite(), nullptr, "triangle 2 has a corner that is not a finite number"},
                      Damaged{"bad_number", "", "bad-number.stl", ":6: \"1,5\" is not a finite number"},
                      Damaged{"cut_short", "", "cut-short.stl", "the file ends"},
                      Damaged{"no_endsolid", "solid x\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n",
                              nullptr, ":3: the file ends before \"endsolid\""},
                      Damaged{"empty_solid", "solid x\nendsolid x\n", nullptr, "no triangles"},
                      Damaged{"wrong_keyword", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertice 0 1 0\n",
                              nullptr, ":6: \"vertex\" expected, found \"vertice\""}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

TEST(StlReader, DirectoryIsRefused)
{
    std::string error;
    EXPECT_TRUE(StlReader::ReadFile(VELMORAAPI_FIXTURES_DIR, error).IsNull());
    EXPECT_NE(error.find("directory"), std::string::npos);
}

} // namespace
