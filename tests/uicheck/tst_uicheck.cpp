// velmora-uicheck on fixtures that each hold one kind of problem: every
// problem is reported once, with the right line, nothing else is reported,
// and the exit status tells clean files, files with problems and files that
// cannot be read apart.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/ImageHeaders.h"

#include <sys/stat.h>

namespace {

const QString Fixtures = QStringLiteral(VELMORA_FIXTURES_DIR "/uicheck");

struct Run
{
    int status = -1;
    QStringList lines;  // standard output, one problem per line
    QString errors;     // standard error
};

Run Check(const QStringList& arguments)
{
    Run run;
    QProcess checker;
    checker.setWorkingDirectory(Fixtures);
    checker.start(QStringLiteral(VELMORA_UICHECK_EXE), arguments);
    if (!checker.waitForFinished(60000)) {
        checker.kill();
        checker.waitForFinished();
        return run;
    }
    run.status = checker.exitStatus() == QProcess::NormalExit ? checker.exitCode() : -1;
    run.lines = QString::fromUtf8(checker.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(checker.readAllStandardError());
    return run;
}

// A command file with the ten view commands and the given records after
// them, so that only the records' own problems are reported.
QString WriteCommandFile(const QTemporaryDir& dir, const QString& name, const QString& records)
{
    static const char* const views[][2] = {{"TopView", "TopView"},     {"BottomView", "BottomView"},
                                           {"FrontView", "FrontView"}, {"BackView", "BackView"},
                                           {"RightView", "RightView"}, {"LeftView", "LeftView"},
                                           {"IsoView", "View3d"},      {"ZoomToFit", "ZoomToFit"},
                                           {"ZoomByRect", "ZoomToRect"}, {"Pick", "pick"}};
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands>\n");
    for (const auto& view : views)
        text += QStringLiteral("  <Command Id=\"%1\" UiName=\"%1\" Icon=\":/res/view/%2.png\"/>\n")
                    .arg(QLatin1String(view[0]), QLatin1String(view[1]));
    text += records + QStringLiteral("</UiCommands>\n");
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

} // namespace

class TestUiCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void shortcutKeys_data();
    void shortcutKeys();
    void unreadableFiles_data();
    void unreadableFiles();
    void notRegularFiles();
    void iconsTheShellRefuses();
    void resourceIconsWithoutList();
    void severalFiles();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void workingDirectoryDecidesRelativeIcons();
    void applicationResourceList();
    void iconTooLargeToDecode();
    void iconsRefusedByTheirOwnHeadersAndTheBudget();
    void shippedCommandFilesAreClean_data();
    void shippedCommandFilesAreClean();
};

void TestUiCheck::findings_data()
{
    QTest::addColumn<QString>("fixture");
    // Each expected problem: "<line>: <part of the message>", line 0 for the whole file.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("clean") << "clean.xml" << QStringList();
    // The unclosed record starts on line 4; the parser notices on line 5.
    QTest::newRow("malformed XML") << "malformed.xml"
                                   << QStringList{"4: does not load: malformed XML: Start-end tags mismatch "
                                                  "(in the record that starts here; the parser stopped on line 5); "
                                                  "the rest of the file is not checked"};
    // A value without its closing quote runs on into the next record: the
    // record that has the fault is named, the records before it are still
    // checked, and nothing that needs the whole file is claimed.
    QTest::newRow("value without its closing quote")
        << "unterminated-value.xml"
        << QStringList{"4: id \"Open\" is defined again (first on line 3)",
                       "5: does not load: malformed XML: Error parsing element attribute "
                       "(in the record that starts here; the parser stopped on line 6)"};
    QTest::newRow("empty file") << "empty.xml" << QStringList{"0: does not load: the file is empty"};
    // A fault after the last record, which is closed: the parser's own line.
    QTest::newRow("wrong end tag after the records")
        << "wrong-end-tag.xml"
        << QStringList{"4: id \"Open\" is defined again (first on line 3)",
                       "5: does not load: malformed XML: Start-end tags mismatch; the rest of the file is not checked"};
    QTest::newRow("reason quoting a value")
        << "value-with-line.xml"
        << QStringList{"4: does not load: Checkable is \"on:9: off\"; it must be",
                       "0: 10 of the ten view commands are missing"};
    // An error that keeps the file from loading hides nothing else: the
    // other records are read leniently and checked, the other refused
    // records are named too.
    QTest::newRow("load error and other problems")
        << "load-error-and-more.xml"
        << QStringList{"4: toolbar \"Shapes\": dock area \"RightToolBarArea\" is not supported",
                       "5: does not load: Checkable is \"yes\"",
                       "6: shortcut Ctrl+G of \"Snap\" is already used by \"Grid\" (line 5)",
                       "6: attribute \"Shortcut\" is not read",
                       "7: also keeps the file from loading: a <Command> record has no Id attribute",
                       "7: shortcut \"Ctrl+A,,Ctrl+B\" has an empty key",
                       "8: also keeps the file from loading: Checkable is \"on\"",
                       "9: also keeps the file from loading: unknown element <Separator>",
                       "0: 8 of the ten view commands are missing"};
    QTest::newRow("shortcuts") << "shortcuts.xml"
                               << QStringList{"4: shortcut Ctrl+S of \"SaveAs\" is already used by \"Save\" (line 3)",
                                              "5: shortcut \"Strg+P\" does not parse in portable form",
                                              "6: shortcut \"Ctrl+Foo\" does not parse",
                                              "7: shortcut \"Ctrl + W\" does not parse",
                                              "10: shortcut Ctrl+Shift+Z of \"Again\" is already used by \"Redo\" (line 9)"};
    QTest::newRow("ids") << "ids.xml"
                         << QStringList{"5: id \"--\" is not a separator",
                                        "6: id \" -\" is not a separator",
                                        "7: command record without an id",
                                        "8: id \"Open\" is defined again (first on line 3)",
                                        "20: id \"Pick\" is defined again (first on line 19)"};
    QTest::newRow("icons") << "icons.xml"
                           << QStringList{"4: icon \"icons/missing.png\" of \"Missing\" resolves to no image "
                                          "(relative paths are looked up from the working directory",
                                          "5: icon \"clean.xml\" of \"NotAnImage\" resolves to no image",
                                          "6: icon \":/res/view/Nowhere.png\" of \"NoResource\" resolves to no image",
                                          "7: icon \"/nonexistent/velmora/icon.png\" of \"Absolute\" resolves to no image"};
    QTest::newRow("toolbars") << "toolbars.xml"
                              << QStringList{"4: toolbar \"Shapes\": orientation \"vertical\" is not recognised",
                                             "4: toolbar \"Shapes\": dock area \"left\" is not recognised",
                                             "5: toolbar \"Right\": dock area \"RightToolBarArea\" is not supported",
                                             "6: toolbar \"Bottom\": dock area \"BottomToolBarArea\" is not supported",
                                             "7: toolbar \"Standard\" is described again (first on line 3)",
                                             "8: toolbar \"Unused\" is described but no command is placed in it"};
    QTest::newRow("names differing in case")
        << "case.xml"
        << QStringList{"3: toolbar \"standard\" is described but no command is placed in it",
                       "3: toolbar \"standard\" differs from toolbar \"Standard\" (line 4) only in case",
                       "5: menu \"&file\" differs from menu \"&File\" (line 4) only in case",
                       "6: menu \"&FILE\" differs from menu \"&File\" (line 4) only in case",
                       "8: menu \"&window\" differs from menu \"&Window\" (made by the shell itself)"};
    // A name that differs from a known one only in case loses its value; an
    // attribute of another name is left alone (newer files still load). The
    // line is the one of the record's "<", also for records over several lines.
    QTest::newRow("attribute names") << "attributes.xml"
                                     << QStringList{"3: attribute \"orientation\" is not read (names are compared exactly): "
                                                    "did you mean \"Orientation\"?",
                                                    "4: attribute \"Shortcut\" is not read",
                                                    "5: attribute \"ToolTip\" is not read (names are compared exactly): "
                                                    "did you mean \"Tooltip\"?"};
    // Both load as they always did, and are worth writing otherwise.
    QTest::newRow("raw < in a value, a declared entity")
        << "markup-notes.xml"
        << QStringList{"3: the document type declares the entity \"product\", which is not expanded: "
                       "\"&product;\" stays as it stands",
                       "7: a raw \"<\" in an attribute value: it loads, but XML asks for \"&lt;\""};
    // A file that does not load: what was noted before its error is reported too.
    QTest::newRow("raw < before a load error")
        << "markup-note-and-error.xml"
        << QStringList{"3: a raw \"<\" in an attribute value: it loads, but XML asks for \"&lt;\"",
                       "4: does not load: Checkable is \"yes\"",
                       "0: 10 of the ten view commands are missing"};
    QTest::newRow("missing view commands")
        << "views.xml"
        << QStringList{"0: 7 of the ten view commands are missing, the view toolbar leaves them out: "
                       "BottomView, BackView, RightView, LeftView, ZoomToFit, ZoomByRect, Pick"};
}

void TestUiCheck::findings()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);

    const Run run = Check({fixture});
    QCOMPARE(run.status, expected.isEmpty() ? 0 : 1);
    // The platform's own copy of a load error is held back: the checker
    // reports it, with its line, on standard output.
    QVERIFY2(!run.errors.contains(fixture), qPrintable(run.errors));

    QStringList unmatched = run.lines;
    for (const QString& want : expected) {
        const int colon = want.indexOf(QLatin1String(": "));
        const QString line = want.left(colon);
        const QString text = want.mid(colon + 2);
        const QString prefix = line == QLatin1String("0") ? fixture + QStringLiteral(": ")
                                                          : fixture + QLatin1Char(':') + line + QStringLiteral(": ");
        bool found = false;
        for (int i = 0; i < unmatched.size(); ++i) {
            if (unmatched[i].startsWith(prefix) && unmatched[i].mid(prefix.size()).startsWith(text)) {
                unmatched.removeAt(i);
                found = true;
                break;
            }
        }
        QVERIFY2(found, qPrintable(QStringLiteral("not reported: %1\noutput:\n%2").arg(want, run.lines.join('\n'))));
    }
    QVERIFY2(unmatched.isEmpty(), qPrintable(QStringLiteral("reported as well:\n") + unmatched.join('\n')));
}

