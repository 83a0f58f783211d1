// The console as a user works it, with real key and mouse events: history,
// completion, selection and copy, the context menu, Escape, kinds of lines
// and their colours, the focus shortcut, keys that the window's shortcuts
// must not take, long and cut lines, and the bound on the list.
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "core/KyEventLoop.h"
#include "core/KySettingsStore.h"
#include "support/Watchdog.h"
#include "mainwindow/TestSupport.h"
#include "panes/KyOutputDockPane.h"
#include "ui_OutputDockWidget.h"

#include <VelmoraAPI/Probe.h>

#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <cmath>

using Tarvo::API::Probe;
using TestSupport::Watchdog;
using Tarvo::QtUi::KyEventLoopRegistry;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyOutputDockPane;
using Tarvo::QtUi::KySettingsStore;
using Tarvo::QtUi::KyWindow3d;
using TestSupport::FixtureUiFile;
using TestSupport::Items;
using TestSupport::RecordingWindow;

namespace {

// The list puts these blanks before the answer to a prompt, so a test that looks for an answer has
// to add them.
const QString Blanks = QStringLiteral("       ");

// A shown, active window with the console; the view is left out unless asked
// for, so that only the console writes into the list.
struct Console
{
    // Owns the widgets the pointers below lead to, so they are valid as long as this struct is.
    RecordingWindow window;
    KyOutputDockPane* pane = nullptr;
    QListWidget* list = nullptr;
    QLineEdit* edit = nullptr;

    explicit Console(bool withView = false, const QString& uiFile = FixtureUiFile(QStringLiteral("commands/frame.xml")))
    {
        // Has to be set before InitializeWindow, which sets the window up.
        window.withCentralView = withView;
        window.InitializeWindow(QStringLiteral("T"), uiFile);
        pane = window.GetOutputPane();
        list = pane->GetForm()->listWidget;
        edit = pane->GetForm()->lineEdit;
        window.resize(800, 600);
        window.show();
        // Focus and window shortcuts work in the active window, so the tests on focusWidget and on
        // shortcuts depend on this activation.
        QApplication::setActiveWindow(&window);
        // A window that stays inactive brings a warning and not a failure, so the log explains
        // checks on the focus that fail later.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the console window did not become active");
        edit->setFocus();
    }

