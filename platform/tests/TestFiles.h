/*
 * Gives the running test an emptied directory named after it and writes files there byte for byte.
 */
#pragma once

// Scratch files for tests: each test gets a directory of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace VelmoraTest {

// Call it only while a test runs, as the test info is null otherwise. A second call in the same
// test deletes what was written since the first.
inline std::filesystem::path ScratchDirectory()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would create nested directories.
        if (c == '/' || c == '\\' || c == ' ')
            c = '_';
    }
    std::filesystem::path dir = std::filesystem::path(VELMORAAPI_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode stops Windows from changing line ends.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace VelmoraTest
