#pragma once

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiToolBar.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tarvo {
namespace API {

// Reads a command file (docs/command-file.md) into records. Either the whole
// file is read, or nothing is and the error says "file:line: reason".
class CommandFileReader
{
public:
    // Larger files are refused before anything is parsed.
    static constexpr std::size_t MaxFileSize = 64u * 1024u * 1024u;
    // Longest attribute value accepted, in bytes.
    static constexpr std::size_t MaxValueSize = 64u * 1024u;

    bool Read(const std::string& path);

    const std::vector<UiCommand>& Commands() const { return m_Commands; }
    const std::vector<UiToolBar>& ToolBars() const { return m_ToolBars; }
    // The records, moved out of the reader.
    std::vector<UiCommand> TakeCommands() { return std::move(m_Commands); }
    std::vector<UiToolBar> TakeToolBars() { return std::move(m_ToolBars); }
    const std::string& Error() const { return m_Error; }

    // The offset of the first byte that is not valid UTF-8, or npos.
    static std::size_t FindInvalidUtf8(const char* data, std::size_t size);

private:
    bool Fail(int line, const std::string& reason);
    int LineOf(std::ptrdiff_t offset) const;

    std::string m_Path;
    std::string m_Text;
    std::vector<std::size_t> m_LineStarts;
    std::vector<UiCommand> m_Commands;
    std::vector<UiToolBar> m_ToolBars;
    std::string m_Error;
};

} // namespace API
} // namespace Tarvo