    // Types a line key by key (Latin-1) and enters it with Return.
    void Enter(const QString& line)
    {
        // Takes the focus back and drops leftover text, so that the line entered is exactly the
        // one given, whatever the test did before. The text goes in as key events and passes
        // through the pane's key handling, which setText would skip.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, line);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Sends the key to the line edit even if another widget has the focus. Tests that need the key
    // elsewhere call QTest::keyClick themselves.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(edit, key, modifiers); }
};

// WCAG contrast of two colours.
double Contrast(const QColor& a, const QColor& b)
{
    // Computed here and not taken from the console's code, so a mistake there cannot hide in these
    // checks.
    auto luminance = [](const QColor& c) {
        // Turns an sRGB channel from 0 to 1 into linear light: a straight line near black and a
        // power curve above it.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is divided by the darker, so the order of the arguments does not matter.
    // The 0.05 keeps black from dividing by zero; black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A theme's style sheet, read from the source tree.
QString ThemeSheet(const QString& theme)
{
    QFile sheet(QStringLiteral(VELMORA_SOURCE_DIR "/resources/qss/") + theme + QStringLiteral(".qss"));
    // A sheet that cannot be read gives an empty string, which colours() checks for before it uses
    // the sheet.
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

// The colour property of each kind of line, by kind.
const char* const ColorProperties[] = {"",           "commandColor", "promptColor", "answerColor",
                                       "resultColor", "warningColor", "messageColor"};

// The colour a sheet gives a console colour property; invalid when it gives none.
QColor SheetColor(const QString& sheet, const char* property)
{
    // Finds six-digit hex colours alone, as in "qproperty-warningColor: #ffc0c0". A named colour
    // or rgb() counts as not given. The first match in the sheet is the one used, whichever rule
    // it stands in.
    const QRegularExpression declaration(QStringLiteral("qproperty-%1\\s*:\\s*(#[0-9a-fA-F]{6})")
                                             .arg(QLatin1String(property)));
    const QRegularExpressionMatch match = declaration.match(sheet);
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

// Each kind is used as an index into ColorProperties, so a kind added here needs its property name
// at the same position there.
const QList<KyOutputDockPane::LineKind> AllKinds{KyOutputDockPane::CommandLine, KyOutputDockPane::PromptLine,
                                                 KyOutputDockPane::AnswerLine,  KyOutputDockPane::ResultLine,
                                                 KyOutputDockPane::WarningLine, KyOutputDockPane::MessageLine};

// Gives the file's full path, or an empty string if it cannot be opened. The file is closed on
// return, so what was written can be read by then.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return file.fileName();
}

// A command file whose one command takes a key that the console line needs.
QString CommandFileWithShortcut(const QTemporaryDir& dir, const QString& shortcut)
{
    // The shortcut goes into the XML as it is, so it must not hold characters such as & or a
    // quote. The menu is written as &amp;Tools and reads as &Tools once parsed.
    const QString path = WriteFile(dir, QStringLiteral("keys.xml"),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n"
                                   "  <Command Id=\"Grab\" UiName=\"Grab\" ShortCut=\""
                                       + shortcut.toUtf8() + "\" MenuBar=\"&amp;Tools\"/>\n</UiCommands>\n");
    // Relative to the folder of the test program, since this is the form in which the tests hand
    // the file to InitializeWindow.
    return QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path);
}

} // namespace

// Builds a real window for each test, sends it key and mouse events, and reads the result from the
// list, the input line and what the window and Probe recorded. A prompt blocks its caller in an
// event loop of its own, so the tests queue the answering keys with a timer before they start one,
// and look at the watchdog afterwards. Probe's journal, the application's style sheet, the
// organization name and the clipboard are shared by the whole process; init and cleanup reset the
// first three, and tests clear or set the clipboard where they need it.
class TestConsoleUse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void historyWalk();
    void historyAcrossAPrompt();
    void historyKeptAcrossRunsOnlyWhenAsked_data();
    void historyKeptAcrossRunsOnlyWhenAsked();
    void historyBoundWhenRead();
    void completion_data();
    void completion();
    void completionPopupChoice();
    void tabOnAnEmptyLineMovesTheFocus();
    void copySelectedLinesInListOrder();
    void contextMenu();
    void contextMenuInGerman();
    void saveOutput();
    void saveOutputToAnUnwritablePath();
    void escapeWhileIdleClearsTheLine();
    void escapeEndsAWaitingPrompt();
    void escapeDuringANestedPrompt();
    void escapeCancelsAPromptWhateverItsLoopId_data();
    void escapeCancelsAPromptWhateverItsLoopId();
    void escapeIsLeftToTheWindowWhenTheLineHasNothingToDo_data();
    void escapeIsLeftToTheWindowWhenTheLineHasNothingToDo();
    void kindsOfLines();
    void colours_data();
    void colours();
    void coloursFollowTheStyleSheet_data();
    void coloursFollowTheStyleSheet();
    void colourSetByAnApplicationSheet_data();
    void colourSetByAnApplicationSheet();
    void focusShortcut();
    void focusShortcutLeftToTheCommandFile_data();
    void focusShortcutLeftToTheCommandFile();
    void lineKeysBeatWindowShortcuts_data();
    void lineKeysBeatWindowShortcuts();
    void longLinesAreShownShortened_data();
    void longLinesAreShownShortened();
    void longAnswerQuotedAtACharacterBoundary();
    void inputAtTheLimitIsNotRun();
    void longPasteIsTakenWhole();
    void boundRemovesTheOldestAndSaysSo();
};

void TestConsoleUse::initTestCase()
{
    // Settings written here never reach the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

// Starts each run with an empty journal, so that calls counted in a test were made by that test.
void TestConsoleUse::init()
{
    Probe::SetRecording(true);
    Probe::ClearJournal();
}

// Runs after a failed check too. A check that fails returns from its test at once, so resetting
// these at the end of a test could be skipped, and a theme would then colour the tests after it.
void TestConsoleUse::cleanup()
{
    Probe::SetRecording(false);
    QCoreApplication::setOrganizationName(QString());
    qApp->setStyleSheet(QString());
}

void TestConsoleUse::historyWalk()
{
    Console console;
    // Four entries make three history lines, because the second b repeats the newest line.
    for (const char* line : {"a", "b", "b", "c"})
        console.Enter(QLatin1String(line));
    // Entered twice in a row, kept once.
    QCOMPARE(console.pane->GetHistory(), (QStringList{"a", "b", "c"}));
    QTest::keyClicks(console.edit, QStringLiteral("unfinished"));
    QStringList seen;
    // One Up more than there are lines and one Down more than lead back: the fourth Up stays at a,
    // and the last Down stays at the unfinished text.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                        Qt::Key_Down}) {
        console.Key(key);
        seen << console.edit->text();
    }
    QCOMPARE(seen, (QStringList{"c", "b", "a", "a", "b", "c", "unfinished", "unfinished"}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
    // A recalled line is entered like a typed one.
    console.Key(Qt::Key_Up);
    // The walk had ended on the unfinished text, so the first Up gives c and this one gives b.
    console.Key(Qt::Key_Up);
    console.Key(Qt::Key_Return);
    const QStringList items = Items(console.list);
    // Entering a line adds its echo and then the message, so the echo is the last item but one.
    QCOMPARE(items.at(items.size() - 2), QStringLiteral(">> b"));
    QVERIFY2(items.last().startsWith(QStringLiteral("Unknown command: b")), qPrintable(items.last()));
    // The newest line was c, so b is no direct repeat and is added again: a, b, c, b.
    QCOMPARE(console.pane->GetHistory().last(), QStringLiteral("b"));
}

void TestConsoleUse::historyAcrossAPrompt()
{
    Console console;
    console.Enter(QStringLiteral("Open"));
    Watchdog watchdog;
    // Queued first, because TriggerGetInput does not return before the prompt has ended. The timer
    // fires inside the prompt's own event loop.
    QTimer::singleShot(0, [&] { console.Enter(QStringLiteral("42")); });
    QCOMPARE(Probe::TriggerGetInput("Width?", 0), std::string("42"));
    QVERIFY(!watchdog.fired);
    // The answer is shown, but Up recalls commands only.
    QVERIFY(Items(console.list).contains(QStringLiteral("       42")));
    // The answer 42 went through the same line edit and the same Return as the command, yet it is
    // missing here. An entry counts as a command only when no prompt is waiting.
    QCOMPARE(console.pane->GetHistory(), QStringList{QStringLiteral("Open")});
    console.Key(Qt::Key_Up);
    QCOMPARE(console.edit->text(), QStringLiteral("Open"));
}

void TestConsoleUse::historyKeptAcrossRunsOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("asked for") << true;
    QTest::newRow("not asked for: memory only") << false;
}

void TestConsoleUse::historyKeptAcrossRunsOnlyWhenAsked()
{
    QFETCH(bool, keep);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    // Both formats are moved into the folder, so the search through the files below covers
    // whichever one is written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_consoleuse"));
    const QString group = QStringLiteral("Console");
    {
        Console first;
        // Has to come before the first line is entered: from here on, each command added is also
        // stored.
        if (keep)
            QVERIFY(first.window.EnableSavedHistory(group));
        first.Enter(QStringLiteral("x = 1"));
        // A platform prompt's answer (a password) is shown and delivered, and
        // is never history.
        Watchdog watchdog;
        // Typed while the prompt waits, between two commands, so that storing the second command
        // would also write the answer if it had got into the history.
        QTimer::singleShot(0, [&] { first.Enter(QStringLiteral("s3cret")); });
        QCOMPARE(Probe::TriggerGetInput("Password:", 0), std::string("s3cret"));
        QVERIFY(!watchdog.fired);
        first.Enter(QStringLiteral("Open"));
        QCOMPARE(first.pane->GetHistory(), (QStringList{"x = 1", "Open"}));
    }
    // No file under the settings folder holds the answer; only the opt-in
    // writes one at all.
    int files = 0;
    // Looks through subfolders and hidden files as well, since QSettings puts its file in a folder
    // named after the organization.
    QDirIterator file(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        QFile content(file.next());
        QVERIFY(content.open(QIODevice::ReadOnly));
        QVERIFY2(!content.readAll().contains("s3cret"), qPrintable(content.fileName()));
        ++files;
    }
    // At least one file when saving was asked for, and none at all when it was not.
    QCOMPARE(files > 0, keep);

    // Stands for the next run of the program. Its history is empty until saving is enabled, even
    // if lines from the first console are stored.
    Console second;
    QVERIFY(second.pane->GetHistory().isEmpty());
    if (keep)
        second.window.EnableSavedHistory(group);
    const QStringList expected = keep ? QStringList{"x = 1", "Open"} : QStringList();
    QCOMPARE(second.pane->GetHistory(), expected);
    if (keep) {
        second.Key(Qt::Key_Up);
        QCOMPARE(second.edit->text(), QStringLiteral("Open"));
    }
}

void TestConsoleUse::historyBoundWhenRead()
{
    QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_consoleuse"));
    const QString key = QStringLiteral("Console/ConsoleHistory");
    // Kept by hand or by another program: more lines than the bound, one of
    // them 10 MB long.
    QStringList kept;
    for (int index = 0; index < KyOutputDockPane::MaximumHistory + 100; ++index)
        kept << QStringLiteral("line %1").arg(index);
    // Put before the last line, so that it is among the newest and would be loaded if its length
    // did not rule it out. The last line stays an ordinary one that the test can compare.
    kept.insert(kept.size() - 1, QString(KyOutputDockPane::MaximumHistoryLineLength + 1, QLatin1Char('x')));
    KySettingsStore().WriteList(key, kept);

    // Must be announced before the history is loaded. The test also fails if the warning does not
    // come, so this checks the warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ConsoleHistory.*longer than 4096")));
    Console console;
    console.window.EnableSavedHistory(QStringLiteral("Console"));
    const QStringList history = console.pane->GetHistory();
    QCOMPARE(history.size(), KyOutputDockPane::MaximumHistory);
    QCOMPARE(history.last(), kept.last());
    QCOMPARE(history.first(), QStringLiteral("line 100"));
    // What is kept now is what was loaded: the long line is not rewritten
    // with every command.
    QCOMPARE(KySettingsStore().ReadList(key, 100000, 100000), history);
}

void TestConsoleUse::completion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    // The entries the popup must show, in order. An empty list means that the popup must stay
    // closed.
    QTest::addColumn<QStringList>("offered");
    // Command ids of the fixture: New, Open, Save, Quit, TopView, IsoView,
    // ZoomToFit; built in also SaveAs, Undo, Redo, About, Start, OnlineExchange.
    QTest::newRow("unique id from the command file") << "Zoo" << "ZoomToFit" << QStringList{};
    // A single match replaces the typed text, so the capital letter of the id appears.
    QTest::newRow("unique built-in id, any case") << "und" << "Undo" << QStringList{};
    QTest::newRow("word after a blank") << "expr Iso" << "expr IsoView" << QStringList{};
    QTest::newRow("from the history") << "x =" << "x = 21" << QStringList{};
    QTest::newRow("several: extended to what they share") << "Sa" << "Save" << QStringList{"Save", "SaveAs"};
    // The candidates share no more than the "O" already typed, so the text stays and the popup
    // alone shows that there is a choice.
    QTest::newRow("several, nothing shared beyond the word") << "O" << "O" << QStringList{"OnlineExchange", "Open"};
    // "Reset 1" is a line entered in the test. It comes after the id "Redo", since ids are offered
    // before history lines.
    QTest::newRow("id and history line") << "Re" << "Re" << QStringList{"Redo", "Reset 1"};
    QTest::newRow("nothing matches") << "qqq" << "qqq" << QStringList{};
}

void TestConsoleUse::completion()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(QStringList, offered);
    Console console;
    // These two lines are the history that the rows for "x =" and "Re" complete from.
    console.Enter(QStringLiteral("x = 21"));
    console.Enter(QStringLiteral("Reset 1"));
    QTest::keyClicks(console.edit, typed);
    console.Key(Qt::Key_Tab);
    QCOMPARE(console.edit->text(), completed);
    QCompleter* completer = console.pane->GetCompleter();
    // The popup opens when there are several candidates. With a single one the line is completed
    // in place, and with none nothing happens.
    QCOMPARE(completer->popup()->isVisible(), !offered.isEmpty());
    // Tab stays in the line.
    if (offered.isEmpty())
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
    if (!offered.isEmpty()) {
        QStringList shown;
        // Reads the completion model, which holds the entries on offer in the order the popup
        // lists them.
        for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
            shown << completer->completionModel()->index(row, 0).data().toString();
        QCOMPARE(shown, offered);
        completer->popup()->hide();
    }
    // Nothing was run.
    QCOMPARE(console.window.commands.size(), 4);  // the two lines entered above, each tried as "expr" too
}

void TestConsoleUse::completionPopupChoice()
{
    Console console;
    QTest::keyClicks(console.edit, QStringLiteral("Sa"));
    console.Key(Qt::Key_Tab);
    QAbstractItemView* popup = console.pane->GetCompleter()->popup();
    QVERIFY(popup->isVisible());
    // The popup opens with no entry chosen: the first Down goes to Save and the second to SaveAs.
    // The keys go to the popup, which takes the keyboard while it is open.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    // Return takes the entry into the line and does no more than that. The checks below want the
    // text changed and no command run.
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(console.edit->text(), QStringLiteral("SaveAs"));
    QVERIFY(!popup->isVisible());
    QVERIFY(console.window.commands.isEmpty());
}

void TestConsoleUse::tabOnAnEmptyLineMovesTheFocus()
{
    Console console;
    QTest::keyClicks(console.edit, QStringLiteral("Open"));
    // "Open" is already complete, so there is nothing to add, but Tab still belongs to a line that
    // has text.
    console.Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
    console.edit->clear();
    // On an empty line Tab keeps its usual meaning, so the keyboard can leave the console.
    console.Key(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != console.edit);
}

void TestConsoleUse::copySelectedLinesInListOrder()
{
    Console console;
    for (int index = 0; index < 5; ++index)
        console.pane->OnDebugWarning(QStringLiteral("w%1").arg(index));
    QCOMPARE(console.list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QWidget* viewport = console.list->viewport();
    // Clicks go to the viewport, the widget that receives the mouse events of a list view.
    // visualItemRect is in the viewport's coordinates, so the centre needs no conversion.
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers,
                          console.list->visualItemRect(console.list->item(row)).center());
    };
    // Selected in the order 3, 0, 2 on purpose: the copy below must read w0, w2, w3, in list order
    // and not in click order.
    click(3, Qt::NoModifier);
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    QCOMPARE(console.list->selectedItems().size(), 3);
    // Emptied first, so that the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(console.list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("w0\nw2\nw3"));

