#include "commands/CommandFileReader.h"

#include "commands/PlainCommandFile.h"
#include "commands/RecordCollector.h"
#include "commands/RecordRules.h"
#include "commands/UiCommandData.h"
#include "io/RegularFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tarvo {
namespace API {

namespace {

bool IsBlank(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    }
    return true;
}

} // namespace

bool CommandFileReader::NamesUtf8(std::string_view encoding)
{
    const char* const name = "UTF-8";
    if (encoding.size() != std::strlen(name))
        return false;
    for (std::size_t i = 0; i < encoding.size(); ++i) {
        char c = encoding[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i])
            return false;
    }
    return true;
}

std::size_t CommandFileReader::Utf8SequenceLength(const char* data, std::size_t size)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    if (size == 0)
        return 0;
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    std::size_t length;
    unsigned long code;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;  // a continuation byte on its own, an overlong lead, or beyond U+10FFFF
    }
    if (length > size)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (s[k] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
        code > 0x10FFFF)
        return 0;
    return length;
}

std::size_t CommandFileReader::FindInvalidUtf8(const char* data, std::size_t size)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII, most of a command file, sixteen or eight bytes at a time.
#if defined(__SSE2__)
        while (i + 16 <= size &&
               _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))) == 0)
            i += 16;
#endif
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, s + i, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const std::size_t length = Utf8SequenceLength(data + i, size - i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string::npos;
}

bool CommandFileReader::Fail(int line, const std::string& reason)
{
    m_Commands.reset();
    m_ToolBars.clear();
    m_Error = m_Path + ":" + std::to_string(line) + ": " + reason;
    return false;
}

int CommandFileReader::LineOf(std::ptrdiff_t offset) const
{
    return m_Lines.LineOf(offset);
}

namespace {

// True when a character reference to code point 0 (&#0;, &#x00; ...) starts
// at at. pugixml decodes it into a NUL byte, which would silently cut the
// value short.
bool IsZeroReference(std::string_view text, std::size_t at)
{
    if (text.compare(at, 2, "&#") != 0)
        return false;
    std::size_t digit = at + 2;
    const bool hex = digit < text.size() && (text[digit] == 'x' || text[digit] == 'X');
    if (hex)
        ++digit;
    std::size_t end = digit;
    bool zero = true;
    while (end < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[end])) != 0
                                     : std::isdigit(static_cast<unsigned char>(text[end])) != 0)) {
        zero = zero && text[end] == '0';
        ++end;
    }
    return end > digit && end < text.size() && text[end] == ';' && zero;
}

const char* const ZeroReferenceReason = "malformed XML: the character reference to code point 0 is not valid text";

// The characters each state of the scan below stops at, as bits of a table
// indexed by byte: one lookup per byte instead of a comparison per character.
enum StopSet : unsigned char {
    StopInText = 1,          // < &
    StopInTag = 2,           // > " '
    StopInDoubleQuoted = 4,  // " < &
    StopInSingleQuoted = 8   // ' < &
};

struct StopTable
{
    unsigned char bits[256] = {};
    constexpr StopTable()
    {
        bits[static_cast<unsigned char>('<')] = StopInText | StopInDoubleQuoted | StopInSingleQuoted;
        bits[static_cast<unsigned char>('&')] = StopInText | StopInDoubleQuoted | StopInSingleQuoted;
        bits[static_cast<unsigned char>('>')] = StopInTag;
        bits[static_cast<unsigned char>('"')] = StopInTag | StopInDoubleQuoted;
        bits[static_cast<unsigned char>('\'')] = StopInTag | StopInSingleQuoted;
    }
};

constexpr StopTable Stops;

#if defined(__SSE2__)
// The characters of each set, for comparing sixteen bytes at a time; a set
// of two repeats its last.
struct StopCharacters
{
    char first, second, third;
};

constexpr StopCharacters CharactersOf(unsigned char set)
{
    return set == StopInText           ? StopCharacters{'<', '&', '&'}
           : set == StopInTag          ? StopCharacters{'>', '"', '\''}
           : set == StopInDoubleQuoted ? StopCharacters{'"', '<', '&'}
                                       : StopCharacters{'\'', '<', '&'};
}
#endif

