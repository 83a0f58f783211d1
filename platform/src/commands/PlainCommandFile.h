#pragma once

#include "commands/FieldNames.h"
#include "commands/RecordCollector.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace Tarvo {
namespace API {

// Most command files are written in one plain form: an optional XML
// declaration in UTF-8, comments and blanks, and a <UiCommands> root holding
// only self-closed <Command> and <ToolBar> records whose attributes are
// written name="value" or name='value', with no raw '<', tab or line break
// in a value and no reference but XML's five named ones. A file of that form
// is read here in one pass over its bytes, without a document tree: the pass
// checks the form and that every byte is UTF-8 text without NUL bytes,
// counts the lines, and hands the records over as it goes, into a buffer of
// their own, so that the file's text stays as it was. Whatever the form does
// not cover, even one byte of it, is left to the full reader, which gives the
// same records, refusals and notes for a plain file.
class PlainCommandFile
{
public:
    enum class Outcome { NotPlain, Read, Refused };

    // text: the file after its byte order mark, with a zero byte after it.
    PlainCommandFile(const char* text, std::size_t length)
        : m_Text(text), m_Length(length), m_FieldNames(FieldNames::Known())
    {
    }

    // Reads the file into records when it has the plain form; the first
    // record that is refused gives its line and reason. When the file is not
    // plain, whatever records got is to be dropped.
    Outcome Read(RecordCollector& records, int& line, std::string& reason);

private:
    // The steps of a walk over the text; each is false where the text is
    // not of the plain form.
    bool Walk();
    bool SkipBlanksAndComments();
    bool Declaration();
    bool RootStart(bool& empty);
    bool Record();
    void Collect(bool isCommand, int line);
    bool Attribute(bool collect);
    // Whether the text at the current place starts with the literal.
    template <std::size_t N>
    bool StartsWith(const char (&literal)[N]) const
    {
        return m_Length - m_At >= N - 1 && std::memcmp(m_Text + m_At, literal, N - 1) == 0;
    }
    template <bool copy>
    std::size_t SkipValueRun(std::size_t from, char quote, char*& write) const;
    std::size_t SkipBlanks();

    const char* m_Text;
    std::size_t m_Length;
    // Taken once: the table is asked of every attribute.
    const FieldNames& m_FieldNames;
    std::size_t m_At = 0;
    // The record being collected: its attributes' names in the text and
    // values decoded into the records' buffer past what they keep, where
    // m_Write is. A value decoded is no longer than it stands in the text,
    // quotes included, so the buffer, as large as the text, holds them.
    std::vector<RecordAttribute> m_Attributes;
    char* m_Write = nullptr;
    // Null once a record is refused.
    RecordCollector* m_Records = nullptr;
    // The line breaks before m_At: a record's line is one more.
    std::size_t m_LineBreaks = 0;
    int m_FailLine = 0;
    std::string m_Reason;
};

} // namespace API
} // namespace Tarvo
