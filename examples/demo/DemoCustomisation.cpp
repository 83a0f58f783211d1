// The demo's use of the library's opt-in additions: the window remembers its
// layout and the console's commands, the user changes shortcuts and
// toolbars, and the File menu lists the STL files opened last.
#include "DemoWindow.h"

#include <KyAction.h>
#include <KyRecentFiles.h>
#include <KySavedLayout.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>

#include <QFileInfo>
#include <QMenu>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyRecentFiles;
using Tarvo::QtUi::KyShortcutEditor;
using Tarvo::QtUi::KyToolBarEditor;

namespace Demo {

namespace {
// Groups of the library's kept values; the organisation and application
// names come from main().
const char* const CustomisationGroup = "Customisation";
const char* const LayoutGroup = "MainWindow";
const char* const RecentGroup = "Files";
const char* const ConsoleGroup = "Console";
} // namespace

void DemoWindow::EnableCustomisation(bool restoreSaved)
{
    if (restoreSaved) {
        // Shortcuts and toolbars first: the layout then places the toolbars
        // as the user left them.
        KyShortcutEditor::ApplySavedShortcuts(this, QLatin1String(CustomisationGroup));
        KyToolBarEditor::ApplySavedToolBars(this, QLatin1String(CustomisationGroup));
        EnableSavedLayout(QLatin1String(LayoutGroup));
        // The commands typed on the console, for Up and Down in the next run.
        EnableSavedHistory(QLatin1String(ConsoleGroup));
    }

    if (m_RecentFiles)
        return;
    m_RecentFiles = new KyRecentFiles(QLatin1String(RecentGroup), this);
    connect(m_RecentFiles, SIGNAL(RecentFileChosen(const QString&)), this, SLOT(OnRecentFileChosen(const QString&)));
    QMenu* fileMenu = m_CommandBuilder.GetOrCreateMenu(QStringLiteral("&File"));
    if (!fileMenu)
        return;
    auto* recentMenu = new QMenu(tr("Open &Recent"), fileMenu);
    recentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    // Right below "Open STL File…".
    QAction* before = nullptr;
    const QList<QAction*> entries = fileMenu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        auto* command = qobject_cast<Tarvo::QtUi::KyAction*>(entries[i]);
        if (command && command->GetCommandId() == QLatin1String("Open"))
            before = entries.value(i + 1);
    }
    if (before)
        fileMenu->insertMenu(before, recentMenu);
    else
        fileMenu->addMenu(recentMenu);
    m_RecentFiles->SetMenu(recentMenu);
}

bool DemoWindow::ExecuteCustomisationCommand(const QString& commandId)
{
    if (commandId == QLatin1String("ConfigureShortcuts")) {
        KyShortcutEditor editor(this, QLatin1String(CustomisationGroup));
        editor.exec();
        return true;
    }
    if (commandId == QLatin1String("ConfigureToolbars")) {
        KyToolBarEditor editor(this, QLatin1String(CustomisationGroup));
        editor.exec();
        return true;
    }
    return false;
}

void DemoWindow::OnRecentFileChosen(const QString& path)
{
    OpenStlFile(path);
}

} // namespace Demo
