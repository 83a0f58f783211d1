// Cost of building a window's menus, toolbars and actions from a command file,
// against two baselines in the same run:
//   floor    hand-written Qt code making the same menus, actions and toolbars
//            from records already in memory;
//   uiloader QUiLoader loading a .ui file that describes the same window.
// The shell's figure includes reading the command file through the platform,
// as an application pays it. Each figure is the median of several builds.
#include <KyAction.h>
#include <KyMainWindow.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QUiLoader>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// Every command is in one of 20 menus; every third one also in one of 10
// toolbars; every tenth is followed by a separator in its menu; some carry
// shortcuts and some are checkable.
std::vector<Record> MakeRecords(int count)
{
    std::vector<Record> records;
    for (int index = 0; index < count; ++index) {
        Record record;
        record.id = QStringLiteral("Command%1").arg(index);
        record.text = QStringLiteral("&Command %1...").arg(index);
        record.tooltip = QStringLiteral("Runs command number %1").arg(index);
        if (index % 7 == 0)
            record.shortcut = QStringLiteral("Ctrl+Alt+%1").arg(QChar(QLatin1Char('A' + index % 26)));
        record.checkable = index % 5 == 0;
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

// Both files are written in UTF-8 (Qt 5's stream would use the locale's codec).
void SetUtf8(QTextStream& out)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    out.setEncoding(QStringConverter::Utf8);
#else
    out.setCodec("UTF-8");
#endif
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool WriteCommandFile(const QString& path, const std::vector<Record>& records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    SetUtf8(out);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n";
    for (int index = 0; index < ToolBarCount; ++index)
        out << "  <ToolBar Name=\"ToolBar" << index << "\" Orientation=\"Horizontal\" DockArea=\"TopToolBarArea\"/>\n";
    for (const Record& record : records) {
        out << "  <Command Id=\"" << Escaped(record.id) << "\"";
        if (record.id != QLatin1String("-")) {
            out << " UiName=\"" << Escaped(record.text) << "\" Tooltip=\"" << Escaped(record.tooltip) << "\"";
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

bool WriteUiFile(const QString& path, const std::vector<Record>& records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    SetUtf8(out);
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
            << "   <property name=\"statusTip\"><string>" << Escaped(record.tooltip) << "</string></property>\n";
        if (!record.shortcut.isEmpty())
            out << "   <property name=\"shortcut\"><string>" << record.shortcut << "</string></property>\n";
        out << "  </action>\n";
    }
    out << " </widget>\n <resources/>\n <connections/>\n</ui>\n";
    return true;
}

// A shell window whose command builder is driven directly: the same work as
// the command file step of InitializeWindow, without the view and the console.
class ShellWindow : public Tarvo::QtUi::KyMainWindow
{
public:
    bool Build(const QString& path) { return m_CommandBuilder.InitializeCommands(path); }
};

// What an application author would write by hand for the same window.
class FloorWindow : public QMainWindow
{
    Q_OBJECT

public:
    int received = 0;

    void Build(const std::vector<Record>& records)
    {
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
            auto* action = new Tarvo::QtUi::KyAction(this, record.id, QString());
            action->setText(record.text);
            action->setToolTip(record.tooltip);
            action->setIcon(QIcon());
            action->setStatusTip(action->toolTip());
            if (!record.shortcut.isEmpty())
                action->setShortcut(QKeySequence::fromString(record.shortcut, QKeySequence::PortableText));
            action->setCheckable(record.checkable);
            connect(action, SIGNAL(execute(QString, QString)), this, SLOT(Execute(QString, QString)));
            menu->addAction(action);
            if (!record.toolBar.isEmpty()) {
                QToolBar*& toolBar = toolBars[record.toolBar];
                if (!toolBar) {
                    toolBar = new QToolBar(record.toolBar, this);
                    addToolBar(Qt::TopToolBarArea, toolBar);
                }
                toolBar->addAction(action);
            }
        }
    }

public slots:
    void Execute(const QString&, const QString&) { ++received; }
};

double MedianMs(int repeats, const std::function<QWidget*()>& build)
{
    std::vector<double> times;
    for (int run = 0; run < repeats; ++run) {
        QElapsedTimer timer;
        timer.start();
        QWidget* window = build();
        const double ms = timer.nsecsElapsed() / 1e6;
        times.push_back(ms);
        delete window;
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

    const QByteArray platformName = QGuiApplication::platformName().toLatin1();
    const char* platform = platformName.constData();
    for (int count : {100, 1000, 10000}) {
        const std::vector<Record> records = MakeRecords(count);
        const QString commandFile = dir.filePath(QStringLiteral("commands-%1.xml").arg(count));
        const QString uiFile = dir.filePath(QStringLiteral("window-%1.ui").arg(count));
        if (!WriteCommandFile(commandFile, records) || !WriteUiFile(uiFile, records)) {
            std::fprintf(stderr, "bench_builder: cannot write the input files\n");
            return 1;
        }
        const int repeats = count >= 10000 ? 5 : count >= 1000 ? 9 : 25;

        // One build of each, checked, before timing.
        ShellWindow shell;
        FloorWindow floor;
        if (!shell.Build(commandFile)) {
            std::fprintf(stderr, "bench_builder: the command file did not load\n");
            return 1;
        }
        floor.Build(records);
        QUiLoader loader;
        QFile file(uiFile);
        file.open(QIODevice::ReadOnly);
        QWidget* loaded = loader.load(&file);
        if (!loaded || CountActions(&shell) != CountActions(&floor) || CountActions(loaded) < count) {
            std::fprintf(stderr, "bench_builder: the three windows differ (%d, %d, %d actions)\n",
                         CountActions(&shell), CountActions(&floor), loaded ? CountActions(loaded) : -1);
            return 1;
        }
        delete loaded;

        double shellMs = 0, floorMs = 0, loaderMs = 0;
        // Interleaved rounds, so that a slow phase of the machine hits all three.
        for (int round = 0; round < 2; ++round) {
            shellMs += MedianMs(repeats, [&] {
                auto* window = new ShellWindow;
                window->Build(commandFile);
                return window;
            });
            floorMs += MedianMs(repeats, [&] {
                auto* window = new FloorWindow;
                window->Build(records);
                return window;
            });
            loaderMs += MedianMs(repeats, [&] {
                QUiLoader uiLoader;
                QFile ui(uiFile);
                ui.open(QIODevice::ReadOnly);
                return uiLoader.load(&ui);
            });
        }
        shellMs /= 2;
        floorMs /= 2;
        loaderMs /= 2;
        std::printf("builder window (%s, %d commands, %d menus, %d toolbars): command file through KyCommandBuilder "
                    "%.2f ms, hand-written Qt %.2f ms, ratio %.2f\n",
                    platform, count, MenuCount, ToolBarCount, shellMs, floorMs, shellMs / floorMs);
        std::printf("builder window (%s, %d commands, %d menus, %d toolbars): command file through KyCommandBuilder "
                    "%.2f ms, QUiLoader with a .ui file %.2f ms, ratio %.2f\n",
                    platform, count, MenuCount, ToolBarCount, shellMs, loaderMs, shellMs / loaderMs);
        std::fflush(stdout);
    }
    return 0;
}

#include "bench_builder.moc"
