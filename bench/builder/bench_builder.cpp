// Cost of building a window's menus, toolbars and actions from a command file,
// against three baselines in the same run:
//   floor    hand-written Qt code making the same menus, actions and toolbars
//            from records already in memory, appending action by action;
//   batched  the same, each menu and toolbar filled with one addActions call;
//   uiloader QUiLoader loading a .ui file that describes the same window.
// The shell's figure is InitializeWindow of a window that makes no console
// and no central widget (those are the application's, not the command
// file's), so it includes reading the command file through the platform, as
// an application pays it. Every window has the same status bar. Each figure
// is the median of several builds.
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QUiLoader>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int MenuCount = 20;
const int ToolBarCount = 10;

struct Record
{
    QString id;
    QString text;
    QString tooltip;
    QString shortcut;
    bool checkable = false;
    QString menu;
    QString toolBar;
};

const int ShortcutCount = 26;

// Every command is in one of 20 menus and shows the one icon file they all
// share; every third one is also in one of 10 toolbars; every tenth is
// followed by a separator in its menu; 26 carry a shortcut and every seventh
// is checkable.
std::vector<Record> MakeRecords(int count)
{
    std::vector<Record> records;
    for (int index = 0; index < count; ++index) {
        Record record;
        record.id = QStringLiteral("Command%1").arg(index);
        record.text = QStringLiteral("&Command %1...").arg(index);
        record.tooltip = QStringLiteral("Runs command number %1").arg(index);
        const int step = std::max(count / ShortcutCount, 1);
        if (index % step == 0 && index / step < ShortcutCount)
            record.shortcut = QStringLiteral("Ctrl+Alt+%1").arg(QChar(QLatin1Char('A' + index / step)));
        record.checkable = index % 7 == 0;
        record.menu = QStringLiteral("Menu %1").arg(index % MenuCount);
        if (index % 3 == 0)
            record.toolBar = QStringLiteral("ToolBar%1").arg(index % ToolBarCount);
        records.push_back(record);
        if (index % 10 == 9) {
            Record separator;
            separator.id = QStringLiteral("-");
            separator.menu = record.menu;
            records.push_back(separator);
        }
    }
    return records;
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The texts are ASCII: QTextStream's default encoding writes them as UTF-8.
bool WriteCommandFile(const QString& path, const std::vector<Record>& records, const QString& icon)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n";
    for (int index = 0; index < ToolBarCount; ++index)
        out << "  <ToolBar Name=\"ToolBar" << index << "\" Orientation=\"Horizontal\" DockArea=\"TopToolBarArea\"/>\n";
    for (const Record& record : records) {
        out << "  <Command Id=\"" << Escaped(record.id) << "\"";
        if (record.id != QLatin1String("-")) {
            out << " UiName=\"" << Escaped(record.text) << "\" Tooltip=\"" << Escaped(record.tooltip) << "\"";
            out << " Icon=\"" << Escaped(icon) << "\"";
            if (!record.shortcut.isEmpty())
                out << " ShortCut=\"" << record.shortcut << "\"";
            if (record.checkable)
                out << " Checkable=\"true\"";
        }
        out << " MenuBar=\"" << Escaped(record.menu) << "\"";
        if (!record.toolBar.isEmpty())
            out << " ToolBar=\"" << record.toolBar << "\"";
        out << "/>\n";
    }
    out << "</UiCommands>\n";
    return true;
}

