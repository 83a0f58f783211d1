// The values the library keeps between runs: damaged or hostile settings
// files never stop a start, what does not parse is missing with one line on
// standard error, and what the user kept survives a start that lacks it.
#include "CustomisationSupport.h"

#include <KyMainWindow.h>
#include <KyRecentFiles.h>
#include <KySavedLayout.h>
#include <KyShortcutEditor.h>
#include <KyToolBarEditor.h>

#include "core/KySettingsStore.h"
#include "panes/KyOutputDockPane.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace CustomisationSupport;
using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyOutputDockPane;
using Tarvo::QtUi::KyRecentFiles;
using Tarvo::QtUi::KySettingsStore;
using Tarvo::QtUi::KyShortcutEditor;
using Tarvo::QtUi::KyToolBarEditor;

namespace {

const QByteArray Header("# VelmoraQt: values kept between runs, one key=value a line\n");
// A value the library does not own. It sits beside the damaged ones and has to survive when the
// library rewrites the file.
const QByteArray OwnValue("Application/own=kept\n");

// A fixture that cannot be opened comes back empty and not as a failure, so callers have to check
// for content before relying on it.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(VELMORA_FIXTURES_DIR "/settings/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A missing file reads as empty, just like an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closes the warning box of a command file that does not load.
class WarningCloser
{
public:
    // A modal message box runs its own event loop inside the call that opens it, so the test
    // cannot go on to close it. The timer still fires in that loop, every 5 ms, and closes the box
    // from there. The object must exist before the window that raises the warning.
    WarningCloser()
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++closed;
                box->done(QMessageBox::Ok);
            }
        });
        m_Timer.start();
    }
    // Counted so that a test can require exactly one box, not merely survive them.
    int closed = 0;

private:
    QTimer m_Timer;
};

// A start as the demo makes it: every kept value is read.
struct Start
{
    // One object stands for one run of the program; the tests put it in a block to end that run
    // before they look at the file. Members go in reverse order, so the menu is destroyed before
    // the recent files, and the window last.
    KyMainWindow window;
    KyRecentFiles recent{QStringLiteral("Files")};
    QMenu menu;

    explicit Start(const QString& uiFile = QStringLiteral("full.xml"))
    {
        // The commands and toolbars have to exist before kept shortcuts and toolbars can be
        // applied to them, so the command file is loaded first.
        window.InitializeWindow(QStringLiteral("T"), UiFile(uiFile));
        KyShortcutEditor::ApplySavedShortcuts(&window, QStringLiteral("Customisation"));
        KyToolBarEditor::ApplySavedToolBars(&window, QStringLiteral("Customisation"));
        window.EnableSavedLayout(QStringLiteral("MainWindow"));
        window.EnableSavedHistory(QStringLiteral("Console"));
        recent.SetMenu(&menu);
        // Emits the menu's signal as opening it would, so whatever waits for it runs without a
        // menu on the screen.
        QMetaObject::invokeMethod(&menu, "aboutToShow");
        window.show();
    }
    QDockWidget* Console() const { return window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget")); }
};

} // namespace

class TestKeptValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void earlierReleasesSettingsAreNeverRead();
    void valueThatDoesNotParseIsMissing_data();
    void valueThatDoesNotParseIsMissing();
    void oversizedFileIsIgnored();
    void formatKeepsAnyText_data();
    void formatKeepsAnyText();
    void failedCommandFileKeepsTheCustomisation();

private:
    QString KeptPath() const { return KySettingsStore().GetFileName(); }
    QString IniPath() const { return m_Settings.path() + QStringLiteral("/VelmoraTests/customisation.ini"); }

    QTemporaryDir m_Settings;
};

void TestKeptValues::initTestCase()
{
    UseSettingsIn(m_Settings);
    // If the redirection did not take hold, this fails, and Qt Test then runs none of the tests,
    // so no real settings file is touched.
    QCOMPARE(KeptPath(), m_Settings.path() + QStringLiteral("/VelmoraTests/customisation.velmoraqt"));
}

void TestKeptValues::init()
{
    // First: QSettings would decode the earlier test's hostile values.
    QFile::remove(IniPath());
    ClearSettings();
}

