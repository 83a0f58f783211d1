/*
 * Runs StlReader over good, damaged, huge and oddly written STL files and checks the shapes, error
 * texts and summaries it gives. Helpers build binary or ASCII files in memory, the tests write
 * them to a scratch directory, and TopoShapeConvert turns the read shape into a node whose mesh
 * can be inspected. Several tests pass options for progress, cancelling, a summary or leaving out
 * feature edges. The tests that set the number of parts through Probe change shared state, so
 * their fixtures set it back afterwards.
 */
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvo::API;

namespace {

std::string Fixture(const char* name)
{
    return std::string(VELMORAAPI_FIXTURES_DIR) + "/stl/" + name;
}

void PutFloat(std::string& out, float value)
{
    // Writes the least significant byte first whatever the machine's own order, since the shifts
    // work on the value. For example, 1.0f has the bits 3F800000 in hex and is stored as 00 00 80
    // 3F.
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(bits >> (8 * i) & 0xFF);
}

// A binary STL of the given facets (nine floats each); count overrides the header's number.
std::string Binary(const std::vector<std::array<float, 9>>& facets, long count = -1, const std::string& header = "binary")
{
    std::string out = header;
    // The header takes exactly 80 bytes: a shorter text is padded with blanks and a longer one is
    // cut.
    out.resize(80, ' ');
    // A negative count means the true number of facets, which leaves 0 free to be announced on
    // purpose.
    std::uint32_t n = count < 0 ? static_cast<std::uint32_t>(facets.size()) : static_cast<std::uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(n >> (8 * i) & 0xFF);
    // A record is 50 bytes: 12 for the normal, 36 for the corners and 2 at the end. With the 84
    // bytes before them, two facets make 184 bytes.
    for (const auto& f : facets) {
        // The stored normal is left at zero, so a correct normal in a test must have been worked
        // out from the corners.
        for (int i = 0; i < 3; ++i)
            PutFloat(out, 0.0f);
        for (float v : f)
            PutFloat(out, v);
        // Built from a count and a character, because a literal of zero bytes would be taken as an
        // empty string.
        out += std::string(2, '\0');
    }
    return out;
}

// A 4 by 4 square in the plane z = 0, split along the diagonal from (0, 0) to (4, 4). Both facets
// run counterclockwise seen from above, so their normals point to +z.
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
    // Facets with corners of their own, shaded with their planes' normals.
    EXPECT_TRUE(mesh.facetCorners);
    // Twelve positions for four facets: the tetrahedron's four corners are repeated for each facet
    // that meets there.
    EXPECT_EQ(mesh.positions.size(), 3 * mesh.triangles.size());
    // The slanted facet's normal comes from its corners.
    EXPECT_NEAR(mesh.FacetNormal(3).x, 1 / std::sqrt(3.0f), 1e-5);
}

TEST(StlReader, ReadsBinaryAlsoWhenTheHeaderSaysSolid)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    // ASCII files begin with the word "solid", so the second header shows that the first word
    // alone must not decide the format.
    for (const char* header : {"binary", "solid but binary"}) {
        std::string error;
        TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "square.stl", Binary(Square, -1, header)), error);
        ASSERT_FALSE(shape.IsNull()) << error;
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
        EXPECT_EQ(node.GetMesh()->triangles.size(), 2u);
        EXPECT_EQ(node.GetMesh()->edges.size(), 4u);  // the outline; the diagonal is flat
        EXPECT_NEAR(node.GetMesh()->FacetNormal(0).z, 1.0f, 1e-6);
    }
}

// A read file's mesh is complete (facet corners and edges): the views' nodes
// share it instead of each holding a copy of what is most of the read's
// memory, and it holds no normal per corner.
TEST(StlReader, NodesShareTheMeshTheyShow)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    std::string error;
    TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "square.stl", Binary(Square)), error);
    ASSERT_FALSE(shape.IsNull()) << error;
    EntitySceneNode first = TopoShapeConvert().ToEntityNode(shape, 0);
    // A different deflection must not lead to another mesh, because a shape that is already made
    // of triangles has nothing to refine.
    EntitySceneNode second = TopoShapeConvert().ToEntityNode(shape, 0.5f);
    // The handles are two separate nodes; what they have in common is the mesh they point to.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.GetMesh(), second.GetMesh());
    EXPECT_EQ(first.GetMesh()->edges.size(), 4u);
    EXPECT_TRUE(first.GetMesh()->facetCorners);
    EXPECT_TRUE(first.GetMesh()->normals.empty());
}

