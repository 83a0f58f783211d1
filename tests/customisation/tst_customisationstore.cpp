// The one reader and writer of the user's shortcuts and toolbars, without a
// dialog: what a kept file makes of a window, what is written back, byte for
// byte in the format earlier releases wrote, and the rule by which two
// shortcuts clash.
#include "CustomisationSupport.h"

#include <KyMainWindow.h>

#include "customisation/KyCommandCatalog.h"
#include "customisation/KyCustomisationStore.h"
#include "customisation/KyShortcutClashes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace CustomisationSupport;
using Tarvo::QtUi::KyCommandCatalog;
using Tarvo::QtUi::KyCustomisationStore;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KySettingsStore;
using Tarvo::QtUi::KyShortcutClashes;

namespace {

// Each store in these tests is opened on this group, and its name begins every key the store
// touches, as in Custom/Shortcuts/Quit. Lines under another group, such as Other/, are there to be
// left alone.
const QString Group = QStringLiteral("Custom");
// The tests compare whole files, so this text must equal the library's first line to the byte. It
// ends in a line break, so kept lines can be joined straight onto it; a file with no values is the
// header alone.
const QByteArray Header("# VelmoraQt: values kept between runs, one key=value a line\n");

// Portable text spells a shortcut the same on every platform, as the kept file does. Empty text
// gives an empty sequence, which stands for "no shortcut" in the tables below.
QKeySequence Keys(const QString& portable)
{
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

// The library's file with the header and these lines, as a release wrote it.
void WriteKeptFile(const QByteArray& lines)
{
    // The path is asked of the store, so the tests write the very file the library opens.
    // UseSettingsIn must have run before this.
    const QString path = KySettingsStore().GetFileName();
    // QFile does not create missing folders, and the file's folder may not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY returns from the function it stands in, so this helper has to return void. A failure
    // is recorded against the running test, but only the helper ends early.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(Header + lines) == Header.size() + lines.size());
}

// "Id=Portable" pairs, as the editor would hand them over.
QMap<QString, QKeySequence> Shortcuts(const QStringList& pairs)
{
    // Each pair is split at its first equals sign: "Save=Ctrl+S" has it at 4, so the id is "Save"
    // and the keys start at 5. A shortcut that holds an equals sign itself stays whole, and "Box="
    // yields an empty sequence, meaning cleared.
    QMap<QString, QKeySequence> shortcuts;
    for (const QString& pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        shortcuts.insert(pair.left(equals), Keys(pair.mid(equals + 1)));
    }
    return shortcuts;
}

// Every command of the window with its shortcut, "Id=Portable".
QStringList WindowShortcuts(const KyMainWindow& window)
{
    // Only actions that are direct children of the window are listed, in the order of its
    // children. Two lists taken from one window are therefore equal as long as no shortcut changed
    // in between.
    QStringList shortcuts;
    for (const auto* action : window.findChildren<Tarvo::QtUi::KyAction*>(QString(), Qt::FindDirectChildrenOnly))
        shortcuts << action->GetCommandId() + QLatin1Char('=') + action->shortcut().toString(QKeySequence::PortableText);
    return shortcuts;
}

// One line on standard error that matches the pattern, or none when it is empty.
void ExpectOneLineAtMost(const ConsoleRecord& console, const QString& pattern)
{
    // The count is compared first because QCOMPARE returns on a mismatch, so first() below is not
    // reached with an empty list.
    QCOMPARE(console.lines.size(), pattern.isEmpty() ? 0 : 1);
    if (!pattern.isEmpty())
        QVERIFY2(console.lines.first().contains(QRegularExpression(pattern)), qPrintable(console.lines.first()));
}

// Names that a kept value's key cannot hold as they stand: a slash, spaces,
// a percent sign and a letter beyond ASCII, in command ids and a toolbar
// name. The test writes it into a folder of its own.
const char* const OddNames = "odd-names.xml";
// The u with two dots is written as its UTF-8 bytes C3 BC, so the file does not depend on the
// encoding of this source. The same two bytes come back as %C3%BC in the kept keys.
const char* const OddNamesFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<UiCommands>\n"
    "  <ToolBar Name=\"Shapes / 2\" Orientation=\"Horizontal\" DockArea=\"TopToolBarArea\"/>\n"
    "  <Command Id=\"Box/Wire 100%\" UiName=\"&amp;Box\" ShortCut=\"Ctrl+B\" MenuBar=\"&amp;File\" "
    "ToolBar=\"Shapes / 2\"/>\n"
    "  <Command Id=\"W\xc3\xbc" "rfel\" UiName=\"&amp;Cube\" MenuBar=\"&amp;File\" ToolBar=\"Shapes / 2\"/>\n"
    "</UiCommands>\n";

// A window built from a command file, with its catalog.
struct Window
{
    // The window is a member, so it lives as long as the catalog pointer beside it is used. The
    // struct does not delete the catalog.
    KyMainWindow window;
    KyCommandCatalog* catalog;

    explicit Window(const QString& uiFile) : catalog(nullptr)
    {
        window.InitializeWindow(QStringLiteral("T"), uiFile);
        catalog = KyCommandCatalog::For(&window);
    }
};

} // namespace

// Qt Test calls initTestCase once and init before every data row, and feeds each test from the
// slot of the same name ending in _data. Apart from the clash and bound rules, a row runs in one
// order: write a kept file, build a window, let a store work on it, then compare both window and
// file.
class TestCustomisationStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void clashRule_data();
    void clashRule();
    void applyShortcuts_data();
    void applyShortcuts();
    void writeShortcuts_data();
    void writeShortcuts();
    void applyToolBars_data();
    void applyToolBars();
    void writeToolBars_data();
    void writeToolBars();
    void boundEntries_data();
    void boundEntries();

private:
    // The command file argument for a fixture's name, or for the test's own
    // file of odd names.
    QString CommandFile(const QString& name) const;

