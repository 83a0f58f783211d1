// Costs of the platform's file readers, each as a ratio to a floor run in the
// same process on the same file:
//   STL (ASCII and binary)  StlReader::ReadFile, the mesh with its feature
//                           edges made, against reading the bytes and
//                           converting every number with strtof;
//   command file            a file whose records are full of character
//                           references against one of the same size without
//                           any (the reference scan is one linear pass);
//   command file read       UiCommandManager::LoadFromFile of 10,000 and
//                           100,000 records against pugixml's own parse of
//                           the same bytes with the same options, in
//                           alternating rounds.
// Each figure is the median of five runs unless it says otherwise.
#include <VelmoraAPI/StlReader.h>
#include <VelmoraAPI/UiCommandManager.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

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

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A closed surface-like soup: a grid of quads with shared corners, as exporters write it.
std::vector<float> GridFacets(int side)
{
    std::vector<float> corners;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(0.0f, 1.0f);
    std::vector<float> z((side + 1) * (side + 1));
    for (float& v : z)
        v = height(random);
    auto at = [&](int i, int j) { return z[i * (side + 1) + j]; };
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const float quad[4][3] = {{float(i), float(j), at(i, j)},
                                      {float(i + 1), float(j), at(i + 1, j)},
                                      {float(i + 1), float(j + 1), at(i + 1, j + 1)},
                                      {float(i), float(j + 1), at(i, j + 1)}};
            for (int c : {0, 1, 2, 0, 2, 3})
                corners.insert(corners.end(), quad[c], quad[c] + 3);
        }
    }
    return corners;
}

std::string Ascii(const std::vector<float>& corners)
{
    std::string text = "solid grid\n";
    char line[128];
    for (std::size_t f = 0; f < corners.size() / 9; ++f) {
        text += "  facet normal 0 0 1\n    outer loop\n";
        for (int k = 0; k < 3; ++k) {
            const float* v = &corners[f * 9 + k * 3];
            std::snprintf(line, sizeof line, "      vertex %e %e %e\n", v[0], v[1], v[2]);
            text += line;
        }
        text += "    endloop\n  endfacet\n";
    }
    return text + "endsolid grid\n";
}

std::string Binary(const std::vector<float>& corners)
{
    const std::uint32_t count = static_cast<std::uint32_t>(corners.size() / 9);
    std::string bytes(84 + 50 * static_cast<std::size_t>(count), '\0');
    std::memcpy(&bytes[80], &count, 4);
    for (std::uint32_t f = 0; f < count; ++f)
        std::memcpy(&bytes[84 + 50 * f + 12], &corners[f * 9], 36);
    return bytes;
}

// The floor of an ASCII reader: the bytes, and every number converted.
double AsciiFloor(const std::string& path)
{
    double sum = 0;
    std::string text = ReadAll(path);
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-') {
            char* end;
            sum += std::strtof(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    return sum;
}

double BinaryFloor(const std::string& path)
{
    std::string bytes = ReadAll(path);
    double sum = 0;
    for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        float v[12];
        std::memcpy(v, &bytes[at], 48);
        for (float x : v)
            sum += x;
    }
    return sum;
}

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
    if (commandsOnly && argc > 2) {
        CompareCommandFileRead(dir, std::strtoul(argv[2], nullptr, 10));
    } else {
        for (std::size_t records : {std::size_t(10000), std::size_t(100000)})
            CompareCommandFileRead(dir, records);
    }
    if (commandsOnly) {
        std::filesystem::remove_all(dir);
        return 0;
    }

    const std::vector<float> corners = GridFacets(300);  // 180,000 facets
    const std::string ascii = (dir / "grid-ascii.stl").string();
    const std::string binary = (dir / "grid-binary.stl").string();
    Write(ascii, Ascii(corners));
    Write(binary, Binary(corners));
    const std::size_t facets = corners.size() / 9;

    for (const auto& [name, path, floor] :
         {std::make_tuple("ASCII", ascii, &AsciiFloor), std::make_tuple("binary", binary, &BinaryFloor)}) {
        volatile double sink = 0;
        const double floorTime = Median([&] { sink = sink + floor(path); });
        const double readTime = Median([&] {
            std::string error;
            if (Tarvo::API::StlReader::ReadFile(path, error).IsNull()) {
                std::fprintf(stderr, "bench_readers: %s\n", error.c_str());
                std::exit(1);
            }
        });
        std::printf("STL %s read (%zu facets, %.0f MB): StlReader %.0f ms, bytes and numbers only %.0f ms, ratio %.2f\n",
                    name, facets, std::filesystem::file_size(path) / 1e6, readTime * 1e3, floorTime * 1e3,
                    readTime / floorTime);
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
