// Costs of the platform's file readers, each against what a user would
// otherwise pick, measured in the same run:
//   STL (binary and ASCII, 10^6 and 10^7 facets)
//                           StlReader::ReadFile and the node the views draw:
//                           the mesh alone, shown first as the demo shows it;
//                           the mesh with its feature edges in one read; the
//                           mesh and then its edges found after; and apart,
//                           the edge search and handing its edges to the node;
//                           beside admesh's plain read
//                           (and its read with the neighbour search) and
//                           assimp's import, in alternating rounds; medians,
//                           ranges, and the peak memory of one read per facet
//                           (in a child process of its own);
//   command file            a file whose records are full of character
//                           references against one of the same size without
//                           any (the reference scan is one linear pass);
//   command file read       UiCommandManager::LoadFromFile of 10,000 and
//                           100,000 records against pugixml's own parse of
//                           the same bytes with the same options, in
//                           alternating rounds.
// VELMORA_BENCH_STL_MAX (facets, default 10000000) leaves the larger sizes out.
#include <VelmoraAPI/EntitySceneNode.h>
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/UiCommandManager.h>

#include <pugixml.hpp>

#ifdef VELMORA_BENCH_ADMESH
#include <admesh/stl.h>
#endif
#ifdef VELMORA_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

double Median(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A smooth height field over a grid, two facets per cell, with the corners
// written once per facet as exporters write them: a part whose feature edges
// are its rim and the few creases of the surface.
struct Grid
{
    int side;
    std::size_t Facets() const { return 2 * static_cast<std::size_t>(side) * side; }
    float Height(int i, int j) const { return 3.0f * std::sin(0.02f * i) * std::cos(0.03f * j); }

    template <typename Facet>
    void ForEachFacet(Facet facet) const
    {
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                const float quad[4][3] = {{float(i), float(j), Height(i, j)},
                                          {float(i + 1), float(j), Height(i + 1, j)},
                                          {float(i + 1), float(j + 1), Height(i + 1, j + 1)},
                                          {float(i), float(j + 1), Height(i, j + 1)}};
                facet(quad[0], quad[1], quad[2]);
                facet(quad[0], quad[2], quad[3]);
            }
        }
    }
};

void WriteBinary(const std::string& path, const Grid& grid)
{
    std::ofstream out(path, std::ios::binary);
    char header[84] = "grid";
    const std::uint32_t count = static_cast<std::uint32_t>(grid.Facets());
    std::memcpy(header + 80, &count, 4);
    out.write(header, 84);
    grid.ForEachFacet([&](const float* a, const float* b, const float* c) {
        char record[50] = {};
        std::memcpy(record + 12, a, 12);
        std::memcpy(record + 24, b, 12);
        std::memcpy(record + 36, c, 12);
        out.write(record, 50);
    });
}

void WriteAscii(const std::string& path, const Grid& grid)
{
    std::ofstream out(path, std::ios::binary);
    out << "solid grid\n";
    std::string text;
    grid.ForEachFacet([&](const float* a, const float* b, const float* c) {
        text = "  facet normal 0 0 1\n    outer loop\n";
        for (const float* v : {a, b, c}) {
            text += "      vertex";
            for (int k = 0; k < 3; ++k) {
                char number[32] = {' '};
                text.append(number, std::to_chars(number + 1, number + sizeof number, v[k]).ptr);
            }
            text += '\n';
        }
        text += "    endloop\n  endfacet\n";
        out << text;
    });
    out << "endsolid grid\n";
}

struct Figure
{
    double median = 0, low = 0, high = 0;
};

Figure Summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

struct Reader
{
    const char* name;
    std::function<void(const std::string&)> read;
};