    // Both folders are removed with the test object. One holds the settings, the other the command
    // file the test writes itself, so neither depends on what an earlier run left behind.
    QTemporaryDir m_Settings;
    QTemporaryDir m_Files;
};

QString TestCustomisationStore::CommandFile(const QString& name) const
{
    return name == QLatin1String(OddNames) ? m_Files.filePath(name) : UiFile(name);
}

void TestCustomisationStore::initTestCase()
{
    QVERIFY(m_Settings.isValid());
    QVERIFY(m_Files.isValid());
    // This comes before any store or window is made, so that everything after it reads and writes
    // inside the temporary folder.
    UseSettingsIn(m_Settings);
    QFile file(m_Files.filePath(QLatin1String(OddNames)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writing a plain char pointer stops at the terminating null, so qstrlen gives the byte count
    // to expect. Bytes are counted, not letters: the one letter beyond ASCII takes two.
    QVERIFY(file.write(OddNamesFile) == qint64(qstrlen(OddNamesFile)));
}

void TestCustomisationStore::init()
{
    // Run before each row, so a row never starts from the values that the one before it kept.
    ClearSettings();
}

void TestCustomisationStore::clashRule_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("clash");
    QTest::newRow("the same") << "Ctrl+S" << "Ctrl+S" << true;
    QTest::newRow("other keys") << "Ctrl+S" << "Ctrl+O" << false;
    QTest::newRow("other modifiers") << "Ctrl+S" << "Ctrl+Shift+S" << false;
    // Ctrl+K alone is complete as soon as it is pressed, which is also how the chord starts, so
    // the two cannot both be told apart by the keys typed.
    QTest::newRow("a chord's beginning") << "Ctrl+K" << "Ctrl+K, Ctrl+C" << true;
    // Four keys are the most a QKeySequence holds. The first two of them equal the whole shorter
    // chord, so the rule has to compare all of the shorter one and not just its first key.
    QTest::newRow("a longer chord's beginning") << "Ctrl+K, Ctrl+C" << "Ctrl+K, Ctrl+C, Ctrl+D, Ctrl+E" << true;
    QTest::newRow("chords that part") << "Ctrl+K, Ctrl+C" << "Ctrl+K, Ctrl+D" << false;
    // Only beginnings count. Ctrl+C as the second key of a chord is typed after Ctrl+K, so it
    // leaves Ctrl+C by itself free.
    QTest::newRow("a chord's ending") << "Ctrl+C" << "Ctrl+K, Ctrl+C" << false;
    // An empty sequence is trivially the beginning of every other, so a bare prefix test would
    // report a clash here. Commands without a shortcut must never clash, not even with each other.
    QTest::newRow("empty against a key") << "" << "Ctrl+S" << false;
    QTest::newRow("both empty") << "" << "" << false;
}

void TestCustomisationStore::clashRule()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, clash);
    // The rule must not depend on the order of its arguments, so each row is asked both ways
    // round.
    QCOMPARE(KyCustomisationStore::Clash(Keys(first), Keys(second)), clash);
    QCOMPARE(KyCustomisationStore::Clash(Keys(second), Keys(first)), clash);
    // The set that loading checks many shortcuts with answers the same.
    KyShortcutClashes firstOnly;
    // Asking both ways matters for the set as well. With Ctrl+K inserted it must find a stored
    // beginning of the chord asked about; with the chord inserted it must find that Ctrl+K begins
    // something stored.
    firstOnly.Insert(Keys(first));
    QCOMPARE(firstOnly.Clashes(Keys(second)), clash);
    KyShortcutClashes secondOnly;
    secondOnly.Insert(Keys(second));
    QCOMPARE(secondOnly.Clashes(Keys(first)), clash);
}

