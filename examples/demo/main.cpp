// The Velmora demo: a small CAD viewer built on the shell and the platform.
//
//   velmora-demo [--theme dark|light] [--screenshot FILE] [FILE.stl...]

#include "DemoWindow.h"

#include <KyMainWindow.h>


#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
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
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/" VELMORA_PACKAGE_NAME "/translations"),
        QStringLiteral(VELMORA_TRANSLATIONS_BUILD_DIR),
    };
    for (const QString& folder : folders) {
        if (library.load(locale, QStringLiteral(VELMORA_PACKAGE_NAME), QStringLiteral("_"), folder)) {
            app.installTranslator(&library);
            break;
        }
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        app.installTranslator(&qt);
}

// The program's arguments as the file system names them: decoded from the raw
// bytes with the file name encoding (the local 8-bit one). A name that does not
// survive the round trip (bytes that the encoding cannot hold, such as a
// Latin-1 name under a UTF-8 locale) cannot be opened through a QString; its
// raw bytes are kept, to be handed to the platform's reader as they are.
struct Argument
{
    QString name;
    QByteArray raw;
    bool representable = true;
};

QList<Argument> FileArguments(int argc, char* argv[], const QStringList& positional)
{
    // The parser has already taken the options out; the raw list still holds
    // them. A raw argument counts when its decoded form is one of the
    // positional ones, in order.
    QList<Argument> files;
    int next = 0;
    for (int i = 1; i < argc && next < positional.size(); ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QFile::decodeName(raw);
        if (decoded != positional.at(next))
            continue;
        ++next;
        Argument argument;
        argument.raw = raw;
        argument.representable = QFile::encodeName(decoded) == raw;
        // Shown as Latin-1 when the bytes are not valid in the local encoding.
        argument.name = argument.representable ? decoded : QString::fromLatin1(raw);
        files.append(argument);
    }
    return files;
}

// Sizes the window to the screen's working area (at most 1200 x 800), frame
// included, and puts it at the area's top left.
void PlaceOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QSize size(1200, 800);
    QPoint origin(0, 0);
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The frame is known once the window is shown; before that a little
        // room is kept for it.
        const QMargins frame = window.isVisible() ? QMargins(window.geometry().left() - window.frameGeometry().left(),
                                                             window.geometry().top() - window.frameGeometry().top(),
                                                             window.frameGeometry().right() - window.geometry().right(),
                                                             window.frameGeometry().bottom() - window.geometry().bottom())
                                                  : QMargins(0, 0, 0, 0);
        size = size.boundedTo(available.size().shrunkBy(frame));
        origin = available.topLeft();
    }
    window.resize(size);
    window.move(origin);
}

// A window manager puts its frame around the window some time after show(),
// so the placement after show() may not know the frame yet; at a large scale
// the window then fills the working area and the frame pushes its status bar
// off the screen. Once the frame is there and the window with it does not
// fit the working area, it is placed again; then this is done.
class PlaceWhenFramed : public QObject
{
public:
    explicit PlaceWhenFramed(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window->frameGeometry() == window->geometry())
            return false;
        window->removeEventFilter(this);
        QScreen* screen = window->screen();
        if (screen && !screen->availableGeometry().contains(window->frameGeometry()))
            QTimer::singleShot(0, window, [window] { PlaceOnScreen(*window); });
        deleteLater();
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Icons drawn at the screen's scale, from the double-size images where
    // there are some (Qt 6 always does this).
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-demo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    // The name and version the About box and the start page show (DemoWindow).
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("main", "Velmora Demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_DEMO_VERSION));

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

    const bool screenshotMode = parser.isSet(screenshot);
    const QString commandFile = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(CommandFile));

    Demo::DemoWindow window;
    // A command file that does not load brings up a modal warning box while
    // the window is built. A screenshot run has nobody to close it: the box is
    // closed here and the run ends with an error that names the file.
    bool commandFileFailed = false;
    QTimer closeWarning;
    if (screenshotMode) {
        closeWarning.setInterval(20);
        QObject::connect(&closeWarning, &QTimer::timeout, [&commandFileFailed] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                commandFileFailed = true;
                box->done(QMessageBox::Ok);
            }
        });
        closeWarning.start();
    }
    window.InitializeWindow(QCoreApplication::translate("main", "Velmora Demo"), QString::fromLatin1(CommandFile));
    closeWarning.stop();
    if (commandFileFailed) {
        QTextStream(stderr) << "velmora-demo: the command file " << QDir::toNativeSeparators(commandFile)
                            << " did not load (the reason is above); no screenshot was taken\n";
        return 4;
    }
    window.ApplyTheme(parser.value(theme) == QLatin1String("light") ? QStringLiteral(":/qss/lightgray.qss")
                                                                     : QStringLiteral(":/qss/darkgray.qss"));
    PlaceOnScreen(window);
    new PlaceWhenFramed(&window);
    window.show();
    // Where the frame is known now, the whole window fits the working area.
    PlaceOnScreen(window);
    // The user's layout, shortcuts and toolbars, over the placement above; a
    // screenshot shows the window as the command file makes it.
    window.EnableCustomisation(!screenshotMode);

    window.ShowMessage(QCoreApplication::translate(
        "main", "Type Box, Cylinder or Sphere to add a shape to the current view, or an expression such as x = 6 * 7"));
    bool firstFile = true;
    for (const Argument& file : FileArguments(argc, argv, parser.positionalArguments())) {
        // The first file into the current view tab, each further one into a tab of its own.
        if (!firstFile)
            window.OpenNextFileInNewTab();
        firstFile = false;
        const QString shown = QDir::cleanPath(QDir::current().absoluteFilePath(file.name));
        if (file.representable) {
            window.OpenStlFile(shown);
            continue;
        }
        // The reader takes the name as bytes: the argument's own, made
        // absolute like the others; the name shown is the Latin-1 reading.
        QByteArray path = file.raw;
        if (QDir::isRelativePath(file.name))
            path = QFile::encodeName(QDir::currentPath()) + '/' + path;
        window.OpenStlFile(shown, path.toStdString());
    }

    if (screenshotMode) {
        const QString file = parser.value(screenshot);
        const bool drawn = window.SaveScreenshot(file, 15000);
        if (!QFileInfo::exists(file)) {
            QTextStream(stderr) << "velmora-demo: cannot write " << file << '\n';
            return 1;
        }
        if (!drawn) {
            QTextStream(stderr) << "velmora-demo: the 3D views had not drawn when the screenshot was taken"
                                << " (the offscreen platform draws no views on screen)\n";
            return 3;
        }
        return 0;
    }
    return app.exec();
}
