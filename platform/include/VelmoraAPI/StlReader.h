#pragma once

#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Tarvo {
namespace API {

/// What a read of an STL file found.
struct StlSummary
{
    /// Whether the file was binary STL (false: ASCII).
    bool binary = false;
    std::uint64_t triangles = 0;   ///< facets read
    std::uint64_t degenerate = 0;  ///< of those, facets without area (corners on one line or point)
};

/// Reads ASCII and binary STL files.
class VELMORAAPI_EXPORT StlReader
{
public:
    /// Larger files are refused before anything is read.
    static constexpr std::uint64_t MaxFileSize = 2ull * 1024u * 1024u * 1024u;

    /// For reading on a thread of its own: progress is called now and then
    /// (from the reading thread) with the bytes read so far and the file's
    /// size; when cancel becomes true the read stops soon, returning a null
    /// shape with an error that says it was cancelled. summary, when given,
    /// receives what the file held (also on failure, as far as it was read).
    struct Options
    {
        /// Called now and then with the bytes read and the file's size; may be empty.
        std::function<void(std::uint64_t done, std::uint64_t total)> progress;
        /// Stops the read soon when it becomes true; may be null.
        const std::atomic<bool>* cancel = nullptr;
        /// Receives what the file held; may be null.
        StlSummary* summary = nullptr;
        /// Whether the read finds the mesh's feature edges (true, the default).
        /// False returns the mesh sooner, without edges, for a caller that
        /// shows it at once and has EntitySceneNode::FindFeatureEdges find
        /// them on a worker thread meanwhile.
        bool featureEdges = true;
    };

    /// Reads the file into a mesh shape. On failure returns a null shape and sets
    /// error to a message naming the file and what is wrong with it.
    static TopoShape ReadFile(const std::string& path, std::string& error);
    /// The same, with progress, cancelling and a summary as the options ask.
    static TopoShape ReadFile(const std::string& path, std::string& error, const Options& options);
};

} // namespace API
} // namespace Tarvo