void TestCustomisationStore::applyShortcuts_data()
{
    // The applied column is the number ApplyShortcuts returns. The shortcuts column names only the
    // commands worth checking in that row, not the whole window.
    QTest::addColumn<QString>("uiFile");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<int>("applied");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::addColumn<QString>("warning");
    const QString full = QStringLiteral("full.xml");
    QTest::newRow("nothing kept") << full << QByteArray() << 0 << QStringList({"Save=Ctrl+S", "Quit="}) << "";
    // An empty kept value is a value: Box loses its shortcut and is counted, so two lines give 2.
    // A command without a line keeps what the command file gives it, as Save does.
    QTest::newRow("changed and cleared")
        << full << QByteArray("Custom/Shortcuts/Box=\nCustom/Shortcuts/Quit=Ctrl+Q\n") << 2
        << QStringList({"Quit=Ctrl+Q", "Box=", "Save=Ctrl+S"}) << "";
    // Two commands change but the count is 1: only Quit had a kept value, and Save merely gives up
    // Ctrl+S to it. The chord row below counts in the same way for TopView.
    QTest::newRow("the file's holder gives it up")
        << full << QByteArray("Custom/Shortcuts/Quit=Ctrl+S\n") << 1 << QStringList({"Quit=Ctrl+S", "Save="}) << "";
    QTest::newRow("the beginning of a chord is a clash")
        << full << QByteArray("Custom/Shortcuts/Quit=Ctrl+1, Ctrl+2\n") << 1
        << QStringList({"Quit=Ctrl+1, Ctrl+2", "TopView="}) << "";
    // Box's Ctrl+K begins Sphere's chord, so the two cannot both be taken. Only Box's is applied
    // and counted, and Sphere ends without a shortcut.
    QTest::newRow("of two kept that clash the file's first")
        << full << QByteArray("Custom/Shortcuts/Box=Ctrl+K\nCustom/Shortcuts/Sphere=Ctrl+K, Ctrl+C\n") << 1
        << QStringList({"Box=Ctrl+K", "Sphere="}) << "";
    // The line for Sphere is neither counted nor warned about. It also stays in the file, as the
    // comparison at the end of the test shows.
    QTest::newRow("an absent command is left out")
        << QStringLiteral("fewer.xml")
        << QByteArray("Custom/Shortcuts/Box=Ctrl+Shift+B\nCustom/Shortcuts/Sphere=Ctrl+P\n") << 1
        << QStringList({"Box=Ctrl+Shift+B"}) << "";
    // Text that cannot be read is not treated like an empty value: Save keeps the shortcut of its
    // command file and one warning names the key.
    QTest::newRow("a key name Qt does not know")
        << full << QByteArray("Custom/Shortcuts/Save=Ctrl+Bogus\n") << 0 << QStringList({"Save=Ctrl+S"})
        << "Custom/Shortcuts/Save.*is not a shortcut";
    QTest::newRow("another group") << full << QByteArray("Other/Shortcuts/Quit=Ctrl+Q\n") << 0
                                   << QStringList({"Quit="}) << "";
    // Slashes separate the parts of a key, so one inside an id is written %2F. Spaces become %20
    // and the percent sign itself %25, which turns "Box/Wire 100%" into Box%2FWire%20100%25.
    QTest::newRow("encoded ids") << QString::fromLatin1(OddNames)
                                 << QByteArray("Custom/Shortcuts/Box%2FWire%20100%25=Alt+B\n"
                                               "Custom/Shortcuts/W%C3%BCrfel=Alt+W\n")
                                 << 2 << QStringList({"Box/Wire 100%=Alt+B", "W\u00fcrfel=Alt+W"}) << "";
}

