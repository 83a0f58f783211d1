#pragma once

#include <VelmoraQtExport.h>

#include <QString>

#include <string>

namespace Tarvo {
namespace QtUi {

// Brings the platform up once per process and converts text between Qt and
// the platform's narrow strings.
class VELMORAQT_EXPORT KyApp
{
public:
    KyApp& operator=(const KyApp& other);

    // Qt to platform: the text in the local 8-bit encoding, up to the first zero byte.
    static std::string ToString(const QString& text);
    // Names the configuration file to the platform (every call reaches it).
    static void SetConfigFilename(const QString& fileName);
    // Initialises the platform with the application directory, once per process.
    // Returns the platform's answer on the first call and true on every later one.
    static bool Initializ();
};

} // namespace QtUi
} // namespace Tarvo