bool WriteUiFile(const QString& path, const std::vector<Record>& records, const QString& icon)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    QHash<QString, QStringList> menus;
    QHash<QString, QStringList> toolBars;
    QStringList menuOrder;
    for (const Record& record : records) {
        if (!menus.contains(record.menu))
            menuOrder << record.menu;
        menus[record.menu] << (record.id == QLatin1String("-") ? QStringLiteral("separator") : record.id);
        if (!record.toolBar.isEmpty())
            toolBars[record.toolBar] << record.id;
    }
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Bench</class>\n"
        << " <widget class=\"QMainWindow\" name=\"Bench\">\n"
        << "  <widget class=\"QWidget\" name=\"centralwidget\"/>\n"
        << "  <widget class=\"QMenuBar\" name=\"menubar\">\n";
    for (int index = 0; index < menuOrder.size(); ++index) {
        out << "   <widget class=\"QMenu\" name=\"menu" << index << "\">\n"
            << "    <property name=\"title\"><string>" << Escaped(menuOrder.at(index)) << "</string></property>\n";
        for (const QString& entry : menus.value(menuOrder.at(index)))
            out << "    <addaction name=\"" << entry << "\"/>\n";
        out << "   </widget>\n";
    }
    for (int index = 0; index < menuOrder.size(); ++index)
        out << "   <addaction name=\"menu" << index << "\"/>\n";
    out << "  </widget>\n";
    for (int index = 0; index < ToolBarCount; ++index) {
        const QString name = QStringLiteral("ToolBar%1").arg(index);
        out << "  <widget class=\"QToolBar\" name=\"" << name << "\">\n"
            << "   <property name=\"windowTitle\"><string>" << name << "</string></property>\n"
            << "   <attribute name=\"toolBarArea\"><enum>TopToolBarArea</enum></attribute>\n"
            << "   <attribute name=\"toolBarBreak\"><bool>false</bool></attribute>\n";
        for (const QString& entry : toolBars.value(name))
            out << "   <addaction name=\"" << entry << "\"/>\n";
        out << "  </widget>\n";
    }
    for (const Record& record : records) {
        if (record.id == QLatin1String("-"))
            continue;
        out << "  <action name=\"" << record.id << "\">\n";
        if (record.checkable)
            out << "   <property name=\"checkable\"><bool>true</bool></property>\n";
        out << "   <property name=\"text\"><string>" << Escaped(record.text) << "</string></property>\n"
            << "   <property name=\"toolTip\"><string>" << Escaped(record.tooltip) << "</string></property>\n"
            << "   <property name=\"statusTip\"><string>" << Escaped(record.tooltip) << "</string></property>\n"
            << "   <property name=\"icon\"><iconset><normaloff>" << Escaped(icon) << "</normaloff>" << Escaped(icon)
            << "</iconset></property>\n";
        if (!record.shortcut.isEmpty())
            out << "   <property name=\"shortcut\"><string>" << record.shortcut << "</string></property>\n";
        out << "  </action>\n";
    }
    out << " </widget>\n <resources/>\n <connections/>\n</ui>\n";
    return true;
}

// A shell window built by InitializeWindow, with the status bar but without
// the console and the central view.
class ShellWindow : public Tarvo::QtUi::KyMainWindow
{
protected:
    void CreateDockWindows() override {}
    QWidget* CreateCentralWidget() override { return nullptr; }
};

// What an application author would write by hand for the same window.
class FloorWindow : public QMainWindow
{
    Q_OBJECT

public:
    int received = 0;

    FloorWindow() { statusBar()->addPermanentWidget(new QLabel(QStringLiteral("X:0, Y:0, Z:0"), statusBar()), 0); }

    Tarvo::QtUi::KyAction* MakeAction(const Record& record, const QIcon& icon)
    {
        auto* action = new Tarvo::QtUi::KyAction(this, record.id, QString());
        action->setText(record.text);
        action->setToolTip(record.tooltip);
        action->setIcon(icon);
        action->setStatusTip(action->toolTip());
        if (!record.shortcut.isEmpty())
            action->setShortcut(QKeySequence::fromString(record.shortcut, QKeySequence::PortableText));
        action->setCheckable(record.checkable);
        connect(action, SIGNAL(execute(QString, QString)), this, SLOT(Execute(QString, QString)));
        return action;
    }

    QToolBar* ToolBar(QHash<QString, QToolBar*>& toolBars, const QString& name)
    {
        QToolBar*& toolBar = toolBars[name];
        if (!toolBar) {
            toolBar = new QToolBar(name, this);
            toolBar->setObjectName(name);
            addToolBar(Qt::TopToolBarArea, toolBar);
        }
        return toolBar;
    }