void TestCustomisationStore::applyShortcuts()
{
    QFETCH(QString, uiFile);
    QFETCH(QByteArray, kept);
    QFETCH(int, applied);
    QFETCH(QStringList, shortcuts);
    QFETCH(QString, warning);
    // The file is in place before the window is built, as at a real start.
    WriteKeptFile(kept);
    Window window(CommandFile(uiFile));
    {
        // The record is made after the window, so only lines printed while the shortcuts are
        // applied count towards the one allowed.
        ConsoleRecord console;
        QCOMPARE(KyCustomisationStore(*window.catalog, Group).ApplyShortcuts(), applied);
        ExpectOneLineAtMost(console, warning);
    }
    const QMap<QString, QKeySequence> expected = Shortcuts(shortcuts);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(WindowAction(&window.window, it.key())->shortcut(), it.value());
    // Applying only reads.
    QCOMPARE(KeptFile(), Header + kept);
}

void TestCustomisationStore::writeShortcuts_data()
{
    QTest::addColumn<QString>("uiFile");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("forget");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::addColumn<QByteArray>("after");
    const QString full = QStringLiteral("full.xml");
    // Save is handed over with the shortcut its command file already gives, so no line is written
    // for it. Only differences from the command file are kept.
    QTest::newRow("changed") << full << QByteArray() << false << QStringList({"Quit=Ctrl+Q", "Save=Ctrl+S"})
                             << QByteArray("Custom/Shortcuts/Quit=Ctrl+Q\n");
    // The empty line has to be written. Without it the next start would find nothing kept for Box
    // and give it the command file's shortcut again.
    QTest::newRow("cleared is kept empty")
        << full << QByteArray() << false << QStringList({"Box="}) << QByteArray("Custom/Shortcuts/Box=\n");
    QTest::newRow("a chord") << full << QByteArray() << false << QStringList({"Quit=Ctrl+K, Ctrl+Q"})
                             << QByteArray("Custom/Shortcuts/Quit=Ctrl+K, Ctrl+Q\n");
    QTest::newRow("back to the file's is forgotten")
        << full << QByteArray("Custom/Shortcuts/Save=F5\n") << false << QStringList({"Save=Ctrl+S"}) << QByteArray();
    // Gone is not a command of this window and Quit is not in the map handed over; neither is a
    // reason to drop a line. The new Box line comes first because the file is ordered by key.
    QTest::newRow("absent and unlisted commands stay")
        << full << QByteArray("Custom/Shortcuts/Gone=Ctrl+G\nCustom/Shortcuts/Quit=Ctrl+Q\n") << false
        << QStringList({"Box=F8"})
        << QByteArray("Custom/Shortcuts/Box=F8\nCustom/Shortcuts/Gone=Ctrl+G\nCustom/Shortcuts/Quit=Ctrl+Q\n");
    // Forgetting also removes the line of the absent command. What is written afterwards starts
    // from nothing, and Save adds no line because it equals the command file.
    QTest::newRow("forgotten all")
        << full << QByteArray("Custom/Shortcuts/Gone=Ctrl+G\nCustom/Shortcuts/Quit=Ctrl+Q\n") << true
        << QStringList({"Box=F8", "Save=Ctrl+S"}) << QByteArray("Custom/Shortcuts/Box=F8\n");
    QTest::newRow("other groups stay")
        << full << QByteArray("Application/own=kept\nOther/Shortcuts/Quit=F1\n") << true
        << QStringList({"Quit=Ctrl+Q"})
        << QByteArray("Application/own=kept\nCustom/Shortcuts/Quit=Ctrl+Q\nOther/Shortcuts/Quit=F1\n");
    QTest::newRow("encoded ids") << QString::fromLatin1(OddNames) << QByteArray() << false
                                 << QStringList({"Box/Wire 100%=Ctrl+Shift+B", "W\u00fcrfel=Alt+W"})
                                 << QByteArray("Custom/Shortcuts/Box%2FWire%20100%25=Ctrl+Shift+B\n"
                                               "Custom/Shortcuts/W%C3%BCrfel=Alt+W\n");
}

