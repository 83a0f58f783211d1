#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct UiToolBarData;

/// A toolbar record of a command file. A default constructed one is invalid.
class VELMORAAPI_EXPORT UiToolBar
{
public:
    /// An invalid record.
    UiToolBar();
    /// A handle to the record behind the state (the manager makes these).
    explicit UiToolBar(std::shared_ptr<const UiToolBarData> data);

    /// True for a record of a file; false for a default constructed one or one that was not found.
    bool IsValid() const;
    /// The toolbar's name, as command records name it.
    std::string GetName() const;
    /// The orientation as the file gives it ("Vertical" makes a vertical toolbar); empty when not
    /// set.
    std::string GetOrientation() const;
    /// The dock area as the file gives it ("LeftToolBarArea" docks it on the left); empty when not
    /// set.
    std::string GetDockArea() const;
    /// Line of the record in its file (1-based), 0 for an invalid record.
    int GetLine() const;

private:
    std::shared_ptr<const UiToolBarData> m_Data;
};

} // namespace API
} // namespace Tarvo