    // A range with Shift, through the context menu's Copy.
    click(1, Qt::NoModifier);
    // The plain click before this one dropped the earlier selection and set the start of the
    // range, so Shift selects rows 1 to 4.
    click(4, Qt::ShiftModifier);
    QGuiApplication::clipboard()->clear();
    console.pane->GetCopyAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("w1\nw2\nw3\nw4"));
}

void TestConsoleUse::contextMenu()
{
    Console console;
    // With this policy the list builds its menu from its own actions, so the texts read below are
    // what the menu shows.
    QCOMPARE(console.list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction* action : console.list->actions())
        if (!action->isSeparator())
            texts << action->text();
    QCOMPARE(texts, (QStringList{"Copy", "Select All", QStringLiteral("Save Output As…"), "Clear"}));

    console.pane->OnDebugWarning(QStringLiteral("one"));
    console.pane->OnDebugWarning(QStringLiteral("two\nlines"));
    console.pane->GetSelectAllAction()->trigger();
    // The warning with a line break in it is one item. Two items are selected, and copying them
    // gives three lines.
    QCOMPARE(console.list->selectedItems().size(), 2);
    console.pane->GetCopyAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo\nlines"));

    // Clear is the "clear" line: a waiting prompt stays.
    Watchdog watchdog;
    // A check that fails inside this lambda returns from the lambda alone, before the answer is
    // entered, and not from the test.
    QTimer::singleShot(0, [&] {
        console.pane->GetClearAction()->trigger();
        QCOMPARE(console.list->count(), 0);
        // The loop id is still set, so the prompt survived the clearing and the 7 entered next is
        // its answer.
        QVERIFY(console.pane->GetLoopId() != 0);
        console.Enter(QStringLiteral("7"));
    });
    QCOMPARE(Probe::TriggerGetInput("Width?", 0), std::string("7"));
    QVERIFY(!watchdog.fired);
    // Clearing removed the prompt's own row too, so the answer is the one row left.
    QCOMPARE(Items(console.list), QStringList{Blanks + QStringLiteral("7")});
}

