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
    // What ends a run of a value taken as it stands: its quote, & and <, the
    // control characters, which a value may not hold, and the bytes past
    // ASCII, which are checked as UTF-8.
    EndsDoubleQuotedRun = 8,
    EndsSingleQuotedRun = 16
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
        for (int c = 0; c < 256; c = c == 0x1F ? 0x80 : c + 1)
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

// The named reference that at, just past an '&', starts, or null. The text
// ends with a zero byte, which ends every comparison.
const NamedReference* NamedReferenceAt(const char* at)
{
    for (const NamedReference& reference : NamedReferences) {
        std::size_t k = 0;
        while (k < reference.length && at[k] == reference.name[k])
            ++k;
        if (k == reference.length)
            return &reference;
    }
    return nullptr;
}

// Whether a span the plain form takes whole (a comment) is UTF-8 text
// without NUL bytes.
bool IsText(const char* text, std::size_t length)
{
    return !std::memchr(text, 0, length) && CommandFileReader::FindInvalidUtf8(text, length) == std::string::npos;
}

} // namespace

// Past the characters of a value from from that are taken as they stand: up
// to its quote, a reference, a '<', a control character or a byte past ASCII.
// With copy, they are copied to write, which is at or before from in a buffer
// as large as the text, and write is moved past them.
template <bool copy>
std::size_t PlainCommandFile::SkipValueRun(std::size_t from, char quote, char*& write) const
{
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie within the text; a chunk is
    // stored whole, as the bytes past its run are written over next.
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i ampersands = _mm_set1_epi8('&');
    const __m128i less = _mm_set1_epi8('<');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; from + 16 <= m_Length; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Text + from));
        if (copy)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(write), chunk);
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(chunk, lastControl), lastControl);
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quotes), _mm_cmpeq_epi8(chunk, ampersands)),
                                           _mm_or_si128(_mm_cmpeq_epi8(chunk, less), control));
        // The top bit of a byte past ASCII counts as found.
        const int mask = _mm_movemask_epi8(_mm_or_si128(found, chunk));
        if (mask != 0) {
            const unsigned run = static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(mask)));
            if (copy)
                write += run;
            return from + run;
        }
        if (copy)
            write += 16;
    }
#endif
    const unsigned char ends = quote == '"' ? EndsDoubleQuotedRun : EndsSingleQuotedRun;
    while (from < m_Length && !Is(m_Text[from], ends)) {
        if (copy)
            *write++ = m_Text[from];
        ++from;
    }
    return from;
}

std::size_t PlainCommandFile::SkipBlanks()
{
    const std::size_t from = m_At;
    std::size_t at = m_At;
    std::size_t lineBreaks = m_LineBreaks;
    while (IsBlank(m_Text[at])) {
        lineBreaks += m_Text[at] == '\n';
        ++at;
    }
    m_At = at;
    m_LineBreaks = lineBreaks;
    return at - from;
}

bool PlainCommandFile::SkipBlanksAndComments()
{
    while (true) {
        SkipBlanks();
        if (!StartsWith("<!--"))
            return true;
        const char* body = m_Text + m_At + 4;
        const char* end = static_cast<const char*>(memmem(body, m_Length - m_At - 4, "-->", 3));
        if (!end || !IsText(body, static_cast<std::size_t>(end - body)))
            return false;
        m_LineBreaks += static_cast<std::size_t>(std::count(body, end, '\n'));
        m_At = static_cast<std::size_t>(end - m_Text) + 3;
    }
}

// name="value" or name='value' at the current place. When collecting, the
// name and the decoded value are added to the record's.
bool PlainCommandFile::Attribute(bool collect)
{
    const char* const text = m_Text;
    std::size_t at = m_At;
    const std::size_t name = at;
    // The text ends with a zero byte, which is of no kind: no bound is needed.
    if (!Is(text[at], NameStart))
        return false;
    const FieldName* const known = m_FieldNames.At(text + at, m_Length - at);
    if (known) {
        at += known->name.size();
    } else {
        do
            ++at;
        while (Is(text[at], NameCharacter));
    }
    const std::size_t nameEnd = at;
    if (text[at] != '=' || (text[at + 1] != '"' && text[at + 1] != '\''))
        return false;
    const char quote = text[at + 1];
    at += 2;
    char* write = m_Write;
    char* const value = write;
    while (true) {
        // Up to the next character that needs a look; the rest is taken as it is.
        at = collect ? SkipValueRun<true>(at, quote, write) : SkipValueRun<false>(at, quote, write);
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == static_cast<unsigned char>(quote))
            break;
        if (c >= 0x80) {
            const std::size_t sequence = CommandFileReader::Utf8SequenceLength(text + at, m_Length - at);
            if (sequence == 0)
                return false;
            if (collect)
                write = std::copy(text + at, text + at + sequence, write);
            at += sequence;
            continue;
        }
        // The rest is the full reader's: the end of the text, a raw '<',
        // which it notes, and the controls, which it converts.
        if (c != '&')
            return false;
        const NamedReference* reference = NamedReferenceAt(text + at + 1);
        if (!reference)
            return false;
        if (collect)
            *write++ = reference->character;
        at += 1 + reference->length;
    }
    m_At = at + 1;  // past the closing quote
    if (collect) {
        // Filled in place: a pair built aside and copied in stalls the store.
        RecordAttribute& attribute = m_Attributes.emplace_back();
        attribute.name = std::string_view(text + name, nameEnd - name);
        attribute.value = std::string_view(value, static_cast<std::size_t>(write - value));
        if (known)
            attribute.field = known->field;
        // A byte between values, where the records may end a value it kept
        // with a zero before the next is moved.
        m_Write = write + 1;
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
    const int line = static_cast<int>(m_LineBreaks) + 1;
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
        Collect(isCommand, line);
    return true;
}

void PlainCommandFile::Collect(bool isCommand, int line)
{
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

PlainCommandFile::Outcome PlainCommandFile::Read(RecordCollector& records, int& line, std::string& reason)
{
    m_Records = &records;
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
