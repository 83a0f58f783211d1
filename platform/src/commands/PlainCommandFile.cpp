#include "commands/PlainCommandFile.h"

#include "commands/CommandFileReader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tarvo {
namespace API {

namespace {

// What each byte is to the plain form, as bits of a table indexed by byte.
enum CharacterKind : unsigned char {
    Blank = 1,
    NameStart = 2,
    NameCharacter = 4,
    EndsDoubleQuotedRun = 8,  // " & < and the control characters, which a value may not hold
    EndsSingleQuotedRun = 16  // ' & < and the same
};

struct CharacterTable
{
    unsigned char kinds[256] = {};
    constexpr CharacterTable()
    {
        for (int c = 'A'; c <= 'Z'; ++c)
            kinds[c] = NameStart | NameCharacter;
        for (int c = 'a'; c <= 'z'; ++c)
            kinds[c] = NameStart | NameCharacter;
        for (int c = '0'; c <= '9'; ++c)
            kinds[c] = NameCharacter;
        kinds[static_cast<unsigned char>('_')] = kinds[static_cast<unsigned char>(':')] = NameStart | NameCharacter;
        kinds[static_cast<unsigned char>('-')] = kinds[static_cast<unsigned char>('.')] = NameCharacter;
        for (char c : {' ', '\t', '\r', '\n'})
            kinds[static_cast<unsigned char>(c)] = Blank;
        for (int c = 0; c < 0x20; ++c)
            kinds[c] |= EndsDoubleQuotedRun | EndsSingleQuotedRun;
        for (char c : {'&', '<'})
            kinds[static_cast<unsigned char>(c)] |= EndsDoubleQuotedRun | EndsSingleQuotedRun;
        kinds[static_cast<unsigned char>('"')] |= EndsDoubleQuotedRun;
        kinds[static_cast<unsigned char>('\'')] |= EndsSingleQuotedRun;
    }
};

constexpr CharacterTable Characters;

bool Is(char c, unsigned char kind)
{
    return (Characters.kinds[static_cast<unsigned char>(c)] & kind) != 0;
}

bool IsBlank(char c)
{
    return Is(c, Blank);
}

// XML's five named references, as they stand after the '&', and what each is.
struct NamedReference
{
    const char* name;
    std::size_t length;
    char character;
};

const NamedReference NamedReferences[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};

} // namespace

// Past the characters of a value from from that are taken as they stand: up
// to its quote, a reference, a '<' or a control character.
std::size_t PlainCommandFile::SkipValueRun(std::size_t from, char quote) const
{
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie within the text.
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i ampersands = _mm_set1_epi8('&');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; from + 16 <= m_Length; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Text + from));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(chunk, lastControl), lastControl);
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quotes), _mm_cmpeq_epi8(chunk, ampersands)),
                                           _mm_or_si128(_mm_cmpeq_epi8(chunk, less), control));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    const unsigned char ends = quote == '"' ? EndsDoubleQuotedRun : EndsSingleQuotedRun;
    while (from < m_Length && !Is(m_Text[from], ends))
        ++from;
    return from;
}

std::size_t PlainCommandFile::SkipBlanks()
{
    const std::size_t from = m_At;
    while (IsBlank(m_Text[m_At]))
        ++m_At;
    return m_At - from;
}

bool PlainCommandFile::SkipBlanksAndComments()
{
    while (true) {
        SkipBlanks();
        if (!StartsWith("<!--"))
            return true;
        const char* end = static_cast<const char*>(memmem(m_Text + m_At + 4, m_Length - m_At - 4, "-->", 3));
        if (!end)
            return false;
        m_At = static_cast<std::size_t>(end - m_Text) + 3;
    }
}