void TestConsoleUse::contextMenuInGerman()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(VELMORA_QM_FILE)));
    // Installed before the console is made, so that the texts are already looked up in German
    // while its actions are set up. The block ends the console before the translator is removed.
    QCoreApplication::installTranslator(&translator);
    {
        Console console;
        QStringList texts;
        for (QAction* action : console.list->actions())
            if (!action->isSeparator())
                texts << action->text();
        QCOMPARE(texts, (QStringList{"Kopieren", QStringLiteral("Alles auswählen"),
                                     QStringLiteral("Ausgabe speichern unter…"), "Leeren"}));
        QCOMPARE(console.pane->GetFocusAction()->text(), QStringLiteral("Zur Konsole"));
        // With a bound of 1, the second warning pushes out the first, which brings up the note in
        // its singular form.
        console.pane->SetMaximumLines(1);
        console.pane->OnDebugWarning(QStringLiteral("a"));
        console.pane->OnDebugWarning(QStringLiteral("b"));
        QCOMPARE(console.list->item(0)->text(), QStringLiteral("… 1 frühere Zeile entfernt"));
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestConsoleUse::saveOutput()
{
    Console console;
    // Longer than the list shows, so that the file proves whether saving takes the whole text or
    // the shortened one.
    const QString longText = QString(KyOutputDockPane::MaximumShownLength + 500, QLatin1Char('x'));
    console.Enter(QStringLiteral("Undo"));
    console.pane->OnDebugWarning(QStringLiteral("Größe\nzweite Zeile"));
    console.pane->OnDebugWarning(longText);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(console.pane->SaveOutput(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each item ends with a line feed, and a break inside an item stays as it is. Reading the file
    // as UTF-8 also checks the encoding of the ö and the ß.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral(">> Undo\nGröße\nzweite Zeile\n") + longText + QLatin1Char('\n'));
    // Saving adds nothing to the list.
    QCOMPARE(console.list->count(), 3);
}

void TestConsoleUse::saveOutputToAnUnwritablePath()
{
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("keep me"));
    QTemporaryDir dir;
    // A path below a regular file cannot be written, not even by root.
    const QString blocker = WriteFile(dir, QStringLiteral("file"), "x");
    // Treats the file as if it were a folder, so opening the path fails.
    const QString path = blocker + QStringLiteral("/out.txt");
    QVERIFY(!console.pane->SaveOutput(path));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(console.list->count(), 2);
    QCOMPARE(console.list->item(0)->text(), QStringLiteral("keep me"));
    QListWidgetItem* report = console.list->item(1);
    // Checks the text up to the colon alone, since the reason after it comes from the system and
    // differs between platforms.
    QVERIFY2(report->text().startsWith(QStringLiteral("Could not save the output to ") + path + QStringLiteral(": ")),
             qPrintable(report->text()));
    // The report is a message of the console, not a warning, so it gets the colour of that kind.
    QCOMPARE(report->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::MessageLine));
    // What was there is still there, and can be saved elsewhere.
    QVERIFY(console.pane->SaveOutput(dir.filePath(QStringLiteral("good.txt"))));
}

void TestConsoleUse::escapeWhileIdleClearsTheLine()
{
    Console console;
    QTest::keyClicks(console.edit, QStringLiteral("half typed"));
    // No prompt waits, so Escape has only the typed text to deal with. The line is neither run nor
    // echoed, as the empty list shows.
    console.Key(Qt::Key_Escape);
    QCOMPARE(console.edit->text(), QString());
    QVERIFY(console.window.commands.isEmpty());
    QCOMPARE(console.list->count(), 0);
}

void TestConsoleUse::escapeEndsAWaitingPrompt()
{
    Console console;
    Watchdog watchdog;
    QString labelDuring;
    // Runs inside the prompt's loop. The label is read before Escape, because ending the prompt
    // changes it back to "Input:".
    QTimer::singleShot(0, [&] {
        labelDuring = console.pane->GetForm()->label->text();
        console.Key(Qt::Key_Escape);
    });
    QCOMPARE(Probe::TriggerGetInput("Radius?", 0), std::string());
    QVERIFY(!watchdog.fired);
    QCOMPARE(labelDuring, QStringLiteral("Radius?"));
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QCOMPARE(console.pane->GetLoopId(), 0L);
    // Ended without an answer: the platform was told "not accepted" (exit code 0).
    bool refused = false;
    // The second argument of ExitEventLoop says whether the input was accepted. If the call
    // appears more than once, the last one decides the result.
    for (const Tarvo::API::ProbeCall& call : Probe::ApplicationJournal())
        if (call.name == "ExitEventLoop")
            refused = call.args.size() == 2 && call.args[1] == "false";
    QVERIFY(refused);
    // The registry must have forgotten the loop, or an ended prompt would still count as waiting.
    QCOMPARE(KyEventLoopRegistry::Instance().Count(), 0);
    QVERIFY(console.window.commands.isEmpty());
}

void TestConsoleUse::escapeDuringANestedPrompt()
{
    Console console;
    Watchdog watchdog;
    // Starts as a text that a cancelled prompt does not give, so the empty string checked below
    // must have come from the call.
    std::string inner = "unset";
    QString labelAfterInner;
    long loopAfterInner = 0;
    // The order of events: the outer prompt waits, this lambda opens the inner one, Escape ends
    // the inner one alone, the label and loop id are read, and then 5 answers the outer prompt.
    QTimer::singleShot(0, [&] {
        // Queued before the inner prompt blocks, so that the key arrives while the inner one is
        // the prompt that waits.
        QTimer::singleShot(0, [&] { console.Key(Qt::Key_Escape); });
        inner = Probe::TriggerGetInput("Inner?", 0);
        // Read right after the inner prompt returns, while the outer one still waits. The pane
        // must have gone back to the outer prompt's text and loop.
        labelAfterInner = console.pane->GetForm()->label->text();
        loopAfterInner = console.pane->GetLoopId();
        // Queued and not entered at once, so that this lambda has returned and the outer loop is
        // the one running when the answer comes.
        QTimer::singleShot(0, [&] { console.Enter(QStringLiteral("5")); });
    });
    const std::string outer = Probe::TriggerGetInput("Outer?", 0);
    QVERIFY(!watchdog.fired);
    QCOMPARE(inner, std::string());
    QCOMPARE(labelAfterInner, QStringLiteral("Outer?"));
    QVERIFY(loopAfterInner != 0);
    QCOMPARE(outer, std::string("5"));
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Input:"));
}

void TestConsoleUse::escapeCancelsAPromptWhateverItsLoopId_data()
{
    QTest::addColumn<long>("loopId");
    // A check such as "loop id is not 0" would miss this prompt, so 0 has a row of its own.
    QTest::newRow("id 0") << 0L;
    QTest::newRow("positive id") << 7L;
    QTest::newRow("negative id") << -3L;
}

// The platform names its waits; 0 is a name like any other.
void TestConsoleUse::escapeCancelsAPromptWhateverItsLoopId()
{
    QFETCH(long, loopId);
    Console console;
    // Called directly and not through the platform, so that the test can choose the id and nothing
    // blocks.
    console.pane->WantInput(QStringLiteral("Name?"), 0, loopId);
    // Drops what was recorded up to here, so that the calls found below were caused by Escape.
    Probe::ClearJournal();
    console.Key(Qt::Key_Escape);
    QStringList exits;
    for (const Tarvo::API::ProbeCall& call : Probe::ApplicationJournal())
        if (call.name == "ExitEventLoop")
            exits << QString::fromStdString(call.args.at(0) + " " + call.args.at(1));
    // Exactly one exit, for the id that was asked: the row with 7 expects "7 false".
    QCOMPARE(exits, QStringList{QString::number(loopId) + QStringLiteral(" false")});
    QCOMPARE(console.pane->GetInput(), QString());
    QCOMPARE(console.pane->GetForm()->label->text(), QStringLiteral("Input:"));
    QVERIFY(console.window.commands.isEmpty());
}

void TestConsoleUse::escapeIsLeftToTheWindowWhenTheLineHasNothingToDo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("windowGetsIt");
    // The one case in which the line has no use for the key, so the window's shortcut gets it.
    QTest::newRow("idle, empty line") << QString() << false << true;
    QTest::newRow("idle, text in the line") << QStringLiteral("half") << false << false;
    QTest::newRow("prompt waits, empty line") << QString() << true << false;
    QTest::newRow("prompt waits, text in the line") << QStringLiteral("half") << true << false;
}

