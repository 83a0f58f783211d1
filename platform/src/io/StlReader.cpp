#include <VelmoraAPI/StlReader.h>

#include <VelmoraAPI/EntitySceneNode.h>

#include "core/Parallel.h"
#include "core/Quoted.h"
#include "io/FacetScanner.h"
#include "io/RegularFile.h"
#include "scene/Tessellator.h"
#include "scene/VectorMath.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace Tarvo {
namespace API {

namespace {

// Ends a read from deep inside the parser, with the message after the path
// and the line it concerns (0: none, the file as a whole).
struct ReadStop
{
    std::string reason;
    int line = 0;
};

// The file's bytes, a chunk at a time, so that a large file is never held in
// memory whole. Reports progress and honours the cancel flag per chunk.
class Source
{
public:
    static constexpr std::size_t ChunkSize = 1u << 20;

    Source(RegularFile& file, const StlReader::Options& options)
        : m_File(file), m_Options(options), m_Buffer(ChunkSize)
    {
    }

    // The bytes [Begin(), End()) are in memory; Pos() is where reading stands.
    const char* Data() const { return m_Buffer.data(); }
    std::size_t m_Pos = 0;
    std::size_t m_End = 0;

    bool AtEnd() const { return m_Eof; }
    std::uint64_t Offset() const { return m_Offset; }  // file offset of Data()[0]

    // Reads more: keeps the bytes from keep on (moved to the front; keep is
    // updated) and appends what the file gives. Returns false at its end.
    bool Refill(std::size_t& keep)
    {
        if (m_Eof)
            return false;
        if (m_Options.cancel && m_Options.cancel->load(std::memory_order_relaxed))
            throw ReadStop{"reading was cancelled"};
        std::size_t kept = m_End - keep;
        if (keep > 0 && kept > 0)
            std::memmove(m_Buffer.data(), m_Buffer.data() + keep, kept);
        m_Offset += keep;
        m_Pos -= keep;
        keep = 0;
        m_End = kept;
        if (m_End == m_Buffer.size())
            m_Buffer.resize(m_Buffer.size() * 2);
        // A chunk at a time, up to the room there is; never more than the
        // size the file had when it was opened: a file that grows meanwhile
        // cannot make the read go on for ever.
        bool any = false;
        while (m_End < m_Buffer.size()) {
            std::uint64_t left = m_File.Size() - std::min<std::uint64_t>(m_File.Size(), m_Offset + m_End);
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, std::min(ChunkSize, m_Buffer.size() - m_End)));
            if (want == 0) {
                m_Eof = !any;
                return any;
            }
            if (any && m_Options.cancel && m_Options.cancel->load(std::memory_order_relaxed))
                throw ReadStop{"reading was cancelled"};
            long long got = m_File.Read(m_Buffer.data() + m_End, want);
            if (got < 0)
                throw ReadStop{std::string("cannot read the file: ") + std::strerror(errno)};
            if (got == 0)
                throw ReadStop{"cannot read the file: it became shorter while it was read"};
            m_End += static_cast<std::size_t>(got);
            any = true;
            if (m_Options.progress)
                m_Options.progress(m_Offset + m_End, m_File.Size());
        }
        return true;
    }

    // Holds at least size bytes from now on, so that each refill reads more.
    void Widen(std::size_t size)
    {
        if (m_Buffer.size() < size)
            m_Buffer.resize(size);
    }

private:
    RegularFile& m_File;
    const StlReader::Options& m_Options;
    std::vector<char> m_Buffer;
    std::uint64_t m_Offset = 0;
    bool m_Eof = false;
};

// Whether the corners span a plane: false for a facet without area, whose
// corners lie on one line or point (the mesh shades it with no normal).
bool SpansPlane(const Vector3 (&corners)[3])
{
    const Vector3 normal = TriangleMesh::PlaneNormal(corners[0], corners[1], corners[2]);
    return normal.x != 0.0f || normal.y != 0.0f || normal.z != 0.0f;
}

