#pragma once

// Helpers shared by the command, main window and console tests.

#include <KyMainWindow.h>

#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/View.h>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QListWidget>
#include <QPair>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace TestSupport {

// The command file argument of InitializeWindow for a fixture: InitializeWindow
// puts the application directory in front of it.
inline QString FixtureUiFile(const QString& relative)
{
    const QString absolute = QStringLiteral(VELMORA_FIXTURES_DIR "/") + relative;
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(absolute);
}

// The texts of a list widget's items, top to bottom.
inline QStringList Items(const QListWidget* list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

inline QString FixturePath(const QString& relative)
{
    return QStringLiteral(VELMORA_FIXTURES_DIR "/") + relative;
}

// The commands a view received from the shell, as "id|params".
inline QStringList ViewCommands(const Tarvo::API::View& view)
{
    QStringList result;
    for (const Tarvo::API::ProbeCall& call : Tarvo::API::Probe::ViewJournal(view)) {
        if (call.name != "ExecuteCommand")
            continue;
        QString entry = QString::fromStdString(call.args.size() > 0 ? call.args[0] : std::string());
        entry += QLatin1Char('|');
        entry += QString::fromStdString(call.args.size() > 1 ? call.args[1] : std::string());
        result << entry;
    }
    return result;
}

// Names of the application-level calls, in order.
inline QStringList ApplicationCalls()
{
    QStringList result;
    for (const Tarvo::API::ProbeCall& call : Tarvo::API::Probe::ApplicationJournal())
        result << QString::fromStdString(call.name);
    return result;
}

// A main window that records every command that reaches its dispatch and
// every handler that runs, and can leave out its console or central view.
class RecordingWindow : public Tarvo::QtUi::KyMainWindow
{
public:
    bool withConsole = true;
    bool withCentralView = true;
    QStringList commands;   // "id|params" given to ExecuteCommand
    QStringList handlers;   // built-in handlers that ran
    QList<int> options;     // option arguments of WantInput

    bool ExecuteCommand(const QString& commandId, const QString& params) override
    {
        commands << commandId + QLatin1Char('|') + params;
        return KyMainWindow::ExecuteCommand(commandId, params);
    }
    void WantInput(const QString& prompt, int option, long loopId) override
    {
        options << option;
        KyMainWindow::WantInput(prompt, option, loopId);
    }
    QWidget* CreateCentralWidget() override
    {
        return withCentralView ? KyMainWindow::CreateCentralWidget() : nullptr;
    }
    void CreateDockWindows() override
    {
        if (withConsole)
            KyMainWindow::CreateDockWindows();
    }
    void OnNewDocument() override { handlers << QStringLiteral("OnNewDocument"); }
    void OnSaveDocument() override { handlers << QStringLiteral("OnSaveDocument"); }
    void OnSaveAsDocument() override { handlers << QStringLiteral("OnSaveAsDocument"); }
    void OnOpenDocument() override { handlers << QStringLiteral("OnOpenDocument"); }
    void OnUndo() override { handlers << QStringLiteral("OnUndo"); }
    void OnRedo() override { handlers << QStringLiteral("OnRedo"); }
    void OnAbout() override { handlers << QStringLiteral("OnAbout"); }
    void OnStartPage() override { handlers << QStringLiteral("OnStartPage"); }
    void OnClose() override { handlers << QStringLiteral("OnClose"); }
    void OnOnlineExchange() override { handlers << QStringLiteral("OnOnlineExchange"); }
};

} // namespace TestSupport
