#include "KyLenientRead.h"

#include "commands/CommandFileLimits.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace Tarvo {
namespace QtUi {

KyLenientRead::KyLenientRead(const QByteArray& bytes)
{
    const char* text = bytes.constData();
    std::size_t length = static_cast<std::size_t>(bytes.size());
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    m_Text = text;
    m_Length = length;
    m_Lines = API::LineIndex(text, length);
    if (length == 0)
        return;
    m_Result = m_Document.load_buffer(text, length, pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment,
                                      pugi::encoding_utf8);
    m_Root = m_Document.document_element();
    if (!m_Result)
        m_BadRecord = FindBadRecord();
    for (pugi::xml_node node = m_Root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element || node == m_BadRecord)
            continue;
        if (std::strcmp(node.name(), "Command") == 0 || std::strcmp(node.name(), "ToolBar") == 0)
            m_Records.push_back(node);
    }
}

bool KyLenientRead::Complete() const
{
    return m_Length > 0 && m_Result && m_Root && !std::memchr(m_Text, 0, m_Length);
}

// A value longer than the platform accepts is reported as such and not
// looked into further.
QString KyLenientRead::Value(const pugi::xml_node& node, const char* name)
{
    const char* value = node.attribute(name).value();
    if (std::strlen(value) > API::CommandFileLimits::MaxValueSize)
        return QString();
    return QString::fromUtf8(value);
}

void KyLenientRead::Collect(const char* element, const char* key, QList<KyRecord>& records) const
{
    for (const pugi::xml_node& node : m_Records) {
        if (std::strcmp(node.name(), element) != 0)
            continue;
        KyRecord record;
        record.line = LineOf(node);
        record.hasKey = static_cast<bool>(node.attribute(key));
        record.id = Value(node, key);
        record.shortCut = Value(node, "ShortCut");
        record.icon = Value(node, "Icon");
        record.menuBar = Value(node, "MenuBar");
        record.toolBar = Value(node, "ToolBar");
        record.orientation = Value(node, "Orientation");
        record.dockArea = Value(node, "DockArea");
        records.append(record);
    }
}

// The last record before the parser's error, when the error lies inside
// it: its start tag does not end before the error, or it has content and
// its end tag does not come before the error. A missing quote makes the
// parser stop lines later than the record that has it.
pugi::xml_node KyLenientRead::FindBadRecord() const
{
    pugi::xml_node record = m_Root.last_child();
    while (record && record.type() != pugi::node_element)
        record = record.previous_sibling();
    if (!record || record.offset_debug() < 0)
        return pugi::xml_node();
    const std::size_t error = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(m_Result.offset, 0)), m_Length);
    const std::size_t name = std::strlen(record.name());
    std::size_t at = static_cast<std::size_t>(record.offset_debug()) + name;
    if (at >= error)
        return pugi::xml_node();
    char quote = 0;
    for (; at < error; ++at) {
        const char c = m_Text[at];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (at >= error)
        return record; // the error is in the start tag
    if (m_Text[at - 1] == '/')
        return pugi::xml_node(); // an empty-element tag: closed before the error
    const std::string_view content(m_Text + at + 1, error - at - 1);
    const std::string end = std::string("</") + record.name();
    std::size_t close = content.find(end);
    while (close != std::string_view::npos) {
        std::size_t after = close + end.size();
        while (after < content.size() && std::strchr(" \t\r\n", content[after]))
            ++after;
        if (after < content.size() && content[after] == '>')
            return pugi::xml_node(); // closed before the error
        close = content.find(end, close + 1);
    }
    return record;
}

} // namespace QtUi
} // namespace Tarvo
