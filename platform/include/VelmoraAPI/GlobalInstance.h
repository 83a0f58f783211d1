#pragma once

#include <VelmoraAPI/Application.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <string>

namespace Tarvo {
namespace API {

/// The platform's process-wide entry point.
class VELMORAAPI_EXPORT GlobalInstance
{
public:
    /// Names the configuration file the platform reads.
    static void SetConfigFileName(const std::string& fileName);
    /// The name given to SetConfigFileName(); empty before.
    static std::string GetConfigFileName();

    /// Initialises the platform with the application directory: true when the
    /// directory exists; otherwise false, with a message in GetLastError() and
    /// on standard error.
    static bool Initialize(const std::string& directory);
    /// Whether Initialize() has succeeded in this process.
    static bool IsInitialized();
    /// Why the last Initialize() failed; empty after one that succeeded.
    static std::string GetLastError();

    /// The process-wide application: views, library paths, event loops.
    static Application application;
};

} // namespace API
} // namespace Tarvo