    // Action by action, each placed as it is made.
    void Build(const std::vector<Record>& records, const QString& iconFile)
    {
        const QIcon icon(iconFile);
        QHash<QString, QMenu*> menus;
        QHash<QString, QToolBar*> toolBars;
        for (const Record& record : records) {
            QMenu*& menu = menus[record.menu];
            if (!menu)
                menu = menuBar()->addMenu(record.menu);
            if (record.id == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            QAction* action = MakeAction(record, icon);
            menu->addAction(action);
            if (!record.toolBar.isEmpty())
                ToolBar(toolBars, record.toolBar)->addAction(action);
        }
    }

    // Every action made first, then each menu and toolbar filled at once.
    void BuildBatched(const std::vector<Record>& records, const QString& iconFile)
    {
        const QIcon icon(iconFile);
        QHash<QString, QMenu*> menus;
        QHash<QString, QList<QAction*>> menuEntries;
        QHash<QString, QToolBar*> toolBars;
        QHash<QString, QList<QAction*>> toolBarEntries;
        for (const Record& record : records) {
            QMenu*& menu = menus[record.menu];
            if (!menu)
                menu = menuBar()->addMenu(record.menu);
            if (record.id == QLatin1String("-")) {
                auto* separator = new QAction(menu);
                separator->setSeparator(true);
                menuEntries[record.menu] << separator;
                continue;
            }
            QAction* action = MakeAction(record, icon);
            menuEntries[record.menu] << action;
            if (!record.toolBar.isEmpty()) {
                ToolBar(toolBars, record.toolBar);
                toolBarEntries[record.toolBar] << action;
            }
        }
        for (auto entry = menus.cbegin(); entry != menus.cend(); ++entry)
            entry.value()->addActions(menuEntries.value(entry.key()));
        for (auto entry = toolBars.cbegin(); entry != toolBars.cend(); ++entry)
            entry.value()->addActions(toolBarEntries.value(entry.key()));
    }

public slots:
    void Execute(const QString&, const QString&) { ++received; }
};

// The command file of that many commands in the folder.
QString CommandFile(const QTemporaryDir& dir, int count)
{
    return dir.filePath(QStringLiteral("commands-%1.xml").arg(count));
}

// The shell's build of the window from that command file, named as
// InitializeWindow takes it: relative to the application directory.
std::function<QWidget*()> ShellBuild(const QTemporaryDir& dir, int count)
{
    const QString commandName = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(CommandFile(dir, count));
    return [commandName]() -> QWidget* {
        auto* window = new ShellWindow;
        window->InitializeWindow(QStringLiteral("Bench"), commandName);
        return window;
    };
}

// Builds each window in turn, repeats times, and gives each one's median in
// ms. Taking turns within every repeat lets a busy phase of the machine hit
// all of them alike.
std::vector<double> MedianMs(int repeats, const std::vector<std::function<QWidget*()>>& builds)
{
    std::vector<std::vector<double>> times(builds.size());
    for (int run = 0; run < repeats; ++run) {
        for (size_t which = 0; which < builds.size(); ++which) {
            QElapsedTimer timer;
            timer.start();
            QWidget* window = builds[which]();
            times[which].push_back(timer.nsecsElapsed() / 1e6);
            delete window;
            QCoreApplication::processEvents();
#ifdef __GLIBC__
            // The allocator merges the many small blocks a destroyed window
            // freed at the next large allocation: done here, untimed, so that
            // each build starts from a settled heap as at an application's
            // start, instead of paying for the build before it.
            malloc_trim(0);
#endif
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& each : times) {
        std::sort(each.begin(), each.end());
        medians.push_back(each[each.size() / 2]);
    }
    return medians;
}

// The group of the user's kept shortcuts and toolbars in the benchmark.
const char* const CustomisationGroup = "Bench";

// Kept values as the editors write them, in the library's file beside the
// application's settings: 26 shortcuts of commands spread over the file and
// one toolbar of 50 commands.
bool WriteKeptCustomisation(int count)
{
    const QString path = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope,
                                             QCoreApplication::organizationName(),
                                             QCoreApplication::applicationName())
                                       .fileName())
                             .path()
                         + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".velmoraqt");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    for (int index = 0; index < 26; ++index) {
        out << CustomisationGroup << "/Shortcuts/Command" << (index * (count / 26)) << "=Ctrl+Shift+"
            << QChar(QLatin1Char('A' + index)) << '\n';
    }
    out << CustomisationGroup << "/ToolBars/ToolBar0/entries=";
    for (int index = 0; index < 50; ++index)
        out << (index ? "\\n" : "") << "Command" << (index * (count / 50));
    out << '\n';
    return true;
}

