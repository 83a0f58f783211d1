#pragma once

#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <string>

namespace Tarvo {
namespace API {

// Reads ASCII and binary STL files.
class VELMORAAPI_EXPORT StlReader
{
public:
    // Reads the file into a mesh shape. On failure returns a null shape and sets
    // error to a message naming the file and what is wrong with it.
    static TopoShape ReadFile(const std::string& path, std::string& error);
};

} // namespace API
} // namespace Tarvo
