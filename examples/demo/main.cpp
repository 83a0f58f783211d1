// The Velmora demo: a small CAD viewer built on the shell and the platform.
//
//   velmora-demo [--theme dark|light] [--screenshot FILE] [FILE.stl...]

#include "DemoWindow.h"

#include <KyMainWindow.h>


#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>


namespace {

// The command file lies next to the executable; the main window reads it
// from the application directory.
const char* const CommandFile = "velmora-demo-ui.xml";
const char* const ConfigFile = "velmora-demo.cfg";

// The library's translation for the user's language: installed beside the
// executable's prefix, or in the build tree.
void InstallTranslations(QApplication& app, QTranslator& library, QTranslator& qt)
{
    const QLocale locale;
    const QStringList folders = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/VelmoraQt/translations"),
        QStringLiteral(VELMORA_TRANSLATIONS_BUILD_DIR),
    };
    for (const QString& folder : folders) {
        if (library.load(locale, QStringLiteral("VelmoraQt"), QStringLiteral("_"), folder)) {
            app.installTranslator(&library);
            break;
        }
    }
    if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qt);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-demo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));

    QTranslator libraryTranslator;
    QTranslator qtTranslator;
    InstallTranslations(app, libraryTranslator, qtTranslator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "A small CAD viewer built on VelmoraQt."));
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QCoreApplication::translate("main", "Save a screenshot of the window to <file> and quit."),
                                  QStringLiteral("file"));
    QCommandLineOption theme(QStringLiteral("theme"),
                             QCoreApplication::translate("main", "Colour theme: dark (default) or light."),
                             QStringLiteral("name"), QStringLiteral("dark"));
    parser.addOption(screenshot);
    parser.addOption(theme);
    parser.addPositionalArgument(QStringLiteral("files"), QCoreApplication::translate("main", "STL files to open."),
                                 QStringLiteral("[FILE.stl...]"));
    parser.process(app);

    if (!Tarvo::QtUi::KyMainWindow::InitializeApplication(QString::fromLatin1(ConfigFile)))
        QTextStream(stderr) << "velmora-demo: the platform could not be initialised\n";
    Demo::DemoWindow::RegisterTestCases();

    Demo::DemoWindow window;
    window.InitializeWindow(QCoreApplication::translate("main", "Velmora Demo"), QString::fromLatin1(CommandFile));
    window.ApplyTheme(parser.value(theme) == QLatin1String("light") ? QStringLiteral(":/qss/lightgray.qss")
                                                                     : QStringLiteral(":/qss/darkgray.qss"));
    window.resize(1200, 800);
    window.move(0, 0);
    // The user's layout, shortcuts and toolbars; a screenshot shows the
    // window as the command file makes it.
    window.EnableCustomisation(!parser.isSet(screenshot));
    window.show();

    window.ShowMessage(QCoreApplication::translate(
        "main", "Type Box, Cylinder or Sphere to add a shape to the current view, or an expression such as x = 6 * 7"));
    for (const QString& file : parser.positionalArguments())
        window.OpenStlFile(QDir::cleanPath(QDir::current().absoluteFilePath(file)));

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        const bool drawn = window.SaveScreenshot(file, 15000);
        if (!QFileInfo::exists(file)) {
            QTextStream(stderr) << "velmora-demo: cannot write " << file << '\n';
            return 1;
        }
        if (!drawn) {
            QTextStream(stderr) << "velmora-demo: the views had not drawn when the screenshot was taken\n";
            return 3;
        }
        return 0;
    }
    return app.exec();
}
