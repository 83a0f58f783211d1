#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Tarvo {
namespace QtUi {

// The commands the main window runs itself, before any view is asked: the
// dispatch maps each to its handler, the console offers their ids for
// completion.
enum class KyBuiltInCommand { Open, New, Save, SaveAs, Undo, Redo, About, Quit, Start, OnlineExchange };

// The id of every built-in command, in the order of KyBuiltInCommand.
const QStringList& KyBuiltInCommandIds();

// The built-in command with exactly this id; none for any other id.
std::optional<KyBuiltInCommand> KyFindBuiltInCommand(const QString& id);

} // namespace QtUi
} // namespace Tarvo
