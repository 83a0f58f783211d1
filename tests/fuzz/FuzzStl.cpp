// Takes each input as an STL file, binary or ASCII, read by the platform's
// reader as the demo reads a file named on its command line. A read either
// gives a mesh and no error, or a null shape and an error naming the file;
// what it counted must agree with that.
#include "FuzzTarget.h"

#include <VelmoraAPI/StlReader.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string g_Path;

[[noreturn]] void Inconsistent(const char* what)
{
    std::fprintf(stderr, "fuzz_stl: inconsistency: %s\n", what);
    std::abort();
}

} // namespace

void FuzzInitialize(int*, char***)
{
    if (!g_Path.empty())
        return;
    char folder[] = "/tmp/velmora-fuzz-stl-XXXXXX";
    if (!mkdtemp(folder))
        Inconsistent("no temporary folder");
    g_Path = std::string(folder) + "/input.stl";
    // The folder goes with the process.
    std::atexit([] {
        unlink(g_Path.c_str());
        rmdir(g_Path.substr(0, g_Path.rfind('/')).c_str());
    });
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(g_Path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        Inconsistent("cannot write the input file");

    Tarvo::API::StlSummary summary;
    Tarvo::API::StlReader::Options options;
    std::uint64_t lastDone = 0;
    bool progressBackwards = false;
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        progressBackwards = progressBackwards || done < lastDone || done > total || total != size;
        lastDone = done;
    };
    options.summary = &summary;
    std::string error;
    const Tarvo::API::TopoShape shape = Tarvo::API::StlReader::ReadFile(g_Path, error, options);

    if (shape.IsNull() == error.empty())
        Inconsistent("a read gave a shape with an error, or neither");
    if (!shape.IsNull() && shape.GetKind() != Tarvo::API::TopoShape::Kind::Mesh)
        Inconsistent("a read gave a shape that is not a mesh");
    if (!error.empty() && error.compare(0, g_Path.size(), g_Path) != 0)
        Inconsistent("an error does not name the file");
    if (summary.degenerate > summary.triangles)
        Inconsistent("more degenerate facets than facets");
    if (summary.binary && summary.triangles > size / 50)
        Inconsistent("more binary facets than the file holds");
    if (progressBackwards)
        Inconsistent("progress went backwards or past the file's size");
}
