#pragma once

// Shared by the customisation tests: a settings folder of the test's own,
// the fixtures' command files, a record of the console lines, and the
// editors' buttons pressed as a user does.

#include <KyAction.h>
#include <KyMainWindow.h>

#include "core/KySettingsStore.h"
#include "customisation/KyShortcutEditorPrivate.h"
#include "customisation/KyToolBarEditorPrivate.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace CustomisationSupport {

// Every QSettings of the test process reads and writes below the folder.
inline void UseSettingsIn(const QTemporaryDir& folder)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("customisation"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

inline void ClearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
    Tarvo::QtUi::KySettingsStore().Remove(QString());
}

// The library's kept values, read and written as the library does.
inline void SetKept(const QString& key, const QString& text)
{
    Tarvo::QtUi::KySettingsStore().WriteText(key, text);
}

inline void SetKeptList(const QString& key, const QStringList& entries)
{
    Tarvo::QtUi::KySettingsStore().WriteList(key, entries);
}

// The kept text, or "<none>".
inline QString KeptText(const QString& key)
{
    const Tarvo::QtUi::KySettingsStore store;
    return store.Contains(key) ? store.ReadText(key) : QStringLiteral("<none>");
}

inline QStringList KeptList(const QString& key)
{
    return Tarvo::QtUi::KySettingsStore().ReadList(key, 100000, 100000);
}

// The file the library keeps its values in, as bytes.
inline QByteArray KeptFile()
{
    QFile file(Tarvo::QtUi::KySettingsStore().GetFileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A click on a button the user can see and use.
inline void Press(QPushButton* button)
{
    QVERIFY(button->isVisibleTo(button->window()));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// What an editor dialog holds inside: its form and what OK would apply.
inline const Tarvo::QtUi::KyShortcutEditorPrivate& Inside(const Tarvo::QtUi::KyShortcutEditor& editor)
{
    return Tarvo::QtUi::KyShortcutEditorPrivate::Of(editor);
}

inline const Tarvo::QtUi::KyToolBarEditorPrivate& Inside(const Tarvo::QtUi::KyToolBarEditor& editor)
{
    return Tarvo::QtUi::KyToolBarEditorPrivate::Of(editor);
}

// An editor dialog's OK button.
template <class Editor>
QPushButton* Ok(const Editor& editor)
{
    return Inside(editor).GetForm()->buttonBox->button(QDialogButtonBox::Ok);
}

// The command file argument of InitializeWindow for a fixture.
inline QString UiFile(const QString& name)
{
    const QString absolute = QStringLiteral(VELMORA_FIXTURES_DIR "/customisation/") + name;
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(absolute);
}

inline Tarvo::QtUi::KyAction* WindowAction(const QObject* window, const QString& id)
{
    Tarvo::QtUi::KyAction* found = nullptr;
    for (auto* action : window->findChildren<Tarvo::QtUi::KyAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action->GetCommandId() == id)
            found = action;
    }
    return found;
}

// The window's toolbar of that object name.
inline QToolBar* ToolBar(const Tarvo::QtUi::KyMainWindow& window, const QString& name)
{
    return window.findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
}

// A toolbar's entries: command ids, "-" for separators.
inline QStringList Entries(const QToolBar* toolBar)
{
    QStringList entries;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (auto* command = qobject_cast<Tarvo::QtUi::KyAction*>(action))
            entries << command->GetCommandId();
        else
            entries << QStringLiteral("?") + action->text();
    }
    return entries;
}

// The entry, count times.
inline QStringList Copies(int count, const QString& entry)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << entry;
    return list;
}

// The warning and critical lines written while it lives.
class ConsoleRecord
{
public:
    ConsoleRecord()
    {
        Current() = this;
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~ConsoleRecord()
    {
        qInstallMessageHandler(m_Previous);
        Current() = nullptr;
    }
    QStringList lines;

private:
    static ConsoleRecord*& Current()
    {
        static ConsoleRecord* current = nullptr;
        return current;
    }
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // The offscreen platform's own note about window size hints is not
        // the library's.
        if (text.contains(QLatin1String("propagateSizeHints")))
            return;
        if (Current() && type != QtDebugMsg && type != QtInfoMsg)
            Current()->lines << text;
    }
    QtMessageHandler m_Previous;
};

} // namespace CustomisationSupport