// A command file's ShortCut="Escape" fires from the console line unless the
// line needs the key (to end a prompt or to clear what is typed).
void TestConsoleUse::escapeIsLeftToTheWindowWhenTheLineHasNothingToDo()
{
    QFETCH(QString, typed);
    QFETCH(bool, prompt);
    QFETCH(bool, windowGetsIt);
    QTemporaryDir dir;
    Console console(false, CommandFileWithShortcut(dir, QStringLiteral("Escape")));
    if (prompt)
        console.pane->WantInput(QStringLiteral("Name?"), 0, 0);
    // Typed after the prompt was set up, so in the last row the text belongs to an answer not yet
    // given.
    QTest::keyClicks(console.edit, typed);
    console.Key(Qt::Key_Escape);
    // A command that runs is recorded as its name, a bar and its argument. Grab has no argument,
    // so its entry is "Grab|".
    QCOMPARE(console.window.commands.contains(QStringLiteral("Grab|")), windowGetsIt);
    // The prompt ended, or the line was cleared, when the line kept the key.
    QCOMPARE(console.edit->text(), prompt ? typed : QString());
    if (prompt)
        QCOMPARE(console.pane->GetInput(), QString());
}

// A pane whose own line handling answers with a text for the list.
class ResultPane : public KyOutputDockPane
{
public:
    explicit ResultPane(KyMainWindow* window) : KyOutputDockPane(window) {}
    QString ProcessCommand(const QString& line) override
    {
        // The base class still handles the line, but its result is dropped, so the text returned
        // below is the one the pane lists: "1" becomes "= 1".
        KyOutputDockPane::ProcessCommand(line);
        return QStringLiteral("= ") + line;
    }
};

void TestConsoleUse::kindsOfLines()
{
    Console console;
    Watchdog watchdog;
    console.Enter(QStringLiteral("Open"));
    // Answers the prompt that the next call starts. Between them they produce the prompt row and
    // the answer row.
    QTimer::singleShot(0, [&] { console.Enter(QStringLiteral("3")); });
    Probe::TriggerGetInput("Width?", 0);
    console.pane->OnDebugWarning(QStringLiteral("careful"));
    // A second pane with a list of its own, because the window's pane does not return a result
    // text for a line.
    ResultPane results(&console.window);
    QLineEdit* edit = results.GetForm()->lineEdit;
    edit->setText(QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Return);

    QList<QListWidgetItem*> items;
    for (int row = 0; row < console.list->count(); ++row)
        items << console.list->item(row);
    // Row 1 of the second list is the result. The entered line comes before it.
    items << results.GetForm()->listWidget->item(1);
    QStringList texts;
    QList<int> kinds;
    for (QListWidgetItem* item : items) {
        texts << item->text();
        kinds << item->data(KyOutputDockPane::LineKindRole).toInt();
    }
    // The texts are exactly as before; the kind is a role of the item.
    QCOMPARE(texts, (QStringList{">> Open", "---> Width?", Blanks + "3", "careful", "= 1"}));
    // The kind is kept as data and not read from the text, so a warning that happens to begin with
    // ">> " would not be taken for a command.
    QCOMPARE(kinds, (QList<int>{KyOutputDockPane::CommandLine, KyOutputDockPane::PromptLine,
                                KyOutputDockPane::AnswerLine, KyOutputDockPane::WarningLine,
                                KyOutputDockPane::ResultLine}));
}

void TestConsoleUse::colours_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("no theme") << QString();
    QTest::newRow("dark") << QStringLiteral("darkgray");
    QTest::newRow("light") << QStringLiteral("lightgray");
}

// Each kind of line has a colour of its own, readable on the background the
// list really paints (taken from the picture, below the last line). A theme
// defines every kind's colour, and that is the colour drawn.
void TestConsoleUse::colours()
{
    QFETCH(QString, theme);
    QString sheet;
    // The sheet is set before the console is made, so this test covers a theme that is there from
    // the start. coloursFollowTheStyleSheet covers a change while the console is shown.
    if (!theme.isEmpty()) {
        sheet = ThemeSheet(theme);
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
    }
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("warning"));
    QCoreApplication::processEvents();
    const QImage picture = console.list->viewport()->grab().toImage();
    QVERIFY(!picture.isNull());
    // A single short warning stands at the top of the list, so a point five pixels in from the
    // lower right corner shows the bare background.
    const QColor background = picture.pixelColor(picture.width() - 5, picture.height() - 5);

    const QList<KyOutputDockPane::LineKind> kinds{KyOutputDockPane::CommandLine, KyOutputDockPane::PromptLine,
                                                  KyOutputDockPane::AnswerLine,  KyOutputDockPane::ResultLine,
                                                  KyOutputDockPane::WarningLine, KyOutputDockPane::MessageLine};
    QList<QRgb> seen;
    for (KyOutputDockPane::LineKind kind : kinds) {
        const QColor color = console.pane->LineColor(kind);
        if (!theme.isEmpty()) {
            // A theme must define the colour, and it must be drawn unchanged. Without a theme
            // there is nothing to compare with, and the checks on contrast and on distinct colours
            // remain.
            const QColor defined = SheetColor(sheet, ColorProperties[kind]);
            QVERIFY2(defined.isValid(), ColorProperties[kind]);
            QCOMPARE(color.name(), defined.name());
        }
        QVERIFY2(Contrast(color, background) >= 4.5,
                 qPrintable(QStringLiteral("kind %1: %2 on %3, contrast %4")
                                .arg(kind)
                                .arg(color.name(), background.name())
                                .arg(Contrast(color, background))));
        QVERIFY2(!seen.contains(color.rgb()), qPrintable(QStringLiteral("kind %1 shares its colour").arg(kind)));
        // Kept so that a later kind with the same colour is noticed.
        seen << color.rgb();
    }
    // The warning is drawn in its colour: the strongest text pixel is the
    // background blended towards that colour (glyphs are antialiased), in
    // the same share on every channel.
    const QRect rect = console.list->visualItemRect(console.list->item(0));
    const QColor warning = console.pane->LineColor(KyOutputDockPane::WarningLine);
    QColor strongest = background;
    // The sum of the differences in red, green and blue. It is zero on bare background and grows
    // as more of the text colour covers a pixel.
    auto distance = [&](const QColor& c) {
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
               + std::abs(c.blue() - background.blue());
    };
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (distance(picture.pixelColor(x, y)) > distance(strongest))
                strongest = picture.pixelColor(x, y);
    // How far the strongest pixel has gone from the background to the warning colour, for each
    // channel. With a background of 60, a warning of 200 and a pixel of 130, the share is 70 / 140
    // = 0.5.
    QList<double> shares;
    const int pixel[] = {strongest.red(), strongest.green(), strongest.blue()};
    const int from[] = {background.red(), background.green(), background.blue()};
    const int to[] = {warning.red(), warning.green(), warning.blue()};
    // A channel in which the two colours differ by 40 or less is left out: a small divisor would
    // blow up rounding errors, and equal values would divide by zero.
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(to[channel] - from[channel]) > 40)
            shares << double(pixel[channel] - from[channel]) / (to[channel] - from[channel]);
    QVERIFY(!shares.isEmpty());
    const auto range = std::minmax_element(shares.begin(), shares.end());
    // The pixel must be well on its way to the colour, and by about the same share in each
    // channel. Shares of 0.50 and 0.55 pass; 0.50 and 0.70 would mean text drawn in another
    // colour.
    QVERIFY2(*range.first > 0.4 && *range.second - *range.first < 0.15,
             qPrintable(QStringLiteral("text pixel %1, warning colour %2, background %3")
                            .arg(strongest.name(), warning.name(), background.name())));
}