// One broken input and the complaint it must cause. The file comes either from bytes, written at
// run time, or from a fixture on disk.
struct Damaged
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores. The
    // name "missing" also makes the test skip writing the file.
    const char* name;
    std::string bytes;     // empty name of a fixture instead when fixture is set
    const char* fixture;
    // A piece of the expected message; it may stand anywhere after the path.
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
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the path.
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
}

std::string Truncated()
{
    std::string bytes = Binary(Square);
    // 184 bytes less 7 leaves 177, the two sizes the truncated case expects in its message. The
    // cut falls inside the last record.
    bytes.resize(bytes.size() - 7);
    return bytes;
}

std::string NotFinite()
{
    auto facets = Square;
    // Index 4 is the y of the second corner, in the second facet. Messages count triangles from 1,
    // hence "triangle 2" in the expected text.
    facets[1][4] = std::numeric_limits<float>::quiet_NaN();
    return Binary(facets);
}

// The cases cover files that cannot be opened, sizes that contradict the announced count, text
// that breaks the grammar, and files that parse but hold nothing to show. In the binary case
// without area, one facet is a single point repeated and the other has three different corners on
// one line, so comparing corners for equality is not enough.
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
                      Damaged{"text_of_84_bytes_or_more", std::string(200, 'x'), nullptr, "not an STL file: it is not binary STL"},
                      Damaged{"zeros_without_a_count", std::string(50000, '\0'), nullptr, "not an STL file"},
                      Damaged{"only_degenerate_binary", Binary({{0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 2, 2, 3, 3, 3}}),
                              nullptr, "holds 2 triangles, none with an area"},
                      Damaged{"only_degenerate_ascii",
                              "solid x\nfacet normal 0 0 1 outer loop vertex 1 2 3 vertex 1 2 3 vertex 1 2 3 endloop endfacet\nendsolid\n",
                              nullptr, "holds 1 triangle, none with an area"},
                      Damaged{"wrong_keyword", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertice 0 1 0\n",
                              nullptr, ":6: \"vertex\" expected, found \"vertice\""}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

// A named pipe, a device and a directory are refused at once, with the file
// as a whole (line 0) to blame. A pipe nobody writes to would block a plain
// open for ever, and /dev/zero never ends: the read runs on a thread of its own
// here, so a regression fails instead of hanging the suite.
TEST(StlReader, AnythingButARegularFileIsRefusedAtOnce)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const std::string fifo = (dir / "pipe.stl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Pairs each path with the words the message must use for it; none of the three depends on the
    // name ending in .stl.
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "a named pipe"}, {"/dev/zero", "a character device"}, {dir.string(), "a directory"}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        // The path is copied into the lambda under its own name: a structured binding cannot be
        // captured directly before C++20, and the thread gets a string of its own.
        auto read = std::async(std::launch::async, [path = path] {
            std::string error;
            bool null = StlReader::ReadFile(path, error).IsNull();
            return std::make_pair(null, error);
        });
        // A future from std::async waits for its thread when it is destroyed. Leaving the test
        // while the read is stuck in open would therefore hang as well, so the pipe is opened for
        // writing first.
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let a blocked open of the pipe return, then fail.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // The open fails when nobody has the pipe open for reading, since O_NONBLOCK forbids
            // waiting; then there is nothing to close.
            if (fd >= 0)
                ::close(fd);
            FAIL() << "the read did not return";
        }
        auto [null, error] = read.get();
        EXPECT_TRUE(null);
        EXPECT_EQ(error, path + ":0: not a regular file: it is " + kind);
    }
}

