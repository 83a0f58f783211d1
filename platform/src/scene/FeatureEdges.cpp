#include "scene/FeatureEdges.h"

#include "core/Parallel.h"
#include "scene/VectorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Below this many corners a part is not worth its thread.
constexpr std::size_t MinCornersPerPart = 1u << 16;

// No corner: a free slot of a look-up table.
constexpr std::uint32_t Empty = 0xFFFFFFFFu;

// A corner's place as bits; -0 and +0 are one place.
struct Place
{
    std::uint32_t x, y, z;
    bool operator==(const Place& other) const { return x == other.x && y == other.y && z == other.z; }
};

std::uint32_t Bits(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

Place PlaceOf(const Vector3& p)
{
    return {Bits(p.x), Bits(p.y), Bits(p.z)};
}

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t HashOf(const Place& p)
{
    return Mix((static_cast<std::uint64_t>(p.x) << 32 | p.y) ^ (p.z * 0x9e3779b97f4a7c15ull));
}

// The part a hash belongs to: its high bits, so that the low ones stay free
// for the part's own table.
std::size_t PartOf(std::uint64_t hash, std::size_t parts)
{
    return static_cast<std::size_t>(((hash >> 32) * parts) >> 32);
}

// Values dealt out to parts, part after part: those of part p are
// [begins[p], begins[p + 1]).
template <class T>
struct Dealt
{
    std::unique_ptr<T[]> values;
    std::vector<std::size_t> begins;
};

// Deals out what visit(begin, end, emit) emits, as emit(part, value), for the
// items [begin, end) of count items, keeping the order of the items within
// each part. The items are visited in one chunk per part, twice: once to
// count, once to place.
template <class T, class Visit>
Dealt<T> Deal(std::size_t count, int parts, const Visit& visit)
{
    const std::size_t n = static_cast<std::size_t>(parts);
    auto chunk = [count, n](int c, std::size_t& begin, std::size_t& end) {
        begin = count * static_cast<std::size_t>(c) / n;
        end = count * static_cast<std::size_t>(c + 1) / n;
    };
    // next[c * n + p]: how many of chunk c go to part p, then where the next one goes.
    std::vector<std::size_t> next(n * n, 0);
    ForEachPart(parts, [&](int c) {
        std::size_t begin, end;
        chunk(c, begin, end);
        std::size_t* mine = &next[static_cast<std::size_t>(c) * n];
        visit(begin, end, [mine](std::size_t part, const T&) { ++mine[part]; });
    });
    Dealt<T> dealt;
    dealt.begins.assign(n + 1, 0);
    std::size_t total = 0;
    for (std::size_t p = 0; p < n; ++p) {
        dealt.begins[p] = total;
        for (std::size_t c = 0; c < n; ++c) {
            const std::size_t here = next[c * n + p];
            next[c * n + p] = total;
            total += here;
        }
    }
    dealt.begins[n] = total;
    dealt.values.reset(new T[total]);
    T* values = dealt.values.get();
    ForEachPart(parts, [&](int c) {
        std::size_t begin, end;
        chunk(c, begin, end);
        std::size_t* mine = &next[static_cast<std::size_t>(c) * n];
        visit(begin, end, [mine, values](std::size_t part, const T& value) { values[mine[part]++] = value; });
    });
    return dealt;
}

// For every corner, the first corner at the same place (itself if none is
// before it); a corner that is not finite is a vertex of its own.
std::vector<std::uint32_t> Weld(const std::vector<Vector3>& positions, int parts)
{
    std::vector<std::uint32_t> vertexOf(positions.size());
    const std::size_t n = static_cast<std::size_t>(parts);
    Dealt<std::uint32_t> corners = Deal<std::uint32_t>(positions.size(), parts, [&](std::size_t begin, std::size_t end, auto emit) {
        for (std::size_t i = begin; i < end; ++i) {
            vertexOf[i] = static_cast<std::uint32_t>(i);
            if (IsFinite(positions[i]))
                emit(PartOf(HashOf(PlaceOf(positions[i])), n), static_cast<std::uint32_t>(i));
        }
    });
    // Each part looks its corners up, in order, in an open table of the
    // first corners seen at each place, which grows at half full. A slot
    // holds the corner and some bits of its hash, so that most slots of
    // other places are passed without reading their corner's place; the
    // slots of the corners a little ahead are fetched into the cache while
    // the current one is looked up.
    struct Slot
    {
        std::uint32_t corner;
        std::uint32_t tag;
    };
    ForEachPart(parts, [&](int part) {
        const std::uint32_t* first = corners.values.get() + corners.begins[part];
        const std::size_t count = corners.begins[part + 1] - corners.begins[part];
        std::size_t capacity = 64;
        while (capacity < count / 2)
            capacity *= 2;
        std::vector<Slot> table(capacity, Slot{Empty, 0});
        std::size_t used = 0;
        // The corner already at the place, or corner itself, now in the table.
        auto insert = [&positions](std::vector<Slot>& into, std::uint32_t corner, std::uint64_t hash, const Place& place) {
            const std::size_t mask = into.size() - 1;
            const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 24);
            for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
                Slot& there = into[slot];
                if (there.corner == Empty) {
                    there = Slot{corner, tag};
                    return corner;
                }
                if (there.tag == tag && PlaceOf(positions[there.corner]) == place)
                    return there.corner;
            }
        };
        constexpr std::size_t Ahead = 8;
        std::uint64_t hashes[Ahead];
        auto hashAt = [&](std::size_t i) { return HashOf(PlaceOf(positions[first[i]])); };
        for (std::size_t i = 0; i < std::min(Ahead, count); ++i) {
            hashes[i] = hashAt(i);
            __builtin_prefetch(&table[hashes[i] & (table.size() - 1)]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t hash = hashes[i % Ahead];
            if (i + Ahead < count) {
                hashes[i % Ahead] = hashAt(i + Ahead);
                __builtin_prefetch(&table[hashes[i % Ahead] & (table.size() - 1)]);
            }
            const std::uint32_t corner = first[i];
            const std::uint32_t vertex = insert(table, corner, hash, PlaceOf(positions[corner]));
            vertexOf[corner] = vertex;
            if (vertex == corner && ++used * 2 > table.size()) {
                std::vector<Slot> larger(table.size() * 2, Slot{Empty, 0});
                for (const Slot& slot : table) {
                    if (slot.corner != Empty)
                        insert(larger, slot.corner, HashOf(PlaceOf(positions[slot.corner])), PlaceOf(positions[slot.corner]));
                }
                table.swap(larger);
            }
        }
    });
    return vertexOf;
}

