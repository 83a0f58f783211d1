// Costs of the 3D view widget, each as a ratio to plain Qt doing the same work
// in the same run:
//  - one mouse move delivered through KyWindow3d to the platform view, against
//    the same event delivered to a QWidget whose handler does nothing;
//  - the process CPU time of 10 idle views over a stretch of time, against 10
//    plain widgets with a 50 ms timer each.
// Usage: bench_view [--seconds N] (default 10).
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/EventListener.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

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

// CPU seconds used by the process while the event loop runs for that long.
double IdleCpu(double seconds)
{
    QCoreApplication::processEvents();
    const double start = CpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return CpuSeconds() - start;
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
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return widgets;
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

    {
        auto plain = ShowTen<TickingWidget>();
        const double plainCpu = IdleCpu(seconds);
        plain.clear();
        auto views = ShowTen<KyWindow3d>();
        const double viewCpu = IdleCpu(seconds);
        views.clear();
        std::printf("view idle CPU (%s, 10 widgets, %.0f s): KyWindow3d %.1f ms, plain widgets with 50 ms timers "
                    "%.1f ms, ratio %.2f\n",
                    platform.constData(), seconds, viewCpu * 1e3, plainCpu * 1e3,
                    plainCpu > 0 ? viewCpu / plainCpu : 0.0);
    }
    std::fflush(stdout);
    return 0;
}
