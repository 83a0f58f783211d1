/*
 * Backs the record checks with the parts kept out of line: the search for repeated attribute names
 * that have no field, the reading of Checkable, and the wording of refusals. CheckAttribute comes
 * here for a repeated name only when the attribute has no field, since known fields are tracked as
 * bits in m_Seen. An empty text means accepted, so a reason must never be empty. The names noted
 * are views, so the attributes' texts have to stay in place until the record's checks are over.
 */
#include "commands/RecordRules.h"

#include <algorithm>

namespace Tarvo {
namespace API {

const std::vector<std::string>& RecordRules::AttributeNames(bool isCommand)
{
    static const std::vector<std::string> command = {"Id",       "UiName",  "Tooltip", "Icon",
                                                     "ShortCut", "MenuBar", "ToolBar", "Checkable"};
    static const std::vector<std::string> toolBar = {"Name", "Orientation", "DockArea"};
    return isCommand ? command : toolBar;
}

bool RecordRules::OtherGivenTwice(std::string_view name)
{
    // Once the set is filled it alone is asked, and m_Others stops growing. The 17th name, if new,
    // takes the list past 16 and copies all 17 into the set; the 18th is then looked up by hash.
    if (!m_ManyOthers.empty())
        return !m_ManyOthers.insert(name).second;
    const bool twice = std::find(m_Others.begin(), m_Others.end(), name) != m_Others.end();
    m_Others.push_back(name);
    // Past a few, a set keeps a record of many attributes linear.
    if (!twice && m_Others.size() > 16)
        m_ManyOthers.insert(m_Others.begin(), m_Others.end());
    return twice;
}

std::string RecordRules::GivenTwiceReason(std::string_view name)
{
    return "attribute " + std::string(name) + " is given twice";
}

std::string RecordRules::TooLongReason(std::string_view name, std::size_t valueSize)
{
    return "attribute " + std::string(name) + " is " + std::to_string(valueSize) + " bytes long (at most " +
           std::to_string(CommandFileLimits::MaxValueSize) + ")";
}

std::string RecordRules::CheckKeyGiven(bool isCommand, bool given)
{
    if (given)
        return std::string();
    return isCommand ? "a <Command> record has no Id attribute" : "a <ToolBar> record has no Name attribute";
}

bool RecordRules::ReadCheckable(std::string_view value, bool& checkable, std::string& refused)
{
    // Written before the value is judged, so a refused value leaves checkable false. The
    // comparison is exact: "TRUE" is refused.
    checkable = value == "true" || value == "1";
    if (checkable || value.empty() || value == "false" || value == "0")
        return true;
    refused = "Checkable is \"" + std::string(value) + "\"; it must be \"true\" or \"false\"";
    return false;
}

std::string RecordRules::UnknownElement(std::string_view name)
{
    return "unknown element <" + std::string(name) + ">; records are <Command> and <ToolBar>";
}

std::string RecordRules::UnexpectedText()
{
    return "unexpected text in <UiCommands>";
}

std::string RecordRules::HasContent(std::string_view record, std::string_view found)
{
    return "a <" + std::string(record) + "> record has no content; found " + std::string(found);
}

} // namespace API
} // namespace Tarvo