void TestCustomisationStore::writeShortcuts()
{
    QFETCH(QString, uiFile);
    QFETCH(QByteArray, before);
    QFETCH(bool, forget);
    QFETCH(QStringList, shortcuts);
    QFETCH(QByteArray, after);
    WriteKeptFile(before);
    Window window(CommandFile(uiFile));
    // Taken before the store is made, to compare with after it has written.
    const QStringList made = WindowShortcuts(window.window);
    {
        // The block ends the store's life before the file is read, so the comparison sees
        // everything it has written.
        KyCustomisationStore store(*window.catalog, Group);
        // Forgetting comes first; the other way round it would remove the values just written.
        if (forget)
            store.ForgetShortcuts();
        store.WriteShortcuts(Shortcuts(shortcuts));
    }
    QCOMPARE(KeptFile(), Header + after);
    // Writing leaves the window as it is: the editor has applied already.
    QCOMPARE(WindowShortcuts(window.window), made);
}

void TestCustomisationStore::applyToolBars_data()
{
    // The changed column counts toolbars, not values: two kept lines for one toolbar still make 1.
    QTest::addColumn<QString>("uiFile");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("toolBar");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("warning");
    const QString full = QStringLiteral("full.xml");
    // A dash in a list of entries stands for a separator.
    QTest::newRow("nothing kept") << full << QByteArray() << 0 << "Main" << QStringList({"New", "Open", "-", "Save"})
                                  << true << "";
    // The doubled backslash puts a backslash and the letter n into the file. Entries are joined by
    // that pair and not by a real line break, so the list stays on one line.
    QTest::newRow("entries and visibility")
        << full << QByteArray("Custom/ToolBars/Main/entries=Save\\nNew\nCustom/ToolBars/Main/visible=false\n") << 1
        << "Main" << QStringList({"Save", "New"}) << false << "";
    QTest::newRow("visibility alone") << full << QByteArray("Custom/ToolBars/Tools/visible=false\n") << 1 << "Tools"
                                      << QStringList({"Box", "Sphere"}) << false << "";
    QTest::newRow("absent commands are left out")
        << full << QByteArray("Custom/ToolBars/Main/entries=Gone\\n-\\nSave\n") << 1 << "Main"
        << QStringList({"-", "Save"}) << true << "";
    QTest::newRow("an absent toolbar is left out")
        << QStringLiteral("fewer.xml") << QByteArray("Custom/ToolBars/Tools/visible=false\n") << 0 << "Main"
        << QStringList({"New", "Open", "-", "Save"}) << true << "";
    // Five kept entries become four: the second New goes, while both separators stay, since only
    // commands are held to one place. Leaving something out brings a warning.
    QTest::newRow("each command once")
        << full << QByteArray("Custom/ToolBars/Main/entries=New\\nNew\\n-\\n-\\nSave\n") << 1 << "Main"
        << QStringList({"New", "-", "-", "Save"}) << true << "toolbar \"Main\" repeat commands or go past 400";
    // The unreadable value leaves the toolbar shown, yet the count is still 1 because the toolbar
    // has a kept line.
    QTest::newRow("a visibility that does not parse")
        << full << QByteArray("Custom/ToolBars/Tools/visible=maybe\n") << 1 << "Tools"
        << QStringList({"Box", "Sphere"}) << true << "Custom/ToolBars/Tools/visible.*neither true nor false";
    // Only the key is percent-encoded. The entries stand in the value, where a slash, spaces, a
    // percent sign and UTF-8 bytes are written as they are.
    QTest::newRow("encoded names") << QString::fromLatin1(OddNames)
                                   << QByteArray("Custom/ToolBars/Shapes%20%2F%202/entries=W\xc3\xbc"
                                                 "rfel\\n-\\nBox/Wire 100%\n")
                                   << 1 << "Shapes / 2" << QStringList({"W\u00fcrfel", "-", "Box/Wire 100%"}) << true
                                   << "";
}

