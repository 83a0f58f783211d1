#include "commands/CommandFileReader.h"

#include "commands/UiCommandData.h"
#include "commands/UiToolBarData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

namespace Tarvo {
namespace API {

namespace {

bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsBlank(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    }
    return true;
}

} // namespace

std::size_t CommandFileReader::FindInvalidUtf8(const char* data, std::size_t size)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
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
            return i;  // a continuation byte on its own, an overlong lead, or beyond U+10FFFF
        }
        if (i + length > size)
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
            code = code << 6 | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
            code > 0x10FFFF)
            return i;
        i += length;
    }
    return std::string::npos;
}

bool CommandFileReader::Fail(int line, const std::string& reason)
{
    m_Commands.clear();
    m_ToolBars.clear();
    m_Error = m_Path + ":" + std::to_string(line) + ": " + reason;
    return false;
}

int CommandFileReader::LineOf(std::ptrdiff_t offset) const
{
    if (offset < 0)
        return 0;
    auto it = std::upper_bound(m_LineStarts.begin(), m_LineStarts.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - m_LineStarts.begin());
}

// The offset of a character reference to code point 0 (&#0;, &#x00; ...)
// outside comments, or npos. pugixml decodes it into a NUL byte, which would
// silently cut the value short.
static std::size_t FindZeroCharacterReference(const char* text, std::size_t length)
{
    const std::string_view all(text, length);
    std::size_t at = 0;
    while ((at = all.find("&#", at)) != std::string_view::npos) {
        const std::size_t commentStart = all.rfind("<!--", at);
        if (commentStart != std::string_view::npos) {
            const std::size_t commentEnd = all.find("-->", commentStart + 4);
            if (commentEnd == std::string_view::npos || commentEnd > at) {
                at = commentEnd == std::string_view::npos ? length : commentEnd + 3;
                continue;
            }
        }
        std::size_t digit = at + 2;
        const bool hex = digit < length && (text[digit] == 'x' || text[digit] == 'X');
        if (hex)
            ++digit;
        std::size_t end = digit;
        bool zero = true;
        while (end < length && (hex ? std::isxdigit(static_cast<unsigned char>(text[end])) != 0
                                    : std::isdigit(static_cast<unsigned char>(text[end])) != 0)) {
            zero = zero && text[end] == '0';
            ++end;
        }
        if (end > digit && end < length && text[end] == ';' && zero)
            return at;
        at = end;
    }
    return std::string::npos;
}

