#pragma once

#include <QString>

#include <string>

namespace Tarvo {
namespace QtUi {

// Platform to Qt: the narrow text up to its first zero byte, decoded as UTF-8
// (the other direction is KyApp::ToString).
inline QString FromPlatform(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

} // namespace QtUi
} // namespace Tarvo
