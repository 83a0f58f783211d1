// Costs of the 3D view widget, each as a ratio to plain Qt doing the same work
// in the same run:
//  - one mouse move delivered through KyWindow3d to the platform view, against
//    the same event delivered to a QWidget whose handler does nothing;
//  - the process CPU time of 10 idle views over a stretch of time, against 10
//    plain widgets with a 50 ms timer each;
//  - a drag over a large mesh (2 million triangles) and over the worst case for
//    a rasterizer (20,000 triangles that each cover the whole view): the
//    longest time the GUI thread spends in one mouse move plus draw tick, and
//    the time from a move until a frame showing it is in the view, against
//    the 50 ms draw tick;
//  - the longest gap between two polls of the event loop (a zero-interval
//    timer firing) while mouse moves and wheel steps arrive as a user's do,
//    window shown and the view's own 50 ms tick running, over meshes of 1, 4
//    and 20 million triangles and 20 parts of a million in one view, against
//    the 30 ms budget of the GUI thread.
// Usage: bench_view [--seconds N] (default 10) [--skip-drag] [--skip-stall]
//                   [--stall-only].
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/EventListener.h>
#include <VelmoraAPI/TopoShape.h>
#include <VelmoraAPI/TriangleMesh.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/resource.h>

using Tarvo::QtUi::KyWindow3d;

namespace {

class PlainWidget : public QWidget
{
public:
    PlainWidget() { setMouseTracking(true); }

protected:
    void mouseMoveEvent(QMouseEvent*) override {}
};

class TickingWidget : public QWidget
{
public:
    TickingWidget()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [] {});
        m_Timer.start(50);
    }

private:
    QTimer m_Timer;
};