TEST(StlReader, FileOverTheSizeLimitIsRefusedUnread)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const std::string path = (dir / "huge.stl").string();
    {
        // The inner scope closes the stream, so the text is on disk before the file is resized.
        std::ofstream out(path, std::ios::binary);
        out << "solid huge\n";
    }
    // Sparse: no disk space is used.
    std::filesystem::resize_file(path, StlReader::MaxFileSize + 1);
    std::string error;
    EXPECT_TRUE(StlReader::ReadFile(path, error).IsNull());
    // Compares only the start of the message, so whatever follows the limit may vary.
    EXPECT_EQ(error.rfind(path + ": the file is larger than 2 GiB", 0), 0u) << error;
    // Shrinks the file again, so nothing that claims to be over 2 GiB stays behind in the scratch
    // directory.
    std::filesystem::resize_file(path, 0);
}

// Numbers that a float cannot hold are refused whatever a double can hold,
// and the forms exporters write are read the same in any locale.
TEST(StlReader, AsciiNumbersMustBeFiniteFloats)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    // Puts the number under test first on the fourth line, which is why the errors are expected at
    // ":4:". The other two corners keep the facet's area above zero for the good values.
    auto facet = [](const std::string& x) {
        return "solid x\nfacet normal 0 0 1\nouter loop\nvertex " + x + " 0 0\nvertex 0 1 0\nvertex 0 0 1\nendloop\nendfacet\nendsolid\n";
    };
    // 1e39 and 1e308 fit a double but exceed float's largest value of about 3.4e38, and 1e400
    // exceeds both. The words and the hex form are accepted by the C library's strtod, so they
    // must be ruled out separately.
    for (const char* bad : {"1e39", "-1e39", "1e308", "1e400", "inf", "nan", "0x10", "1.5.2", "++1"}) {
        std::string error;
        EXPECT_TRUE(StlReader::ReadFile(VelmoraTest::WriteFile(dir / "bad.stl", facet(bad)), error).IsNull()) << bad;
        EXPECT_NE(error.find(":4: \"" + std::string(bad) + "\" is not a finite number"), std::string::npos) << error;
    }
    // 1e-50 is too small for a float and is accepted as 0: running out of range downwards is not
    // an error, unlike upwards.
    const std::pair<const char*, float> good[] = {
        {"+1.5", 1.5f}, {"-2e-3", -2e-3f}, {"1E+02", 100.0f}, {"1e-50", 0.0f}, {"3.4e38", 3.4e38f}, {".5", 0.5f}};
    for (const auto& [text, value] : good) {
        std::string error;
        TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "good.stl", facet(text)), error);
        ASSERT_FALSE(shape.IsNull()) << text << ": " << error;
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
        EXPECT_EQ(node.GetMesh()->positions[0].x, value) << text;
    }
}

// Corners near the end of float's range: the cross product of two edges
// overflows in float, so normals must come out finite and of unit length all
// the same.
TEST(StlReader, HugeFiniteCoordinatesGiveSoundNormals)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    // The value itself fits a float, but an edge from -big to big is 6e38 long and does not, so
    // even the subtraction has to be done in a wider type.
    const float big = 3.0e38f;
    std::string error;
    TopoShape shape = StlReader::ReadFile(
        VelmoraTest::WriteFile(dir / "big.stl", Binary({{-big, -big, 0, big, -big, 0, big, big, 0},
                                                      {-big, -big, 0, big, big, 0, -big, big, 0},
                                                      {0, 0, 0, 1e-30f, 0, 0, 0, 1e-30f, 0}})),
        error);
    ASSERT_FALSE(shape.IsNull()) << error;
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
    const TriangleMesh& mesh = *node.GetMesh();
    ASSERT_EQ(mesh.triangles.size(), 3u);
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        // The third facet tests the opposite end: its sides of 1e-30 give a cross product of
        // 1e-60, which a float rounds to zero, leaving no direction to normalise.
        const Vector3 n = mesh.FacetNormal(t);
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        EXPECT_NEAR(n.z, 1.0f, 1e-6);
    }
    EXPECT_EQ(mesh.positions[1].x, big);
}

