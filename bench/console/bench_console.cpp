// Cost of one platform warning arriving on its own in the console, as a
// platform that reports a warning per draw tick makes it: the window is
// shown, and the event loop turns (layout, scroll, paint) between warnings.
// Measured with 1,000 and with 100,000 lines already in the list, against the
// cheapest plain Qt list doing the same work in the same run: a QListWidget
// with uniformItemSizes in a dock of the same size, appending the text and
// scrolling to the bottom. Each figure is the median of many passes.
//
// The shell is reached the way the platform reaches it: KyMainWindow's
// OnDebugWarning, on a window whose console CreateDockWindows made.
//
// Then a burst: the platform reports 100,000 warnings in one of its calls and
// the event loop turns only after the last. Measured with 100,000 and with
// 1,000,000 lines already held (the console's bound raised to hold them), and
// with the console at its default bound (every new line trims one), against a
// QListWidget with uniformItemSizes that holds as many lines and adds the
// same ones. Rounds alternate between the two; each figure is the median and
// range of the rounds. Bytes per line are the heap the list took, from
// mallinfo2, divided by the lines it holds.
#include <KyMainWindow.h>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every twentieth warning has two lines, as the platform's reports sometimes do.
std::string WarningText(int index)
{
    std::string text = "platform warning " + std::to_string(index) + ": the view was redrawn in 3 ms";
    if (index % 20 == 0)
        text += "\nsecond line of warning " + std::to_string(index);
    return text;
}

// One turn of the event loop, until the work that the warning started (the
// delayed item layout, the deferred scroll, the repaint) is done.
void Turn()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double MedianMs(int passes, const std::function<void(int)>& addOne, int first)
{
    std::vector<double> times;
    times.reserve(passes);
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        addOne(first + pass);
        Turn();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Show(QMainWindow& window)
{
    window.resize(900, 600);
    window.show();
    Turn();
}

double ShellMs(int lines, int passes, int& shown)
{
    Tarvo::QtUi::KyMainWindow window;
    window.setCentralWidget(new QWidget);
    window.CreateDockWindows();
    Show(window);
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int index = 0; index < lines; ++index) {
        window.OnDebugWarning(WarningText(index));
        if (index % 5000 == 4999)
            Turn();
    }
    Turn();
    const double ms = MedianMs(passes, [&](int index) { window.OnDebugWarning(WarningText(index)); }, lines);
    shown = list ? list->count() : -1;
    return ms;
}

// The plain list in a dock of the window, shown.
QListWidget* BareList(QMainWindow& window, bool uniform)
{
    window.setCentralWidget(new QWidget);
    auto* dock = new QDockWidget(QStringLiteral("Output"), &window);
    auto* list = new QListWidget(dock);
    list->setUniformItemSizes(uniform);
    dock->setWidget(list);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    Show(window);
    return list;
}

double BareMs(int lines, int passes, bool uniform)
{
    QMainWindow window;
    QListWidget* list = BareList(window, uniform);
    QStringList texts;
    for (int index = 0; index < lines; ++index)
        texts << QString::fromStdString(WarningText(index));
    list->addItems(texts);
    Turn();
    return MedianMs(passes, [&](int index) {
        list->addItem(QString::fromStdString(WarningText(index)));
        list->scrollToBottom();
    }, lines);
}

constexpr int BurstLines = 100000;

struct BurstFigure
{
    double ms;
    double bytesPerLine;
};

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The shell holding "held" lines, then a burst and one turn of the loop.
BurstFigure ShellBurst(int held, int maximumLines)
{
    const std::size_t heapBefore = HeapInUse();
    Tarvo::QtUi::KyMainWindow window;
    window.setCentralWidget(new QWidget);
    window.CreateDockWindows();
    auto* pane = window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    if (pane && maximumLines > 0)
        pane->setProperty("maximumLines", maximumLines);
    Show(window);
    for (int index = 0; index < held; ++index)
        window.OnDebugWarning(WarningText(index));
    Turn();
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < BurstLines; ++index)
        window.OnDebugWarning(WarningText(held + index));
    Turn();
    const double ms = timer.nsecsElapsed() / 1e6;
    auto* list = window.findChild<QListWidget*>(QStringLiteral("listWidget"));
    const int count = list ? list->count() : 1;
    return {ms, double(HeapInUse() - heapBefore) / count};
}

BurstFigure BareBurst(int held)
{
    const std::size_t heapBefore = HeapInUse();
    QMainWindow window;
    QListWidget* list = BareList(window, true);
    for (int index = 0; index < held; ++index)
        list->addItem(QString::fromStdString(WarningText(index)));
    Turn();
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < BurstLines; ++index)
        list->addItem(QString::fromStdString(WarningText(held + index)));
    list->scrollToBottom();
    Turn();
    const double ms = timer.nsecsElapsed() / 1e6;
    return {ms, double(HeapInUse() - heapBefore) / list->count()};
}

