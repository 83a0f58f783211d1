/*
 * Applies the platform's record rules to the nodes of a lenient read and turns each refusal into a
 * finding. CheckRecordRules walks the top-level nodes, gathers the refusals of each in a list of
 * its own, and drops the whole list when that node is the one already reported.
 * CheckAttributeNames works independently of it, on the attribute names of the read's records, and
 * also runs for files that load.
 */
#include "KyRecordRuleChecks.h"

#include "KyFindingText.h"
#include "KyLenientRead.h"

#include "core/KyPlatformText.h"

#include "commands/RecordRules.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace Tarvo {
namespace QtUi {

namespace {

using API::RecordRules;

bool IsText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool IsBlankText(const pugi::xml_node& node)
{
    // An empty text is blank too: strspn returns 0 and the character there is already the
    // terminating zero.
    return IsText(node) && node.value()[std::strspn(node.value(), " \t\r\n")] == '\0';
}

// The line of a text's first character other than a blank, as the reader
// reports it.
int TextLine(const KyLenientRead& read, const pugi::xml_node& node)
{
    return read.LineAt(node.offset_debug() + static_cast<std::ptrdiff_t>(std::strspn(node.value(), " \t\r\n")));
}

KyUiFinding Refusal(int line, const std::string& reason)
{
    // The wording says "also" because the platform's own load error is reported beside these.
    return {line, QStringLiteral("also keeps the file from loading: %1").arg(FromPlatform(reason))};
}

// Why the reader refuses the record, in its own words and at its lines: the
// record's content, then its attributes in file order, then its key and
// its Checkable value. Unlike the reader, every reason is given, not only
// the first.
QList<KyUiFinding> RecordRefusals(const KyLenientRead& read, const pugi::xml_node& node, RecordRules& rules)
{
    QList<KyUiFinding> refusals;
    const auto refuse = [&refusals](int line, const std::string& reason) { refusals.append(Refusal(line, reason)); };
    const int line = read.LineOf(node);
    const std::string_view name = node.name();
    const bool isCommand = name == "Command";
    // An unknown element gets this one reason and no more, as the checks below depend on which of
    // the two kinds the record is.
    if (!isCommand && name != "ToolBar") {
        refuse(line, RecordRules::UnknownElement(name));
        return refusals;
    }
    // Stops at the first child that is not blank text, so a record with three child elements gives
    // one refusal, at the line of the child and not of the record.
    for (const pugi::xml_node& child : node.children()) {
        if (IsBlankText(child))
            continue;
        refuse(read.LineOf(child), RecordRules::HasContent(name, child.type() == pugi::node_element
                                                                     ? "<" + std::string(child.name()) + ">"
                                                                     : std::string("text")));
        break;
    }
    // One rules object serves all records of the file, so it is started afresh before the first
    // attribute of each.
    rules.StartRecord();
    bool hasKey = false;
    // Stays empty without a Checkable attribute. It points into the parsed document and does not
    // own its text.
    std::string_view checkable;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string_view key = attribute.name();
        const int field = RecordRules::FieldOf(key);
        // The rule is given the length of the value, not its text. A refusal carries the line of
        // the record, even if the attribute stands on a later one.
        const std::string reason = rules.CheckAttribute(field, key, std::strlen(attribute.value()));
        if (!reason.empty())
            refuse(line, reason);
        // The key is Id for a command and Name for a toolbar, so a toolbar that has only an Id
        // still counts as having no key.
        hasKey = hasKey || field == (isCommand ? RecordRules::FieldId : RecordRules::FieldName);
        if (field == RecordRules::FieldCheckable)
            checkable = attribute.value();
    }
    const std::string noKey = RecordRules::CheckKeyGiven(isCommand, hasKey);
    if (!noKey.empty())
        refuse(line, noKey);
    bool checked = false;
    std::string wrongCheckable;
    // The kind is tested first, so the value of Checkable is judged for commands only. The parsed
    // result in checked is not needed here.
    if (isCommand && !RecordRules::ReadCheckable(checkable, checked, wrongCheckable))
        refuse(line, wrongCheckable);
    return refusals;
}

// The attribute names the reader takes from a <Command> (isCommand) or a
// <ToolBar> record.
QStringList KnownNames(bool isCommand)
{
    QStringList names;
    for (const std::string& name : RecordRules::AttributeNames(isCommand))
        names.append(FromPlatform(name));
    return names;
}

} // namespace

void CheckRecordRules(const KyLenientRead& read, int reportedLine, QList<KyUiFinding>& findings)
{
    RecordRules rules;
    for (pugi::xml_node node = read.Root().first_child(); node; node = node.next_sibling()) {
        // The parser broke off in this record, so refusals drawn from it could concern what was
        // merely not reached.
        if (node == read.BadRecord())
            continue;
        QList<KyUiFinding> refusals;
        // A node that is neither element nor text, such as a comment, keeps an empty list and adds
        // nothing.
        if (node.type() == pugi::node_element)
            refusals = RecordRefusals(read, node, rules);
        else if (IsText(node) && !IsBlankText(node))
            refusals.append(Refusal(TextLine(read, node), RecordRules::UnexpectedText()));
        const bool reported = read.LineOf(node) == reportedLine
                              || std::any_of(refusals.cbegin(), refusals.cend(), [reportedLine](const KyUiFinding& refusal) {
                                     return refusal.line == reportedLine;
                                 });
        if (!reported)
            findings.append(refusals);
    }
}

void CheckAttributeNames(const KyLenientRead& read, QList<KyUiFinding>& findings)
{
    // Both lists are built on the first call and kept for the files after it.
    static const QStringList commandNames = KnownNames(true);
    static const QStringList toolBarNames = KnownNames(false);
    for (const pugi::xml_node& node : read.Records()) {
        const bool command = std::strcmp(node.name(), "Command") == 0;
        const QStringList& known = command ? commandNames : toolBarNames;
        // Looked up at the first slip and reused for further ones in the same record; -1 means not
        // looked up yet.
        int line = -1;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            if (known.contains(name))
                continue;
            // A name that matches nothing even without regard to case gets no finding: if Id were
            // the only known name, "ID" would be reported and "Remark" would pass.
            for (const QString& meant : known) {
                if (name.compare(meant, Qt::CaseInsensitive) == 0) {
                    if (line < 0)
                        line = read.LineOf(node);
                    findings.append({line, QStringLiteral("attribute %1 is not read (names are compared exactly): "
                                                          "did you mean %2?")
                                               .arg(Quoted(name), Quoted(meant))});
                    break;
                }
            }
        }
    }
}

} // namespace QtUi
} // namespace Tarvo
