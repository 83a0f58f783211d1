// A small application on the library, started by tst_wayland_session: with
// --prefer it asks for Qt's X11 platform before QApplication exists, as the
// guide's program does. It builds the multi-document window, opens two view
// tabs, waits a little for them to present, and prints what it found:
//   platform <Qt platform>
//   presented <1 when every view put a frame into its window, else 0>
//   console <one line of the console>   (one per line)
#include <KyApp.h>
#include <KyMainWindowMDI.h>
#include <KyWindow3d.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <vector>

using Tarvo::QtUi::KyApp;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;
using Tarvo::QtUi::KyWindow3d;

namespace {

bool AllPresented(const QList<KyWindow3d*>& views)
{
    for (KyWindow3d* view : views) {
        const Tarvo::API::Renderer renderer = view->GetRenderer();
        if (!renderer.IsPresenting() || renderer.GetFramesPresented() == 0)
            return false;
    }
    return !views.isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    bool prefer = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--prefer") == 0)
            prefer = true;
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    if (prefer)
        KyApp::PreferX11Platform(count, arguments.data());

    QApplication app(count, arguments.data());
    KyMainWindow::InitializeApplication(QStringLiteral("probe.cfg"));
    KyMainWindowMDI window;
    window.InitializeWindow(QStringLiteral("Probe"), QStringLiteral(VELMORA_PROBE_COMMAND_FILE));
    window.resize(640, 480);
    window.show();
    window.ExecuteCommand(QStringLiteral("New"), QString());
    window.ExecuteCommand(QStringLiteral("New"), QString());

    const QList<KyWindow3d*> views = window.findChildren<KyWindow3d*>();
    QElapsedTimer clock;
    clock.start();
    bool presented = false;
    while (!presented && clock.elapsed() < 3000) {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        presented = AllPresented(views);
    }

    QTextStream out(stdout);
    out << "platform " << QGuiApplication::platformName() << '\n';
    out << "presented " << (presented ? 1 : 0) << '\n';
    if (auto* console = window.findChild<QListWidget*>(QStringLiteral("listWidget"))) {
        for (int i = 0; i < console->count(); ++i)
            out << "console " << console->item(i)->text() << '\n';
    }
    return 0;
}
