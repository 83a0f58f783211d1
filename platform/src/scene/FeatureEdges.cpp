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
    // first corners seen at each place (with the place, so that a look-up
    // stays in the table), which grows at half full.
    struct Entry
    {
        Place place;
        std::uint32_t corner;
    };
    ForEachPart(parts, [&](int part) {
        const std::uint32_t* first = corners.values.get() + corners.begins[part];
        const std::uint32_t* last = corners.values.get() + corners.begins[part + 1];
        std::size_t capacity = 64;
        while (capacity < static_cast<std::size_t>(last - first) / 4)
            capacity *= 2;
        std::vector<Entry> table(capacity, Entry{{0, 0, 0}, Empty});
        std::size_t used = 0;
        auto insert = [](std::vector<Entry>& into, const Entry& entry) {
            const std::size_t mask = into.size() - 1;
            for (std::size_t slot = HashOf(entry.place) & mask;; slot = (slot + 1) & mask) {
                Entry& there = into[slot];
                if (there.corner == Empty) {
                    there = entry;
                    return entry.corner;
                }
                if (there.place == entry.place)
                    return there.corner;
            }
        };
        for (const std::uint32_t* at = first; at != last; ++at) {
            const std::uint32_t vertex = insert(table, Entry{PlaceOf(positions[*at]), *at});
            vertexOf[*at] = vertex;
            if (vertex == *at && ++used * 2 > table.size()) {
                std::vector<Entry> larger(table.size() * 2, Entry{{0, 0, 0}, Empty});
                for (const Entry& entry : table) {
                    if (entry.corner != Empty)
                        insert(larger, entry);
                }
                table.swap(larger);
            }
        }
    });
    return vertexOf;
}

// One facet's use of an edge.
struct Use
{
    std::uint64_t key;       // smaller vertex << 32 | larger vertex
    std::uint32_t triangle;
    std::uint32_t forward;   // the facet runs from the smaller vertex to the larger
    bool operator<(const Use& other) const
    {
        if (key != other.key)
            return key < other.key;
        return triangle != other.triangle ? triangle < other.triangle : forward < other.forward;
    }
};

struct Found
{
    std::uint64_t key;
    std::array<int, 2> edge;
};

// The unit normal of every facet, worked out in double (corners far out in
// float's range overflow a float product) and kept in float; zero for a
// facet without area.
std::vector<Vector3> FacetNormals(const TriangleMesh& mesh, int parts)
{
    std::vector<Vector3> normals(mesh.triangles.size());
    const std::size_t count = normals.size(), n = static_cast<std::size_t>(parts);
    ForEachPart(parts, [&](int part) {
        const std::size_t end = count * static_cast<std::size_t>(part + 1) / n;
        for (std::size_t t = count * static_cast<std::size_t>(part) / n; t < end; ++t) {
            const auto& tri = mesh.triangles[t];
            const Vector3& p0 = mesh.positions[tri[0]];
            const Vector3& p1 = mesh.positions[tri[1]];
            const Vector3& p2 = mesh.positions[tri[2]];
            const double ex = double(p1.x) - p0.x, ey = double(p1.y) - p0.y, ez = double(p1.z) - p0.z;
            const double fx = double(p2.x) - p0.x, fy = double(p2.y) - p0.y, fz = double(p2.z) - p0.z;
            const double nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0.0 && std::isfinite(length))
                normals[t] = Vector3(static_cast<float>(nx / length), static_cast<float>(ny / length),
                                     static_cast<float>(nz / length));
        }
    });
    return normals;
}

// The feature edges among one part's edge uses, which it sorts.
std::vector<Found> Match(const std::vector<Vector3>& normals, Use* first, Use* last, double limit)
{
    std::sort(first, last);
    std::vector<Found> found;
    for (Use* j = first; j != last;) {
        Use* k = j + 1;
        while (k != last && k->key == j->key)
            ++k;
        bool feature = k - j != 2;
        if (!feature) {
            const Vector3& a = normals[j[0].triangle];
            const Vector3& b = normals[j[1].triangle];
            feature = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z < limit;
        }
        if (feature) {
            const int low = static_cast<int>(j->key >> 32), high = static_cast<int>(j->key & 0xFFFFFFFFu);
            found.push_back({j->key, j->forward ? std::array<int, 2>{low, high} : std::array<int, 2>{high, low}});
        }
        j = k;
    }
    return found;
}

} // namespace

bool FeatureEdges::Add(TriangleMesh& mesh, float angleDegrees, const std::atomic<bool>* cancel)
{
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const int parts = ParallelParts(mesh.positions.size(), MinCornersPerPart);
    const std::size_t n = static_cast<std::size_t>(parts);

    std::vector<std::uint32_t> vertexOf = Weld(mesh.positions, parts);
    if (cancelled())
        return false;

    // Every use of an edge by a facet, dealt out by its smaller vertex.
    Dealt<Use> uses = Deal<Use>(mesh.triangles.size(), parts, [&](std::size_t begin, std::size_t end, auto emit) {
        for (std::size_t t = begin; t < end; ++t) {
            const auto& tri = mesh.triangles[t];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = vertexOf[tri[k]], b = vertexOf[tri[(k + 1) % 3]];
                if (a == b)
                    continue;
                const std::uint32_t low = std::min(a, b);
                emit(PartOf(Mix(low), n), Use{static_cast<std::uint64_t>(low) << 32 | std::max(a, b),
                                              static_cast<std::uint32_t>(t), a < b ? 1u : 0u});
            }
        }
    });
    std::vector<std::uint32_t>().swap(vertexOf);
    if (cancelled())
        return false;

    const std::vector<Vector3> normals = FacetNormals(mesh, parts);
    const double limit = std::cos(angleDegrees * static_cast<float>(Pi) / 180.0f);
    std::vector<std::vector<Found>> found(n);
    ForEachPart(parts, [&](int part) {
        found[part] = Match(normals, uses.values.get() + uses.begins[part], uses.values.get() + uses.begins[part + 1], limit);
    });
    uses.values.reset();
    if (cancelled())
        return false;

    // Each edge belongs to one part; together in the order of their corners.
    std::vector<Found> all;
    std::size_t total = 0;
    for (const auto& part : found)
        total += part.size();
    all.reserve(total);
    for (auto& part : found) {
        all.insert(all.end(), part.begin(), part.end());
        std::vector<Found>().swap(part);
    }
    std::sort(all.begin(), all.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    mesh.edges.reserve(mesh.edges.size() + all.size());
    for (const Found& f : all)
        mesh.edges.push_back(f.edge);
    return true;
}

} // namespace API
} // namespace Tarvo