void TestUiCheck::shortcutKeys_data()
{
    QTest::addColumn<QString>("shortcut");
    // The start of the one finding expected after "shortcut", or empty for none.
    QTest::addColumn<QString>("expected");

    // Qt keeps four keys of a sequence and drops the rest without a word.
    QTest::newRow("four keys") << "Ctrl+A, Ctrl+B, Ctrl+C, Ctrl+D" << "";
    QTest::newRow("five keys") << "Ctrl+A, Ctrl+B, Ctrl+C, Ctrl+D, Ctrl+E"
                               << "\"Ctrl+A, Ctrl+B, Ctrl+C, Ctrl+D, Ctrl+E\" has 5 keys: Qt keeps the first four";
    // An empty key between commas: Qt cuts the sequence there or fails.
    QTest::newRow("two commas") << "Ctrl+A,,Ctrl+B" << "\"Ctrl+A,,Ctrl+B\" has an empty key";
    QTest::newRow("blank between commas") << "Ctrl+A, , Ctrl+B" << "\"Ctrl+A, , Ctrl+B\" has an empty key";
    QTest::newRow("comma at the end") << "Ctrl+A," << "\"Ctrl+A,\" has an empty key";
    QTest::newRow("comma at the start") << ", Ctrl+A" << "\", Ctrl+A\" has an empty key";
    // The comma key itself is no separator.
    QTest::newRow("comma key") << "Ctrl+," << "";
    QTest::newRow("comma key, then a key") << "Ctrl+,, Ctrl+B" << "";
    // Keys the console's input line needs, pressed without Ctrl, Alt or Meta.
    QTest::newRow("Return") << "Return" << "\"Return\" of \"Run\" starts with Return, a key the console's input line needs";
    QTest::newRow("Enter") << "Enter" << "\"Enter\" of \"Run\" starts with Enter, a key";
    QTest::newRow("keypad Enter") << "Num+Enter" << "\"Num+Enter\" of \"Run\" starts with Num+Enter, a key";
    QTest::newRow("Tab") << "Tab" << "\"Tab\" of \"Run\" starts with Tab, a key";
    QTest::newRow("Shift+Tab") << "Shift+Tab" << "\"Shift+Tab\" of \"Run\" starts with Shift+Tab, a key";
    QTest::newRow("Backspace") << "Backspace" << "\"Backspace\" of \"Run\" starts with Backspace, a key";
    QTest::newRow("Delete") << "Del" << "\"Del\" of \"Run\" starts with Del, a key";
    QTest::newRow("arrow") << "Left" << "\"Left\" of \"Run\" starts with Left, a key";
    QTest::newRow("arrow selecting") << "Shift+Down" << "\"Shift+Down\" of \"Run\" starts with Shift+Down, a key";
    QTest::newRow("Home") << "Home" << "\"Home\" of \"Run\" starts with Home, a key";
    QTest::newRow("End") << "End" << "\"End\" of \"Run\" starts with End, a key";
    QTest::newRow("letter") << "A" << "\"A\" of \"Run\" starts with A, a key";
    QTest::newRow("capital letter") << "Shift+A" << "\"Shift+A\" of \"Run\" starts with Shift+A, a key";
    QTest::newRow("digit") << "1" << "\"1\" of \"Run\" starts with 1, a key";
    QTest::newRow("space") << "Space" << "\"Space\" of \"Run\" starts with Space, a key";
    QTest::newRow("plain key first") << "A, Ctrl+B" << "\"A, Ctrl+B\" of \"Run\" starts with A, a key";
    QTest::newRow("plain key after a modifier") << "Ctrl+K, A" << "";
    QTest::newRow("Ctrl+Return") << "Ctrl+Return" << "";
    QTest::newRow("Alt+Left") << "Alt+Left" << "";
    QTest::newRow("function key") << "F5" << "";
    QTest::newRow("Escape") << "Esc" << "";
    // A long value is quoted shortened, with its length.
    QTest::newRow("long value") << QString(1000, QLatin1Char('Q'))
                                << QStringLiteral("\"%1...\" (1000 characters) does not parse").arg(QString(100, QLatin1Char('Q')));
}