// Where the next character of the set is at or after from, or the end.
template <unsigned char set>
std::size_t SkipTo(std::string_view text, std::size_t from)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie within the text; the rest byte
    // by byte.
    constexpr StopCharacters stops = CharactersOf(set);
    const __m128i first = _mm_set1_epi8(stops.first);
    const __m128i second = _mm_set1_epi8(stops.second);
    const __m128i third = _mm_set1_epi8(stops.third);
    for (; from + 16 <= n; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second)),
                                           _mm_cmpeq_epi8(chunk, third));
        const int mask = _mm_movemask_epi8(found);
        if (mask != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (from < n && (Stops.bits[bytes[from]] & set) == 0)
        ++from;
    return from;
}

// Past the end of the construct that ends with close, searched from from;
// the end of the text when it does not end.
std::size_t Past(std::string_view text, std::size_t from, std::string_view close)
{
    std::size_t end = text.find(close, from);
    return end == std::string_view::npos ? text.size() : end + close.size();
}

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Something that loads but that an author would want to know of, at an
// offset of the text (Read turns it into a line).
struct MarkupNote
{
    std::size_t offset;
    std::string text;
};

// Keeps a note, up to the reader's bound, so that a file of many raw '<'
// costs no more memory than another.
void AddNote(std::vector<MarkupNote>& notes, std::size_t at, std::string text)
{
    if (notes.size() < CommandFileReader::MaxNotes)
        notes.push_back({at, std::move(text)});
}

// Past a quoted literal starting at at (its quote), or past at when none.
std::size_t PastLiteral(std::string_view text, std::size_t at)
{
    if (at < text.size() && (text[at] == '"' || text[at] == '\''))
        return Past(text, at + 1, std::string_view(&text[at], 1));
    return at + 1;
}

// Past the markup declaration that starts at at ("<!ELEMENT", "<!ENTITY",
// ...): up to its '>' outside literals.
std::size_t PastDeclaration(std::string_view text, std::size_t at)
{
    std::size_t i = at + 2;
    while (i < text.size() && text[i] != '>')
        i = PastLiteral(text, i);
    return i + 1;
}

// Reads a document type declaration from at (its "<!DOCTYPE") and returns the
// offset past it. An entity declared in the internal subset loads, and is
// noted: pugixml does not expand entities, so "&name;" reaches menus as it
// stands.
std::size_t ScanDoctype(std::string_view text, std::size_t at, std::vector<MarkupNote>& notes)
{
    std::size_t i = at + 9;
    while (i < text.size() && text[i] != '[' && text[i] != '>')
        i = PastLiteral(text, i);
    if (i >= text.size() || text[i] == '>')
        return i + 1;
    ++i;  // the internal subset
    while (i < text.size() && text[i] != ']') {
        if (text.compare(i, 4, "<!--") == 0) {
            i = Past(text, i + 4, "-->");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = Past(text, i + 2, "?>");
        } else if (text.compare(i, 8, "<!ENTITY") == 0) {
            std::size_t name = i + 8;
            while (name < text.size() && (IsXmlBlank(text[name]) || text[name] == '%'))
                ++name;
            std::size_t nameEnd = name;
            while (nameEnd < text.size() && !IsXmlBlank(text[nameEnd]) && text[nameEnd] != '>' && nameEnd - name < 60)
                ++nameEnd;
            const std::string entity(text.substr(name, nameEnd - name));
            AddNote(notes, i,
                    "the document type declares the entity \"" + entity +
                        "\", which is not expanded: \"&" + entity +
                        ";\" stays as it stands (command files use no entities but XML's own: "
                        "&amp; &lt; &gt; &quot; &apos;)");
            i = PastDeclaration(text, i);
        } else if (text.compare(i, 2, "<!") == 0) {
            // ELEMENT, ATTLIST, NOTATION.
            i = PastDeclaration(text, i);
        } else {
            ++i;
        }
    }
    while (i < text.size() && text[i] != '>')
        ++i;
    return i + 1;
}