TEST(StlReader, ReasonQuotesAHugeWordShortened)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const std::string word(10 * 1024 * 1024, 'w');
    // The long word stands in turn where a keyword, a number and the start of a facet are
    // expected, so each of these errors has to shorten what it quotes.
    for (const std::string& text : {"solid x\nfacet normal 0 0 1 outer " + word + "\n",
                                    "solid x\nfacet normal 0 0 " + word + "\n", "solid x\n" + word + "\n"}) {
        const std::string path = VelmoraTest::WriteFile(dir / "word.stl", "  " + text);
        std::string error;
        EXPECT_TRUE(StlReader::ReadFile(path, error).IsNull());
        // The message may exceed the path by less than 200 characters, although the word has over
        // ten million. Output on failure is cut to 300 characters so that a broken limit does not
        // flood the log.
        EXPECT_LT(error.size(), path.size() + 200) << error.substr(0, 300);
        EXPECT_NE(error.find("\"" + std::string(60, 'w') + "...\""), std::string::npos) << error.substr(0, 300);
    }
}

// An ASCII file of several chunks: words cut by chunk ends are read whole and
// lines are counted across them.
std::string ManyFacets(int count)
{
    // One header line, then seven lines per facet. The closing "endsolid" is left to the caller,
    // who may want to add a fault instead.
    std::string text = "solid many\n";
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(i);
        text += "  facet normal 0 0 1\n    outer loop\n      vertex " + x + " 0 0\n      vertex " + x +
                ".5 0 0\n      vertex " + x + " 1.25 0\n    endloop\n  endfacet\n";
    }
    return text;
}

TEST(StlReader, LargeAsciiFileReadsAcrossChunksWithProgress)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const int count = 40000;  // about 4 MB
    const std::string text = ManyFacets(count) + "endsolid many\n";
    const std::string path = VelmoraTest::WriteFile(dir / "many.stl", text);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    StlSummary summary;
    StlReader::Options options;
    // Collects each report as bytes done and bytes in total, to be checked once the read is over.
    options.progress = [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); };
    options.summary = &summary;
    std::string error;
    TopoShape shape = StlReader::ReadFile(path, error, options);
    ASSERT_FALSE(shape.IsNull()) << error;
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
    const TriangleMesh& mesh = *node.GetMesh();
    ASSERT_EQ(mesh.triangles.size(), static_cast<std::size_t>(count));
    // Looks at the last facet, number 39999, so a word lost or split wrongly at an earlier chunk
    // end would have shifted this value. Halves of this size are exact in a float, so equality is
    // fair.
    EXPECT_EQ(mesh.positions[3 * (count - 1) + 1].x, static_cast<float>(count - 1) + 0.5f);
    EXPECT_EQ(mesh.positions[3 * (count - 1) + 2].y, 1.25f);
    EXPECT_FALSE(summary.binary);
    EXPECT_EQ(summary.triangles, static_cast<std::uint64_t>(count));
    EXPECT_EQ(summary.degenerate, 0u);

    ASSERT_GE(reports.size(), 3u);
    // Progress must rise with each report: a repeated or falling value fails, and the last one
    // must equal the file's size.
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports.back().first, text.size());
    EXPECT_EQ(reports.back().second, text.size());

    // A fault far into the file names its line.
    const std::string damaged = ManyFacets(count) + "  facet normal 0 0 1\n    outer lop\n";
    EXPECT_TRUE(StlReader::ReadFile(VelmoraTest::WriteFile(dir / "damaged.stl", damaged), error).IsNull());
    EXPECT_NE(error.find(":" + std::to_string(2 + 7 * count + 1) + ": \"loop\" expected, found \"lop\""),
              std::string::npos)
        << error;
}