void TestKeptValues::earlierReleasesSettingsAreNeverRead()
{
    // Every key of the earlier release, in the application's own settings
    // file, holds a value that made Qt allocate gigabytes when decoded.
    const QByteArray ini = Fixture("variant-everywhere.ini");
    // Without this a missing fixture would give an empty file, and the test would pass without
    // having tried a single bad value.
    QVERIFY(!ini.isEmpty());
    WriteFile(IniPath(), ini);
    {
        Start start;
        QCOMPARE(start.recent.GetFiles(), QStringList());
        QCOMPARE(start.window.GetOutputPane()->GetHistory(), QStringList());
        QCOMPARE(WindowAction(&start.window, "New")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        // Gives this run something of its own to keep: a line in the output pane and a recent
        // file. The untouched INI file below then means something, since the run did have values
        // to write.
        start.window.GetOutputPane()->OnDebugWarning(QStringLiteral("ready"));
        start.recent.AddRecentFile(QStringLiteral(VELMORA_FIXTURES_DIR "/customisation/full.xml"));
        QVERIFY(start.window.close());
    }
    // The application's file is the application's: never read, never written.
    QCOMPARE(ReadFile(IniPath()), ini);
    QCOMPARE(KeptList(QStringLiteral("Files/RecentFiles")).size(), 1);
}

void TestKeptValues::valueThatDoesNotParseIsMissing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("warning");
    // QSettings marks a serialised QVariant this way in its INI files. The doubled backslashes
    // make the escapes plain text in the kept file, not bytes.
    const QByteArray variant("@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)");
    // Used as a regular expression, hence the escaped brackets. The fixture row puts "6 " in front
    // of it, so all six bad lines must be reported in one message.
    const QString unparsed = QStringLiteral("line\\(s\\) of the kept values do not parse");
    QTest::newRow("every key a serialised container (fixture)") << Fixture("variant-everywhere.velmoraqt")
                                                                 << QStringLiteral("6 ") + unparsed;
    // Each key is damaged alone here, so every reader is tried without the others failing beside
    // it.
    for (const char* key : {"Files/RecentFiles", "Console/ConsoleHistory", "Customisation/Shortcuts/New",
                            "Customisation/ToolBars/Main/entries", "MainWindow/geometry"}) {
        QTest::addRow("%s: serialised container", key)
            << Header + OwnValue + QByteArray(key) + '=' + variant + '\n' << unparsed;
    }
    // The byte FF never occurs in valid UTF-8.
    QTest::newRow("recent files: invalid UTF-8") << Header + OwnValue + "Files/RecentFiles=/tmp/\xff.stl\n" << unparsed;
    QTest::newRow("a line without a key") << Header + OwnValue + "=value\n" << unparsed;
    QTest::newRow("a line without \"=\"") << Header + OwnValue + "garbage\n" << unparsed;
    QTest::newRow("a key with an empty group name") << Header + OwnValue + "Files//RecentFiles=/tmp/a.stl\n" << unparsed;
    // From here on the lines themselves parse; it is the meaning of the value that fails, so the
    // part that reads the value gives the warning, in other words.
    QTest::newRow("shortcut: a key Qt does not know")
        << Header + OwnValue + "Customisation/Shortcuts/New=Ctrl+Nonsense\n" << QStringLiteral("is not a shortcut");
    QTest::newRow("toolbar shown: neither true nor false")
        << Header + OwnValue + "Customisation/ToolBars/Tools/visible=perhaps\n"
        << QStringLiteral("neither true nor false");
    QTest::newRow("geometry: not Base64")
        << Header + OwnValue + "MainWindow/check=00\nMainWindow/geometry=#!\nMainWindow/state=AAAA\n"
        << QStringLiteral("is not Base64");
}

void TestKeptValues::valueThatDoesNotParseIsMissing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    // Every row must carry the bystander value. This also catches the fixture row when its file
    // could not be read, as its content would be empty.
    QVERIFY(content.contains(OwnValue));
    WriteFile(KeptPath(), content);
    // Made before the start, so one line is allowed for the whole of it, although several objects
    // read kept values on the way.
    ConsoleRecord console;
    {
        // The start is one made without the damaged value.
        Start start;
        // The toolbar check below uses isVisible(), which needs a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&start.window));
        QCOMPARE(start.recent.GetFiles(), QStringList());
        QCOMPARE(start.window.GetOutputPane()->GetHistory(), QStringList());
        QCOMPARE(WindowAction(&start.window, "New")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(Entries(ToolBar(start.window, "Main")), QStringList({"New", "Open", "-", "Save"}));
        QVERIFY(ToolBar(start.window, "Tools")->isVisible());
        QCOMPARE(start.window.dockWidgetArea(start.Console()), Qt::BottomDockWidgetArea);
        // One line on standard error says what was not taken.
        QCOMPARE(console.lines.size(), 1);
        QVERIFY2(console.lines.first().contains(QRegularExpression(warning)), qPrintable(console.lines.first()));
        // Written again by the library: the other values stay.
        start.recent.AddRecentFile(QStringLiteral(VELMORA_FIXTURES_DIR "/customisation/full.xml"));
    }
    // Adding a recent file made the library write the file again. The bad line is replaced by a
    // list of one, and the foreign value is still there.
    QCOMPARE(KeptText(QStringLiteral("Application/own")), QStringLiteral("kept"));
    QCOMPARE(KeptList(QStringLiteral("Files/RecentFiles")).size(), 1);
}

