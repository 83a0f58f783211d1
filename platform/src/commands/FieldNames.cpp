#include "commands/FieldNames.h"

#include "commands/RecordRules.h"

#include <string>

namespace Tarvo {
namespace API {

FieldNames::FieldNames()
{
    for (bool isCommand : {true, false}) {
        for (const std::string& name : RecordRules::AttributeNames(isCommand))
            m_ByFirst[static_cast<unsigned char>(name[0])].push_back({name, RecordRules::FieldOf(name)});
    }
}

const FieldNames& FieldNames::Known()
{
    static const FieldNames names;
    return names;
}

} // namespace API
} // namespace Tarvo