TEST(StlReader, CancelStopsTheReadWithNoShape)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    // 60000 records take about 3 MB, enough for the binary read to need more than one chunk and so
    // have a point at which to stop.
    std::vector<std::array<float, 9>> facets(60000, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    for (const std::string& bytes : {ManyFacets(40000) + "endsolid\n", Binary(facets)}) {
        const std::string path = VelmoraTest::WriteFile(dir / "cancel.stl", bytes);
        std::atomic<bool> cancel(false);
        int calls = 0;
        StlReader::Options options;
        options.cancel = &cancel;
        // Cancels from inside the first report, so the read is certainly under way when the flag
        // changes.
        options.progress = [&](std::uint64_t, std::uint64_t) {
            ++calls;
            cancel = true;
        };
        std::string error;
        EXPECT_TRUE(StlReader::ReadFile(path, error, options).IsNull());
        // A cancelled read fails like any other: a null shape and a message that starts with the
        // path.
        EXPECT_EQ(error, path + ": reading was cancelled");
        EXPECT_EQ(calls, 1);  // stopped at the next chunk
    }
}

TEST(StlReader, SummaryCountsDegenerateFacets)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    auto facets = Square;
    // Two corners coincide, so this facet has no area. That does not fail the read as long as
    // others have one: it counts among the 3 triangles and as the 1 degenerate.
    facets.push_back({5, 5, 5, 5, 5, 5, 6, 6, 6});
    StlSummary summary;
    StlReader::Options options;
    options.summary = &summary;
    std::string error;
    TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "some.stl", Binary(facets)), error, options);
    ASSERT_FALSE(shape.IsNull()) << error;
    EXPECT_TRUE(summary.binary);
    EXPECT_EQ(summary.triangles, 3u);
    EXPECT_EQ(summary.degenerate, 1u);
}

// A roof of n x n cells, two facets each, with a ridge along its middle: its
// feature edges are the outline and the ridge.
std::vector<std::array<float, 9>> Roof(int n)
{
    // Heights fall by 2 per cell away from the middle. For n = 4 they are -4, -2, 0, -2, -4; for
    // an odd n such as 3 they are -3, -1, -1, -3, which leaves a flat strip between two folds.
    auto z = [n](int i) { return -std::abs(static_cast<float>(2 * i - n)); };
    std::vector<std::array<float, 9>> facets;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x0 = float(i), x1 = float(i + 1), y0 = float(j), y1 = float(j + 1);
            // The height depends on i alone, so both facets of a cell lie in one plane and their
            // shared diagonal must not count as a feature edge.
            facets.push_back({x0, y0, z(i), x1, y0, z(i + 1), x1, y1, z(i + 1)});
            facets.push_back({x0, y0, z(i), x1, y1, z(i + 1), x0, y1, z(i)});
        }
    return facets;
}

// A read that leaves the feature edges out returns the mesh the views can
// show at once; the node finds the very edges the full read gives, and
// keeps them beside its mesh without a copy of it.
class EdgesLaterTest : public ::testing::TestWithParam<int>
{
};

TEST_P(EdgesLaterTest, NodeFindsTheEdgesTheFullReadGives)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const int cells = GetParam();
    // A parameter of 0 stands for the tetrahedron fixture; other values are the roof's cells per
    // side.
    const std::string path =
        cells == 0 ? Fixture("tetrahedron.stl") : VelmoraTest::WriteFile(dir / "roof.stl", Binary(Roof(cells)));
    std::string error;
    const TopoShape full = StlReader::ReadFile(path, error);
    ASSERT_FALSE(full.IsNull()) << error;
    StlReader::Options options;
    // The only setting that differs between the two reads, so any difference in the edges comes
    // from finding them later.
    options.featureEdges = false;
    const TopoShape lean = StlReader::ReadFile(path, error, options);
    ASSERT_FALSE(lean.IsNull()) << error;

    const EntitySceneNode complete = TopoShapeConvert().ToEntityNode(full, 0);
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(lean, 0);
    // Without this check, two empty lists would compare equal below and the test would prove
    // nothing.
    ASSERT_FALSE(complete.GetMesh()->edges.empty());
    EXPECT_TRUE(node.GetMesh()->edges.empty());
    EXPECT_EQ(node.GetMesh(), TopoShapeConvert().ToEntityNode(lean, 0.5f).GetMesh());  // shared, not tessellated
    EXPECT_EQ(node.GetMesh()->positions.size(), complete.GetMesh()->positions.size());

    // Starts with a made-up edge to show that the result replaces the vector's content instead of
    // being added to it.
    std::vector<std::array<int, 2>> edges{{7, 7}};
    ASSERT_TRUE(node.FindFeatureEdges(edges));
    // Comparing the vectors covers the order of the edges and of their two ends, not just which
    // edges were found.
    EXPECT_EQ(edges, complete.GetMesh()->edges);
    const TriangleMesh* mesh = node.GetMesh();
    node.SetFeatureEdges(edges);
    EXPECT_EQ(node.GetFeatureEdges(), edges);
    // The same address as before the call: storing edges on the node must not make it copy the
    // shared mesh.
    EXPECT_EQ(node.GetMesh(), mesh);
    EXPECT_TRUE(node.GetMesh()->edges.empty());
}

