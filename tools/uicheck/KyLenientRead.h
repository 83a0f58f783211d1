#pragma once

#include "KyRecord.h"

#include "commands/LineIndex.h"

#include <QByteArray>
#include <QList>

#include <pugixml.hpp>

#include <cstddef>
#include <vector>

namespace Tarvo {
namespace QtUi {

// The file's own text parsed with pugixml, leniently: whatever the platform
// refuses after parsing (a value it does not accept, a missing attribute) is
// still there to be checked, and a file that stops parsing half-way keeps the
// records before the fault. Offsets and lines are counted as the platform
// counts them (after a UTF-8 byte order mark).
class KyLenientRead
{
public:
    // Parses bytes, which must outlive the read.
    explicit KyLenientRead(const QByteArray& bytes);
    KyLenientRead(const KyLenientRead&) = delete;
    KyLenientRead& operator=(const KyLenientRead&) = delete;

    // Whether the parser stopped at an error before the end of the file.
    bool Stopped() const { return m_Length > 0 && !m_Result; }
    // Whether every record of the file was read: the parser reached the end
    // and found the root element. (A NUL byte ends pugixml's text early.)
    bool Complete() const;
    int ErrorLine() const { return m_Result ? 0 : m_Lines.LineOf(m_Result.offset); }
    // The line where the record the parser stopped in starts, or 0 when the
    // parser stopped outside any record.
    int BadRecordLine() const { return m_BadRecord ? LineOf(m_BadRecord) : 0; }

    int LineOf(const pugi::xml_node& node) const { return m_Lines.LineOf(node.offset_debug()); }
    int LineAt(std::ptrdiff_t offset) const { return m_Lines.LineOf(offset); }
    const pugi::xml_node& Root() const { return m_Root; }
    const pugi::xml_node& BadRecord() const { return m_BadRecord; }
    // The <Command> and <ToolBar> children of the root, but the bad record.
    const std::vector<pugi::xml_node>& Records() const { return m_Records; }

    void Commands(QList<KyRecord>& records) const { Collect("Command", "Id", records); }
    void ToolBars(QList<KyRecord>& records) const { Collect("ToolBar", "Name", records); }

private:
    static QString Value(const pugi::xml_node& node, const char* name);
    void Collect(const char* element, const char* key, QList<KyRecord>& records) const;
    pugi::xml_node FindBadRecord() const;

    const char* m_Text = nullptr;
    std::size_t m_Length = 0;
    API::LineIndex m_Lines;
    pugi::xml_document m_Document;
    pugi::xml_parse_result m_Result;
    pugi::xml_node m_Root;
    pugi::xml_node m_BadRecord;
    std::vector<pugi::xml_node> m_Records;
};

} // namespace QtUi
} // namespace Tarvo