// name="value" or name='value' at the current place. When collecting, the
// name and the decoded value are added to the record's.
bool PlainCommandFile::Attribute(bool collect)
{
    const std::size_t name = m_At;
    // The text ends with a zero byte, which is of no kind: no bound is needed.
    if (!Is(m_Text[m_At], NameStart))
        return false;
    while (Is(m_Text[m_At], NameCharacter))
        ++m_At;
    const std::size_t nameEnd = m_At;
    if (m_Length - m_At < 2 || m_Text[m_At] != '=' || (m_Text[m_At + 1] != '"' && m_Text[m_At + 1] != '\''))
        return false;
    const char quote = m_Text[m_At + 1];
    m_At += 2;
    const char* const value = m_Write;
    while (true) {
        // Up to the next character that needs a look; the rest is taken as it is.
        const std::size_t run = SkipValueRun(m_At, quote);
        if (collect)
            m_Write = std::copy(m_Text + m_At, m_Text + run, m_Write);
        m_At = run;
        if (m_At >= m_Length)
            return false;
        if (m_Text[m_At] == quote)
            break;
        if (m_Text[m_At] != '&')
            return false;  // a raw '<' is noted, and blanks and controls are converted, by the full reader
        const NamedReference* found = nullptr;
        for (const NamedReference& reference : NamedReferences) {
            if (m_Length - m_At - 1 >= reference.length && std::memcmp(m_Text + m_At + 1, reference.name, reference.length) == 0)
                found = &reference;
        }
        if (!found)
            return false;
        if (collect)
            *m_Write++ = found->character;
        m_At += 1 + found->length;
    }
    ++m_At;  // the closing quote
    if (collect) {
        m_Attributes.push_back({std::string_view(m_Text + name, nameEnd - name),
                                std::string_view(value, static_cast<std::size_t>(m_Write - value))});
        // A byte between values, where the records may end a value it kept
        // with a zero before the next is moved.
        ++m_Write;
    }
    return true;
}

// An XML declaration at the very start, in UTF-8 if it names an encoding.
bool PlainCommandFile::Declaration()
{
    if (!StartsWith("<?xml") || m_Length < 6 || !IsBlank(m_Text[5]))
        return true;  // none: not refused here, a later '<?' is not plain
    m_At = 5;
    bool encoding = false;
    while (true) {
        const std::size_t blanks = SkipBlanks();
        if (StartsWith("?>")) {
            m_At += 2;
            return true;
        }
        const std::size_t name = m_At;
        m_Write = m_Records->Unkept();
        m_Attributes.clear();
        if (blanks == 0 || !Attribute(true))
            return false;
        const std::string_view key(m_Text + name, m_Attributes.back().name.size());
        if (key == "encoding") {
            if (encoding || !CommandFileReader::NamesUtf8(m_Attributes.back().value))
                return false;
            encoding = true;
        }
    }
}

bool PlainCommandFile::RootStart(bool& empty)
{
    if (!StartsWith("<UiCommands"))
        return false;
    m_At += 11;
    SkipBlanks();
    empty = StartsWith("/>");
    if (!empty && !StartsWith(">"))
        return false;
    m_At += empty ? 2 : 1;
    return true;
}

// A self-closed <Command> or <ToolBar> record, handed to the records while
// none has been refused.
bool PlainCommandFile::Record()
{
    const std::size_t start = m_At;
    const bool isCommand = StartsWith("<Command");
    if (!isCommand && !StartsWith("<ToolBar"))
        return false;
    m_At += 8;
    if (m_At >= m_Length || (!IsBlank(m_Text[m_At]) && m_Text[m_At] != '/'))
        return false;
    const bool collect = m_Records != nullptr;
    if (collect) {
        m_Write = m_Records->Unkept();
        m_Attributes.clear();
    }
    while (true) {
        const std::size_t blanks = SkipBlanks();
        if (StartsWith("/>")) {
            m_At += 2;
            break;
        }
        if (blanks == 0 || !Attribute(collect))
            return false;
    }
    if (collect)
        Collect(isCommand, start);
    return true;
}

void PlainCommandFile::Collect(bool isCommand, std::size_t start)
{
    const int line = (*m_LineOf)(start);
    m_Reason = m_Records->Add(isCommand, line, m_Attributes);
    if (!m_Reason.empty()) {
        // The first refusal stands once the rest of the file is seen to be
        // plain; otherwise the full reader's refusal comes first.
        m_FailLine = line;
        m_Records = nullptr;
    }
}

bool PlainCommandFile::Walk()
{
    bool empty = false;
    if (!Declaration() || !SkipBlanksAndComments() || !RootStart(empty))
        return false;
    while (!empty) {
        if (!SkipBlanksAndComments())
            return false;
        if (StartsWith("</UiCommands>")) {
            m_At += 13;
            break;
        }
        if (!Record())
            return false;
    }
    return SkipBlanksAndComments() && m_At == m_Length;
}

PlainCommandFile::Outcome PlainCommandFile::Read(RecordCollector& records,
                                                 const std::function<int(std::size_t)>& lineOf, int& line,
                                                 std::string& reason)
{
    m_Records = &records;
    m_LineOf = &lineOf;
    if (!Walk())
        return Outcome::NotPlain;
    if (m_Reason.empty())
        return Outcome::Read;
    line = m_FailLine;
    reason = m_Reason;
    return Outcome::Refused;
}

} // namespace API
} // namespace Tarvo