// The roof of 3 cells has 18 facets and an uneven middle, the one of 160 has 51200, so a search
// that treats large meshes differently is covered too.
INSTANTIATE_TEST_SUITE_P(Meshes, EdgesLaterTest, ::testing::Values(0, 3, 160),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Tetrahedron") : "Roof" + std::to_string(info.param);
                         });

TEST(StlReader, FindingEdgesStopsOnCancelAndNullNodesHaveNone)
{
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    StlReader::Options options;
    options.featureEdges = false;
    std::string error;
    const TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "roof.stl", Binary(Roof(40))), error, options);
    ASSERT_FALSE(shape.IsNull()) << error;
    const EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
    // Already set before the search begins, so the outcome does not depend on timing.
    const std::atomic<bool> cancel{true};
    std::vector<std::array<int, 2>> edges{{0, 1}};
    EXPECT_FALSE(node.FindFeatureEdges(edges, EntitySceneNode::FeatureEdgeAngle, &cancel));
    // A stopped search leaves the vector empty, so the caller cannot mistake old or partial edges
    // for a result.
    EXPECT_TRUE(edges.empty());

    EntitySceneNode none;
    edges = {{0, 1}};
    EXPECT_FALSE(none.FindFeatureEdges(edges));
    EXPECT_TRUE(edges.empty());
    // A null node has nowhere to keep edges, so they are dropped and reading them back gives an
    // empty list.
    none.SetFeatureEdges({{0, 1}});
    EXPECT_TRUE(none.GetFeatureEdges().empty());
}

// Binary records are turned into facets on several cores: the first corner
// that is not finite is the one named, wherever the split falls, and the
// summary counts exactly the facets before it.
class BinarySplitTest : public ::testing::TestWithParam<int>
{
protected:
    // Runs even when an ASSERT ends the test early, so the setting does not carry over to later
    // tests in the same process.
    void TearDown() override { Probe::SetSplitting(0); }
};

TEST_P(BinarySplitTest, FirstCornerNotFiniteIsNamedAndCountsStopBeforeIt)
{
    Probe::SetSplitting(GetParam());
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::array<float, 9>> facets;
    for (int i = 0; i < 30000; ++i) {
        const float x = float(i);
        // Facets 3, 13, 23 and so on have three equal corners, which spreads the degenerate ones
        // evenly over the parts and lets the counts be worked out by hand.
        if (i % 10 == 3)
            facets.push_back({x, 0, 0, x, 0, 0, x, 0, 0});  // no area
        else
            facets.push_back({x, 0, 0, x + 0.5f, 0, 0, x, 1.25f, 0});
    }
    // Two bad facets, in what become different parts; the first is named.
    facets[20001][4] = nan;
    // Infinity here and NaN in the earlier facet: both kinds must be caught. A part that reaches
    // this facet first must still give way to the lower index.
    facets[25000][0] = std::numeric_limits<float>::infinity();
    StlSummary summary;
    StlReader::Options options;
    options.summary = &summary;
    std::string error;
    const std::string path = VelmoraTest::WriteFile(dir / "bad.stl", Binary(facets));
    EXPECT_TRUE(StlReader::ReadFile(path, error, options).IsNull());
    // Index 20001 is the 20002nd triangle when counted from 1, and exactly 20001 facets come
    // before it, which is what the summary must say.
    EXPECT_EQ(error, path + ": triangle 20002 has a corner that is not a finite number");
    EXPECT_EQ(summary.triangles, 20001u);
    EXPECT_EQ(summary.degenerate, 2000u);  // i % 10 == 3 for i < 20001

    facets[20001][4] = 0.0f;
    // The facet started at x = 25000. With 0 it becomes a long sliver that still has an area, so
    // the degenerate count below stays at 3000.
    facets[25000][0] = 0.0f;
    ASSERT_FALSE(StlReader::ReadFile(VelmoraTest::WriteFile(dir / "good.stl", Binary(facets)), error, options).IsNull())
        << error;
    // The same summary object served the failed read, so 30000 shows that a read starts its counts
    // afresh rather than adding to the old ones.
    EXPECT_EQ(summary.triangles, 30000u);
    EXPECT_EQ(summary.degenerate, 3000u);
}

