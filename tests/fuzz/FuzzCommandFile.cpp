// Takes each input as a command file: the platform reads it, and when it
// loads the shell builds a multi-document window from it, opens a view tab
// with its view toolbar, lays out every menu and shows the window; when it
// does not load, the command builder must refuse it as well.
#include "FuzzTarget.h"

#include <KyAction.h>
#include <KyCommandBuilder.h>
#include <KyMainWindow.h>
#include <KyMainWindowMDI.h>
#include <KyWindow3d.h>

#include <VelmoraAPI/UiCommandManager.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <memory>

using Tarvo::QtUi::KyAction;
using Tarvo::QtUi::KyCommandBuilder;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyMainWindowMDI;

namespace {

QApplication* g_App = nullptr;
QTemporaryDir* g_Dir = nullptr;

[[noreturn]] void Inconsistent(const char* what)
{
    std::fprintf(stderr, "fuzz_commandfile: inconsistency: %s\n", what);
    std::abort();
}

// The active view through the base class, where the operation is public.
Tarvo::QtUi::KyWindow3d* ActiveView(KyMainWindow& window)
{
    return window.GetActiveView();
}

} // namespace

void FuzzInitialize(int* argc, char*** argv)
{
    if (g_App)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object lives for the whole process, as in an application.
    g_App = new QApplication(*argc, *argv);
    g_Dir = new QTemporaryDir();
    if (!g_Dir->isValid())
        Inconsistent("no temporary folder");
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = g_Dir->filePath(QStringLiteral("commands.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Inconsistent("cannot write the input file");
        if (size > 0 && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            Inconsistent("cannot write the input file");
    }
    // InitializeWindow puts the application folder in front of the name.
    const QString uiFile = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path);

    Tarvo::API::UiCommandManager manager;
    const bool loads = manager.LoadFromFile(QFile::encodeName(path).toStdString());
    if (!loads && manager.GetUiCommandCount() != 0)
        Inconsistent("a refused file left records behind");

    if (!loads) {
        // The window would show its modal warning here; the builder alone must
        // refuse the file and build nothing.
        KyMainWindowMDI window;
        KyCommandBuilder builder;
        if (builder.InitializeCommands(QCoreApplication::applicationDirPath() + QLatin1Char('/') + uiFile))
            Inconsistent("the builder loaded a file the platform refused");
        if (!window.menuBar()->actions().isEmpty())
            Inconsistent("a refused file made menus");
        return;
    }

    int records = 0;
    for (int index = 0; index < manager.GetUiCommandCount(); ++index)
        records += manager.GetUiCommand(index).GetId() == "-" ? 0 : 1;

    {
        auto window = std::make_unique<KyMainWindowMDI>();
        window->InitializeWindow(QStringLiteral("Fuzz"), uiFile);
        int actions = 0;
        for (KyAction* action : window->findChildren<KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (action->GetCommandId() == QLatin1String("-"))
                Inconsistent("a separator record made an action");
            ++actions;
        }
        // The window's own actions (the console toggle) are no KyActions.
        if (actions != records)
            Inconsistent("not one action per command record");

        // A view tab with its view toolbar, made from the file's view commands.
        window->ExecuteCommand(QStringLiteral("New"), QString());
        if (!ActiveView(*window))
            Inconsistent("New made no view tab");
        ActiveView(*window)->ExecuteCommand(QStringLiteral("IsoView"), QString());

        // Lay out every menu and toolbar, as showing them does.
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
            (void)menu->sizeHint();
        for (QToolBar* toolBar : window->findChildren<QToolBar*>())
            (void)toolBar->sizeHint();
        window->resize(640, 480);
        window->show();
        QCoreApplication::processEvents();
    }
    if (KyMainWindow::Instance())
        Inconsistent("a destroyed window is still the process-wide main window");
    // Deletions the window scheduled happen now, so each input starts clean.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
