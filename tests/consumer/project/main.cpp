// A tiny application built against an installed VelmoraQt only, with no
// header of the library's build tree (forms, internal classes) to be found.
#include <KyApp.h>
#include <KyMainWindow.h>
#include <KyRecentFiles.h>
#include <KySavedLayout.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/TopoShape.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

bool Fail(const char* what)
{
    std::fprintf(stderr, "consumer: %s\n", what);
    return false;
}

// The add-on classes, each through its public members only.
bool UseAddOns(const QString& folder)
{
    using namespace Tarvo::QtUi;
    const QString file = folder + QStringLiteral("/drawing.stl");
    QFile touched(file);
    if (!touched.open(QIODevice::WriteOnly))
        return Fail("cannot write a file to remember");
    touched.close();

    KyRecentFiles recent(QStringLiteral("Recent"));
    QMenu menu;
    recent.SetMenu(&menu);
    recent.SetMaximum(3);
    recent.AddRecentFile(file);
    if (recent.GetFiles() != QStringList(file) || recent.GetMaximum() != 3 || recent.GetMenu() != &menu)
        return Fail("the recent files do not keep the opened file");

    QMainWindow plain;
    auto* layout = new KySavedLayout(&plain, QStringLiteral("Layout"));
    layout->Save();
    if (layout->GetGroup() != QLatin1String("Layout") || !layout->Restore())
        return Fail("the saved layout does not restore what it saved");

    KyMainWindow window;
    if (KyShortcutEditor::ApplySavedShortcuts(&window, QStringLiteral("Keys")) != 0
        || KyToolBarEditor::ApplySavedToolBars(&window, QStringLiteral("Bars")) != 0)
        return Fail("a window without kept values got some");
    KyShortcutEditor shortcuts(&window, QStringLiteral("Keys"));
    KyToolBarEditor toolBars(&window, QStringLiteral("Bars"));
    shortcuts.reject();
    toolBars.reject();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Compiled against one Qt, running on the same one: a package that mixed
    // the two versions would load the other at run time.
    if (QString::fromLatin1(qVersion()).section(QLatin1Char('.'), 0, 0).toInt() != QT_VERSION_MAJOR) {
        std::fprintf(stderr, "consumer: compiled against Qt %d, running on Qt %s\n", QT_VERSION_MAJOR, qVersion());
        return 1;
    }
    // Kept values go to a folder of the run's own, never the user's settings.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraConsumer"));
    QCoreApplication::setApplicationName(QStringLiteral("consumer"));
    Tarvo::QtUi::KyMainWindow::InitializeApplication(QStringLiteral("consumer.cfg"));
    if (!settings.isValid() || !UseAddOns(settings.path()))
        return 1;

    Tarvo::QtUi::KyWindow3d view;
    view.resize(320, 240);
    view.show();
    view.ShowGeometry(Tarvo::API::TopoShape::MakeBox(1.0f, 2.0f, 3.0f), 42, 0.1f);
    if (view.FindSceneNode(42).IsNull()) {
        std::fprintf(stderr, "consumer: the shape is not in the scene\n");
        return 1;
    }
    if (Tarvo::QtUi::KyApp::ToString(QStringLiteral("abc")) != "abc") {
        std::fprintf(stderr, "consumer: string conversion failed\n");
        return 1;
    }
    QTimer::singleShot(200, &app, &QApplication::quit);
    return app.exec();
}