// A widget made as KyWindow3d makes itself (a native window that Qt never
// paints, mouse tracking, a 50 ms timer connected by signature to a slot of
// the widget), whose tick does nothing: what the view's widget costs before
// its platform view does anything.
class NativeTickingWidget : public QWidget
{
    Q_OBJECT

public:
    NativeTickingWidget()
    {
        setAttribute(Qt::WA_PaintOnScreen, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::WheelFocus);
        setMouseTracking(true);
        winId();
        connect(&m_Timer, SIGNAL(timeout()), this, SLOT(OnTick()));
        m_Timer.start(50);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

public slots:
    void OnTick() {}

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QTimer m_Timer;
};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Nanoseconds per move, the best of several rounds, over a small circle of
// positions so that every move lands somewhere new.
double MoveCost(QWidget* widget, int moves)
{
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < moves; ++i) {
            const QPointF position(40 + (i % 97) * 3, 30 + (i % 89) * 3);
            QMouseEvent event(QEvent::MouseMove, position, QPointF(widget->mapToGlobal(QPoint(0, 0))) + position, Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
        best = std::min(best, double(timer.nsecsElapsed()) / moves);
        QCoreApplication::processEvents();
    }
    return best;
}

long Sleeps()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

struct IdleCost
{
    double cpu;   // CPU seconds of the process
    long wakeups; // times its threads went to sleep and were woken again
};

// What the process uses while the event loop runs for that long. Nearly all
// of an idle process's CPU time is paid per wakeup, so the wakeups are
// counted too: two figures are comparable only when their wakeups are.
IdleCost IdleCpu(double seconds)
{
    QCoreApplication::processEvents();
    const long sleeps = Sleeps();
    const double start = CpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = CpuSeconds() - start;
    return {cpu, Sleeps() - sleeps};
}

// The round with the median CPU time, and the median of the wakeups.
IdleCost Median(std::vector<IdleCost> rounds)
{
    const std::size_t middle = rounds.size() / 2;
    std::sort(rounds.begin(), rounds.end(), [](const IdleCost& a, const IdleCost& b) { return a.cpu < b.cpu; });
    const double cpu = rounds[middle].cpu;
    std::sort(rounds.begin(), rounds.end(), [](const IdleCost& a, const IdleCost& b) { return a.wakeups < b.wakeups; });
    return {cpu, rounds[middle].wakeups};
}

template <class W>
std::vector<std::unique_ptr<W>> ShowTen()
{
    std::vector<std::unique_ptr<W>> widgets;
    for (int i = 0; i < 10; ++i) {
        widgets.emplace_back(new W);
        widgets.back()->setGeometry(20 + 30 * i, 20 + 20 * i, 400, 300);
        widgets.back()->show();
    }
    // Qt moves a coarse timer's next timeout by up to 5 % of its interval
    // towards a round boundary each time it fires, so that timers started at
    // different times come to share one wakeup. Ten views take about 12 ms to
    // create, and their timers meet only after up to ten ticks; until then a
    // tick wakes the process several times (seen: 140 to 209 wakeups in the
    // first 250 ms, 20 to 33 in the next, then 6, as for plain widgets). The
    // measured stretch starts once they have met.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return widgets;
}

// A wavy square surface of 2 x n x n triangles, its centre at (dx, dy).
Tarvo::API::TopoShape WavySurface(int n, float dx = 0.0f, float dy = 0.0f)
{
    Tarvo::API::TriangleMesh mesh;
    mesh.positions.reserve(std::size_t(n + 1) * std::size_t(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = 100.0f * i / n - 50.0f, y = 100.0f * j / n - 50.0f;
            mesh.positions.emplace_back(x + dx, y + dy, 4.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            mesh.triangles.push_back({a, b, d});
            mesh.triangles.push_back({a, d, c});
        }
    return Tarvo::API::TopoShape::MakeMesh(mesh);
}

// Triangles that each cover far more than the view, at random depths and tilts.
Tarvo::API::TopoShape OverlappingTriangles(int count)
{
    Tarvo::API::TriangleMesh mesh;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> z(-20.0f, 20.0f);
    for (int t = 0; t < count; ++t) {
        const int base = int(mesh.positions.size());
        mesh.positions.emplace_back(-400.0f, -400.0f, z(random));
        mesh.positions.emplace_back(400.0f, -400.0f, z(random));
        mesh.positions.emplace_back(0.0f, 400.0f, z(random));
        mesh.triangles.push_back({base, base + 1, base + 2});
    }
    return Tarvo::API::TopoShape::MakeMesh(mesh);
}

struct DragFigures
{
    double worstBlockMs = 0;    // longest move + tick on the GUI thread
    double meanBlockMs = 0;
    double meanLatencyMs = 0;   // from a move until a frame showing it is in the view
    int frames = 0;
    double stillMs = 0;         // from letting go until the full still picture is in the view
    bool stillArrived = false;  // a picture came after letting go at all
    double stillWorstBlockMs = 0;
};

// Left-drags across the view for the given number of moves, one move per
// draw tick, as a user's drag arrives; then lets go and waits for the still
// picture.
DragFigures Drag(KyWindow3d& view, int moves)
{
    DragFigures figures;
    auto press = [&](QEvent::Type type, const QPointF& p, Qt::MouseButtons buttons) {
        QMouseEvent event(type, p, QPointF(view.mapToGlobal(QPoint(0, 0))) + p, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    press(QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton);
    double blocked = 0, latency = 0;
    int shown = 0;
    for (int i = 0; i < moves; ++i) {
        const auto before = view.GetRenderer().GetFramesRendered();
        QElapsedTimer clock;
        clock.start();
        press(QEvent::MouseMove, QPointF(200 + 4 * (i + 1), 200 + 2 * (i + 1)), Qt::LeftButton);
        view.OnDrawTimerTick();
        const double ms = clock.nsecsElapsed() * 1e-6;
        blocked += ms;
        figures.worstBlockMs = std::max(figures.worstBlockMs, ms);
        // Ticks go on every 50 ms until the moved picture is there.
        while (view.GetRenderer().GetFramesRendered() == before && clock.elapsed() < 20000) {
            QElapsedTimer tick;
            tick.start();
            while (tick.elapsed() < 50)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QElapsedTimer inTick;
            inTick.start();
            view.OnDrawTimerTick();
            figures.worstBlockMs = std::max(figures.worstBlockMs, inTick.nsecsElapsed() * 1e-6);
        }
        latency += clock.nsecsElapsed() * 1e-6;
        ++shown;
    }
    press(QEvent::MouseButtonRelease, QPointF(200 + 4 * moves, 200 + 2 * moves), Qt::NoButton);
    // Ticks go on; the full picture replaces quick ones once the camera rests.
    // The still picture is the last one that arrives before two quiet
    // seconds; the first may take longer than that to draw, so the quiet
    // seconds count only once one has come (for at most 30 s).
    {
        auto last = view.GetRenderer().GetFramesRendered();
        QElapsedTimer clock, quiet;
        clock.start();
        quiet.start();
        while (figures.stillArrived ? quiet.elapsed() < 2000 && clock.elapsed() < 60000 : clock.elapsed() < 30000) {
            QElapsedTimer inTick;
            inTick.start();
            view.OnDrawTimerTick();
            figures.stillWorstBlockMs = std::max(figures.stillWorstBlockMs, inTick.nsecsElapsed() * 1e-6);
            if (view.GetRenderer().GetFramesRendered() != last) {
                last = view.GetRenderer().GetFramesRendered();
                figures.stillMs = clock.nsecsElapsed() * 1e-6;
                figures.stillArrived = true;
                quiet.restart();
            }
            QElapsedTimer tick;
            tick.start();
            while (tick.elapsed() < 50)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    figures.meanBlockMs = blocked / moves;
    figures.meanLatencyMs = latency / std::max(1, shown);
    figures.frames = shown;
    return figures;
}

// The still picture, however long it takes: ticks until two seconds pass
// without a new frame (at most a minute).
void WaitForStillPicture(KyWindow3d& view)
{
    auto last = view.GetRenderer().GetFramesRendered();
    QElapsedTimer clock, quiet;
    clock.start();
    quiet.start();
    while (quiet.elapsed() < 2000 && clock.elapsed() < 60000) {
        view.OnDrawTimerTick();
        if (view.GetRenderer().GetFramesRendered() != last) {
            last = view.GetRenderer().GetFramesRendered();
            quiet.restart();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void DragFigure(const char* what, const Tarvo::API::TopoShape& shape, const QByteArray& platform)
{
    KyWindow3d view;
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    view.ShowGeometry(shape, 1, 0.0f);
    view.ExecuteCommand(QStringLiteral("ZoomToFit"), QString());
    WaitForStillPicture(view);
    const DragFigures f = Drag(view, 8);
    std::printf("view drag, %s (%s, 640x480): GUI thread per move and tick %.1f ms mean, %.1f ms worst; "
                "a moved frame in the view after %.1f ms; ratio to the 50 ms draw tick %.2f (worst block %.2f)\n",
                what, platform.constData(), f.meanBlockMs, f.worstBlockMs, f.meanLatencyMs, f.meanLatencyMs / 50.0,
                f.worstBlockMs / 50.0);
    const QByteArray when = f.stillArrived ? QByteArray("in the view ") + QByteArray::number(f.stillMs, 'f', 0) + " ms"
                                           : QByteArray("none in the view 30 s");
    std::printf("view still picture after a drag, %s (%s, 640x480): %s after letting go, "
                "GUI thread blocked at most %.1f ms per tick meanwhile; ratio to the 50 ms draw tick %.2f\n",
                what, platform.constData(), when.constData(), f.stillWorstBlockMs, f.stillWorstBlockMs / 50.0);
    std::fflush(stdout);
}

struct StallFigures
{
    double longestGapMs = 0;    // between two polls of the event loop
    double medianGapMs = 0;
    int frames = 0;             // pictures rendered during the input
};

// With the event loop turning by itself: a left drag of 60 moves, then 30
// wheel steps in and out, one event every 16 ms as a mouse delivers them;
// the view draws on its own 50 ms tick. A zero-interval timer fires on every
// pass of the loop, so the gaps between its firings are the stretches in
// which the GUI thread did not look at its events.
StallFigures InputStalls(KyWindow3d& view)
{
    std::vector<double> gaps;
    QElapsedTimer sincePoll;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        gaps.push_back(sincePoll.nsecsElapsed() * 1e-6);
        sincePoll.restart();
    });
    int step = 0;
    const int moves = 60, wheels = 30;
    QTimer input;
    QEventLoop loop;
    auto mouse = [&](QEvent::Type type, const QPointF& p, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(&view, new QMouseEvent(type, p, QPointF(view.mapToGlobal(QPoint(0, 0))) + p,
                                                           Qt::LeftButton, buttons, Qt::NoModifier));
    };
    QObject::connect(&input, &QTimer::timeout, [&] {
        const QPointF at(200 + 3 * std::min(step, moves), 200 + 2 * std::min(step, moves));
        if (step == 0)
            mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (step < moves)
            mouse(QEvent::MouseMove, at, Qt::LeftButton);
        else if (step == moves)
            mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        else if (step < moves + 1 + wheels) {
            const int delta = (step - moves) % 10 < 5 ? 120 : -120;
            QCoreApplication::postEvent(&view, new QWheelEvent(at, QPointF(view.mapToGlobal(QPoint(0, 0))) + at, QPoint(),
                                                               QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                                               Qt::NoScrollPhase, false));
        } else {
            loop.quit();
        }
        ++step;
    });
    const auto before = view.GetRenderer().GetFramesRendered();
    sincePoll.start();
    poll.start(0);
    input.start(16);
    loop.exec();
    poll.stop();
    input.stop();
    StallFigures figures;
    figures.frames = int(view.GetRenderer().GetFramesRendered() - before);
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        figures.longestGapMs = gaps.back();
        figures.medianGapMs = gaps[gaps.size() / 2];
    }
    return figures;
}

void StallFigure(const char* what, const std::vector<Tarvo::API::TopoShape>& parts, const QByteArray& platform)
{
    KyWindow3d view;
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < parts.size(); ++i)
        view.ShowGeometry(parts[i], int(i) + 1, 0.0f);
    view.ExecuteCommand(QStringLiteral("ZoomToFit"), QString());
    WaitForStillPicture(view);
    const StallFigures f = InputStalls(view);
    std::printf("view GUI-thread stall during drag and wheel, %s (%s, 640x480): longest gap between event-loop polls "
                "%.1f ms, median %.2f ms, %d pictures; ratio to the 30 ms budget %.2f\n",
                what, platform.constData(), f.longestGapMs, f.medianGapMs, f.frames, f.longestGapMs / 30.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    double seconds = 10;
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--seconds"));
    if (at >= 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toDouble();
    Tarvo::QtUi::KyMainWindow::InitializeApplication(QStringLiteral("bench.cfg"));
    const QByteArray platform = QGuiApplication::platformName().toUtf8();

    if (!args.contains(QStringLiteral("--skip-stall"))) {
        // 2 x 707 x 707 is about a million triangles, 2 x 1414 x 1414 four
        // and 2 x 3162 x 3162 twenty.
        StallFigure("1,000,000-triangle surface", {WavySurface(707)}, platform);
        StallFigure("4,000,000-triangle surface", {WavySurface(1414)}, platform);
        StallFigure("20,000,000-triangle surface", {WavySurface(3162)}, platform);
        std::vector<Tarvo::API::TopoShape> parts;
        for (int i = 0; i < 20; ++i)
            parts.push_back(WavySurface(707, 110.0f * (i % 5), 110.0f * (i / 5)));
        StallFigure("20 parts of 1,000,000 triangles", parts, platform);
    }
    if (args.contains(QStringLiteral("--stall-only")))
        return 0;

    {
        KyWindow3d view;
        PlainWidget plain;
        for (QWidget* w : {static_cast<QWidget*>(&view), static_cast<QWidget*>(&plain)}) {
            w->resize(640, 480);
            w->show();
        }
        QCoreApplication::processEvents();
        const int moves = 20000;
        MoveCost(&view, 2000);
        const double viewCost = MoveCost(&view, moves);
        const double plainCost = MoveCost(&plain, moves);
        std::printf("view mouse move (%s): KyWindow3d to platform view %.0f ns, plain QWidget %.0f ns, ratio %.2f\n",
                    platform.constData(), viewCost, plainCost, viewCost / plainCost);

        // With a listener registered the platform also finds the point under
        // the cursor and reports it, as it does in an application.
        Tarvo::API::EventListener listener;
        const double listenedCost = MoveCost(&view, moves);
        std::printf("view mouse move with a listener (%s): KyWindow3d to platform view %.0f ns, plain QWidget %.0f ns, "
                    "ratio %.2f\n",
                    platform.constData(), listenedCost, plainCost, listenedCost / plainCost);
    }

    if (!args.contains(QStringLiteral("--skip-drag"))) {
        DragFigure("2,000,000-triangle surface", WavySurface(1000), platform);
        DragFigure("20,000 overlapping view-covering triangles", OverlappingTriangles(20000), platform);
    }

    {
        // Rounds of plain widgets and views taking turns, so that the load
        // of the machine falls on both alike; the medians are compared. Five
        // rounds, because the median of three moved by about 5 % from run to
        // run, as much as the differences it is there to show.
        const int rounds = 5;
        std::vector<IdleCost> plainRounds, nativeRounds, viewRounds;
        for (int round = 0; round < rounds; ++round) {
            {
                auto plain = ShowTen<TickingWidget>();
                plainRounds.push_back(IdleCpu(seconds));
            }
            {
                auto native = ShowTen<NativeTickingWidget>();
                nativeRounds.push_back(IdleCpu(seconds));
            }
            {
                auto views = ShowTen<KyWindow3d>();
                viewRounds.push_back(IdleCpu(seconds));
            }
        }
        const IdleCost plain = Median(plainRounds), native = Median(nativeRounds), view = Median(viewRounds);
        std::printf("view idle CPU (%s, 10 widgets, %.0f s, median of %d): KyWindow3d %.1f ms, plain widgets with 50 ms "
                    "timers %.1f ms, ratio %.2f\n",
                    platform.constData(), seconds, rounds, view.cpu * 1e3, plain.cpu * 1e3,
                    plain.cpu > 0 ? view.cpu / plain.cpu : 0.0);
        std::printf("view idle CPU (%s, 10 widgets, %.0f s, median of %d): widgets made as KyWindow3d with an empty "
                    "tick %.1f ms, ratio to the plain widgets %.2f; KyWindow3d to them %.2f\n",
                    platform.constData(), seconds, rounds, native.cpu * 1e3, plain.cpu > 0 ? native.cpu / plain.cpu : 0.0,
                    native.cpu > 0 ? view.cpu / native.cpu : 0.0);
        std::printf("view idle wakeups (%s, 10 widgets, %.0f s, median of %d): KyWindow3d %ld, widgets made as "
                    "KyWindow3d %ld, plain widgets %ld (one per tick is %.0f)\n",
                    platform.constData(), seconds, rounds, view.wakeups, native.wakeups, plain.wakeups, seconds * 20);
    }
    std::fflush(stdout);
    return 0;
}

#include "bench_view.moc"