// One pass over the file along XML's lexical structure, for what pugixml lets
// through: a reference to code point 0 in text or in an attribute value (not
// in comments, processing instructions, CDATA sections or the document type,
// where it is no reference) is refused; a raw '<' in an attribute value,
// which XML forbids but pugixml reads as text, and entity declarations load
// and are noted. A raw '<' is text of the value: a "<!--" there opens no
// comment, so the scan goes on inside the value up to its closing quote.
// Returns false with the problem's offset and reason.
bool ScanMarkup(std::string_view text, std::size_t& problem, std::string& reason,
                std::vector<MarkupNote>& notes)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        i = SkipTo<StopInText>(text, i);
        if (i >= n)
            break;
        if (text[i] == '&') {
            if (IsZeroReference(text, i)) {
                problem = i;
                reason = ZeroReferenceReason;
                return false;
            }
            ++i;
            continue;
        }
        // Most markup is a start or an end tag, which begins with neither.
        const char next = i + 1 < n ? text[i + 1] : '\0';
        const bool special = next == '!' || next == '?';
        if (special && text.compare(i, 4, "<!--") == 0) {
            i = Past(text, i + 4, "-->");
        } else if (special && text.compare(i, 2, "<?") == 0) {
            i = Past(text, i + 2, "?>");
        } else if (special && text.compare(i, 9, "<![CDATA[") == 0) {
            i = Past(text, i + 9, "]]>");
        } else if (special && text.compare(i, 9, "<!DOCTYPE") == 0) {
            i = ScanDoctype(text, i, notes);
        } else {
            // A start or end tag: up to its '>', with attribute values in quotes.
            ++i;
            while (i < n) {
                i = SkipTo<StopInTag>(text, i);
                if (i >= n || text[i] == '>')
                    break;
                const char quote = text[i];
                ++i;
                bool rawLessNoted = false;  // one note for a value
                while (true) {
                    i = quote == '"' ? SkipTo<StopInDoubleQuoted>(text, i) : SkipTo<StopInSingleQuoted>(text, i);
                    if (i >= n || text[i] == quote)
                        break;
                    if (text[i] == '<') {
                        if (!rawLessNoted)
                            AddNote(notes, i, "a raw \"<\" in an attribute value: it loads, but XML asks for \"&lt;\"");
                        rawLessNoted = true;
                        ++i;
                        continue;
                    }
                    if (IsZeroReference(text, i)) {
                        problem = i;
                        reason = ZeroReferenceReason;
                        return false;
                    }
                    ++i;
                }
                ++i;
            }
            ++i;
        }
    }
    return true;
}

// The line of each record, as LineOf gives it: the records come in file
// order, so the line starts are walked once instead of searched for each.
class LineCursor
{
public:
    explicit LineCursor(const std::vector<std::size_t>& lineStarts) : m_LineStarts(lineStarts) {}

    int LineOf(std::ptrdiff_t offset)
    {
        if (offset < 0)
            return 0;
        if (offset < m_Last)
            m_Cursor = 0;
        m_Last = offset;
        while (m_Cursor < m_LineStarts.size() && m_LineStarts[m_Cursor] <= static_cast<std::size_t>(offset))
            ++m_Cursor;
        return static_cast<int>(m_Cursor);
    }

private:
    const std::vector<std::size_t>& m_LineStarts;
    std::size_t m_Cursor = 0;
    std::ptrdiff_t m_Last = 0;
};

std::size_t ChildCount(pugi::xml_node node)
{
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        ++count;
    return count;
}

} // namespace

bool CommandFileReader::Read(const std::string& path)
{
    m_Path = path;
    m_Commands.reset();
    m_ToolBars.clear();
    m_Error.clear();
    m_Notes.clear();

    std::size_t size = 0;
    std::size_t start = 0;
    if (!ReadWhole(size) || !SkipByteOrderMark(size, start))
        return false;
    switch (ReadPlain(start, size - start)) {
    case PlainCommandFile::Outcome::Read:
        return true;
    case PlainCommandFile::Outcome::Refused:
        return false;
    case PlainCommandFile::Outcome::NotPlain:
        break;
    }
    return ReadDocument(start, size - start);
}