// The unit normal of every facet; zero for a facet without area.
std::vector<Vector3> FacetNormals(const TriangleMesh& mesh, int parts)
{
    std::vector<Vector3> normals(mesh.triangles.size());
    const std::size_t count = normals.size(), n = static_cast<std::size_t>(parts);
    ForEachPart(parts, [&](int part) {
        const std::size_t end = count * static_cast<std::size_t>(part + 1) / n;
        for (std::size_t t = count * static_cast<std::size_t>(part) / n; t < end; ++t)
            normals[t] = mesh.FacetNormal(t);
    });
    return normals;
}

// Every facet's use of an edge, filed under the edge's smaller vertex: the
// uses of vertex v are values[First(v)] to values[Last(v)], each the larger
// vertex << 32 | the facet << 1 | whether the facet runs from v to it. Filing
// is a counting sort, so its cost does not grow with the log of the count.
// Facets and uses are counted in 32 bits, which holds far more facets than
// fit into memory beside their mesh.
class EdgeUses
{
public:
    EdgeUses(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertexOf, int parts)
        : m_Ends(new std::atomic<std::uint32_t>[vertexOf.size()]), m_Count(vertexOf.size())
    {
        ForEachRange(m_Count, parts, [this](std::size_t v) { m_Ends[v].store(0, std::memory_order_relaxed); });
        ForEachUse(mesh, vertexOf, parts, [this](std::uint32_t low, std::uint64_t) {
            m_Ends[low].fetch_add(1, std::memory_order_relaxed);
        });
        const std::size_t total = StartsFromCounts(parts);
        m_Values.reset(new std::uint64_t[total]);
        // Each use takes the next free place of its vertex, which moves the
        // vertex's start on to its end.
        ForEachUse(mesh, vertexOf, parts, [this](std::uint32_t low, std::uint64_t value) {
            m_Values[m_Ends[low].fetch_add(1, std::memory_order_relaxed)] = value;
        });
    }

    std::size_t First(std::size_t v) const { return v == 0 ? 0 : m_Ends[v - 1].load(std::memory_order_relaxed); }
    std::size_t End(std::size_t v) const { return m_Ends[v].load(std::memory_order_relaxed); }
    std::uint64_t* Values() { return m_Values.get(); }