void TestUiCheck::shortcutKeys()
{
    QFETCH(QString, shortcut);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = WriteCommandFile(
        dir, QStringLiteral("keys.xml"),
        QStringLiteral("  <Command Id=\"Run\" UiName=\"Run\" ShortCut=\"%1\" MenuBar=\"&amp;Tools\"/>\n").arg(shortcut));
    QVERIFY(!file.isEmpty());

    const Run run = Check({file});
    if (expected.isEmpty()) {
        QVERIFY2(run.status == 0, qPrintable(run.lines.join('\n')));
        return;
    }
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 1);
    const QString prefix = file + QStringLiteral(":13: shortcut ");
    QVERIFY2(run.lines[0].startsWith(prefix + expected), qPrintable(run.lines[0]));
}

void TestUiCheck::unreadableFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // A path that is no regular file is named with line 0, in the platform
    // readers' words; a missing file has no line.
    QTest::newRow("missing") << "no-such-file.xml" << ": cannot be read: no such file";
    QTest::newRow("directory") << "icons" << ":0: not a regular file: it is a directory";
    QTest::newRow("device that reads zeros") << "/dev/zero" << ":0: not a regular file: it is a character device";
    QTest::newRow("device that reads nothing") << "/dev/null" << ":0: not a regular file: it is a character device";
}