bool CommandFileReader::ReadWhole(std::size_t& size)
{
    // Whole-file problems are reported at line 0. Only regular files are
    // read: a named pipe would block, a device might never end.
    RegularFile file;
    std::string reason;
    if (!file.Open(m_Path, reason))
        return Fail(0, reason);
    const std::uint64_t fileSize = file.Size();
    if (fileSize > MaxFileSize)
        return Fail(0, "the file is larger than " + std::to_string(MaxFileSize / (1024 * 1024)) + " MiB");
    // Not cleared first: every byte that is used is read.
    m_Text.reset(static_cast<char*>(std::malloc(static_cast<std::size_t>(fileSize) + 1)));
    if (!m_Text)
        throw std::bad_alloc();
    char* const buffer = m_Text.get();
    size = 0;
    while (size < fileSize) {
        long long got = file.Read(buffer + size, static_cast<std::size_t>(fileSize) - size);
        if (got < 0)
            return Fail(0, std::string("cannot read the file: ") + std::strerror(errno));
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    buffer[size] = '\0';
    return true;
}

bool CommandFileReader::SkipByteOrderMark(std::size_t size, std::size_t& start)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_Text.get());
    start = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    else if (size >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
        return Fail(1, "the file is UTF-16 or UTF-32 (byte order mark); command files are UTF-8");
    else if (size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        return Fail(1, "the file is UTF-32 (byte order mark); command files are UTF-8");
    return true;
}

bool CommandFileReader::CheckText(const char* text, std::size_t length)
{
    if (std::find_if(text, text + length, [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }) ==
        text + length)
        return Fail(0, "the file is empty");
    const char* nul = static_cast<const char*>(std::memchr(text, 0, length));
    if (nul)
        return Fail(LineOf(nul - text), "NUL byte: the file is not UTF-8 text (UTF-16?)");
    std::size_t invalid = FindInvalidUtf8(text, length);
    if (invalid != std::string::npos) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[invalid]));
        return Fail(LineOf(static_cast<std::ptrdiff_t>(invalid)), std::string("invalid UTF-8 byte ") + hex);
    }
    return true;
}

PlainCommandFile::Outcome CommandFileReader::ReadPlain(std::size_t start, std::size_t length)
{
    const char* const text = m_Text.get() + start;
    int line = 0;
    std::string refusal;
    std::unique_ptr<char, Free> plainTexts(static_cast<char*>(std::malloc(length + 1)));
    if (!plainTexts)
        throw std::bad_alloc();
    RecordCollector plainRecords(plainTexts.get(), false);
    // A record of an application's file takes some hundred and fifty bytes:
    // a guess that spares most of the vector's growth and stays well below
    // the size of the file.
    plainRecords.Reserve(length / 128 + 1);
    const PlainCommandFile::Outcome outcome = PlainCommandFile(text, length).Read(plainRecords, line, refusal);
    if (outcome == PlainCommandFile::Outcome::Read) {
        m_Text.reset();  // the records' texts are in a buffer of their own
        Keep(plainRecords, plainTexts);
    } else if (outcome == PlainCommandFile::Outcome::Refused) {
        Fail(line, refusal);
    }
    return outcome;
}

// What the checks after parsing need of the raw text, taken before pugixml
// parses the text in place and changes it.
struct CommandFileReader::TextFacts
{
    bool markupSound = true;
    std::size_t problem = 0;
    std::string problemReason;
    bool declarationFirst = false;
    std::size_t firstNonBlank = 0;
    // Whether "&#" stands anywhere: the text is valid UTF-8, and so is every
    // attribute value pugixml decodes from it, unless a character reference
    // names a code point that is no text.
    bool references = false;
};

CommandFileReader::TextFacts CommandFileReader::ScanText(const char* text, std::size_t length)
{
    TextFacts facts;
    std::vector<MarkupNote> notes;
    facts.markupSound = ScanMarkup(std::string_view(text, length), facts.problem, facts.problemReason, notes);
    for (MarkupNote& note : notes)
        m_Notes.push_back({LineOf(static_cast<std::ptrdiff_t>(note.offset)), std::move(note.text)});
    facts.declarationFirst = std::strncmp(text, "<?xml", 5) == 0;
    facts.firstNonBlank = std::strspn(text, " \t\r\n");
    for (const char* amp = static_cast<const char*>(std::memchr(text, '&', length)); amp;) {
        const std::size_t next = static_cast<std::size_t>(amp - text) + 1;
        if (next < length && text[next] == '#') {
            facts.references = true;
            break;
        }
        amp = static_cast<const char*>(std::memchr(text + next, '&', length - next));
    }
    return facts;
}

bool CommandFileReader::ReadDocument(std::size_t start, std::size_t length)
{
    char* const text = m_Text.get() + start;
    m_Lines = LineIndex(text, length);
    if (!CheckText(text, length))
        return false;
    const TextFacts facts = ScanText(text, length);
    pugi::xml_document document;
    return Parse(document, text, length, facts) && CheckTopLevel(document, facts) &&
           CollectRecords(document.document_element(), facts.references);
}

