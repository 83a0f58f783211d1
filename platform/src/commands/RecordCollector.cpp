#include "commands/RecordCollector.h"

#include "commands/CommandFileReader.h"
#include "commands/RecordRules.h"
#include "commands/UiToolBarData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tarvo {
namespace API {

// The first seven fields of the rules are the fields a command record keeps,
// in its order.
static_assert(RecordRules::FieldId == static_cast<int>(UiCommandData::Id) &&
                  RecordRules::FieldUiName == static_cast<int>(UiCommandData::UiName) &&
                  RecordRules::FieldTooltip == static_cast<int>(UiCommandData::Tooltip) &&
                  RecordRules::FieldIcon == static_cast<int>(UiCommandData::Icon) &&
                  RecordRules::FieldShortCut == static_cast<int>(UiCommandData::ShortCut) &&
                  RecordRules::FieldMenuBar == static_cast<int>(UiCommandData::MenuBar) &&
                  RecordRules::FieldToolBar == static_cast<int>(UiCommandData::ToolBar) &&
                  RecordRules::FieldCheckable == static_cast<int>(UiCommandData::FieldCount),
              "the reader's fields follow the record's");

namespace {

// Moves a value to kept, the end of the texts kept so far in buffer, ends it
// with a zero and moves kept past it; returns where it now starts. Taken in
// file order, each value moves to at or before where it stands, since what
// is kept before it came from earlier in the file, with the markup between
// left out: nothing that is still to be read is overwritten. The caller
// holds the buffer and the count in locals: the byte stores here could alias
// the collector's members, which would then be read back after each.
std::size_t Keep(char* buffer, std::size_t& kept, std::string_view value)
{
    const std::size_t at = kept;
    // The plain form decodes most values where they are kept already.
    if (value.data() != buffer + at)
        std::memmove(buffer + at, value.data(), value.size());
    buffer[at + value.size()] = '\0';
    kept = at + value.size() + 1;
    return at;
}

} // namespace

std::string RecordCollector::Add(bool isCommand, int line, const std::vector<RecordAttribute>& attributes)
{
    // One pass over the attributes: each is checked in file order, and the
    // value of each known one noted; the values are kept once the record is
    // checked whole, as the checks read its names. values[field] holds only
    // where the field's bit is in given: the array is not cleared each time.
    const std::string_view* values[RecordRules::FieldCount];
    unsigned given = 0;
    auto valueOf = [&](int field) { return (given >> field & 1u) != 0 ? values[field] : nullptr; };
    m_Rules.StartRecord();
    m_Fields.clear();
    for (const RecordAttribute& attribute : attributes) {
        const int field =
            attribute.field != RecordAttribute::Unknown ? attribute.field : RecordRules::FieldOf(attribute.name);
        m_Fields.push_back(field);
        std::string refused = m_Rules.CheckAttribute(field, attribute.name, attribute.value.size());
        if (!refused.empty())
            return refused;
        // Character references can name code points that are not text.
        if (m_References &&
            CommandFileReader::FindInvalidUtf8(attribute.value.data(), attribute.value.size()) != std::string::npos)
            return "attribute " + std::string(attribute.name) + " holds a character reference that is not valid text";
        if (field != RecordRules::FieldCount) {
            values[field] = &attribute.value;
            given |= 1u << field;
        }
    }
    if (!isCommand) {
        std::string refused = RecordRules::CheckKeyGiven(false, valueOf(RecordRules::FieldName) != nullptr);
        if (!refused.empty())
            return refused;
        auto data = std::make_shared<UiToolBarData>();
        auto assign = [&](std::string& to, int field) {
            if (const std::string_view* value = valueOf(field))
                to.assign(*value);
        };
        assign(data->name, RecordRules::FieldName);
        assign(data->orientation, RecordRules::FieldOrientation);
        assign(data->dockArea, RecordRules::FieldDockArea);
        data->line = line;
        m_ToolBars.emplace_back(std::move(data));
        return std::string();
    }
    // Most records give an Id and no Checkable: neither rule is asked then,
    // which spares a call and a text for each.
    if (valueOf(RecordRules::FieldId) == nullptr)
        return RecordRules::CheckKeyGiven(true, false);
    UiCommandData data;
    if (const std::string_view* checkable = valueOf(RecordRules::FieldCheckable)) {
        std::string refused;
        if (!RecordRules::ReadCheckable(*checkable, data.checkable, refused))
            return refused;
    }
    data.line = line;
    char* const buffer = m_Buffer;
    const int* const fields = m_Fields.data();
    const RecordAttribute* const read = attributes.data();
    std::size_t kept = m_Kept;
    for (std::size_t i = 0, n = attributes.size(); i < n; ++i) {
        if (fields[i] < static_cast<int>(UiCommandData::FieldCount))
            data.offsets[fields[i]] = static_cast<std::uint32_t>(Keep(buffer, kept, read[i].value));
    }
    m_Kept = kept;
    m_Records.push_back(data);
    return std::string();
}

std::shared_ptr<const UiCommandBlock> RecordCollector::TakeCommands()
{
    // The records' texts are the start of the buffer now, and the rest of
    // it goes back; the records then point to wherever realloc left it.
    // If realloc cannot shrink it, the buffer stays as it was, whole.
    char* texts = static_cast<char*>(std::realloc(m_Buffer, std::max<std::size_t>(m_Kept, 1)));
    if (!texts)
        texts = m_Buffer;
    m_Buffer = nullptr;
    auto block = std::make_shared<UiCommandBlock>();
    block->text = texts;
    for (UiCommandData& data : m_Records)
        data.text = texts;
    block->records = std::move(m_Records);
    return block;
}

} // namespace API
} // namespace Tarvo
