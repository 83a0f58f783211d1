#pragma once

#include "commands/CommandFileLimits.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Tarvo {
namespace API {

// The rules a record of a command file must keep, and the reasons a record
// that breaks one is refused with. The reader applies them and stops at the
// first refusal; the command file checker applies them to every record of a
// file that does not load, so that an author sees all records to mend at once.
class RecordRules
{
public:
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

    // The field an attribute name stands for (names are case-sensitive), or
    // FieldCount. Inline: the reader asks it of every attribute.
    static int FieldOf(std::string_view name)
    {
        if (name.empty())
            return FieldCount;
        switch (name[0]) {
        case 'I':
            return Is(name, "Id") ? FieldId : Is(name, "Icon") ? FieldIcon : FieldCount;
        case 'U':
            return Is(name, "UiName") ? FieldUiName : FieldCount;
        case 'T':
            return Is(name, "Tooltip") ? FieldTooltip : Is(name, "ToolBar") ? FieldToolBar : FieldCount;
        case 'S':
            return Is(name, "ShortCut") ? FieldShortCut : FieldCount;
        case 'M':
            return Is(name, "MenuBar") ? FieldMenuBar : FieldCount;
        case 'C':
            return Is(name, "Checkable") ? FieldCheckable : FieldCount;
        case 'N':
            return Is(name, "Name") ? FieldName : FieldCount;
        case 'O':
            return Is(name, "Orientation") ? FieldOrientation : FieldCount;
        case 'D':
            return Is(name, "DockArea") ? FieldDockArea : FieldCount;
        default:
            return FieldCount;
        }
    }

    // The names of the attributes a <Command> (isCommand) or a <ToolBar>
    // record is read from, in the order of their fields.
    static const std::vector<std::string>& AttributeNames(bool isCommand);

    // Begins the checks of a new record.
    void StartRecord()
    {
        m_Seen = 0;
        m_Others.clear();
        if (!m_ManyOthers.empty())
            m_ManyOthers.clear();
    }

    // Checks the next attribute of the record, of the given field (FieldOf)
    // and decoded value size; returns why it is refused (given twice, too
    // long), or an empty text.
    std::string CheckAttribute(int field, std::string_view name, std::size_t valueSize)
    {
        if (GivenTwice(field, name))
            return GivenTwiceReason(name);
        if (valueSize > CommandFileLimits::MaxValueSize)
            return TooLongReason(name, valueSize);
        return std::string();
    }

    // Why a <Command> (isCommand) or <ToolBar> record is refused when the
    // attribute it is known by (Id, Name) is not given, or an empty text.
    static std::string CheckKeyGiven(bool isCommand, bool given);

    // Whether a Checkable value is accepted, and what it means; refused is
    // set to the reason otherwise. An empty value means not checkable.
    static bool ReadCheckable(std::string_view value, bool& checkable, std::string& refused);

    // The reason a child element of the root other than a record is refused.
    static std::string UnknownElement(std::string_view name);

    // The reason text beside the records in the root is refused.
    static std::string UnexpectedText();

    // The reason a record with content is refused: found is "<name>" for an
    // element, "text" for text.
    static std::string HasContent(std::string_view record, std::string_view found);

private:
    // Whether key is the literal; of a length known here, so that the
    // compiler compares it inline.
    template <std::size_t N>
    static bool Is(std::string_view key, const char (&literal)[N])
    {
        return key.size() == N - 1 && std::memcmp(key.data(), literal, N - 1) == 0;
    }

    bool GivenTwice(int field, std::string_view name)
    {
        if (field == FieldCount)
            return OtherGivenTwice(name);
        const bool twice = (m_Seen & (1u << field)) != 0;
        m_Seen |= 1u << field;
        return twice;
    }
    bool OtherGivenTwice(std::string_view name);
    static std::string GivenTwiceReason(std::string_view name);
    static std::string TooLongReason(std::string_view name, std::size_t valueSize);

    // Of the record being read: the known fields it gives, as bits, and the
    // names of its other attributes, for the check that none is given twice.
    unsigned m_Seen = 0;
    std::vector<std::string_view> m_Others;
    std::unordered_set<std::string_view> m_ManyOthers;
};

} // namespace API
} // namespace Tarvo
