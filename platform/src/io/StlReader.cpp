#include <VelmoraAPI/StlReader.h>

#include "scene/Tessellator.h"
#include "scene/VectorMath.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Tarvo {
namespace API {

namespace {

// Adds a facet with one flat normal: the one from its corners, or the file's
// when the corners do not span a plane.
void AddFacet(TriangleMesh& mesh, const Vector3& fileNormal, const Vector3 (&corners)[3])
{
    Vector3 normal = Normalized(Cross(corners[1] - corners[0], corners[2] - corners[0]));
    if (Length(normal) == 0.0f)
        normal = IsFinite(fileNormal) ? Normalized(fileNormal) : Vector3();
    int base = static_cast<int>(mesh.positions.size());
    for (const Vector3& corner : corners) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back(normal);
    }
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

bool ReadBinary(const std::string& path, const std::string& data, TriangleMesh& mesh, std::string& error)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::uint32_t count = static_cast<std::uint32_t>(bytes[80]) | static_cast<std::uint32_t>(bytes[81]) << 8 |
                          static_cast<std::uint32_t>(bytes[82]) << 16 | static_cast<std::uint32_t>(bytes[83]) << 24;
    if (count == 0) {
        error = path + ": the binary STL file holds no triangles";
        return false;
    }
    mesh.positions.reserve(static_cast<std::size_t>(count) * 3);
    mesh.normals.reserve(static_cast<std::size_t>(count) * 3);
    mesh.triangles.reserve(count);
    for (std::uint32_t t = 0; t < count; ++t) {
        const unsigned char* record = bytes + 84 + static_cast<std::size_t>(t) * 50;
        Vector3 normal(ReadFloat(record), ReadFloat(record + 4), ReadFloat(record + 8));
        Vector3 corners[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned char* v = record + 12 + k * 12;
            corners[k] = Vector3(ReadFloat(v), ReadFloat(v + 4), ReadFloat(v + 8));
            if (!IsFinite(corners[k])) {
                error = path + ": triangle " + std::to_string(t + 1) + " has a corner that is not a finite number";
                return false;
            }
        }
        AddFacet(mesh, normal, corners);
    }
    return true;
}

// Splits ASCII STL into words and keeps the line of each.
class Words
{
public:
    explicit Words(const std::string& text) : m_Text(text) {}

    bool Next(std::string& word)
    {
        while (m_Pos < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_Pos]))) {
            if (m_Text[m_Pos] == '\n')
                ++m_Line;
            ++m_Pos;
        }
        if (m_Pos >= m_Text.size())
            return false;
        std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && !std::isspace(static_cast<unsigned char>(m_Text[m_Pos])))
            ++m_Pos;
        word.assign(m_Text, start, m_Pos - start);
        return true;
    }
    void SkipLine()
    {
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
            ++m_Pos;
    }
    int Line() const { return m_Line; }

private:
    const std::string& m_Text;
    std::size_t m_Pos = 0;
    int m_Line = 1;
};

bool ReadAscii(const std::string& path, const std::string& data, TriangleMesh& mesh, std::string& error)
{
    Words words(data);
    std::string word;
    auto fail = [&](const std::string& reason) {
        error = path + ":" + std::to_string(words.Line()) + ": " + reason;
        return false;
    };
    auto expect = [&](const char* wanted) {
        if (!words.Next(word))
            return fail(std::string("the file ends where \"") + wanted + "\" was expected");
        if (word != wanted)
            return fail(std::string("\"") + wanted + "\" expected, found \"" + word + "\"");
        return true;
    };
    auto number = [&](float& value) {
        if (!words.Next(word))
            return fail("the file ends where a number was expected");
        char* end = nullptr;
        errno = 0;
        double parsed = std::strtod(word.c_str(), &end);
        if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(parsed))
            return fail("\"" + word + "\" is not a finite number");
        value = static_cast<float>(parsed);
        return true;
    };
    auto vector = [&](Vector3& v) { return number(v.x) && number(v.y) && number(v.z); };

    bool inSolid = false;
    while (words.Next(word)) {
        if (!inSolid) {
            if (word != "solid")
                return fail("\"solid\" expected, found \"" + word + "\"");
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
            return fail("\"facet\" or \"endsolid\" expected, found \"" + word + "\"");
        Vector3 normal, corners[3];
        if (!expect("normal") || !vector(normal) || !expect("outer") || !expect("loop"))
            return false;
        for (Vector3& corner : corners) {
            if (!expect("vertex") || !vector(corner))
                return false;
        }
        if (!expect("endloop") || !expect("endfacet"))
            return false;
        AddFacet(mesh, normal, corners);
    }
    if (inSolid)
        return fail("the file ends before \"endsolid\"");
    if (mesh.triangles.empty())
        return fail("the file holds no triangles");
    return true;
}

} // namespace

TopoShape StlReader::ReadFile(const std::string& path, std::string& error)
{
    error.clear();
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        error = path + ": is a directory, not an STL file";
        return TopoShape();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file: " + std::strerror(errno);
        return TopoShape();
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot read the file";
        return TopoShape();
    }

    TriangleMesh mesh;
    bool read = false;
    if (data.size() >= 84) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(data.data());
        std::uint64_t count = static_cast<std::uint64_t>(b[80]) | static_cast<std::uint64_t>(b[81]) << 8 |
                              static_cast<std::uint64_t>(b[82]) << 16 | static_cast<std::uint64_t>(b[83]) << 24;
        if (84 + 50 * count == data.size()) {
            if (!ReadBinary(path, data, mesh, error))
                return TopoShape();
            read = true;
        }
    }
    if (!read) {
        std::size_t first = data.find_first_not_of(" \t\r\n");
        bool ascii = first != std::string::npos && data.compare(first, 5, "solid") == 0;
        if (ascii) {
            if (!ReadAscii(path, data, mesh, error))
                return TopoShape();
        } else if (data.size() >= 84) {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(data.data());
            unsigned long count = static_cast<unsigned long>(b[80]) | static_cast<unsigned long>(b[81]) << 8 |
                                  static_cast<unsigned long>(b[82]) << 16 | static_cast<unsigned long>(b[83]) << 24;
            error = path + ": damaged binary STL file: its header announces " + std::to_string(count) +
                    " triangles (" + std::to_string(84 + 50ull * count) + " bytes), but the file has " +
                    std::to_string(data.size()) + " bytes";
            return TopoShape();
        } else {
            error = path + ": not an STL file (too short for binary STL, and not ASCII STL)";
            return TopoShape();
        }
    }
    Tessellator::AddFeatureEdges(mesh, 30.0f);
    return TopoShape::MakeMesh(mesh);
}

} // namespace API
} // namespace Tarvo
