#include "commands/RecordCollector.h"

#include "commands/CommandFileReader.h"
#include "commands/UiToolBarData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tarvo {
namespace API {

namespace {

// The attributes a record's fields come from. Any other attribute is
// allowed and checked, and not kept.
enum Field {
    FieldId,
    FieldUiName,
    FieldTooltip,
    FieldIcon,
    FieldShortCut,
    FieldMenuBar,
    FieldToolBar,
    FieldCheckable,
    FieldName,
    FieldOrientation,
    FieldDockArea,
    FieldCount
};

// The first seven are the fields a command record keeps, in its order.
static_assert(FieldId == static_cast<int>(UiCommandData::Id) && FieldUiName == static_cast<int>(UiCommandData::UiName) &&
                  FieldTooltip == static_cast<int>(UiCommandData::Tooltip) &&
                  FieldIcon == static_cast<int>(UiCommandData::Icon) &&
                  FieldShortCut == static_cast<int>(UiCommandData::ShortCut) &&
                  FieldMenuBar == static_cast<int>(UiCommandData::MenuBar) &&
                  FieldToolBar == static_cast<int>(UiCommandData::ToolBar) &&
                  FieldCheckable == static_cast<int>(UiCommandData::FieldCount),
              "the reader's fields follow the record's");

// Whether key is the literal; of a length known here, so that the compiler
// compares it inline.
template <std::size_t N>
bool Is(std::string_view key, const char (&literal)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), literal, N - 1) == 0;
}

// The field an attribute name stands for (names are case-sensitive), or FieldCount.
int FieldOf(std::string_view key)
{
    if (key.empty())
        return FieldCount;
    switch (key[0]) {
    case 'I':
        return Is(key, "Id") ? FieldId : Is(key, "Icon") ? FieldIcon : FieldCount;
    case 'U':
        return Is(key, "UiName") ? FieldUiName : FieldCount;
    case 'T':
        return Is(key, "Tooltip") ? FieldTooltip : Is(key, "ToolBar") ? FieldToolBar : FieldCount;
    case 'S':
        return Is(key, "ShortCut") ? FieldShortCut : FieldCount;
    case 'M':
        return Is(key, "MenuBar") ? FieldMenuBar : FieldCount;
    case 'C':
        return Is(key, "Checkable") ? FieldCheckable : FieldCount;
    case 'N':
        return Is(key, "Name") ? FieldName : FieldCount;
    case 'O':
        return Is(key, "Orientation") ? FieldOrientation : FieldCount;
    case 'D':
        return Is(key, "DockArea") ? FieldDockArea : FieldCount;
    default:
        return FieldCount;
    }
}

} // namespace

bool RecordCollector::GivenTwice(int field, std::string_view name)
{
    if (field != FieldCount) {
        const bool twice = (m_Seen & (1u << field)) != 0;
        m_Seen |= 1u << field;
        return twice;
    }
    return OtherGivenTwice(name);
}

bool RecordCollector::OtherGivenTwice(std::string_view name)
{
    if (!m_ManyOthers.empty())
        return !m_ManyOthers.insert(name).second;
    const bool twice = std::find(m_Others.begin(), m_Others.end(), name) != m_Others.end();
    m_Others.push_back(name);
    // Past a few, a set keeps a record of many attributes linear.
    if (!twice && m_Others.size() > 16)
        m_ManyOthers.insert(m_Others.begin(), m_Others.end());
    return twice;
}

// Taken in file order, each value moves to at or before where it stands,
// since what is kept before it came from earlier in the file, with the
// markup between left out: nothing that is still to be read is overwritten.
// The record is checked whole before, as the checks read its names.
std::size_t RecordCollector::Keep(std::string_view value)
{
    const std::size_t at = m_Kept;
    // The plain form decodes most values where they are kept already.
    if (value.data() != m_Buffer + at)
        std::memmove(m_Buffer + at, value.data(), value.size());
    m_Buffer[at + value.size()] = '\0';
    m_Kept += value.size() + 1;
    return at;
}

std::string RecordCollector::Add(bool isCommand, int line, const std::vector<RecordAttribute>& attributes)
{
    // One pass over the attributes: each is checked in file order, and the
    // value of each known one kept.
    const std::string_view* values[FieldCount] = {};
    m_Seen = 0;
    m_Fields.clear();
    m_Others.clear();
    if (!m_ManyOthers.empty())
        m_ManyOthers.clear();
    for (const RecordAttribute& attribute : attributes) {
        const int field = FieldOf(attribute.name);
        m_Fields.push_back(field);
        if (GivenTwice(field, attribute.name))
            return "attribute " + std::string(attribute.name) + " is given twice";
        const std::size_t size = attribute.value.size();
        if (size > CommandFileReader::MaxValueSize)
            return "attribute " + std::string(attribute.name) + " is " + std::to_string(size) + " bytes long (at most " +
                   std::to_string(CommandFileReader::MaxValueSize) + ")";
        // Character references can name code points that are not text.
        if (m_References && CommandFileReader::FindInvalidUtf8(attribute.value.data(), size) != std::string::npos)
            return "attribute " + std::string(attribute.name) + " holds a character reference that is not valid text";
        if (field != FieldCount)
            values[field] = &attribute.value;
    }
    if (!isCommand) {
        if (!values[FieldName])
            return "a <ToolBar> record has no Name attribute";
        auto data = std::make_shared<UiToolBarData>();
        auto assign = [&](std::string& to, int field) {
            if (values[field])
                to.assign(*values[field]);
        };
        assign(data->name, FieldName);
        assign(data->orientation, FieldOrientation);
        assign(data->dockArea, FieldDockArea);
        data->line = line;
        m_ToolBars.emplace_back(std::move(data));
        return std::string();
    }
    if (!values[FieldId])
        return "a <Command> record has no Id attribute";
    UiCommandData data;
    const std::string_view checkable = values[FieldCheckable] ? *values[FieldCheckable] : std::string_view();
    if (checkable == "true" || checkable == "1")
        data.checkable = true;
    else if (!checkable.empty() && checkable != "false" && checkable != "0")
        return "Checkable is \"" + std::string(checkable) + "\"; it must be \"true\" or \"false\"";
    data.line = line;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const int field = m_Fields[i];
        if (field < static_cast<int>(UiCommandData::FieldCount))
            data.offsets[field] = static_cast<std::uint32_t>(Keep(attributes[i].value));
    }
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