void TestUiCheck::unreadableFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Run run = Check({file});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList{file + reason});
}

void TestUiCheck::notRegularFiles()
{
    // A named pipe would block the checker until a writer comes, and the
    // checker's own standard input here is a pipe as well: both are refused
    // at once (the run would time out otherwise), and the other files are
    // still checked.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    Run run = Check({fifo, QStringLiteral("/dev/stdin"), QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, (QStringList{fifo + QStringLiteral(":0: not a regular file: it is a named pipe"),
                                     QStringLiteral("/dev/stdin:0: not a regular file: it is a named pipe")}));

    // A file that cannot be opened is unreadable too, not a file with problems.
    const QString locked = WriteCommandFile(dir, QStringLiteral("locked.xml"), QString());
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("this user reads files without read permission (root)");
    run = Check({locked});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY2(run.lines[0].startsWith(locked + QStringLiteral(": cannot be read: ")), qPrintable(run.lines[0]));
}

void TestUiCheck::iconsTheShellRefuses()
{
    // The shell gives no icon for a path that is not a regular file, or for an
    // image too large to decode; the checker says so without blocking on the
    // pipe or decoding the image.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    QFile huge(dir.filePath(QStringLiteral("huge.pgm")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("P5\n30000 30000\n255\n");
    huge.close();
    const QString file = WriteCommandFile(
        dir, QStringLiteral("icons.xml"),
        QStringLiteral("  <Command Id=\"Pipe\" UiName=\"Pipe\" Icon=\"%1\"/>\n"
                       "  <Command Id=\"Huge\" UiName=\"Huge\" Icon=\"%2\"/>\n"
                       "  <Command Id=\"Again\" UiName=\"Huge again\" Icon=\"%2\"/>\n")
            .arg(dir.filePath(QStringLiteral("pipe.png")), huge.fileName()));

    const Run run = Check({file});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 3);
    QVERIFY2(run.lines[0].contains(QStringLiteral("of \"Pipe\": not a regular file (the shell shows no icon)")),
             qPrintable(run.lines[0]));
    for (int i : {1, 2})
        QVERIFY2(run.lines[i].contains(QStringLiteral(": icon too large to decode: 900000000 pixels")),
                 qPrintable(run.lines[i]));
}