// The shell's build followed by what an application does at a start with
// the user's customisation: the kept shortcuts and toolbars applied.
std::function<QWidget*()> CustomisedBuild(const QTemporaryDir& dir, int count)
{
    const std::function<QWidget*()> build = ShellBuild(dir, count);
    return [build]() -> QWidget* {
        auto* window = static_cast<Tarvo::QtUi::KyMainWindow*>(build());
        Tarvo::QtUi::KyShortcutEditor::ApplySavedShortcuts(window, QLatin1String(CustomisationGroup));
        Tarvo::QtUi::KyToolBarEditor::ApplySavedToolBars(window, QLatin1String(CustomisationGroup));
        return window;
    };
}

// A start with the user's kept shortcuts and toolbars against the same
// start without them, built in turns; 0 when it ran.
int CustomisedStart(const QTemporaryDir& dir, const QString& iconFile, const char* platform, int count)
{
    if (count <= 0 || !WriteCommandFile(CommandFile(dir, count), MakeRecords(count), iconFile)
        || !WriteKeptCustomisation(count)) {
        std::fprintf(stderr, "bench_builder: cannot write the customised start's files\n");
        return 1;
    }
    const std::vector<double> medians = MedianMs(5, {ShellBuild(dir, count), CustomisedBuild(dir, count)});
    std::printf("customised start (%s, %d commands): kept shortcuts and toolbars applied %.2f ms, without "
                "%.2f ms, ratio %.2f (built in turns)\n",
                platform, count, medians[1], medians[0], medians[1] / medians[0]);
    std::fflush(stdout);
    return 0;
}

