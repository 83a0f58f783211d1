// Linked into the guide's minimal program: once the program's own event loop
// runs, checks that its window is complete and working, then ends the
// program with 0 (all good) or 1 (a problem, printed on standard error).
// The program itself is compiled exactly as the guide prints it.

#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWindow3d;

namespace {

QStringList g_Failures;
QElapsedTimer g_Clock;

void Finish()
{
    QTextStream err(stderr);
    for (const QString& failure : g_Failures)
        err << "guide program: " << failure << '\n';
    err.flush();
    QCoreApplication::exit(g_Failures.isEmpty() ? 0 : 1);
}

void CheckWindow(KyMainWindow* window)
{
    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus.append(action->text());
    if (menus.size() < 2)
        g_Failures << QStringLiteral("the menu bar holds only: %1").arg(menus.join(QStringLiteral(", ")));
    // The order the guide says the menu bar shows.
    const QString expected = qEnvironmentVariable("GUIDE_EXPECT_MENUS");
    if (!expected.isEmpty() && menus.join(QLatin1Char(',')) != expected)
        g_Failures << QStringLiteral("the menu bar reads %1 instead of %2").arg(menus.join(QLatin1Char(',')), expected);

    // Every menu entry of the file carries its command.
    int commands = 0;
    for (KyAction* action : window->findChildren<KyAction*>()) {
        if (action->parent() == window && !action->GetCommandId().isEmpty())
            ++commands;
    }
    if (commands == 0)
        g_Failures << QStringLiteral("no command actions were made from the command file");

    auto* console = window->findChild<QDockWidget*>(QStringLiteral("OutputDockWidget"));
    if (!console || !console->isVisible())
        g_Failures << QStringLiteral("the Output console is missing or hidden");

    auto* view = qobject_cast<KyWindow3d*>(window->centralWidget());
    if (!view) {
        g_Failures << QStringLiteral("the central widget is not a 3D view");
        return;
    }
    auto* viewToolBar = view->findChild<QToolBar*>();
    const int buttons = viewToolBar ? viewToolBar->actions().size() : 0;
    if (buttons != 10)
        g_Failures << QStringLiteral("the view toolbar has %1 buttons instead of the ten view commands").arg(buttons);
    else {
        for (QAction* action : viewToolBar->actions()) {
            if (action->icon().pixmap(QSize(20, 20)).isNull())
                g_Failures << QStringLiteral("the view command %1 has no icon").arg(action->text());
        }
    }
    // A view command goes through the window's dispatch to the platform view.
    if (!window->ExecuteCommand(QStringLiteral("TopView"), QString()))
        g_Failures << QStringLiteral("the view did not accept the command TopView");
}

void Poll()
{
    if (g_Clock.elapsed() > 20000) {
        g_Failures << QStringLiteral("the window did not come up within 20 seconds");
        Finish();
        return;
    }
    // A warning box (the command file did not load) runs before the
    // program's own loop: note it and close it so the program goes on.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        g_Failures << QStringLiteral("a modal box was shown: %1").arg(modal->windowTitle());
        modal->close();
        QTimer::singleShot(50, Poll);
        return;
    }
    KyMainWindow* window = KyMainWindow::Instance();
    if (!window || !window->isVisible()) {
        QTimer::singleShot(50, Poll);
        return;
    }
    CheckWindow(window);
    Finish();
}

void StartChecking()
{
    g_Clock.start();
    QTimer::singleShot(0, Poll);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartChecking)