INSTANTIATE_TEST_SUITE_P(Parts, BinarySplitTest, ::testing::Values(0, 1, 3, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "_parts"; });

// ASCII facets written in many ways. Each layout, repeated over more than a
// chunk of the file, reads into the same corners as the plain layout and
// gives a fault after it the line it is on.
struct AsciiLayout
{
    const char* name;
    std::string facet;  // one facet: corners (i, 0, 0), (i + 0.5, 0, 0), (i, 1.25, 0) for I = i
    // Empty for most layouts; text placed here belongs between facets, and the damaged facet is
    // built without it.
    std::string between = "";  // after each facet
};

std::string Layout(const std::string& facet, int i)
{
    std::string text = facet;
    const std::string x = std::to_string(i);
    for (std::size_t at; (at = text.find('I')) != std::string::npos;)
        text.replace(at, 1, x);
    return text;
}

// Where word stands last as a whole word (blanks around it).
std::size_t LastWord(const std::string& text, const std::string& word)
{
    // Searching for "loop" first meets the end of "endloop"; the letter before it rules that match
    // out and the search goes on to "outer loop". A match at position 0 is not accepted, which
    // also keeps at - 1 from wrapping round.
    for (std::size_t at = text.rfind(word); at != std::string::npos && at > 0; at = text.rfind(word, at - 1)) {
        const std::size_t end = at + word.size();
        // The casts are needed because isspace is undefined for negative values, which a plain
        // char may have.
        if (std::isspace(static_cast<unsigned char>(text[at - 1])) && end < text.size() &&
            std::isspace(static_cast<unsigned char>(text[end])))
            return at;
    }
    return std::string::npos;
}

class AsciiLayoutTest : public ::testing::TestWithParam<std::tuple<AsciiLayout, int>>
{
protected:
    void TearDown() override { Probe::SetSplitting(0); }
};

