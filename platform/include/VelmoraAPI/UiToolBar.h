#pragma once

#include <VelmoraAPI/VelmoraAPIExport.h>

#include <memory>
#include <string>

namespace Tarvo {
namespace API {

struct UiToolBarData;

// A toolbar record of a command file. A default constructed one is invalid.
class VELMORAAPI_EXPORT UiToolBar
{
public:
    UiToolBar();
    explicit UiToolBar(std::shared_ptr<const UiToolBarData> data);

    bool IsValid() const;
    std::string GetName() const;
    std::string GetOrientation() const;
    std::string GetDockArea() const;
    int GetLine() const;

private:
    std::shared_ptr<const UiToolBarData> m_Data;
};

} // namespace API
} // namespace Tarvo
