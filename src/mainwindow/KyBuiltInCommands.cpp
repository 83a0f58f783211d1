/*
 * Turns a command id into its enum value by its position in one list.
 */
#include "mainwindow/KyBuiltInCommands.h"

namespace Tarvo {
namespace QtUi {

const QStringList& KyBuiltInCommandIds()
{
    static const QStringList ids{QStringLiteral("Open"),   QStringLiteral("New"),  QStringLiteral("Save"),
                                 QStringLiteral("SaveAs"), QStringLiteral("Undo"), QStringLiteral("Redo"),
                                 QStringLiteral("About"),  QStringLiteral("Quit"), QStringLiteral("Start"),
                                 QStringLiteral("OnlineExchange")};
    return ids;
}

std::optional<KyBuiltInCommand> KyFindBuiltInCommand(const QString& id)
{
    const int index = KyBuiltInCommandIds().indexOf(id);
    if (index < 0)
        return std::nullopt;
    // The index is the enum value: "Save" is at 2, as is KyBuiltInCommand::Save. An id added or
    // moved in only one of the two would run the wrong handler.
    return static_cast<KyBuiltInCommand>(index);
}

} // namespace QtUi
} // namespace Tarvo