void TestCustomisationStore::applyToolBars()
{
    QFETCH(QString, uiFile);
    QFETCH(QByteArray, kept);
    QFETCH(int, changed);
    QFETCH(QString, toolBar);
    QFETCH(QStringList, entries);
    QFETCH(bool, visible);
    QFETCH(QString, warning);
    WriteKeptFile(kept);
    Window window(CommandFile(uiFile));
    {
        ConsoleRecord console;
        QCOMPARE(KyCustomisationStore(*window.catalog, Group).ApplyToolBars(), changed);
        ExpectOneLineAtMost(console, warning);
    }
    QCOMPARE(Entries(ToolBar(window.window, toolBar)), entries);
    // A widget in a window that has not been shown reports isVisible() as false. isVisibleTo()
    // tells whether the toolbar would appear once the window is shown.
    QCOMPARE(ToolBar(window.window, toolBar)->isVisibleTo(&window.window), visible);
    QCOMPARE(KeptFile(), Header + kept);
}

void TestCustomisationStore::writeToolBars_data()
{
    QTest::addColumn<QString>("uiFile");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("forget");
    QTest::addColumn<QString>("toolBar");
    // Not written when empty; "hidden" or "shown" writes the visibility.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<QByteArray>("after");
    const QString full = QStringLiteral("full.xml");
    QTest::newRow("edited entries") << full << QByteArray() << false << "Main" << QStringList({"Save", "New"}) << ""
                                    << QByteArray("Custom/ToolBars/Main/entries=Save\\nNew\n");
    QTest::newRow("back to the file's entries is forgotten")
        << full << QByteArray("Custom/ToolBars/Main/entries=Save\n") << false << "Main"
        << QStringList({"New", "Open", "-", "Save"}) << "" << QByteArray();
    // Sphere and Gone are unknown to this window, so the edited list cannot name them, and they
    // must not be lost. Sphere led the kept list and leads it again. Gone came after Save and a
    // separator; with Save edited out it lands right behind Sphere, not behind the separator that
    // is still there.
    QTest::newRow("absent commands go back after the entry they followed")
        << QStringLiteral("fewer.xml") << QByteArray("Custom/ToolBars/Main/entries=Sphere\\nSave\\n-\\nGone\\nNew\n")
        << false << "Main" << QStringList({"-", "New"}) << ""
        << QByteArray("Custom/ToolBars/Main/entries=Sphere\\nGone\\n-\\nNew\n");
    QTest::newRow("hidden") << full << QByteArray() << false << "Tools" << QStringList() << "hidden"
                            << QByteArray("Custom/ToolBars/Tools/visible=false\n");
    // Being shown is what the command file asks for, so the line is removed instead of being
    // rewritten as true.
    QTest::newRow("shown as in the file is forgotten")
        << full << QByteArray("Custom/ToolBars/Tools/visible=false\n") << false << "Tools" << QStringList() << "shown"
        << QByteArray();
    QTest::newRow("other toolbars stay")
        << full << QByteArray("Custom/ToolBars/Gone/visible=false\n") << false << "Main" << QStringList({"Save"}) << ""
        << QByteArray("Custom/ToolBars/Gone/visible=false\nCustom/ToolBars/Main/entries=Save\n");
    // Sphere is absent from this window too, but here the kept list is forgotten before writing,
    // so there is nothing left to put it back from.
    QTest::newRow("forgotten all")
        << QStringLiteral("fewer.xml")
        << QByteArray("Custom/ToolBars/Gone/visible=false\nCustom/ToolBars/Main/entries=Sphere\\nSave\n") << true
        << "Main" << QStringList({"Save"}) << "" << QByteArray("Custom/ToolBars/Main/entries=Save\n");
    QTest::newRow("encoded names") << QString::fromLatin1(OddNames) << QByteArray() << false << "Shapes / 2"
                                   << QStringList({"W\u00fcrfel"}) << "hidden"
                                   << QByteArray("Custom/ToolBars/Shapes%20%2F%202/entries=W\xc3\xbc"
                                                 "rfel\nCustom/ToolBars/Shapes%20%2F%202/visible=false\n");
}