// The peak memory of one read above what the process held before it, in a
// child process so that no earlier read's pages count.
double PeakBytes(const Reader& reader, const std::string& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    auto statusKilobytes = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0)
                return std::atof(line.c_str() + std::strlen(field));
        }
        return -1.0;
    };
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // restarts the peak at the current size
        const double before = statusKilobytes("VmRSS:");
        reader.read(path);
        const double peak = (statusKilobytes("VmHWM:") - before) * 1024.0;
        if (::write(pipeEnds[1], &peak, sizeof peak) != sizeof peak)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    double peak = -1;
    if (child < 0 || ::read(pipeEnds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return peak;
}

// Runs the readers in turn, round after round, the order reversed every
// other round so that neither profits from coming second; prints each one's
// median, range and peak memory, and its ratio to the first, the peer.
void Compare(const char* form, const std::string& path, std::size_t facets, int rounds, const std::vector<Reader>& readers)
{
    std::vector<std::vector<double>> times(readers.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < readers.size(); ++k) {
            const std::size_t r = round % 2 ? readers.size() - 1 - k : k;
            const auto start = std::chrono::steady_clock::now();
            readers[r].read(path);
            times[r].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const Figure peer = Summarise(times[0]);
    for (std::size_t r = 0; r < readers.size(); ++r) {
        const Figure f = Summarise(times[r]);
        std::printf("STL %s, %zu facets (%.0f MB), %s: %.0f ms (%.0f-%.0f over %d rounds), peak %.0f B per facet, "
                    "ratio to %s %.2f\n",
                    form, facets, std::filesystem::file_size(path) / 1e6, readers[r].name, f.median * 1e3,
                    f.low * 1e3, f.high * 1e3, rounds, PeakBytes(readers[r], path) / facets, readers[0].name,
                    f.median / peer.median);
    }
    std::fflush(stdout);
}

void Fail(const char* who, const std::string& what)
{
    std::fprintf(stderr, "bench_readers: %s: %s\n", who, what.c_str());
    std::exit(1);
}

// What a user's read costs: the file read into a shape and the node the
// views draw made of it.
const Reader Ours{"StlReader (mesh and feature edges)", [](const std::string& path) {
                      std::string error;
                      const Tarvo::API::TopoShape shape = Tarvo::API::StlReader::ReadFile(path, error);
                      if (shape.IsNull())
                          Fail("StlReader", error);
                      if (!Tarvo::API::TopoShapeConvert().ToEntityNode(shape, 0.0f).GetMesh())
                          Fail("StlReader", "no node for " + path);
                  }};

// What a user waits for before the first picture when the edges come
// later, as the demo reads: the mesh read without them and its node.
Tarvo::API::EntitySceneNode ShownFirst(const std::string& path)
{
    Tarvo::API::StlReader::Options options;
    options.featureEdges = false;
    std::string error;
    const Tarvo::API::TopoShape shape = Tarvo::API::StlReader::ReadFile(path, error, options);
    if (shape.IsNull())
        Fail("StlReader", error);
    Tarvo::API::EntitySceneNode node = Tarvo::API::TopoShapeConvert().ToEntityNode(shape, 0.0f);
    if (!node.GetMesh())
        Fail("StlReader", "no node for " + path);
    return node;
}

const Reader OursShownFirst{"StlReader (mesh shown first, edges after)",
                            [](const std::string& path) { ShownFirst(path); }};

// The whole work of that way, on one thread: the mesh, then its edges found
// and handed to the node. Its peak is what the read costs at most over its life.
const Reader OursThenEdges{"StlReader (mesh, then its edges found)", [](const std::string& path) {
                               Tarvo::API::EntitySceneNode node = ShownFirst(path);
                               std::vector<std::array<int, 2>> edges;
                               if (!node.FindFeatureEdges(edges))
                                   Fail("StlReader", "no edges for " + path);
                               node.SetFeatureEdges(std::move(edges));
                           }};

// The two steps after the mesh is shown, apart: the search on its worker, and
// handing the edges to the node, which is all the GUI thread does for them.
void EdgesAfterTheMesh(const std::string& path, int rounds)
{
    std::vector<double> search, handOver;
    std::size_t count = 0;
    for (int round = 0; round < rounds; ++round) {
        Tarvo::API::EntitySceneNode node = ShownFirst(path);
        std::vector<std::array<int, 2>> edges;
        auto start = std::chrono::steady_clock::now();
        if (!node.FindFeatureEdges(edges))
            Fail("StlReader", "no edges for " + path);
        search.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        count = edges.size();
        start = std::chrono::steady_clock::now();
        node.SetFeatureEdges(std::move(edges));
        handOver.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const Figure found = Summarise(search);
    std::printf("STL edges after the mesh is shown: %zu edges found on a worker in %.0f ms (%.0f-%.0f), handed to "
                "the node on the GUI thread in at most %.3f ms\n",
                count, found.median * 1e3, found.low * 1e3, found.high * 1e3,
                *std::max_element(handOver.begin(), handOver.end()) * 1e3);
    std::fflush(stdout);
}

#ifdef VELMORA_BENCH_ADMESH
const Reader AdmeshPlain{"admesh read", [](const std::string& path) {
                             stl_file stl = {};
                             stl_open(&stl, const_cast<char*>(path.c_str()));
                             if (stl_get_error(&stl))
                                 Fail("admesh", path);
                             stl_close(&stl);
                         }};
const Reader AdmeshNeighbours{"admesh read and neighbour search", [](const std::string& path) {
                                  stl_file stl = {};
                                  stl_open(&stl, const_cast<char*>(path.c_str()));
                                  if (stl_get_error(&stl))
                                      Fail("admesh", path);
                                  stl_check_facets_exact(&stl);
                                  stl_close(&stl);
                              }};
#endif

#ifdef VELMORA_BENCH_ASSIMP
const Reader AssimpImport{"assimp import", [](const std::string& path) {
                        Assimp::Importer importer;
                        const aiScene* scene = importer.ReadFile(path, 0);
                        if (!scene || scene->mNumMeshes == 0)
                            Fail("assimp", importer.GetErrorString());
                    }};
#endif

std::string CommandFile(bool references, std::size_t records)
{
    // The processing instruction keeps the file without references out of
    // the plain form, so that both go through the same reader and the ratio
    // is what the references cost.
    std::string text = references ? "<UiCommands>\n" : "<?bench?>\n<UiCommands>\n";
    const std::string value = references ? [] { std::string v; for (int i = 0; i < 10; ++i) v += "&#65;"; return v; }()
                                         : std::string(50, 'A');
    for (std::size_t i = 0; i < records; ++i)
        text += "<Command Id=\"C" + std::to_string(i) + "\" UiName=\"" + value + "\"/>\n";
    return text + "</UiCommands>\n";
}

// Records as an application's command file has them: every field of a
// command filled, a separator after every tenth, some toolbars first.
std::string TypicalCommandFile(std::size_t records)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n";
    for (int bar = 0; bar < 10; ++bar)
        text += "  <ToolBar Name=\"ToolBar" + std::to_string(bar) +
                "\" Orientation=\"Horizontal\" DockArea=\"TopToolBarArea\"/>\n";
    for (std::size_t i = 0; i < records; ++i) {
        const std::string n = std::to_string(i);
        const std::string menu = "Menu " + std::to_string(i % 20);
        text += "  <Command Id=\"Command" + n + "\" UiName=\"&amp;Command " + n + "...\" Tooltip=\"Runs command number " +
                n + "\" Icon=\":/res/command.png\"" + (i % 7 == 0 ? " Checkable=\"true\"" : "") + " MenuBar=\"" + menu +
                "\"" + (i % 3 == 0 ? " ToolBar=\"ToolBar" + std::to_string(i % 10) + "\"" : "") + "/>\n";
        if (i % 10 == 9)
            text += "  <Command Id=\"-\" MenuBar=\"" + menu + "\"/>\n";
    }
    return text + "</UiCommands>\n";
}

struct Spread
{
    double median, low, high;
};

Spread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

// The platform's read of a command file of that many records beside
// pugixml's parse of the same bytes, already in memory, with the options the
// reader gives it. The two take turns, round by round, so that whatever the
// machine does meanwhile falls on both alike.
void CompareCommandFileRead(const std::filesystem::path& dir, std::size_t records)
{
    const std::string path = (dir / ("commands-" + std::to_string(records) + ".xml")).string();
    const std::string bytes = TypicalCommandFile(records);
    Write(path, bytes);
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment;
    const int rounds = records >= 100000 ? 11 : 41;
    std::vector<double> readerTimes, pugixmlTimes;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        {
            Tarvo::API::UiCommandManager manager;
            if (!manager.LoadFromFile(path)) {
                std::fprintf(stderr, "bench_readers: %s\n", manager.GetLastError().c_str());
                std::exit(1);
            }
        }
        auto middle = std::chrono::steady_clock::now();
        {
            pugi::xml_document document;
            if (!document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8)) {
                std::fprintf(stderr, "bench_readers: pugixml refused the command file\n");
                std::exit(1);
            }
        }
        auto end = std::chrono::steady_clock::now();
        readerTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        pugixmlTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    const Spread reader = SpreadOf(readerTimes);
    const Spread pugixml = SpreadOf(pugixmlTimes);
    const double megabytes = bytes.size() / 1e6;
    std::printf("command file read (%zu records, %.1f MB, %d rounds): UiCommandManager %.2f ms (%.2f-%.2f, %.0f MB/s), "
                "pugixml load_buffer %.2f ms (%.2f-%.2f, %.0f MB/s), ratio %.2f\n",
                records, megabytes, rounds, reader.median, reader.low, reader.high, megabytes / reader.median * 1e3,
                pugixml.median, pugixml.low, pugixml.high, megabytes / pugixml.median * 1e3,
                reader.median / pugixml.median);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_readers." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    // --commands [N]: only the command file reads against pugixml (of N
    // records), for a profiler.
    const bool commandsOnly = argc > 1 && std::strcmp(argv[1], "--commands") == 0;
    // --stl: only the STL reads.
    const bool stlOnly = argc > 1 && std::strcmp(argv[1], "--stl") == 0;
    if (commandsOnly && argc > 2) {
        CompareCommandFileRead(dir, std::strtoul(argv[2], nullptr, 10));
    } else if (!stlOnly) {
        for (std::size_t records : {std::size_t(10000), std::size_t(100000)})
            CompareCommandFileRead(dir, records);
    }
    if (commandsOnly) {
        std::filesystem::remove_all(dir);
        return 0;
    }

    const char* maxText = std::getenv("VELMORA_BENCH_STL_MAX");
    const double maxFacets = maxText ? std::atof(maxText) : 1e7;
#ifndef VELMORA_BENCH_ADMESH
    std::printf("STL binary: admesh is absent (install libadmesh-dev), no peer figure\n");
#endif
#ifndef VELMORA_BENCH_ASSIMP
    std::printf("STL ASCII: assimp is absent (install libassimp-dev), no peer figure\n");
#endif
    // About 10^6 and 10^7 facets.
    for (const Grid grid : {Grid{707}, Grid{2236}}) {
        if (grid.Facets() > maxFacets * 1.01)
            continue;
        const int rounds = grid.Facets() < 5000000 ? 7 : 3;
        const std::string binary = (dir / "grid-binary.stl").string();
        WriteBinary(binary, grid);
        std::vector<Reader> binaryReaders;
#ifdef VELMORA_BENCH_ADMESH
        binaryReaders = {AdmeshPlain, OursShownFirst, Ours, OursThenEdges, AdmeshNeighbours};
#else
        binaryReaders = {OursShownFirst, Ours, OursThenEdges};
#endif
        Compare("binary", binary, grid.Facets(), rounds, binaryReaders);
        EdgesAfterTheMesh(binary, rounds);
        std::filesystem::remove(binary);

        const std::string ascii = (dir / "grid-ascii.stl").string();
        WriteAscii(ascii, grid);
        std::vector<Reader> asciiReaders;
#ifdef VELMORA_BENCH_ASSIMP
        asciiReaders = {AssimpImport, OursShownFirst, Ours};
#else
        asciiReaders = {OursShownFirst, Ours};
#endif
        Compare("ASCII", ascii, grid.Facets(), rounds, asciiReaders);
        std::filesystem::remove(ascii);
    }
    if (stlOnly) {
        std::filesystem::remove_all(dir);
        return 0;
    }

    const std::string withReferences = (dir / "references.xml").string();
    const std::string without = (dir / "plain.xml").string();
    Write(withReferences, CommandFile(true, 20000));  // 200,000 references
    Write(without, CommandFile(false, 20000));
    auto load = [](const std::string& path) {
        Tarvo::API::UiCommandManager manager;
        if (!manager.LoadFromFile(path)) {
            std::fprintf(stderr, "bench_readers: %s\n", manager.GetLastError().c_str());
            std::exit(1);
        }
    };
    const double plainTime = Median([&] { load(without); });
    const double referenceTime = Median([&] { load(withReferences); });
    std::printf("command file with 200,000 character references (%.1f MB): %.1f ms, same size without references "
                "%.1f ms, ratio %.2f\n",
                std::filesystem::file_size(withReferences) / 1e6, referenceTime * 1e3, plainTime * 1e3,
                referenceTime / plainTime);

    std::filesystem::remove_all(dir);
    return 0;
}
