#pragma once

#include <VelmoraAPI/UiCommand.h>
#include <VelmoraAPI/UiToolBar.h>

#include "commands/CommandFileLimits.h"
#include "commands/LineIndex.h"
#include "commands/PlainCommandFile.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace Tarvo {
namespace API {

struct UiCommandBlock;
class RecordCollector;

// Reads a command file (docs/command-file.md) into records. Either the whole
// file is read, or nothing is and the error says "file:line: reason".
class CommandFileReader
{
public:
    // Larger files are refused before anything is parsed.
    static constexpr std::size_t MaxFileSize = CommandFileLimits::MaxFileSize;
    // Longest attribute value accepted, in bytes.
    static constexpr std::size_t MaxValueSize = CommandFileLimits::MaxValueSize;

    // At most this many notes are kept for one file.
    static constexpr std::size_t MaxNotes = 100;

    // What loads but is not as XML or the format asks: its line and what it is.
    struct Note
    {
        int line;
        std::string text;
    };

    bool Read(const std::string& path);

    // The records, moved out of the reader: the command records (separators
    // included) in file order, null when the read failed, and the toolbars.
    std::shared_ptr<const UiCommandBlock> TakeCommands() { return std::move(m_Commands); }
    std::vector<UiToolBar> TakeToolBars() { return std::move(m_ToolBars); }
    const std::string& Error() const { return m_Error; }
    // The notes of the last read, in file order; also of a read that failed,
    // as far as the file was looked at.
    std::vector<Note> TakeNotes() { return std::move(m_Notes); }

    // Whether an XML declaration's encoding name is UTF-8 (in any case).
    static bool NamesUtf8(std::string_view encoding);

    // The offset of the first byte that is not valid UTF-8, or npos.
    static std::size_t FindInvalidUtf8(const char* data, std::size_t size);
    // The length of the UTF-8 sequence data starts with, of at most size
    // bytes, or 0 when it is not valid UTF-8.
    static std::size_t Utf8SequenceLength(const char* data, std::size_t size);

private:
    struct TextFacts;

    // The steps of Read, in their order; each one that is false has set the
    // error with Fail. The text is the file's after its byte order mark, at
    // start in m_Text, of length bytes.
    bool ReadWhole(std::size_t& size);
    bool SkipByteOrderMark(std::size_t size, std::size_t& start);
    // The common form, read without a document tree; NotPlain leaves the
    // file, and every check of its text, to ReadDocument.
    PlainCommandFile::Outcome ReadPlain(std::size_t start, std::size_t length);
    bool ReadDocument(std::size_t start, std::size_t length);
    // An empty file, NUL bytes and invalid UTF-8.
    bool CheckText(const char* text, std::size_t length);
    TextFacts ScanText(const char* text, std::size_t length);
    bool Parse(pugi::xml_document& document, char* text, std::size_t length, const TextFacts& facts);
    // What stands beside the root element, the declaration and the root's name.
    bool CheckTopLevel(const pugi::xml_document& document, const TextFacts& facts);
    bool CollectRecords(const pugi::xml_node& root, bool references);
    // A record holds nothing but blanks.
    bool CheckEmpty(const pugi::xml_node& record);

    bool Fail(int line, const std::string& reason);
    int LineOf(std::ptrdiff_t offset) const;

    struct Free
    {
        void operator()(char* text) const { std::free(text); }
    };
    // Hands the records and their texts, in the buffer texts holds, to the block.
    bool Keep(RecordCollector& records, std::unique_ptr<char, Free>& texts);

    std::string m_Path;
    // The file as read, with a zero byte after it; from malloc, so that the
    // records' texts can keep its start and give the rest back (realloc).
    std::unique_ptr<char, Free> m_Text;
    LineIndex m_Lines;
    std::shared_ptr<const UiCommandBlock> m_Commands;
    std::vector<UiToolBar> m_ToolBars;
    std::string m_Error;
    std::vector<Note> m_Notes;
};

} // namespace API
} // namespace Tarvo