void TestCustomisationStore::writeToolBars()
{
    QFETCH(QString, uiFile);
    QFETCH(QByteArray, before);
    QFETCH(bool, forget);
    QFETCH(QString, toolBar);
    QFETCH(QStringList, entries);
    QFETCH(QString, visibility);
    QFETCH(QByteArray, after);
    WriteKeptFile(before);
    Window window(CommandFile(uiFile));
    const QStringList made = Entries(ToolBar(window.window, toolBar));
    {
        KyCustomisationStore store(*window.catalog, Group);
        if (forget)
            store.ForgetToolBars();
        if (!entries.isEmpty())
            store.WriteEntries(toolBar, entries);
        if (!visibility.isEmpty())
            store.WriteVisible(toolBar, visibility == QLatin1String("shown"));
    }
    QCOMPARE(KeptFile(), Header + after);
    // Writing leaves the window as it is: the editor has applied already.
    QCOMPARE(Entries(ToolBar(window.window, toolBar)), made);
}

void TestCustomisationStore::boundEntries_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("bounded");
    QTest::addColumn<bool>("dropped");
    // Taken from the constant, so the two rows at the limit move with it. The toolbar warning
    // expected in applyToolBars_data spells out 400 and does not.
    const int most = KyCustomisationStore::MaximumToolBarEntries;
    QTest::newRow("none") << QStringList() << QStringList() << false;
    QTest::newRow("separators repeat") << QStringList({"-", "A", "-", "-"}) << QStringList({"-", "A", "-", "-"})
                                       << false;
    // The first place of a command wins: the second A and the second B go, and the rest keep their
    // order.
    QTest::newRow("a command once") << QStringList({"A", "B", "A", "-", "B"}) << QStringList({"A", "B", "-"})
                                    << true;
    // Separators fill the list because they may repeat; copies of one command would shrink to a
    // single entry before the limit is reached.
    QTest::newRow("exactly the most") << Copies(most, "-") << Copies(most, "-") << false;
    QTest::newRow("one past the most") << Copies(most + 1, "-") << Copies(most, "-") << true;
}

void TestCustomisationStore::boundEntries()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, bounded);
    QFETCH(bool, dropped);
    // The flag starts as the opposite of what is expected, so a BoundEntries that leaves it
    // untouched fails in either case.
    bool left = !dropped;
    QCOMPARE(KyCustomisationStore::BoundEntries(entries, &left), bounded);
    QCOMPARE(left, dropped);
}

// Builds a program of its own for this class, with the QApplication that widgets need.
QTEST_MAIN(TestCustomisationStore)
#include "tst_customisationstore.moc"
