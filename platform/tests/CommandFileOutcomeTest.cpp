// Every command file of the source tree (the fixtures, the fuzzer's seeds and
// the inputs that once found faults), whole and cut short at seven points,
// read by the platform: whether it loads, its error's line and reason or a
// digest of its records, and its notes, compared with the outcomes kept in
// fixtures/command-file-outcomes.txt. A change to the reader that moves one
// refusal, one line or one note shows here.
//
// VELMORA_WRITE_OUTCOMES=1 writes the file anew from the reader as it stands,
// for a change that means to alter an outcome.
#include <VelmoraAPI/UiCommandManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Tarvo::API;

namespace {

const char* const OutcomesFile = VELMORAAPI_FIXTURES_DIR "/command-file-outcomes.txt";

// The folders whose command files are read, relative to the source tree.
const char* const Folders[] = {"tests/fixtures", "tests/fuzz/corpus", "tests/fuzz/regressions", "examples/demo"};

const int Cuts = 8;

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The command files below a folder, by their path relative to the source tree.
std::vector<std::string> CommandFilesIn(const std::string& folder)
{
    const std::filesystem::path source(VELMORA_SOURCE_DIR);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(std::filesystem::relative(entry.path(), source).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::uint64_t Digest(std::uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return (hash ^ 0xFF) * 1099511628211ull;
}

// What a load of the file at path gave, in lines of text; the path itself,
// which is the scratch file's, is left out of the error.
std::string OutcomeOf(const std::string& path)
{
    UiCommandManager manager;
    ::testing::internal::CaptureStderr();
    const bool loaded = manager.LoadFromFile(path);
    ::testing::internal::GetCapturedStderr();
    std::ostringstream out;
    if (loaded) {
        std::uint64_t hash = 14695981039346656037ull;
        for (int index = 0; index < manager.GetUiCommandCount(); ++index) {
            const UiCommand command = manager.GetUiCommand(index);
            for (const std::string& field : {command.GetId(), command.GetUiName(), command.GetTooltip(), command.GetIcon(),
                                             command.GetShortCut(), command.GetMenuBar(), command.GetToolBar()})
                hash = Digest(hash, field);
            hash = Digest(hash, std::to_string(command.GetLine()) + (command.GetCheckable() ? "c" : ""));
        }
        for (const UiToolBar& toolBar : manager.GetUiToolBars()) {
            for (const std::string& field : {toolBar.GetName(), toolBar.GetOrientation(), toolBar.GetDockArea()})
                hash = Digest(hash, field);
            hash = Digest(hash, std::to_string(toolBar.GetLine()));
        }
        out << "loads " << manager.GetUiCommandCount() << " commands, " << manager.GetUiToolBars().size()
            << " toolbars, digest " << std::hex << hash << std::dec << "\n";
    } else {
        const std::string error = manager.GetLastError();
        out << "refused " << (error.compare(0, path.size(), path) == 0 ? error.substr(path.size() + 1) : error) << "\n";
    }
    for (const auto& [line, text] : manager.GetLoadNotes())
        out << "note " << line << ": " << text << "\n";
    return out.str();
}

// The kept outcomes, by case ("file" or "file@cut k/8").
std::map<std::string, std::string> KeptOutcomes()
{
    std::map<std::string, std::string> outcomes;
    std::ifstream in(OutcomesFile);
    std::string line, key;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "== ") == 0)
            key = line.substr(3);
        else if (!key.empty())
            outcomes[key] += line + "\n";
    }
    return outcomes;
}

// Each case's outcome, in the order of the folders and of their files.
std::vector<std::pair<std::string, std::string>> OutcomesOfFolder(const std::string& folder,
                                                                  const std::filesystem::path& scratch)
{
    std::vector<std::pair<std::string, std::string>> outcomes;
    for (const std::string& file : CommandFilesIn(folder)) {
        const std::string bytes = ReadBytes(std::filesystem::path(VELMORA_SOURCE_DIR) / file);
        for (int cut = Cuts; cut >= 1; --cut) {
            const std::string key = cut == Cuts ? file : file + "@cut " + std::to_string(cut) + "/" + std::to_string(Cuts);
            const std::string path =
                VelmoraTest::WriteFile(scratch / "input.xml", bytes.substr(0, bytes.size() * cut / Cuts));
            outcomes.emplace_back(key, OutcomeOf(path));
        }
    }
    return outcomes;
}

class CommandFileOutcomeTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CommandFileOutcomeTest, EveryRefusalLineAndNoteAsKept)
{
    const std::vector<std::pair<std::string, std::string>> outcomes =
        OutcomesOfFolder(GetParam(), VelmoraTest::ScratchDirectory());
    ASSERT_FALSE(outcomes.empty()) << "no command files in " << GetParam();
    const std::map<std::string, std::string> kept = KeptOutcomes();
    for (const auto& [key, outcome] : outcomes) {
        const auto found = kept.find(key);
        ASSERT_NE(found, kept.end()) << key << " has no kept outcome; it reads as:\n" << outcome;
        EXPECT_EQ(outcome, found->second) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(SourceTree, CommandFileOutcomeTest, ::testing::ValuesIn(Folders),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// Writes the kept outcomes anew when asked to; otherwise does nothing.
TEST(CommandFileOutcomes, WrittenAnewOnRequest)
{
    const char* write = std::getenv("VELMORA_WRITE_OUTCOMES");
    if (!write || std::string(write) != "1")
        GTEST_SKIP() << "VELMORA_WRITE_OUTCOMES=1 writes " << OutcomesFile;
    std::ofstream out(OutcomesFile, std::ios::binary);
    const std::filesystem::path scratch = VelmoraTest::ScratchDirectory();
    for (const char* folder : Folders) {
        for (const auto& [key, outcome] : OutcomesOfFolder(folder, scratch))
            out << "== " << key << "\n" << outcome;
    }
}

} // namespace