bool CommandFileReader::Parse(pugi::xml_document& document, char* text, std::size_t length, const TextFacts& facts)
{
    // Parsed as a fragment, so that pugixml keeps whatever stands beside the
    // root element (text, a second root), which XML does not allow and is
    // refused below; otherwise pugixml would drop it silently.
    // Parsed in place, from the buffer already read, with the string's
    // terminating zero: as pugixml parses a copy it makes of a buffer, which
    // it ends with a zero, so that a file cut short gets the same error.
    pugi::xml_parse_result parsed = document.load_buffer_inplace(
        text, length + 1, pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed)
        return Fail(LineOf(parsed.offset), std::string("malformed XML: ") + parsed.description());
    if (!document.document_element())
        return Fail(LineOf(static_cast<std::ptrdiff_t>(facts.firstNonBlank)), "malformed XML: no root element");
    return true;
}

bool CommandFileReader::CheckTopLevel(const pugi::xml_document& document, const TextFacts& facts)
{
    bool seenRoot = false;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element) {
            if (seenRoot)
                return Fail(LineOf(node.offset_debug()), "malformed XML: a second root element");
            seenRoot = true;
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !IsBlank(node.value())) {
            std::size_t skip = std::strspn(node.value(), " \t\r\n");
            return Fail(LineOf(node.offset_debug() + static_cast<std::ptrdiff_t>(skip)),
                        "malformed XML: text outside the root element");
        }
    }
    if (!facts.markupSound)
        return Fail(LineOf(static_cast<std::ptrdiff_t>(facts.problem)), facts.problemReason);

    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_declaration) {
            if (!facts.declarationFirst)
                return Fail(LineOf(node.offset_debug()),
                            "malformed XML: the XML declaration must stand at the very start of the file");
            pugi::xml_attribute encoding = node.attribute("encoding");
            if (encoding && !NamesUtf8(encoding.value()))
                return Fail(LineOf(node.offset_debug()),
                            std::string("the file declares the encoding \"") + encoding.value() +
                                "\"; command files are UTF-8");
        }
    }

    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "UiCommands") != 0)
        return Fail(LineOf(root.offset_debug()), std::string("the root element is <") + root.name() +
                                                     ">, expected <UiCommands>");
    return true;
}

bool CommandFileReader::CollectRecords(const pugi::xml_node& root, bool references)
{
    RecordCollector records(m_Text.get(), references);
    records.Reserve(ChildCount(root));
    LineCursor lines(m_Lines.Starts());
    std::vector<RecordAttribute> attributes;
    for (pugi::xml_node node : root.children()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (IsBlank(node.value()))
                continue;
            // Report the line of the text itself, not of the blanks before it.
            std::size_t skip = std::strspn(node.value(), " \t\r\n");
            return Fail(LineOf(node.offset_debug() + static_cast<std::ptrdiff_t>(skip)), RecordRules::UnexpectedText());
        }
        if (type != pugi::node_element)
            continue;
        const int line = lines.LineOf(node.offset_debug());
        const char* name = node.name();
        const bool isCommand = std::strcmp(name, "Command") == 0;
        if (!isCommand && std::strcmp(name, "ToolBar") != 0)
            return Fail(line, RecordRules::UnknownElement(name));
        if (!CheckEmpty(node))
            return false;
        attributes.clear();
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
            attributes.push_back({attribute.name(), attribute.value()});
        const std::string reason = records.Add(isCommand, line, attributes);
        if (!reason.empty())
            return Fail(line, reason);
    }
    return Keep(records, m_Text);
}

bool CommandFileReader::CheckEmpty(const pugi::xml_node& record)
{
    for (pugi::xml_node child = record.first_child(); child; child = child.next_sibling()) {
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && IsBlank(child.value()))
            continue;
        const std::string found =
            child.type() == pugi::node_element ? "<" + std::string(child.name()) + ">" : std::string("text");
        return Fail(LineOf(child.offset_debug()), RecordRules::HasContent(record.name(), found));
    }
    return true;
}

bool CommandFileReader::Keep(RecordCollector& records, std::unique_ptr<char, Free>& texts)
{
    static_cast<void>(texts.release());  // the block owns it from here
    m_Commands = records.TakeCommands();
    m_ToolBars = records.TakeToolBars();
    return true;
}

} // namespace API
} // namespace Tarvo