struct Spread
{
    double median, low, high;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// One line per case: "held" lines before the burst; a bound of 0 leaves the
// console's default.
void Burst(const char* platform, const char* what, int held, int bareHeld, int maximumLines, int rounds)
{
    std::vector<double> shellMs, bareMs, shellBytes, bareBytes;
    for (int round = 0; round < rounds; ++round) {
        // Alternating which goes first, so that a slow phase of the machine hits both.
        BurstFigure shell{}, bare{};
        if (round % 2 == 0) {
            shell = ShellBurst(held, maximumLines);
            bare = BareBurst(bareHeld);
        } else {
            bare = BareBurst(bareHeld);
            shell = ShellBurst(held, maximumLines);
        }
        shellMs.push_back(shell.ms);
        shellBytes.push_back(shell.bytesPerLine);
        bareMs.push_back(bare.ms);
        bareBytes.push_back(bare.bytesPerLine);
    }
    const Spread s = SpreadOf(shellMs), b = SpreadOf(bareMs);
    const Spread sb = SpreadOf(shellBytes), bb = SpreadOf(bareBytes);
    std::printf("console burst of %d warnings (%s, %s): KyOutputDockPane %.1f ms (%.1f-%.1f), "
                "QListWidget with uniformItemSizes %.1f ms (%.1f-%.1f), ratio %.2f; "
                "bytes per line %.0f vs %.0f, ratio %.2f\n",
                BurstLines, platform, what, s.median, s.low, s.high, b.median, b.low, b.high, s.median / b.median,
                sb.median, bb.median, sb.median / bb.median);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray platformName = QGuiApplication::platformName().toLatin1();
    const char* platform = platformName.constData();

    // For a profiler: "bench_console shell 100000" times the console alone at one size,
    // "bench_console bare 100000" the plain list.
    if (argc >= 3 && qstrcmp(argv[1], "bare") == 0) {
        const int lines = QByteArray(argv[2]).toInt();
        std::printf("console warning per event-loop pass (%s, %d lines): QListWidget with uniformItemSizes %.3f ms\n",
                    platform, lines, BareMs(lines, 21, true));
        return 0;
    }
    if (argc >= 3 && qstrcmp(argv[1], "shell") == 0) {
        int shown = 0;
        const int lines = QByteArray(argv[2]).toInt();
        const double ms = ShellMs(lines, 21, shown);
        std::printf("console warning per event-loop pass (%s, %d lines): KyOutputDockPane %.3f ms\n", platform, lines, ms);
        return 0;
    }
    if (argc >= 3 && qstrcmp(argv[1], "burst") == 0) {
        // "bench_console burst 100000" times one burst of the console on that many held lines.
        const int held = QByteArray(argv[2]).toInt();
        const BurstFigure shell = ShellBurst(held, held + BurstLines);
        std::printf("console burst (%s, %d lines held): KyOutputDockPane %.1f ms, %.0f bytes per line\n", platform,
                    held, shell.ms, shell.bytesPerLine);
        return 0;
    }
    // The console's default bound on the lines it keeps.
    const int bound = 200000;
    Burst(platform, "100000 lines held", 100000, 100000, 100000 + BurstLines, 5);
    Burst(platform, "1000000 lines held", 1000000, 1000000, 1000000 + BurstLines, 3);
    Burst(platform, "at the bound, each line trims one", bound + 10, bound, 0, 5);
    for (int lines : {1000, 100000}) {
        const int passes = lines >= 100000 ? 41 : 201;
        int shown = 0;
        // Interleaved rounds, so that a slow phase of the machine hits both.
        double shellMs = 0, bareMs = 0;
        for (int round = 0; round < 2; ++round) {
            shellMs += ShellMs(lines, passes, shown);
            bareMs += BareMs(lines, passes, true);
        }
        shellMs /= 2;
        bareMs /= 2;
        std::printf("console warning per event-loop pass (%s, %d lines, list holds %d): KyOutputDockPane %.3f ms, "
                    "QListWidget with uniformItemSizes %.3f ms, ratio %.2f\n",
                    platform, lines, shown, shellMs, bareMs, shellMs / bareMs);
        if (lines == 1000) {
            const double plainMs = BareMs(lines, passes, false);
            std::printf("console warning per event-loop pass (%s, %d lines): KyOutputDockPane %.3f ms, "
                        "plain QListWidget %.3f ms, ratio %.2f\n",
                        platform, lines, shellMs, plainMs, shellMs / plainMs);
        }
        std::fflush(stdout);
    }
    return 0;
}
