#pragma once

#include <VelmoraAPI/Application.h>
#include <VelmoraAPI/VelmoraAPIExport.h>

#include <string>

namespace Tarvo {
namespace API {

// The platform's process-wide entry point.
class VELMORAAPI_EXPORT GlobalInstance
{
public:
    static void SetConfigFileName(const std::string& fileName);
    static std::string GetConfigFileName();

    // Initialises the platform with the application directory: true when the
    // directory exists; otherwise false, with a message in GetLastError() and
    // on standard error.
    static bool Initialize(const std::string& directory);
    static bool IsInitialized();
    static std::string GetLastError();

    static Application application;
};

} // namespace API
} // namespace Tarvo