// Adds a facet with corners of its own; it is shaded with its plane's normal.
void AddFacet(TriangleMesh& mesh, StlSummary& summary, const Vector3 (&corners)[3])
{
    ++summary.triangles;
    summary.degenerate += !SpansPlane(corners);
    int base = static_cast<int>(mesh.positions.size());
    for (const Vector3& corner : corners)
        mesh.positions.push_back(corner);
    mesh.triangles.push_back({base, base + 1, base + 2});
}

float ReadFloat(const unsigned char* p)
{
    std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t ReadCount(const unsigned char* header)
{
    return static_cast<std::uint32_t>(header[80]) | static_cast<std::uint32_t>(header[81]) << 8 |
           static_cast<std::uint32_t>(header[82]) << 16 | static_cast<std::uint32_t>(header[83]) << 24;
}

// The corners of a 50-byte binary record. The file's normal, before them, is
// not needed: each facet is shaded with the normal of its corners' plane.
void ReadRecord(const unsigned char* record, Vector3 (&corners)[3])
{
    for (int k = 0; k < 3; ++k) {
        const unsigned char* v = record + 12 + k * 12;
        corners[k] = Vector3(ReadFloat(v), ReadFloat(v + 4), ReadFloat(v + 8));
    }
}

bool CornersFinite(const Vector3 (&corners)[3])
{
    return IsFinite(corners[0]) && IsFinite(corners[1]) && IsFinite(corners[2]);
}

// Facets are added this many at least per core.
constexpr std::size_t MinFacetsPerPart = 8192;
// Bytes of records in memory at a time, turned into facets on all cores.
constexpr std::size_t BinaryReach = 8u << 20;

// Appends count facets, on all cores: read(i, corners) gives the i-th. Returns the index of the first facet with a corner that is not finite
// (the facets before it counted in summary), or count.
template <class Read>
std::size_t AddFacets(std::size_t count, TriangleMesh& mesh, StlSummary& summary, const Read& read)
{
    const std::size_t base = mesh.triangles.size();
    mesh.positions.resize(3 * (base + count));
    mesh.triangles.resize(base + count);
    const int parts = ParallelParts(count, MinFacetsPerPart);
    const std::size_t n = static_cast<std::size_t>(parts);
    std::vector<std::size_t> degenerate(n, 0), firstBad(n, count);
    ForEachPart(parts, [&](int part) {
        const std::size_t end = count * static_cast<std::size_t>(part + 1) / n;
        for (std::size_t i = count * static_cast<std::size_t>(part) / n; i < end; ++i) {
            Vector3 corners[3];
            read(i, corners);
            if (!CornersFinite(corners)) {
                firstBad[part] = i;
                return;
            }
            degenerate[part] += !SpansPlane(corners);
            const std::size_t corner = 3 * (base + i);
            for (int k = 0; k < 3; ++k)
                mesh.positions[corner + k] = corners[k];
            const int first = static_cast<int>(corner);
            mesh.triangles[base + i] = {first, first + 1, first + 2};
        }
    });
    // A part stops at its first bad facet, so its count covers those before it.
    std::size_t bad = count;
    for (std::size_t p = 0; p < n && bad == count; ++p) {
        bad = firstBad[p];
        summary.degenerate += degenerate[p];
    }
    summary.triangles += bad;
    return bad;
}

void ReadBinary(Source& source, std::uint32_t count, TriangleMesh& mesh, StlSummary& summary)
{
    summary.binary = true;
    if (count == 0)
        throw ReadStop{"the binary STL file holds no triangles"};
    mesh.positions.reserve(static_cast<std::size_t>(count) * 3);
    mesh.triangles.reserve(count);
    source.Widen(BinaryReach);
    std::uint32_t done = 0;
    while (done < count) {
        if (source.m_End - source.m_Pos < 50) {
            std::size_t keep = source.m_Pos;
            source.Refill(keep);
            if (source.m_End - source.m_Pos < 50)
                throw ReadStop{"cannot read the file: it became shorter while it was read"};
        }
        const std::size_t records = std::min<std::size_t>(count - done, (source.m_End - source.m_Pos) / 50);
        const unsigned char* first = reinterpret_cast<const unsigned char*>(source.Data()) + source.m_Pos;
        const std::size_t added = AddFacets(records, mesh, summary, [first](std::size_t i, Vector3(&corners)[3]) {
            ReadRecord(first + 50 * i, corners);
        });
        if (added < records)
            throw ReadStop{"triangle " + std::to_string(done + added + 1) + " has a corner that is not a finite number"};
        source.m_Pos += 50 * records;
        done += static_cast<std::uint32_t>(records);
    }
}

inline bool IsBlank(char c)
{
    return IsStlBlank(c);
}

// Splits ASCII STL into words and keeps the line of each.
class Words
{
public:
    // No keyword or number is anywhere near this long; a longer word is kept
    // only in part (for the message that refuses it).
    static constexpr std::size_t MaxWord = 4096;
    // A facet written by any exporter fits into this many bytes; words
    // longer than this are left to the reading word by word.
    static constexpr std::size_t FacetReach = 4096;
    // Runs of facets are read from this many bytes in memory at a time.
    static constexpr std::size_t RunReach = 8u << 20;

    explicit Words(Source& source) : m_Source(source) {}

    // The next word, valid until the next call.
    bool Next(std::string_view& word)
    {
        Source& s = m_Source;
        while (true) {
            const char* data = s.Data();
            while (s.m_Pos < s.m_End && IsBlank(data[s.m_Pos])) {
                if (data[s.m_Pos] == '\n')
                    ++m_Line;
                ++s.m_Pos;
            }
            if (s.m_Pos < s.m_End)
                break;
            std::size_t keep = s.m_Pos;
            if (!s.Refill(keep))
                return false;
        }
        std::size_t start = s.m_Pos;
        while (true) {
            const char* data = s.Data();
            while (s.m_Pos < s.m_End && !IsBlank(data[s.m_Pos]))
                ++s.m_Pos;
            if (s.m_Pos < s.m_End || s.AtEnd())
                break;
            if (s.m_Pos - start > MaxWord) {
                m_Long.assign(data + start, MaxWord);
                SkipWord();
                word = m_Long;
                return true;
            }
            if (!s.Refill(start))
                break;
        }
        word = std::string_view(s.Data() + start, s.m_Pos - start);
        return true;
    }

    // Skips the rest of the line (the solid's name).
    void SkipLine()
    {
        Source& s = m_Source;
        while (true) {
            const void* newline = std::memchr(s.Data() + s.m_Pos, '\n', s.m_End - s.m_Pos);
            if (newline) {
                s.m_Pos = static_cast<std::size_t>(static_cast<const char*>(newline) - s.Data());
                return;
            }
            s.m_Pos = s.m_End;
            std::size_t keep = s.m_Pos;
            if (!s.Refill(keep))
                return;
        }
    }

    // Reads the rest of a well-formed facet after its "facet" in one pass
    // over the bytes in memory. Returns false, having read nothing, where
    // anything is unusual: the facet is then read word by word, which says
    // what is wrong.
    bool NextFacet(Vector3& normal, Vector3 (&corners)[3])
    {
        Source& s = m_Source;
        if (s.m_End - s.m_Pos < FacetReach && !s.AtEnd()) {
            std::size_t keep = s.m_Pos;
            s.Refill(keep);
        }
        const char* p = s.Data() + s.m_Pos;
        ScannedFacet facet;
        if (!FacetScanner::ScanFacetBody(p, s.Data() + s.m_End, m_Line, facet))
            return false;
        s.m_Pos = static_cast<std::size_t>(p - s.Data());
        normal = facet.normal;
        std::copy(std::begin(facet.corners), std::end(facet.corners), corners);
        return true;
    }

    // Reads the whole facets that follow in the bytes in memory, on all
    // cores. Returns false, having read nothing, where they are too few or
    // anything among them is unusual; the bytes in memory are then read
    // facet by facet before it tries again.
    bool NextRun(std::vector<ScannedFacet>& facets)
    {
        Source& s = m_Source;
        if (s.Offset() + s.m_Pos < m_NoRunBefore)
            return false;
        if (s.m_End - s.m_Pos < RunReach && !s.AtEnd()) {
            std::size_t keep = s.m_Pos;
            s.Refill(keep);
        }
        const char* cut;
        if (!FacetScanner::ScanRun(s.Data() + s.m_Pos, s.Data() + s.m_End, cut, m_Line, facets)) {
            m_NoRunBefore = s.Offset() + s.m_End;
            return false;
        }
        s.m_Pos = static_cast<std::size_t>(cut - s.Data());
        return true;
    }

    int Line() const { return m_Line; }

private:
    void SkipWord()
    {
        Source& s = m_Source;
        while (true) {
            while (s.m_Pos < s.m_End && !IsBlank(s.Data()[s.m_Pos]))
                ++s.m_Pos;
            if (s.m_Pos < s.m_End)
                return;
            std::size_t keep = s.m_Pos;
            if (!s.Refill(keep))
                return;
        }
    }

    Source& m_Source;
    std::string m_Long;
    int m_Line = 1;
    std::uint64_t m_NoRunBefore = 0;  // file offset up to which runs failed
};

// The shortest facet ASCII STL can hold: "facet normal 0 0 0 outer loop
// vertex 0 0 0 vertex 0 0 0 vertex 0 0 0 endloop endfacet" and a blank.
constexpr std::uint64_t ShortestAsciiFacet = 86;

void ReadAscii(Source& source, std::uint64_t size, TriangleMesh& mesh, StlSummary& summary)
{
    // Room for as many facets as the file can hold, so that the mesh is
    // never copied while it grows; pages that no facet fills are never
    // touched, so they take no memory. Where even the address space is
    // short, the mesh grows as it must.
    const std::size_t most = static_cast<std::size_t>(size / ShortestAsciiFacet + 1);
    try {
        mesh.positions.reserve(3 * most);
        mesh.triangles.reserve(most);
    } catch (const std::bad_alloc&) {
        mesh = TriangleMesh();
    }
    source.Widen(Words::RunReach + Words::FacetReach);
    Words words(source);
    std::string_view word;
    std::vector<ScannedFacet> run;
    auto fail = [&](const std::string& reason) { throw ReadStop{reason, words.Line()}; };
    auto expect = [&](std::string_view wanted) {
        if (!words.Next(word))
            fail("the file ends where \"" + std::string(wanted) + "\" was expected");
        if (word != wanted)
            fail("\"" + std::string(wanted) + "\" expected, found " + Quoted(word));
    };
    auto number = [&](float& value) {
        if (!words.Next(word))
            fail("the file ends where a number was expected");
        if (!ParseStlNumber(word.data(), word.data() + word.size(), value))
            fail(Quoted(word) + " is not a finite number");
    };
    auto vector = [&](Vector3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    };

    bool inSolid = false;
    while (true) {
        if (inSolid && words.NextRun(run)) {
            // The scanner reads only finite numbers, so every facet is added.
            AddFacets(run.size(), mesh, summary, [&run](std::size_t i, Vector3(&corners)[3]) {
                std::copy(std::begin(run[i].corners), std::end(run[i].corners), corners);
            });
            continue;
        }
        if (!words.Next(word))
            break;
        if (!inSolid) {
            if (word != "solid")
                fail("\"solid\" expected, found " + Quoted(word));
            words.SkipLine();  // the solid's name
            inSolid = true;
            continue;
        }
        if (word == "endsolid") {
            words.SkipLine();
            inSolid = false;
            continue;
        }
        if (word != "facet")
            fail("\"facet\" or \"endsolid\" expected, found " + Quoted(word));
        Vector3 normal, corners[3];
        if (words.NextFacet(normal, corners)) {
            AddFacet(mesh, summary, corners);
            continue;
        }
        expect("normal");
        vector(normal);
        expect("outer");
        expect("loop");
        for (Vector3& corner : corners) {
            expect("vertex");
            vector(corner);
        }
        expect("endloop");
        expect("endfacet");
        AddFacet(mesh, summary, corners);
    }
    if (inSolid)
        fail("the file ends before \"endsolid\"");
    if (mesh.triangles.empty())
        fail("the file holds no triangles");
}

std::string SizeText(std::uint64_t bytes)
{
    return std::to_string(bytes / (1024u * 1024u * 1024u)) + " GiB";
}

} // namespace