int CountActions(QWidget* window)
{
    return window->findChildren<QAction*>().size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The kept customisation lives in the benchmark's own folder.
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraBench"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const QString iconFile = dir.filePath(QStringLiteral("command.png"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(iconFile)) {
        std::fprintf(stderr, "bench_builder: cannot write the icon\n");
        return 1;
    }

    // --profile N: only the shell's build of N commands, once, for a profiler.
    const QStringList arguments = QCoreApplication::arguments();
    const int profile = arguments.indexOf(QStringLiteral("--profile"));
    if (profile > 0 && profile + 1 < arguments.size()) {
        const int count = arguments.at(profile + 1).toInt();
        if (count <= 0 || !WriteCommandFile(CommandFile(dir, count), MakeRecords(count), iconFile))
            return 1;
        // --profile N floor: the hand-written build instead.
        if (arguments.contains(QStringLiteral("floor"))) {
            FloorWindow window;
            window.Build(MakeRecords(count), iconFile);
            std::printf("%d actions\n", CountActions(&window));
            return 0;
        }
        const std::unique_ptr<QWidget> window(ShellBuild(dir, count)());
        std::printf("%d actions\n", CountActions(window.get()));
        return 0;
    }

    const QByteArray platformName = QGuiApplication::platformName().toLatin1();
    const char* platform = platformName.constData();
    // --customised N: only the customised start of N commands.
    const int customised = arguments.indexOf(QStringLiteral("--customised"));
    if (customised > 0 && customised + 1 < arguments.size())
        return CustomisedStart(dir, iconFile, platform, arguments.at(customised + 1).toInt());
    for (int count : {100, 1000, 10000}) {
        const std::vector<Record> records = MakeRecords(count);
        const QString commandFile = CommandFile(dir, count);
        const QString uiFile = dir.filePath(QStringLiteral("window-%1.ui").arg(count));
        if (!WriteCommandFile(commandFile, records, iconFile) || !WriteUiFile(uiFile, records, iconFile)) {
            std::fprintf(stderr, "bench_builder: cannot write the input files\n");
            return 1;
        }
        const int repeats = count >= 1000 ? 21 : 61;

        // One build of each, checked, before timing.
        const std::unique_ptr<QWidget> shell(ShellBuild(dir, count)());
        FloorWindow floor;
        floor.Build(records, iconFile);
        FloorWindow batched;
        batched.BuildBatched(records, iconFile);
        QUiLoader loader;
        QFile file(uiFile);
        file.open(QIODevice::ReadOnly);
        QWidget* loaded = loader.load(&file);
        if (!loaded || CountActions(shell.get()) != CountActions(&floor) || CountActions(&batched) != CountActions(&floor)
            || CountActions(loaded) < count) {
            std::fprintf(stderr, "bench_builder: the windows differ (%d, %d, %d, %d actions)\n",
                         CountActions(shell.get()), CountActions(&floor), CountActions(&batched),
                         loaded ? CountActions(loaded) : -1);
            return 1;
        }
        delete loaded;

        const std::vector<double> medians = MedianMs(repeats, {
            ShellBuild(dir, count),
            [&]() -> QWidget* {
                auto* window = new FloorWindow;
                window->Build(records, iconFile);
                return window;
            },
            [&]() -> QWidget* {
                auto* window = new FloorWindow;
                window->BuildBatched(records, iconFile);
                return window;
            },
            [&]() -> QWidget* {
                QUiLoader uiLoader;
                QFile ui(uiFile);
                ui.open(QIODevice::ReadOnly);
                return uiLoader.load(&ui);
            }});
        const double shellMs = medians[0];
        const double floorMs = medians[1];
        const double batchedMs = medians[2];
        const double loaderMs = medians[3];
        const char* what = "command file through InitializeWindow";
        std::printf("builder window (%s, %d commands, %d menus, %d toolbars): %s %.2f ms, hand-written Qt "
                    "action by action %.2f ms, ratio %.2f\n",
                    platform, count, MenuCount, ToolBarCount, what, shellMs, floorMs, shellMs / floorMs);
        std::printf("builder window (%s, %d commands, %d menus, %d toolbars): %s %.2f ms, hand-written Qt "
                    "batched addActions %.2f ms, ratio %.2f\n",
                    platform, count, MenuCount, ToolBarCount, what, shellMs, batchedMs, shellMs / batchedMs);
        std::printf("builder window (%s, %d commands, %d menus, %d toolbars): %s %.2f ms, QUiLoader with a .ui "
                    "file %.2f ms, ratio %.2f\n",
                    platform, count, MenuCount, ToolBarCount, what, shellMs, loaderMs, shellMs / loaderMs);
        std::fflush(stdout);
    }

    // The cost per command at 10,000 against 1,000, from shell builds of both
    // sizes made in turns: measured one size after the other, a slower phase
    // of the machine that fell on one of them moved the figure by a third.
    {
        const std::vector<double> medians = MedianMs(21, {ShellBuild(dir, 1000), ShellBuild(dir, 10000)});
        const double at1000 = medians[0] / 1000, at10000 = medians[1] / 10000;
        std::printf("builder window (%s): cost per command at 10000 commands %.2f us, at 1000 commands %.2f us, "
                    "ratio %.2f (built in turns)\n",
                    platform, at10000 * 1000, at1000 * 1000, at10000 / at1000);
        std::fflush(stdout);
    }

    return CustomisedStart(dir, iconFile, platform, 100000);
}

#include "bench_builder.moc"