// Read whole, and split into parts (runs of facets are read on several
// cores, cut at facet ends).
TEST_P(AsciiLayoutTest, ReadsTheSameCornersAndCountsItsLines)
{
    const AsciiLayout& layout = std::get<0>(GetParam());
    Probe::SetSplitting(std::get<1>(GetParam()));
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    // More than the first chunk of the file.
    const int count = static_cast<int>((1u << 20) / layout.facet.size()) + 100;
    std::string text = "solid layouts\n";
    for (int i = 0; i < count; ++i)
        text += Layout(layout.facet, i) + layout.between;
    std::string error;
    TopoShape shape = StlReader::ReadFile(VelmoraTest::WriteFile(dir / "good.stl", text + "endsolid\n"), error);
    ASSERT_FALSE(shape.IsNull()) << error;
    EntitySceneNode node = TopoShapeConvert().ToEntityNode(shape, 0);
    const TriangleMesh& mesh = *node.GetMesh();
    ASSERT_EQ(mesh.positions.size(), 3u * count);
    for (int i = 0; i < count; ++i) {
        // Checks the facet's own number in each one, so parts joined in the wrong order or a facet
        // lost at a cut would show at once.
        ASSERT_EQ(mesh.positions[3 * i].x, float(i)) << i;
        ASSERT_EQ(mesh.positions[3 * i + 1].x, float(i) + 0.5f) << i;
        ASSERT_EQ(mesh.positions[3 * i + 2].y, 1.25f) << i;
        ASSERT_EQ(mesh.positions[3 * i + 2].z, 0.0f) << i;
    }

    // A word out of place in the next facet, on the line it is on.
    const std::string bad = Layout(layout.facet, count);
    for (const char* word : {"normal", "loop", "vertex", "endloop", "endfacet"}) {
        const std::size_t at = LastWord(bad, word);
        ASSERT_NE(at, std::string::npos) << word;
        // The text ends after this facet with no "endsolid", but the wrong word comes first and
        // must be the error reported.
        const std::string damaged = text + bad.substr(0, at) + "wrong" + bad.substr(at + std::strlen(word));
        // The expected line is one more than the newlines before the word. Only '\n' counts, so a
        // "\r\n" pair is one line end and blank lines are included.
        const auto line = std::count(damaged.begin(), damaged.begin() + text.size() + at, '\n') + 1;
        EXPECT_TRUE(StlReader::ReadFile(VelmoraTest::WriteFile(dir / "bad.stl", damaged), error).IsNull());
        EXPECT_NE(error.find(":" + std::to_string(line) + ": \"" + word + "\" expected, found \"wrong\""), std::string::npos)
            << word << ": " << error;
    }
}

// Seven layouts, each read with three splitting values. The long words only add zeros, and the
// exponent forms spell the same numbers, 125e-2 being 1.25, so one set of expected corners serves
// them all. The last layout names its solids "endfacet", which tempts a reader that cuts parts at
// that word to cut outside a facet.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AsciiLayoutTest,
    ::testing::Combine(::testing::Values(
        AsciiLayout{"indented", "  facet normal 0 0 1\n    outer loop\n      vertex I 0 0\n      vertex I.5 0 0\n"
                                "      vertex I 1.25 0\n    endloop\n  endfacet\n"},
        AsciiLayout{"one_line_with_tabs", "facet\tnormal\t0 0 1\touter\tloop\tvertex\tI 0 0\tvertex I.5 0 0\tvertex I 1.25 0\tendloop\tendfacet\n"},
        AsciiLayout{"crlf_and_blank_lines", "facet normal 0 0 1\r\n\r\nouter loop\r\nvertex I 0 0\r\nvertex I.5 0 0\r\n"
                                            "vertex I 1.25 0\r\nendloop\r\n\r\nendfacet\r\n"},
        AsciiLayout{"signs_and_exponents", "facet normal +0 -0 1e0\nouter loop\nvertex +I 0E0 -0\nvertex I.5 +0.0 0e-3\n"
                                           "vertex I 125e-2 +.0\nendloop\nendfacet\n"},
        AsciiLayout{"long_words", "facet normal 0 0 1\nouter loop\nvertex I 0 0\nvertex I.50000000000000000000000000000000000"
                                  "000000000000000000000000000000000000000000 0 0\nvertex I 1.25 "
                                  "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000\nendloop\nendfacet\n"},
        AsciiLayout{"blanks_beyond_a_facets_reach", "facet normal 0 0 1\nouter loop\nvertex I 0 0\nvertex I.5 0 0" +
                                                        std::string(5000, ' ') + "\nvertex I 1.25 0\nendloop\nendfacet\n"},
        AsciiLayout{"a_solid_per_facet_named_endfacet", "facet normal 0 0 1\nouter loop\nvertex I 0 0\nvertex I.5 0 0\n"
                                                        "vertex I 1.25 0\nendloop\nendfacet\n", "endsolid endfacet\nsolid endfacet\n"}),
                       ::testing::Values(0, 1, 7)),
    [](const ::testing::TestParamInfo<std::tuple<AsciiLayout, int>>& info) {
        // Joins the layout's name and the splitting value, as in "indented_in_7_parts", which
        // keeps the combined names unique.
        return std::string(std::get<0>(info.param).name) + "_in_" + std::to_string(std::get<1>(info.param)) + "_parts";
    });

} // namespace