void TestUiCheck::resourceIconsWithoutList()
{
    // Resource icons that are not in the library's bundle may well be in the
    // application's own resources: without --qrc the checker says once, on
    // standard error, that --qrc checks them.
    const QString note = QStringLiteral("--qrc");
    Run run = Check({QStringLiteral("icons.xml"), QStringLiteral("icons.xml")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errors.count(note), 1);

    // No note when the library's bundle has every resource icon, or when a
    // resource list was given.
    run = Check({QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    run = Check({QStringLiteral("--qrc"), QStringLiteral(VELMORA_SOURCE_DIR "/examples/demo/demo.qrc"),
                 QStringLiteral("icons.xml")});
    QCOMPARE(run.status, 1);
    QVERIFY2(!run.errors.contains(note), qPrintable(run.errors));
}

void TestUiCheck::severalFiles()
{
    // Every file is checked; the status is the worst of them.
    Run run = Check({QStringLiteral("clean.xml"), QStringLiteral("views.xml")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY(run.lines[0].startsWith(QLatin1String("views.xml: ")));

    run = Check({QStringLiteral("no-such-file.xml"), QStringLiteral("views.xml"), QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines.size(), 2);
    QVERIFY(run.lines[0].startsWith(QLatin1String("no-such-file.xml: ")));
    QVERIFY(run.lines[1].startsWith(QLatin1String("views.xml: ")));

    run = Check({});
    QCOMPARE(run.status, 2);
}

void TestUiCheck::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList();
    QTest::newRow("unknown option") << QStringList{"--bogus", "clean.xml"};
    QTest::newRow("option without its value") << QStringList{"clean.xml", "--workdir"};
}

void TestUiCheck::wrongCommandLine()
{
    // Told apart from a file with problems: nothing is checked, status 2.
    QFETCH(QStringList, arguments);
    const Run run = Check(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY(run.lines.isEmpty());
    QVERIFY(!run.errors.isEmpty());
}

void TestUiCheck::workingDirectoryDecidesRelativeIcons()
{
    // clean.xml names "icons/ok.png": found from the fixtures folder (the
    // checker's working directory), not from another folder.
    Run run = Check({QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 0);

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    run = Check({QStringLiteral("--workdir"), elsewhere.path(), QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 1);
    QVERIFY2(run.lines[0].contains(QStringLiteral("icon \"icons/ok.png\" of \"Relative\" resolves to no image")),
             qPrintable(run.lines[0]));
    QVERIFY(run.lines[0].contains(QDir(elsewhere.path()).absolutePath()));
}

void TestUiCheck::applicationResourceList()
{
    // The demo's own icons are in its resource list, not in the library's
    // bundle: without the list they are reported, with it they are found.
    const QString demo = QStringLiteral(VELMORA_SOURCE_DIR "/examples/demo/");
    Run run = Check({demo + QStringLiteral("velmora-demo-ui.xml")});
    QCOMPARE(run.status, 1);
    QVERIFY(!run.lines.isEmpty());
    for (const QString& line : run.lines)
        QVERIFY2(line.contains(QStringLiteral("icon \":/demo/icons/")), qPrintable(line));

    run = Check({QStringLiteral("--qrc"), demo + QStringLiteral("demo.qrc"), demo + QStringLiteral("velmora-demo-ui.xml")});
    QVERIFY2(run.status == 0, qPrintable(run.lines.join('\n')));

    run = Check({QStringLiteral("--qrc"), QStringLiteral("no-such.qrc"), QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 2);
    // A device as the resource list is refused, not read for ever.
    run = Check({QStringLiteral("--qrc"), QStringLiteral("/dev/zero"), QStringLiteral("clean.xml")});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errors.contains(QStringLiteral("/dev/zero: cannot be read: not a regular file")), qPrintable(run.errors));
}

// A GIF of 62 bytes whose logical screen is 16000 x 16000 would cost the
// shell a gigabyte per decode: reported with its record's line, not decoded.
void TestUiCheck::iconTooLargeToDecode()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bomb = dir.filePath(QStringLiteral("bomb.gif"));
    const QString small = dir.filePath(QStringLiteral("small.gif"));
    QVERIFY(TestSupport::WriteFile(bomb, TestSupport::GifDeclaring(16000, 16000)));
    QVERIFY(TestSupport::WriteFile(small, TestSupport::GifDeclaring(16, 16)));
    const QString file = dir.filePath(QStringLiteral("icons.xml"));
    QVERIFY(TestSupport::WriteFile(file, "<UiCommands>\n"
                                         "  <Command Id=\"Small\" UiName=\"Small\" MenuBar=\"File\" Icon=\"small.gif\"/>\n"
                                         "  <Command Id=\"Bomb\" UiName=\"Bomb\" MenuBar=\"File\" Icon=\"bomb.gif\"/>\n"
                                         "</UiCommands>\n"));

    const Run run = Check({QStringLiteral("--workdir"), dir.path(), file});
    QCOMPARE(run.status, 1);
    // The file has no view commands: that finding is not this test's.
    const QStringList icons = run.lines.filter(QStringLiteral("icon "));
    QCOMPARE(icons.size(), 1);
    QVERIFY2(icons[0].startsWith(file + QStringLiteral(":3: icon \"bomb.gif\" of \"Bomb\": icon too large to decode")),
             qPrintable(icons[0]));
}

// An icon file's directory that lists 16 x 16 for an entry of 12000 x 12000,
// a JPEG of 101 scans, and the fourth of four GIFs of 4096 x 4096 (with the
// ten view icons of 32 x 32, past the window's budget of 64 Mi pixels) are
// what the shell refuses; a file named again in another spelling is decoded,
// and counted, once.
void TestUiCheck::iconsRefusedByTheirOwnHeadersAndTheBudget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(TestSupport::WriteFile(dir.filePath(QStringLiteral("lying.ico")),
                                   TestSupport::IcoHolding(TestSupport::PngHeaderDeclaring(12000, 12000), 16, 16)));
    QString records = QStringLiteral("  <Command Id=\"Lying\" UiName=\"Lying\" MenuBar=\"File\" Icon=\"lying.ico\"/>\n");
    if (QImageReader::supportedImageFormats().contains("jpeg")) {
        QVERIFY(TestSupport::WriteFile(
            dir.filePath(QStringLiteral("scans.jpg")),
            TestSupport::JpegWithScans(TestSupport::Encoded(16, 16, "jpeg", true), 101)));
        records += QStringLiteral("  <Command Id=\"Scans\" UiName=\"Scans\" MenuBar=\"File\" Icon=\"scans.jpg\"/>\n");
    }
    for (int index = 0; index < 4; ++index) {
        QVERIFY(TestSupport::WriteFile(dir.filePath(QStringLiteral("big%1.gif").arg(index)),
                                       TestSupport::GifDeclaring(4096, 4096)));
        records += QStringLiteral("  <Command Id=\"Big%1\" UiName=\"Big\" MenuBar=\"File\" Icon=\"big%1.gif\"/>\n").arg(index);
        if (index == 0)
            records += QStringLiteral("  <Command Id=\"Again\" UiName=\"Again\" MenuBar=\"File\" Icon=\"./big0.gif\"/>\n");
    }
    const QString file = WriteCommandFile(dir, QStringLiteral("icons.xml"), records);

    const Run run = Check({QStringLiteral("--workdir"), dir.path(), file});
    QCOMPARE(run.status, 1);
    QStringList icons = run.lines.filter(QStringLiteral(": icon "));
    QVERIFY2(icons.size() >= 2, qPrintable(run.lines.join(QLatin1Char('\n'))));
    QVERIFY2(icons.takeFirst().contains(QStringLiteral("icon \"lying.ico\" of \"Lying\": icon too large to decode: "
                                                       "144000000 pixels")),
             qPrintable(run.lines.join(QLatin1Char('\n'))));
    if (QImageReader::supportedImageFormats().contains("jpeg"))
        QVERIFY2(icons.takeFirst().contains(QStringLiteral("icon \"scans.jpg\" of \"Scans\": icon too costly to decode: "
                                                           "101 scans, at most 100 are allowed (the shell shows no icon)")),
                 qPrintable(run.lines.join(QLatin1Char('\n'))));
    QCOMPARE(icons.size(), 1);
    QVERIFY2(icons[0].contains(QStringLiteral("icon \"big3.gif\" of \"Big3\": icon refused: the window's icons would "
                                              "take 67119104 pixels to decode, at most 67108864 are allowed")),
             qPrintable(icons[0]));
}

void TestUiCheck::shippedCommandFilesAreClean_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("demo") << QStringList{"--qrc", VELMORA_SOURCE_DIR "/examples/demo/demo.qrc",
                                         VELMORA_SOURCE_DIR "/examples/demo/velmora-demo-ui.xml"};
    QTest::newRow("guide") << QStringList{VELMORA_BINARY_DIR "/tests/guide/program/minimal-ui.xml"};
}

void TestUiCheck::shippedCommandFilesAreClean()
{
    QFETCH(QStringList, arguments);
    if (!QFileInfo::exists(arguments.last()))
        QSKIP("the file is not there in this build");
    const Run run = Check(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.lines.join('\n')));
}

QTEST_GUILESS_MAIN(TestUiCheck)
#include "tst_uicheck.moc"