void TestConsoleUse::coloursFollowTheStyleSheet_data()
{
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("lastTheme");
    // Styles the list but sets none of the colour properties, so colours left over from the theme
    // before it would show up.
    const QString plain = QStringLiteral("QListView { background-color: rgb(60,60,60); color: white; }");
    QTest::newRow("dark, then light") << QStringList{"darkgray", "lightgray"} << QStringLiteral("lightgray");
    QTest::newRow("light, then dark") << QStringList{"lightgray", "darkgray"} << QStringLiteral("darkgray");
    // An empty sheet takes the theme away altogether, after which no kind has a colour that was
    // asked for.
    QTest::newRow("a theme, then none") << QStringList{"darkgray", ""} << QString();
    QTest::newRow("a theme, then a sheet without colours") << QStringList{"darkgray", plain} << QString();
}

// The application's style sheet is replaced while the console is shown: the
// colours are those of the sheet now in effect, and a sheet that sets none
// leaves the console's own colours (as in a console that never had a theme).
void TestConsoleUse::coloursFollowTheStyleSheet()
{
    QFETCH(QStringList, sheets);
    QFETCH(QString, lastTheme);
    Console console;
    console.pane->OnDebugWarning(QStringLiteral("warning"));
    for (const QString& step : sheets) {
        // A step ending in "gray" names a theme file, and anything else is the text of a sheet.
        // The plain sheet ends in a brace, so it is used as it is.
        qApp->setStyleSheet(step.endsWith(QLatin1String("gray")) ? ThemeSheet(step) : step);
        // Lets events caused by the new sheet arrive before the next one is set, so each sheet
        // really takes effect.
        QCoreApplication::processEvents();
    }
    const QString sheet = lastTheme.isEmpty() ? QString() : ThemeSheet(lastTheme);
    const QPalette palette = console.list->palette();
    QColor ownWarning;
    if (lastTheme.isEmpty()) {
        // The console's own colour for this background, from a pane that
        // was never styled by a theme.
        Console fresh;
        // The console's own colour depends on the background, so the fresh pane gets the same
        // palette before it is asked.
        fresh.list->setPalette(palette);
        ownWarning = fresh.pane->LineColor(KyOutputDockPane::WarningLine);
    }
    for (KyOutputDockPane::LineKind kind : AllKinds) {
        const QColor color = console.pane->LineColor(kind);
        const QColor defined = SheetColor(sheet, ColorProperties[kind]);
        QCOMPARE(console.pane->PreferredColor(kind).name(), defined.name());
        // An invalid colour is named "#000000" just like black, so the names alone could not tell
        // a colour that was withdrawn from one set to black.
        QCOMPARE(console.pane->PreferredColor(kind).isValid(), defined.isValid());
        // The themes' colours are readable on their own lists, so what is drawn must equal what
        // was asked, without any adjustment.
        if (defined.isValid())
            QCOMPARE(color.name(), defined.name());
        QVERIFY2(Contrast(color, palette.color(QPalette::Base)) >= 4.5, ColorProperties[kind]);
    }
    if (lastTheme.isEmpty())
        QCOMPARE(console.pane->LineColor(KyOutputDockPane::WarningLine).name(), ownWarning.name());
    // The list is drawn in the new colours.
    const QImage picture = console.list->viewport()->grab().toImage();
    const QRect rect = console.list->visualItemRect(console.list->item(0));
    const QColor warning = console.pane->LineColor(KyOutputDockPane::WarningLine);
    bool found = false;
    // One pixel in exactly the warning colour is enough, and the search ends there. Edge pixels
    // are blended with the background and would not match.
    for (int x = rect.left(); x <= rect.right() && !found; ++x)
        for (int y = rect.top(); y <= rect.bottom() && !found; ++y)
            found = picture.pixelColor(x, y) == warning;
    QVERIFY2(found, qPrintable(warning.name()));
}

void TestConsoleUse::colourSetByAnApplicationSheet_data()
{
    QTest::addColumn<bool>("onTheDock");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("readable, after the theme") << false << QStringLiteral("#ffc0c0") << false;
    QTest::newRow("readable, on the dock itself") << true << QStringLiteral("#c0ffff") << false;
    // On a background of 60, 60, 60 this red is far below 4.5:1, so the colour drawn must differ
    // from the one asked for.
    QTest::newRow("too dark for the list, pushed") << false << QStringLiteral("#802020") << true;
    QTest::newRow("too dark, on the dock itself") << true << QStringLiteral("#303030") << true;
}

// An application sets one colour over the dark theme, by the dock's object
// name after the theme or on the dock's own sheet. A readable colour is drawn
// as asked; one below 4.5:1 on the list is moved until it is readable.
void TestConsoleUse::colourSetByAnApplicationSheet()
{
    QFETCH(bool, onTheDock);
    QFETCH(QString, asked);
    QFETCH(bool, pushed);
    const QString theme = ThemeSheet(QStringLiteral("darkgray"));
    const QString rule = QStringLiteral("qproperty-warningColor: %1;").arg(asked);
    // For the whole application the rule needs the dock's name as selector and stands after the
    // theme, so that it wins over the theme's value.
    qApp->setStyleSheet(onTheDock ? theme : theme + QStringLiteral("\n#OutputDockWidget { %1 }").arg(rule));
    Console console;
    // On the widget's own sheet a bare declaration applies to the widget itself and takes
    // precedence over the application's sheet.
    if (onTheDock)
        console.pane->setStyleSheet(rule);
    QCoreApplication::processEvents();

    const QColor base = console.list->palette().color(QPalette::Base);
    // Pins the background that the table relies on: whether a colour has to be pushed depends on
    // it.
    QCOMPARE(base, QColor(60, 60, 60));
    // The colour asked for is reported unchanged, even in the rows where another one is drawn.
    QCOMPARE(console.pane->PreferredColor(KyOutputDockPane::WarningLine).name(), asked);
    const QColor drawn = console.pane->LineColor(KyOutputDockPane::WarningLine);
    // "#ffc0c0" must come back as it is, while "#802020" must come back as something else.
    QCOMPARE(drawn.name() != asked, pushed);
    QVERIFY2(Contrast(drawn, base) >= 4.5, qPrintable(drawn.name()));
    if (pushed) // lighter, not some other colour
        QVERIFY(drawn.lightness() > QColor(asked).lightness());
    // The other kinds keep the theme's colours.
    QCOMPARE(console.pane->LineColor(KyOutputDockPane::PromptLine).name(),
             SheetColor(theme, "promptColor").name());
}