bool CommandFileReader::Read(const std::string& path)
{
    m_Path = path;
    m_Commands.clear();
    m_ToolBars.clear();
    m_Error.clear();

    // Whole-file problems are reported at line 0.
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return Fail(0, "cannot read the file: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(0, std::string("cannot open the file: ") + std::strerror(errno));
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        return Fail(0, "cannot read the file");
    if (static_cast<unsigned long long>(size) > MaxFileSize)
        return Fail(0, "the file is larger than " + std::to_string(MaxFileSize / (1024 * 1024)) + " MiB");
    in.seekg(0, std::ios::beg);
    m_Text.assign(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !in.read(&m_Text[0], size))
        return Fail(0, "cannot read the file");

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_Text.data());
    std::size_t start = 0;
    if (m_Text.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    else if (m_Text.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
        return Fail(1, "the file is UTF-16 or UTF-32 (byte order mark); command files are UTF-8");
    else if (m_Text.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        return Fail(1, "the file is UTF-32 (byte order mark); command files are UTF-8");
    const char* text = m_Text.data() + start;
    std::size_t length = m_Text.size() - start;

    m_LineStarts.assign(1, 0);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            m_LineStarts.push_back(i + 1);
    }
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

    pugi::xml_document document;
    // Parsed as a fragment, so that pugixml keeps whatever stands beside the
    // root element (text, a second root), which XML does not allow and is
    // refused below; otherwise pugixml would drop it silently.
    pugi::xml_parse_result parsed = document.load_buffer(
        text, length, pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed)
        return Fail(LineOf(parsed.offset), std::string("malformed XML: ") + parsed.description());
    if (!document.document_element()) {
        std::size_t first = std::strspn(text, " \t\r\n");
        return Fail(LineOf(static_cast<std::ptrdiff_t>(first)), "malformed XML: no root element");
    }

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
    const std::size_t zeroReference = FindZeroCharacterReference(text, length);
    if (zeroReference != std::string::npos)
        return Fail(LineOf(static_cast<std::ptrdiff_t>(zeroReference)),
                    "malformed XML: the character reference to code point 0 is not valid text");

    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_declaration) {
            if (std::strncmp(text, "<?xml", 5) != 0)
                return Fail(LineOf(node.offset_debug()),
                            "malformed XML: the XML declaration must stand at the very start of the file");
            pugi::xml_attribute encoding = node.attribute("encoding");
            if (encoding && !EqualsNoCase(encoding.value(), "UTF-8"))
                return Fail(LineOf(node.offset_debug()),
                            std::string("the file declares the encoding \"") + encoding.value() +
                                "\"; command files are UTF-8");
        }
    }

    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "UiCommands") != 0)
        return Fail(LineOf(root.offset_debug()), std::string("the root element is <") + root.name() +
                                                     ">, expected <UiCommands>");

    std::vector<UiCommand> commands;
    std::vector<UiToolBar> toolBars;
    for (pugi::xml_node node : root.children()) {
        int line = LineOf(node.offset_debug());
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (IsBlank(node.value()))
                continue;
            // Report the line of the text itself, not of the blanks before it.
            std::size_t skip = std::strspn(node.value(), " \t\r\n");
            return Fail(LineOf(node.offset_debug() + static_cast<std::ptrdiff_t>(skip)), "unexpected text in <UiCommands>");
        }
        if (node.type() != pugi::node_element)
            continue;
        std::string name = node.name();
        if (name != "Command" && name != "ToolBar")
            return Fail(line, "unknown element <" + name + ">; records are <Command> and <ToolBar>");
        for (pugi::xml_node child : node.children()) {
            if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && IsBlank(child.value()))
                continue;
            return Fail(LineOf(child.offset_debug()), "a <" + name + "> record has no content; found " +
                                                          (child.type() == pugi::node_element
                                                               ? "<" + std::string(child.name()) + ">"
                                                               : std::string("text")));
        }
        std::set<std::string> seen;
        for (pugi::xml_attribute attribute : node.attributes()) {
            std::string key = attribute.name();
            if (!seen.insert(key).second)
                return Fail(line, "attribute " + key + " is given twice");
            std::size_t valueSize = std::strlen(attribute.value());
            if (valueSize > MaxValueSize)
                return Fail(line, "attribute " + key + " is " + std::to_string(valueSize) + " bytes long (at most " +
                                      std::to_string(MaxValueSize) + ")");
            // Character references can name code points that are not text.
            if (FindInvalidUtf8(attribute.value(), valueSize) != std::string::npos)
                return Fail(line, "attribute " + key + " holds a character reference that is not valid text");
        }
        if (name == "Command") {
            pugi::xml_attribute id = node.attribute("Id");
            if (!id)
                return Fail(line, "a <Command> record has no Id attribute");
            auto data = std::make_shared<UiCommandData>();
            data->id = id.value();
            data->uiName = node.attribute("UiName").value();
            data->tooltip = node.attribute("Tooltip").value();
            data->icon = node.attribute("Icon").value();
            data->shortCut = node.attribute("ShortCut").value();
            data->menuBar = node.attribute("MenuBar").value();
            data->toolBar = node.attribute("ToolBar").value();
            std::string checkable = node.attribute("Checkable").value();
            if (checkable == "true" || checkable == "1")
                data->checkable = true;
            else if (!checkable.empty() && checkable != "false" && checkable != "0")
                return Fail(line, "Checkable is \"" + checkable + "\"; it must be \"true\" or \"false\"");
            data->line = line;
            commands.emplace_back(std::move(data));
        } else {
            pugi::xml_attribute toolBarName = node.attribute("Name");
            if (!toolBarName)
                return Fail(line, "a <ToolBar> record has no Name attribute");
            auto data = std::make_shared<UiToolBarData>();
            data->name = toolBarName.value();
            data->orientation = node.attribute("Orientation").value();
            data->dockArea = node.attribute("DockArea").value();
            data->line = line;
            toolBars.emplace_back(std::move(data));
        }
    }
    m_Commands = std::move(commands);
    m_ToolBars = std::move(toolBars);
    m_Text.clear();
    m_Text.shrink_to_fit();
    return true;
}

} // namespace API
} // namespace Tarvo
