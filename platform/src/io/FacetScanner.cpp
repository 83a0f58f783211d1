#include "io/FacetScanner.h"

#include "core/Parallel.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace Tarvo {
namespace API {

namespace {

struct BlankTable
{
    bool blank[256] = {};
    BlankTable()
    {
        for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            blank[c] = true;
    }
};
const BlankTable Blanks;

inline bool Blank(char c)
{
    return Blanks.blank[static_cast<unsigned char>(c)];
}

// No number an exporter writes is longer; longer words are left to the
// reading word by word, which keeps its own rules for them.
constexpr std::ptrdiff_t MaxWord = 64;

// Runs shorter than this are not worth splitting.
constexpr std::size_t MinRun = 256u << 10;
constexpr std::size_t MinPart = 64u << 10;

constexpr char EndFacet[] = "endfacet";
constexpr std::size_t EndFacetSize = sizeof EndFacet - 1;

// Whether "endfacet" stands as a whole word at q (q + its size < end).
bool EndFacetAt(const char* begin, const char* q, const char* end)
{
    return q + EndFacetSize < end && std::memcmp(q, EndFacet, EndFacetSize) == 0 && Blank(q[EndFacetSize]) &&
           (q == begin || Blank(q[-1]));
}

// Just after the first whole "endfacet" at or after from, or end if none.
const char* NextFacetEnd(const char* begin, const char* from, const char* end)
{
    for (const char* q = from; q < end;) {
        const void* hit = memmem(q, static_cast<std::size_t>(end - q), EndFacet, EndFacetSize);
        if (!hit)
            return end;
        q = static_cast<const char*>(hit);
        if (EndFacetAt(begin, q, end))
            return q + EndFacetSize;
        ++q;
    }
    return end;
}

// The facets of [begin, end), which must hold only whole facets and blanks.
bool ScanPart(const char* begin, const char* end, const char* limit, int& lines, std::vector<ScannedFacet>& facets)
{
    const char* p = begin;
    while (true) {
        while (p < end && Blank(*p)) {
            lines += *p == '\n';
            ++p;
        }
        if (p == end)
            return true;
        if (end - p < 6 || std::memcmp(p, "facet", 5) != 0 || !Blank(p[5]))
            return false;
        p += 5;
        ScannedFacet facet;
        if (!FacetScanner::ScanFacetBody(p, limit, lines, facet) || p > end)
            return false;
        facets.push_back(facet);
    }
}

} // namespace

bool IsStlBlank(char c)
{
    return Blank(c);
}

bool ParseStlNumber(const char* begin, const char* end, float& value)
{
    // from_chars takes no sign of its own for positive numbers, and is the
    // same in every locale (strtod would read "1,5" in a German one).
    if (begin != end && *begin == '+' && begin + 1 != end && (begin[1] == '.' || (begin[1] >= '0' && begin[1] <= '9')))
        ++begin;
    double parsed = 0.0;
    std::from_chars_result result = std::from_chars(begin, end, parsed);
    // Finite as a float: 1e39 is a finite double but no float.
    value = static_cast<float>(parsed);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool FacetScanner::ScanFacetBody(const char*& at, const char* end, int& lines, ScannedFacet& facet)
{
    const char* p = at;
    int passed = 0;
    // Blanks, then a word that is followed by a blank.
    auto word = [&](const char*& wordEnd) {
        while (p < end && Blank(*p)) {
            passed += *p == '\n';
            ++p;
        }
        const char* q = p;
        while (q < end && !Blank(*q) && q - p <= MaxWord)
            ++q;
        wordEnd = q;
        return q != p && q < end && Blank(*q);
    };
    auto keyword = [&](const char* wanted, std::size_t size) {
        const char* wordEnd;
        if (!word(wordEnd) || static_cast<std::size_t>(wordEnd - p) != size || std::memcmp(p, wanted, size) != 0)
            return false;
        p = wordEnd;
        return true;
    };
    auto vector = [&](Vector3& v) {
        for (float* c : {&v.x, &v.y, &v.z}) {
            const char* wordEnd;
            if (!word(wordEnd) || !ParseStlNumber(p, wordEnd, *c))
                return false;
            p = wordEnd;
        }
        return true;
    };
    if (!keyword("normal", 6) || !vector(facet.normal) || !keyword("outer", 5) || !keyword("loop", 4))
        return false;
    for (Vector3& corner : facet.corners) {
        if (!keyword("vertex", 6) || !vector(corner))
            return false;
    }
    if (!keyword("endloop", 7) || !keyword(EndFacet, EndFacetSize))
        return false;
    at = p;
    lines += passed;
    return true;
}

bool FacetScanner::ScanRun(const char* begin, const char* end, const char*& cut, int& lines,
                           std::vector<ScannedFacet>& facets)
{
    cut = begin;
    if (static_cast<std::size_t>(end - begin) < MinRun)
        return false;
    const char* last = nullptr;
    for (std::size_t at = static_cast<std::size_t>(end - begin) - EndFacetSize; at-- > 0 && !last;) {
        if (begin[at] == 'e' && EndFacetAt(begin, begin + at, end))
            last = begin + at + EndFacetSize;
    }
    if (!last)
        return false;

    const int parts = ParallelParts(static_cast<std::size_t>(last - begin), MinPart);
    std::vector<const char*> starts(static_cast<std::size_t>(parts) + 1, last);
    starts[0] = begin;
    for (int k = 1; k < parts; ++k)
        starts[k] = NextFacetEnd(begin, std::max(starts[k - 1], begin + (last - begin) * k / parts), last);
    std::vector<std::vector<ScannedFacet>> found(static_cast<std::size_t>(parts));
    std::vector<int> partLines(static_cast<std::size_t>(parts), 0);
    std::vector<char> scanned(static_cast<std::size_t>(parts), 0);
    ForEachPart(parts, [&](int k) {
        found[k].reserve(static_cast<std::size_t>(starts[k + 1] - starts[k]) / 128);
        scanned[k] = ScanPart(starts[k], starts[k + 1], end, partLines[k], found[k]);
    });
    for (char ok : scanned) {
        if (!ok)
            return false;
    }
    facets.clear();
    for (int k = 0; k < parts; ++k) {
        facets.insert(facets.end(), found[k].begin(), found[k].end());
        lines += partLines[k];
    }
    cut = last;
    return true;
}

} // namespace API
} // namespace Tarvo