void TestConsoleUse::focusShortcut()
{
    // Made with the 3D view, since the shortcut has to work while another widget has the focus.
    Console console(true);
    KyWindow3d* view = console.window.GetActiveView();
    QVERIFY(view);
    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    const std::size_t viewKeysBefore = Probe::ViewJournal(view->GetView()).size();
    // The view still receives the keys it forwards.
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Escape);
    // Plain O is among the keys, to show that the shortcut takes the letter only together with
    // Ctrl and Shift.
    QTest::keyClick(view, Qt::Key_O);
    // Adds one for each key press that reached the view, so the three keys above must give 3.
    int keyDowns = 0;
    for (const Tarvo::API::ProbeCall& call : Probe::ViewJournal(view->GetView()))
        keyDowns += call.name == "OnKeyDown";
    QCOMPARE(keyDowns, 3);
    QVERIFY(Probe::ViewJournal(view->GetView()).size() > viewKeysBefore);

    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
    QCOMPARE(console.pane->GetFocusAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));

    // A hidden console is shown again.
    console.pane->hide();
    // Puts the focus back on the view, so the last check cannot pass on the focus left from the
    // first press.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(console.pane->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
}

void TestConsoleUse::focusShortcutLeftToTheCommandFile_data()
{
    QTest::addColumn<QString>("fileShortcut");
    QTest::addColumn<bool>("fileTakesIt");
    QTest::newRow("the file's command has the console's key") << "Ctrl+Shift+O" << true;
    // The same key in another order and case. Comparing the texts would miss it, and both actions
    // would then hold the key.
    QTest::newRow("spelt otherwise") << "shift+ctrl+o" << true;
    QTest::newRow("the file's command has another key") << "Ctrl+Shift+P" << false;
}

// A command file that gives a command Ctrl+Shift+O keeps it: pressing it runs
// that command (two actions on one key would make Qt run neither), and the
// Window menu's console toggle shows the console's key only when the console
// has it.
void TestConsoleUse::focusShortcutLeftToTheCommandFile()
{
    QFETCH(QString, fileShortcut);
    QFETCH(bool, fileTakesIt);
    QTemporaryDir dir;
    Console console(true, CommandFileWithShortcut(dir, fileShortcut));
    QAction* focus = console.pane->GetFocusAction();
    // The console gives up its key when the file's command has it, and keeps it in the row with
    // Ctrl+Shift+P.
    QCOMPARE(focus->shortcut().isEmpty(), fileTakesIt);

    KyWindow3d* view = console.window.GetActiveView();
    QVERIFY(view);
    view->setFocus();
    // Forgets what was recorded while the window was set up, so that Grab found below comes from
    // the key press.
    console.window.commands.clear();
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(console.window.commands.contains(QStringLiteral("Grab|")), fileTakesIt);
    // The other side of the check above: either the file's command runs or the console gets the
    // focus, not both and not neither.
    QCOMPARE(QApplication::focusWidget() == console.edit, !fileTakesIt);

    QMenu* windowMenu = nullptr;
    // The menu is found by its text, where the & marks the letter to press with Alt.
    for (QAction* entry : console.window.menuBar()->actions())
        if (entry->text() == QLatin1String("&Window"))
            windowMenu = entry->menu();
    QVERIFY(windowMenu);
    // The toggle shows the console's key, and none when the file took it.
    QAction* toggle = console.pane->toggleViewAction();
    QVERIFY(windowMenu->actions().contains(toggle));
    // Holds in each row: both have Ctrl+Shift+O, or both are empty.
    QCOMPARE(toggle->shortcut(), focus->shortcut());
}

void TestConsoleUse::lineKeysBeatWindowShortcuts_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");  // the line edit's text after the key
    // Return enters the line, which leaves it empty. Had the shortcut won, "Und" would still be
    // there.
    QTest::newRow("Return") << "Return" << int(Qt::Key_Return) << "";
    QTest::newRow("Enter") << "Enter" << int(Qt::Key_Enter) << "";
    QTest::newRow("Up") << "Up" << int(Qt::Key_Up) << "earlier";
    // No walk is under way, so Down changes nothing, but the key must still not reach the window.
    QTest::newRow("Down") << "Down" << int(Qt::Key_Down) << "Und";
    // "Und" has the single match "Undo", so the text shows that Tab completed the line.
    QTest::newRow("Tab") << "Tab" << int(Qt::Key_Tab) << "Undo";
    QTest::newRow("Escape") << "Esc" << int(Qt::Key_Escape) << "";
}

// A command file can give a command any key; the console's line keeps its own.
void TestConsoleUse::lineKeysBeatWindowShortcuts()
{
    QFETCH(QString, shortcut);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    Console console(false, CommandFileWithShortcut(dir, shortcut));
    // Gives Up a line to recall. Its own commands are cleared next, so that the comparison at the
    // end sees those of the tested key alone.
    console.Enter(QStringLiteral("earlier"));
    console.window.commands.clear();
    QTest::keyClicks(console.edit, QStringLiteral("Und"));
    // A keyboard sends Enter from its number pad with the keypad modifier, so the test does the
    // same.
    QTest::keyClick(console.edit, static_cast<Qt::Key>(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(console.edit->text(), expected);
    QVERIFY2(!console.window.commands.contains(QStringLiteral("Grab|")), qPrintable(console.window.commands.join(',')));
    // The other keys run nothing. For these two, "Und" is no command, so it is tried by its name
    // and then as the argument of "expr".
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        QCOMPARE(console.window.commands, (QStringList{"Und|", "expr|Und"}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(console.edit));
}

void TestConsoleUse::longLinesAreShownShortened_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownLength");  // characters kept before the note
    const int limit = KyOutputDockPane::MaximumShownLength;
    QTest::newRow("short: unchanged") << QStringLiteral("short") << -1;
    QTest::newRow("at the limit: unchanged") << QString(limit, QLatin1Char('a')) << -1;
    // One hidden character also brings up the singular form of the note.
    QTest::newRow("one beyond") << QString(limit + 1, QLatin1Char('a')) << limit;
    QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('b')) << limit;
    // An emoji (two UTF-16 units) across the limit is not split.
    QTest::newRow("pair across the limit") << QString(limit - 1, QLatin1Char('c')) + QStringLiteral("\U0001F600tail")
                                           << limit - 1;
    QString manyLines;
    for (int line = 0; line < 200; ++line)
        manyLines += QStringLiteral("l%1\n").arg(line);
    // "l50" begins the 51st line, and the character before it is the line feed that ends "l49".
    // Cutting at fifty - 1 therefore shows l0 to l49, fifty lines without a trailing break.
    const int fifty = manyLines.indexOf(QStringLiteral("l50\n"));
    QTest::newRow("too many lines") << manyLines << fifty - 1;
}

void TestConsoleUse::longLinesAreShownShortened()
{
    QFETCH(QString, text);
    QFETCH(int, shownLength);
    Console console;
    console.pane->OnDebugWarning(text);
    QCOMPARE(console.list->count(), 1);
    // The item holds the whole text, as the warning came.
    QListWidgetItem* item = console.list->item(0);
    QCOMPARE(item->text(), text);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), text);
    QString shown = text;
    if (shownLength >= 0) {
        // Counted in UTF-16 units. The text of 200 lines has 890 of them and "l50" starts at 190,
        // so 189 are shown and 701 hidden.
        const int hidden = text.size() - shownLength;
        // The count is written the way the locale groups digits, so the expected text has to go
        // through QLocale too.
        const QString note = hidden == 1 ? QStringLiteral("… 1 more character not shown; Copy and Save keep the whole text")
                                         : QStringLiteral("… %1 more characters not shown; Copy and Save keep the whole text")
                                               .arg(QLocale().toString(hidden));
        shown = text.left(shownLength) + QLatin1Char('\n') + note;
    }
    QCOMPARE(KyOutputDockPane::ShownText(text), shown);
    // The list measures the shortened text: the item is as large as a plain
    // delegate makes one that holds what is shown.
    console.pane->OnDebugWarning(shown);
    QStyleOptionViewItem option;
    option.initFrom(console.list->viewport());
    option.font = console.list->font();
    // Row 0 holds the whole text and row 1 the shortened one with its note.
    const QModelIndex whole = console.list->model()->index(0, 0);
    const QModelIndex cut = console.list->model()->index(1, 0);
    QStyledItemDelegate plain;
    // The plain delegate knows nothing of shortening, so equal sizes mean that the list's delegate
    // measured what it shows and not the whole text.
    QCOMPARE(console.list->itemDelegate()->sizeHint(option, whole), plain.sizeHint(option, cut));
    // Copy takes the whole text.
    console.list->clearSelection();
    // Row 0 alone is selected, so the shortened text in row 1 cannot get into the copy.
    item->setSelected(true);
    QCOMPARE(console.pane->SelectedText(), text);
}