void TestKeptValues::oversizedFileIsIgnored()
{
    // 9 MiB of one value: not read at all, so memory stays bounded.
    WriteFile(KeptPath(), Header + "Files/RecentFiles=" + QByteArray(9 << 20, 'x') + '\n');
    // The value is 9 << 20 = 9437184 bytes, above the limit of 8388608, which is 8 << 20. The
    // message has to be announced before the start that prints it, and the test fails if it never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is larger than 8388608 bytes and is ignored")));
    Start start;
    QCOMPARE(start.recent.GetFiles(), QStringList());
    start.recent.AddRecentFile(QStringLiteral(VELMORA_FIXTURES_DIR "/customisation/full.xml"));
    QCOMPARE(start.recent.GetFiles().size(), 1);
}

void TestKeptValues::formatKeepsAnyText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "A/b" << QString();
    // The text holds a backslash followed by n and one followed by x41. Both must come back as
    // typed and not as a line break or the letter A.
    QTest::newRow("backslashes and escapes as text") << "A/b" << QStringLiteral("C:\\new\\x41\\\\");
    QTest::newRow("line breaks, tabs, controls") << "A/b" << QStringLiteral("one\ntwo\r\nthree\tfour\x01\x7f");
    QTest::newRow("\"=\" and \"#\"") << "A/b" << QStringLiteral("#a=b==c");
    QTest::newRow("non-ASCII") << "A/b" << QStringLiteral("Größe ≤ 3 ✓ 𝄞");
    QTest::newRow("a key with \"=\", blanks and non-ASCII") << QStringLiteral("Grüße/a = b") << QStringLiteral("x");
    // The header line starts with the same sign, so a key like this has to be written in a way
    // that is not skipped as a comment.
    QTest::newRow("a key that looks like a comment") << "#A/b" << QStringLiteral("x");
}

void TestKeptValues::formatKeepsAnyText()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QSettings::SettingsMap written;
    written.insert(key, text);
    // A second value behind the first shows up any text that runs over its own line or swallows
    // the next one.
    written.insert(QStringLiteral("Z/next"), QStringLiteral("after"));
    // Three line ends are expected from this: the header, the value under test and Z/next. A raw
    // line break in the text would make it more.
    const QByteArray bytes = KySettingsStore::Serialise(written);
    // One line per value, whatever the text holds.
    QCOMPARE(bytes.count('\n'), 3);
    QSettings::SettingsMap read;
    KySettingsStore::Parse(bytes, read);
    QCOMPARE(read.keys(), written.keys());
    QCOMPARE(read.value(key).toString(), text);
    // Lines ended by CR LF (an editor's) read the same.
    QSettings::SettingsMap crlf;
    // Only line ends are replaced, because breaks inside a text are escaped by now. The copy keeps
    // the bytes from being changed in place.
    KySettingsStore::Parse(QByteArray(bytes).replace("\n", "\r\n"), crlf);
    QCOMPARE(crlf.value(key).toString(), text);
}

void TestKeptValues::failedCommandFileKeepsTheCustomisation()
{
    {
        // The user's customisation: a shortcut, a toolbar, a layout.
        Start start;
        QVERIFY(QTest::qWaitForWindowExposed(&start.window));
        // Written straight into the file while the window is open, as an editor would leave it.
        // This window does not apply them; later starts do.
        SetKept(QStringLiteral("Customisation/Shortcuts/Quit"), QStringLiteral("Ctrl+Q"));
        SetKeptList(QStringLiteral("Customisation/ToolBars/Main/entries"), {"Save", "New"});
        start.window.addDockWidget(Qt::RightDockWidgetArea, start.Console());
        // Closing is what keeps the layout, with the console moved to the right. The check for
        // MainWindow/state= below makes sure it was written.
        QVERIFY(start.window.close());
    }
    const QByteArray kept = KeptFile();
    QVERIFY(kept.contains("MainWindow/state="));

    {
        // One start with a command file that does not load (a stray 0xFF
        // byte) and one with a command missing: nothing kept is lost.
        WarningCloser closer;
        // The constructor does not return until the closer has dismissed the warning box. Closing
        // this window must not put its own layout in place of the kept one, so the file is
        // compared byte for byte afterwards.
        Start failed(QStringLiteral("full-stray-byte.xml"));
        QCOMPARE(closer.closed, 1);
        QVERIFY(failed.window.close());
    }
    QCOMPARE(KeptFile(), kept);
    {
        // Main can still show its kept entries here, since neither Save nor New is missing from
        // this command file.
        Start fewer(QStringLiteral("fewer.xml"));
        QCOMPARE(Entries(ToolBar(fewer.window, "Main")), QStringList({"Save", "New"}));
    }

    // With the full command file back, all three customisations must return: the shortcut, the
    // toolbar entries and the place of the console.
    Start again;
    QVERIFY(QTest::qWaitForWindowExposed(&again.window));
    QCOMPARE(WindowAction(&again.window, "Quit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(Entries(ToolBar(again.window, "Main")), QStringList({"Save", "New"}));
    QCOMPARE(again.window.dockWidgetArea(again.Console()), Qt::RightDockWidgetArea);
}

QTEST_MAIN(TestKeptValues)
#include "tst_keptvalues.moc"
