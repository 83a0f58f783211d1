#include <KyApp.h>
#include <KyMainWindow.h>

#include "view/KyViewDisplay.h"

#include <VelmoraAPI/GlobalInstance.h>

#include <QCoreApplication>

namespace Tarvo {
namespace QtUi {

bool KyMainWindow::InitializeApplication(const QString& configFileName)
{
    // The platform opens the display that DISPLAY names: make it Qt's. It
    // changes the process's environment, which is safe only while no other
    // thread may read it: here, before any view and any of the application's
    // threads, and never again later.
    KyViewDisplay::ShareWithPlatform();

    KyApp::SetConfigFilename(configFileName);
    const bool initialized = KyApp::Initializ();

    // The library folders lie beside the application's folder. The paths are
    // plain concatenations: the "/../" step and the trailing "/" are kept as
    // they are, and they are set whether or not the platform came up.
    const std::string directory = KyApp::ToString(QCoreApplication::applicationDirPath());
    Tarvo::API::GlobalInstance::application.SetTextureLibraryPath(directory + "/../Library/Textures/");
    Tarvo::API::GlobalInstance::application.SetModelLibraryPath(directory + "/../Library/Model/");

    return initialized;
}

} // namespace QtUi
} // namespace Tarvo
