#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct UiCommandData;

/// One record of a command file: a command, or a separator (id "-").
/// Copies share the record; a default constructed one is invalid.
class VELMORAAPI_EXPORT UiCommand
{
public:
    /// An invalid record.
    UiCommand();
    /// A handle to the record behind the state (the manager makes these).
    explicit UiCommand(std::shared_ptr<const UiCommandData> data);

    /// True for a record of a file; false for a default constructed one or one that was not found.
    bool IsValid() const;
    /// The command id ("-" for a separator).
    std::string GetId() const;
    /// The action text, with & mnemonics; empty when not set.
    std::string GetUiName() const;
    /// The tooltip and status tip; empty when not set.
    std::string GetTooltip() const;
    /// The icon file name or Qt resource path; empty when not set.
    std::string GetIcon() const;
    /// The shortcut in Qt's portable text form; empty when not set.
    std::string GetShortCut() const;
    /// Whether the action is checkable.
    bool GetCheckable() const;
    /// The title of the menu that gets the entry; empty when not set.
    std::string GetMenuBar() const;
    /// The name of the toolbar that gets the entry; empty when not set.
    std::string GetToolBar() const;
    /// Line of the record in its file (1-based), 0 for an invalid record.
    int GetLine() const;

private:
    std::shared_ptr<const UiCommandData> m_Data;
};

} // namespace API
} // namespace Tarvo