TopoShape StlReader::ReadFile(const std::string& path, std::string& error)
{
    return ReadFile(path, error, Options());
}

TopoShape StlReader::ReadFile(const std::string& path, std::string& error, const Options& options)
{
    error.clear();
    StlSummary local;
    StlSummary& summary = options.summary ? *options.summary : local;
    summary = StlSummary();

    RegularFile file;
    std::string reason;
    if (!file.Open(path, reason)) {
        // Not a regular file is a problem of the file as a whole: line 0, as
        // the command file reader reports it.
        error = path + (reason.rfind("not a regular file", 0) == 0 ? ":0: " : ": ") + reason;
        return TopoShape();
    }
    const std::uint64_t size = file.Size();
    if (size > MaxFileSize) {
        error = path + ": the file is larger than " + SizeText(MaxFileSize) + " (" + std::to_string(size) +
                " bytes); STL files up to " + SizeText(MaxFileSize) + " are read";
        return TopoShape();
    }

    TriangleMesh mesh;
    mesh.facetCorners = true;
    try {
        Source source(file, options);
        // The first chunk: enough for the header of either form.
        std::size_t keep = 0;
        source.Refill(keep);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(source.Data());
        const std::uint64_t count = size >= 84 ? ReadCount(b) : 0;
        if (size >= 84 && 84 + 50 * count == size) {
            source.m_Pos = 84;
            ReadBinary(source, static_cast<std::uint32_t>(count), mesh, summary);
        } else {
            std::size_t first = 0;
            while (first < source.m_End && IsBlank(source.Data()[first]))
                ++first;
            const bool ascii = source.m_End - first >= 5 && std::memcmp(source.Data() + first, "solid", 5) == 0;
            if (ascii) {
                ReadAscii(source, size, mesh, summary);
            } else if (size < 84) {
                error = path + ": not an STL file (too short for binary STL, and not ASCII STL)";
                return TopoShape();
            } else {
                // A header whose count makes a file within the size limit, and
                // a first facet of finite numbers, is taken for a damaged
                // binary file; anything else (text, another format, zeros) is
                // no STL at all. Text never qualifies: its count bytes make
                // hundreds of millions of triangles.
                bool plausible = count > 0 && 84 + 50 * count <= MaxFileSize;
                if (plausible && size >= 84 + 50) {
                    for (int k = 0; k < 12 && plausible; ++k)
                        plausible = std::isfinite(ReadFloat(b + 84 + 4 * k));
                }
                if (plausible)
                    error = path + ": damaged binary STL file: its header announces " + std::to_string(count) +
                            " triangles (" + std::to_string(84 + 50 * count) + " bytes), but the file has " +
                            std::to_string(size) + " bytes";
                else
                    error = path + ": not an STL file: it is not binary STL (its size does not fit the triangle "
                                   "count of a binary header) and not ASCII STL (it does not begin with \"solid\")";
                return TopoShape();
            }
        }
        if (summary.degenerate == summary.triangles) {
            error = path + ": the file holds " + std::to_string(summary.triangles) +
                    (summary.triangles == 1 ? " triangle" : " triangles") +
                    ", none with an area (the corners of each lie on one line or point): there is nothing to show";
            return TopoShape();
        }
        if (options.featureEdges && !Tessellator::AddFeatureEdges(mesh, EntitySceneNode::FeatureEdgeAngle, options.cancel))
            throw ReadStop{"reading was cancelled"};
    } catch (const ReadStop& stop) {
        error = path + (stop.line > 0 ? ":" + std::to_string(stop.line) + ": " : std::string(": ")) + stop.reason;
        return TopoShape();
    } catch (const std::bad_alloc&) {
        error = path + ": not enough memory for its " + std::to_string(summary.triangles) + "+ triangles";
        return TopoShape();
    }
    return TopoShape::MakeMesh(std::move(mesh));
}

} // namespace API
} // namespace Tarvo
