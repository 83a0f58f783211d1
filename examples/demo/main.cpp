// The Velmora demo: a small CAD viewer built on the shell and the platform.
//
//   velmora-demo [--theme dark|light] [--screenshot FILE] [FILE.stl...]

#include "DemoWindow.h"

#include <KyApp.h>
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
#include <QWindow>

#include <cstdio>
#include <memory>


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

// A file of the command line as the window opens it: the name shown (made
// absolute), and the path handed to the reader. A name the local encoding
// cannot hold is handed on as the argument's own bytes, made absolute like
// the others; the name shown is then its Latin-1 reading.
struct StlPath
{
    QString shown;
    std::string path;
};

StlPath PathOf(const Argument& file)
{
    StlPath result;
    result.shown = QDir::cleanPath(QDir::current().absoluteFilePath(file.name));
    if (file.representable) {
        result.path = Tarvo::QtUi::KyApp::ToString(result.shown);
        return result;
    }
    QByteArray path = file.raw;
    if (QDir::isRelativePath(file.name))
        path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    result.path = path.toStdString();
    return result;
}

// Reads the files of the command line one after the other, each begun from
// the event loop once the one before has ended. No read holds a loop of its
// own before QApplication::exec runs, so closing the window while a file is
// read quits the application as at any other time (the window stops the read
// as it goes).
void OpenFromEventLoop(Demo::DemoWindow& window, const QList<Argument>& files)
{
    auto pending = std::make_shared<QList<Argument>>(files);
    auto openNext = [&window, pending, total = files.size()] {
        // A read the user began meanwhile ends first; its end comes back here.
        while (!pending->isEmpty() && !window.IsOpeningStlFile()) {
            // The first file into the current view tab, each further one
            // into a tab of its own.
            if (pending->size() < total)
                window.OpenNextFileInNewTab();
            const StlPath file = PathOf(pending->takeFirst());
            if (window.BeginOpenStlFile(file.shown, file.path))
                return;
        }
    };
    QObject::connect(&window, &Demo::DemoWindow::StlFileOpened, &window, [openNext] { openNext(); },
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &window, openNext);
}

// What a screenshot run says when the views had not drawn: the Qt platform
// in use, and why it shows no picture.
QString NotDrawnReason()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("Qt's \"xcb\" platform is in use; the views had presented no picture into their windows");
    return QStringLiteral("Qt's \"%1\" platform is in use, and it draws no views on screen: the views draw into "
                          "X11 windows; run with QT_QPA_PLATFORM=xcb").arg(platform);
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
    // Before Qt starts: on a Wayland desktop Qt runs on XWayland, where the
    // views can draw, unless the user chose a platform.
    Tarvo::QtUi::KyApp::PreferX11Platform(argc, argv);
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
    const QList<Argument> files = FileArguments(argc, argv, parser.positionalArguments());
    if (!screenshotMode) {
        OpenFromEventLoop(window, files);
        return app.exec();
    }

    // A screenshot shows every file read: each is waited for in turn. A
    // window closed meanwhile stops the read and ends the run, as a close
    // ends any other (Qt quits on the last window closed only inside exec).
    // The watch ends with the reads: the window hides once more while it is
    // destroyed, when it can no longer be called.
    bool closed = false;
    QMetaObject::Connection watch;
    if (QWindow* handle = window.windowHandle()) {
        watch = QObject::connect(handle, &QWindow::visibleChanged, &window, [&closed, &window](bool visible) {
            if (visible)
                return;
            closed = true;
            window.CancelOpeningStlFile();
        });
    }
    bool firstFile = true;
    for (const Argument& argument : files) {
        if (!firstFile)
            window.OpenNextFileInNewTab();
        firstFile = false;
        const StlPath file = PathOf(argument);
        window.OpenStlFile(file.shown, file.path);
        if (closed)
            break;
    }
    QObject::disconnect(watch);
    if (closed)
        return 0;
    const QString file = parser.value(screenshot);
    const bool drawn = window.SaveScreenshot(file, 15000);
    if (!QFileInfo::exists(file)) {
        QTextStream(stderr) << "velmora-demo: cannot write " << file << '\n';
        return 1;
    }
    if (!drawn) {
        QTextStream(stderr) << "velmora-demo: the 3D views had not drawn when the screenshot was taken ("
                            << NotDrawnReason() << ")\n";
        return 3;
    }
    return 0;
}