    // Runs visit(v) for every v of [0, count), in one range per part.
    template <class Visit>
    static void ForEachRange(std::size_t count, int parts, const Visit& visit)
    {
        const std::size_t n = static_cast<std::size_t>(parts);
        ForEachPart(parts, [&](int part) {
            const std::size_t end = count * static_cast<std::size_t>(part + 1) / n;
            for (std::size_t v = count * static_cast<std::size_t>(part) / n; v < end; ++v)
                visit(v);
        });
    }

private:
    template <class Emit>
    static void ForEachUse(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertexOf, int parts, const Emit& emit)
    {
        ForEachRange(mesh.triangles.size(), parts, [&](std::size_t t) {
            const auto& tri = mesh.triangles[t];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = vertexOf[tri[k]], b = vertexOf[tri[(k + 1) % 3]];
                if (a == b)
                    continue;
                const std::uint64_t use = static_cast<std::uint64_t>(t) << 1 | (a < b ? 1u : 0u);
                emit(std::min(a, b), static_cast<std::uint64_t>(std::max(a, b)) << 32 | use);
            }
        });
    }

    // Turns the counts per vertex into the place where each vertex's uses
    // start; returns the number of uses.
    std::size_t StartsFromCounts(int parts)
    {
        const std::size_t n = static_cast<std::size_t>(parts);
        std::vector<std::size_t> partStart(n + 1, 0);
        auto range = [this, n](int part, std::size_t& begin, std::size_t& end) {
            begin = m_Count * static_cast<std::size_t>(part) / n;
            end = m_Count * static_cast<std::size_t>(part + 1) / n;
        };
        ForEachPart(parts, [&](int part) {
            std::size_t begin, end, sum = 0;
            range(part, begin, end);
            for (std::size_t v = begin; v < end; ++v)
                sum += m_Ends[v].load(std::memory_order_relaxed);
            partStart[part + 1] = sum;
        });
        for (std::size_t p = 0; p < n; ++p)
            partStart[p + 1] += partStart[p];
        ForEachPart(parts, [&](int part) {
            std::size_t begin, end, at = partStart[part];
            range(part, begin, end);
            for (std::size_t v = begin; v < end; ++v) {
                const std::size_t count = m_Ends[v].load(std::memory_order_relaxed);
                m_Ends[v].store(static_cast<std::uint32_t>(at), std::memory_order_relaxed);
                at += count;
            }
        });
        return partStart[n];
    }

    std::unique_ptr<std::atomic<std::uint32_t>[]> m_Ends;
    std::size_t m_Count;
    std::unique_ptr<std::uint64_t[]> m_Values;
};

// The feature edges whose smaller vertex is v, in the order of the larger;
// sorts v's uses (by the larger vertex, then by facet: the first facet of an
// edge gives its direction).
void MatchAt(std::uint32_t v, std::uint64_t* first, std::uint64_t* last, const std::vector<Vector3>& normals,
             double limit, std::vector<std::array<int, 2>>& found)
{
    if (last - first > 16) {
        std::sort(first, last);
    } else {
        // A vertex has a handful of uses: sorted in place, without a call.
        for (std::uint64_t* i = first + 1; i < last; ++i) {
            const std::uint64_t value = *i;
            std::uint64_t* j = i;
            for (; j > first && j[-1] > value; --j)
                *j = j[-1];
            *j = value;
        }
    }
    for (std::uint64_t* j = first; j != last;) {
        const std::uint32_t other = static_cast<std::uint32_t>(*j >> 32);
        std::uint64_t* k = j + 1;
        while (k != last && static_cast<std::uint32_t>(*k >> 32) == other)
            ++k;
        bool feature = k - j != 2;
        if (!feature) {
            const Vector3& a = normals[static_cast<std::uint32_t>(j[0]) >> 1];
            const Vector3& b = normals[static_cast<std::uint32_t>(j[1]) >> 1];
            feature = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z < limit;
        }
        if (feature) {
            const int low = static_cast<int>(v), high = static_cast<int>(other);
            found.push_back(*j & 1u ? std::array<int, 2>{low, high} : std::array<int, 2>{high, low});
        }
        j = k;
    }
}

} // namespace

bool FeatureEdges::Add(TriangleMesh& mesh, float angleDegrees, const std::atomic<bool>* cancel)
{
    std::vector<std::array<int, 2>> found;
    if (!Find(mesh, angleDegrees, found, cancel))
        return false;
    if (mesh.edges.empty())
        mesh.edges = std::move(found);
    else
        mesh.edges.insert(mesh.edges.end(), found.begin(), found.end());
    return true;
}

bool FeatureEdges::Find(const TriangleMesh& mesh, float angleDegrees, std::vector<std::array<int, 2>>& edges,
                        const std::atomic<bool>* cancel)
{
    edges.clear();
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const int parts = ParallelParts(mesh.positions.size(), MinCornersPerPart);
    const std::size_t n = static_cast<std::size_t>(parts);

    std::vector<std::uint32_t> vertexOf = Weld(mesh.positions, parts);
    if (cancelled())
        return false;
    EdgeUses uses(mesh, vertexOf, parts);
    const std::size_t vertices = vertexOf.size();
    std::vector<std::uint32_t>().swap(vertexOf);
    if (cancelled())
        return false;

    const std::vector<Vector3> normals = FacetNormals(mesh, parts);
    const double limit = std::cos(angleDegrees * static_cast<float>(Pi) / 180.0f);
    // Each part takes a range of smaller vertices, so the parts' edges
    // follow one another in the order of their corners.
    std::vector<std::vector<std::array<int, 2>>> found(n);
    ForEachPart(parts, [&](int part) {
        const std::size_t end = vertices * static_cast<std::size_t>(part + 1) / n;
        for (std::size_t v = vertices * static_cast<std::size_t>(part) / n; v < end; ++v)
            MatchAt(static_cast<std::uint32_t>(v), uses.Values() + uses.First(v), uses.Values() + uses.End(v), normals,
                    limit, found[part]);
    });
    if (cancelled())
        return false;

    std::size_t total = 0;
    for (const auto& part : found)
        total += part.size();
    edges.reserve(total);
    for (const auto& part : found)
        edges.insert(edges.end(), part.begin(), part.end());
    return true;
}

} // namespace API
} // namespace Tarvo