// The platform quotes a wrong answer cut to a readable length; a cut never
// splits a character.
void TestConsoleUse::longAnswerQuotedAtACharacterBoundary()
{
    Console console(true);
    Watchdog watchdog;
    const QString answer = QString(45, QChar(0x00FC));  // 90 bytes of UTF-8
    // Queued before the command is entered, because entering "Box" does not return until its
    // prompt has been answered.
    QTimer::singleShot(0, [&] {
        console.edit->setText(answer);
        QTest::keyClick(console.edit, Qt::Key_Return);
    });
    console.Enter(QStringLiteral("Box"));
    QVERIFY(!watchdog.fired);
    const QStringList items = Items(console.list);
    // Rows 0 and 1 are the command and the prompt, so the answer is row 2. The list shows it
    // whole; only the message about it is cut.
    QCOMPARE(items.at(2), Blanks + answer);
    // Thirty of these letters are 60 bytes, so the cut falls between two letters.
    QCOMPARE(items.last(), QStringLiteral("Box cancelled: \"") + QString(30, QChar(0x00FC))
                               + QStringLiteral("...\" is not three positive numbers (length width height)"));
    // Half a letter left at the cut would be decoded as the replacement character.
    QVERIFY(!items.last().contains(QChar(QChar::ReplacementCharacter)));
}

void TestConsoleUse::inputAtTheLimitIsNotRun()
{
    Console console;
    // Checks the real limit before the test replaces it with a short one.
    QCOMPARE(console.edit->maxLength(), KyOutputDockPane::MaximumInputLength);
    // A small limit stands for the real one.
    console.edit->setMaxLength(20);
    QGuiApplication::clipboard()->setText(QStringLiteral("Undo and some more text beyond the limit"));
    QTest::keyClick(console.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(console.edit->text().size(), 20);
    // Told at once, and again when the line is entered; nothing runs.
    QCOMPARE(console.list->count(), 1);
    QCOMPARE(console.list->item(0)->text(),
             QStringLiteral("The input line is full: it takes 20 characters, and text beyond that was not taken."));
    // The text has exactly 20 characters, so the pane cannot know whether something is missing.
    // Running the first part of a longer command could do something else than was meant.
    console.Key(Qt::Key_Return);
    QVERIFY(console.window.commands.isEmpty());
    QCOMPARE(console.list->item(1)->text(),
             QStringLiteral("The line was not run: it reached the input limit of 20 characters and may have been cut."));
    // The text stays in the line, so the user can shorten it and enter it again.
    QCOMPARE(console.edit->text().size(), 20);
    QVERIFY(console.pane->GetHistory().isEmpty());
    // A shorter line runs as before.
    console.Enter(QStringLiteral("Undo"));
    QCOMPARE(console.window.handlers, QStringList{QStringLiteral("OnUndo")});
}

void TestConsoleUse::longPasteIsTakenWhole()
{
    Console console;
    // Longer than QLineEdit's usual 32,767 characters.
    const QString line = QStringLiteral("x = ") + QString(40000, QLatin1Char('1'));
    QGuiApplication::clipboard()->setText(line);
    QTest::keyClick(console.edit, Qt::Key_V, Qt::ControlModifier);
    console.Key(Qt::Key_Return);
    // The line is tried twice, by its name and then as the argument of "expr". The first entry
    // ends in the bar because that try has no argument.
    QCOMPARE(console.window.commands.size(), 2);
    QCOMPARE(console.window.commands.first(), line + QLatin1Char('|'));
    QCOMPARE(console.list->item(0)->text(), QStringLiteral(">> ") + line);
}

void TestConsoleUse::boundRemovesTheOldestAndSaysSo()
{
    Console console;
    QVERIFY(console.pane->MaximumLines() >= 100000);
    // setProperty returns true only for a property the class declares, so this also checks that
    // the bound can be set by name.
    QVERIFY(console.pane->setProperty("maximumLines", 3));
    for (int index = 0; index < 4; ++index)
        console.pane->OnDebugWarning(QStringLiteral("w%1").arg(index));
    // Four warnings with a bound of three push out w0. The note comes on top and is not counted,
    // so the list has four rows.
    QCOMPARE(Items(console.list), (QStringList{QStringLiteral("… 1 earlier line removed"), "w1", "w2", "w3"}));
    for (int index = 4; index < 6; ++index)
        console.pane->OnDebugWarning(QStringLiteral("w%1").arg(index));
    // w4 and w5 push out w1 and w2. The note in row 0 is rewritten with the new total, 1 + 2 = 3,
    // and no second note is added.
    QCOMPARE(Items(console.list), (QStringList{QStringLiteral("… 3 earlier lines removed"), "w3", "w4", "w5"}));
    QCOMPARE(console.list->item(0)->data(KyOutputDockPane::LineKindRole).toInt(), int(KyOutputDockPane::MessageLine));
    // Clear starts afresh.
    console.Enter(QStringLiteral("clear"));
    QCOMPARE(console.list->count(), 0);
    // The count starts from zero again. Otherwise the next line removed would be reported together
    // with those removed before the clearing.
    QCOMPARE(console.pane->GetRemovedLines(), qint64(0));
    console.pane->OnDebugWarning(QStringLiteral("new"));
    QCOMPARE(Items(console.list), QStringList{QStringLiteral("new")});
    // No bound keeps everything.
    console.pane->SetMaximumLines(0);
    for (int index = 0; index < 10; ++index)
        console.pane->OnDebugWarning(QStringLiteral("more"));
    // The row "new" and the ten added since: 1 + 10 = 11, and no note among them.
    QCOMPARE(console.list->count(), 11);
}

// Runs on a full QApplication, which the windows, the clipboard and the style sheets need.
QTEST_MAIN(TestConsoleUse)
#include "tst_consoleuse.moc"
