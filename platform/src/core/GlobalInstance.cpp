/*
 * Holds the process-wide start-up calls: the configuration file name, initialisation and its last
 * error, all kept in PlatformState. Initialize only checks that the directory exists and sets the
 * flag; it does not store the directory.
 */
#include <VelmoraAPI/GlobalInstance.h>

#include "core/PlatformState.h"
#include "probe/Journal.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace Tarvo {
namespace API {

Application GlobalInstance::application;

void GlobalInstance::SetConfigFileName(const std::string& fileName)
{
    Journal::Instance().Record(0, "SetConfigFileName", {fileName});
    PlatformState::Instance().configFileName = fileName;
}

std::string GlobalInstance::GetConfigFileName()
{
    return PlatformState::Instance().configFileName;
}

bool GlobalInstance::Initialize(const std::string& directory)
{
    Journal::Instance().Record(0, "Initialize", {directory});
    PlatformState& state = PlatformState::Instance();
    std::error_code error;
    // With the error_code argument a path that cannot be examined counts as no directory instead
    // of throwing. A refusal changes lastError only, so initialized stays true after an earlier
    // success.
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
        state.lastError = "VelmoraAPI: cannot initialise: \"" + directory + "\" is not an existing directory";
        std::cerr << state.lastError << std::endl;
        return false;
    }
    state.lastError.clear();
    state.initialized = true;
    return true;
}

bool GlobalInstance::IsInitialized()
{
    return PlatformState::Instance().initialized;
}

std::string GlobalInstance::GetLastError()
{
    return PlatformState::Instance().lastError;
}

} // namespace API
} // namespace Tarvo
