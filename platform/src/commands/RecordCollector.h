#pragma once

#include <VelmoraAPI/UiToolBar.h>

#include "commands/RecordRules.h"
#include "commands/UiCommandData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo {
namespace API {

// One attribute of a record as the file gives it, its value decoded.
struct RecordAttribute
{
    std::string_view name;
    std::string_view value;
    // The field of the name (RecordRules::FieldOf) when the reader already
    // knows it, or Unknown.
    static constexpr int Unknown = -1;
    int field = Unknown;
};

// Checks the records of a command file one by one and keeps them: the
// command records' texts are moved to the front of the buffer their values
// lie in, which the block of records owns in the end, with the rest given
// back, so that the texts are never copied out.
class RecordCollector
{
public:
    // buffer: from malloc, the file as read or the plain form's decoded
    // values. references: whether the file holds character references,
    // which can name code points that are no text.
    RecordCollector(char* buffer, bool references) : m_Buffer(buffer), m_References(references) {}

    void Reserve(std::size_t records) { m_Records.reserve(records); }

    // Checks a <Command> (isCommand) or <ToolBar> record of the line and
    // keeps it; returns the reason it is refused, or an empty text. The
    // values lie in the buffer at or after where the record's texts go next,
    // or elsewhere.
    std::string Add(bool isCommand, int line, const std::vector<RecordAttribute>& attributes);

    // The buffer past the texts kept so far, where a record's values may be
    // decoded before Add keeps them.
    char* Unkept() const { return m_Buffer + m_Kept; }

    // The command records, their texts in the buffer shrunk to what they
    // keep; the collector gives the buffer away with them.
    std::shared_ptr<const UiCommandBlock> TakeCommands();
    std::vector<UiToolBar> TakeToolBars() { return std::move(m_ToolBars); }

private:
    char* m_Buffer;
    bool m_References;
    // The command records' texts, moved to the front of the buffer as each
    // record is read: this many bytes are kept so far.
    std::size_t m_Kept = 0;
    std::vector<UiCommandData> m_Records;
    std::vector<UiToolBar> m_ToolBars;
    RecordRules m_Rules;
    // Of the record being read: the field of each attribute.
    std::vector<int> m_Fields;
};

} // namespace API
} // namespace Tarvo
