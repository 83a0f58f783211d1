#pragma once

// Reading well-formed ASCII STL facets straight from bytes in memory.

#include <VelmoraAPI/Vector3.h>

#include <cstddef>
#include <vector>

namespace Tarvo {
namespace API {

// Whether c is a blank between the words of ASCII STL (as isspace in the C
// locale, without its cost per byte).
bool IsStlBlank(char c);

// Reads the word [begin, end) as a number that is finite as a float.
bool ParseStlNumber(const char* begin, const char* end, float& value);

// One facet as the file gives it.
struct ScannedFacet
{
    Vector3 normal;
    Vector3 corners[3];
};

// Reads facets in one pass over the bytes. Both operations read nothing and
// return false where anything is unusual (a word out of place, a number that
// does not read, a word longer than any number needs, the end of the bytes
// before a facet's end): the caller then reads word by word, which says
// what is wrong. Lines are counted by their '\n'.
class FacetScanner
{
public:
    // The words of a facet after its "facet", from p up to end; on success p
    // stands just after "endfacet" and lines is raised by the lines passed.
    static bool ScanFacetBody(const char*& p, const char* end, int& lines, ScannedFacet& facet);

    // Whole facets and the blanks between them from begin on, up to the end
    // of the last facet that ends before end (cut, on success). The bytes are
    // split at facet ends into one part per core, scanned at the same time;
    // facets receives them in the file's order. Returns false also for fewer
    // bytes than are worth splitting.
    static bool ScanRun(const char* begin, const char* end, const char*& cut, int& lines,
                        std::vector<ScannedFacet>& facets);
};

} // namespace API
} // namespace Tarvo
