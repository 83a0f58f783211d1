#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct UiCommandData;

// One record of a command file: a command, or a separator (id "-").
// Copies share the record; a default constructed one is invalid.
class VELMORAAPI_EXPORT UiCommand
{
public:
    UiCommand();
    explicit UiCommand(std::shared_ptr<const UiCommandData> data);

    bool IsValid() const;
    std::string GetId() const;
    std::string GetUiName() const;
    std::string GetTooltip() const;
    std::string GetIcon() const;
    std::string GetShortCut() const;
    bool GetCheckable() const;
    std::string GetMenuBar() const;
    std::string GetToolBar() const;
    // Line of the record in its file (1-based), 0 for an invalid record.
    int GetLine() const;

private:
    std::shared_ptr<const UiCommandData> m_Data;
};

} // namespace API
} // namespace Tarvo
