// The console's parts that need no widget: the history and its walk, Tab's
// completion, the colours of the kinds of lines, and the row sizes the list's
// delegate keeps.
#include "core/KySettingsStore.h"
#include "panes/console/KyConsoleColours.h"
#include "panes/console/KyConsoleCompletion.h"
#include "panes/console/KyConsoleHistory.h"
#include "panes/console/KyConsoleRowSizes.h"
#include "panes/console/KyOutputDockPane.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Tarvo::QtUi::KyConsoleColours;
using Tarvo::QtUi::KyConsoleCompletion;
using Tarvo::QtUi::KyConsoleHistory;
using Tarvo::QtUi::KyConsoleRowSizes;
using Tarvo::QtUi::KyOutputDockPane;
using Tarvo::QtUi::KySettingsStore;

namespace {

// What a history step that changes nothing shows in the tables below.
const QString NoLine = QStringLiteral("<none>");

// Handed to KyConsoleHistory::Keep and compared with what Group() returns afterwards.
const QString Group = QStringLiteral("Console");
// Begins with the text of Group, because historyKept seeds and reads the store under this key
// while it names the group alone to Keep. The two have to change together.
const QString Key = QStringLiteral("Console/ConsoleHistory");

// Gives prefix + first up to prefix + (first + count - 1), so Numbered("l", 2, 3) is l2, l3, l4. A
// count of zero gives an empty list.
QStringList Numbered(const QString& prefix, int first, int count)
{
    QStringList lines;
    for (int index = first; index < first + count; ++index)
        lines << prefix + QString::number(index);
    return lines;
}

// Reads the list back through a store of its own, so that historyKept compares what was stored and
// not what the history holds in memory.
QStringList KeptLines()
{
    return KySettingsStore().ReadList(Key, KySettingsStore::MaximumLines, KySettingsStore::MaximumLineLength);
}

// The widths of the rows, -1 for a row not measured.
QList<int> Widths(KyConsoleRowSizes& sizes)
{
    QList<int> widths;
    // A default QSize is (-1, -1) and so not valid, while a size of width 0 and height 10 is
    // valid. That lets row 0, measured as width 0 in rowSizes, be told from a row without a size.
    for (int row = 0; row < sizes.Count(); ++row)
        widths << (sizes.At(row).isValid() ? sizes.At(row).width() : -1);
    return widths;
}

} // namespace

// Checks the history, completion, colours and row sizes by calling them directly and comparing
// what they return. Most tests come in pairs: a slot ending in _data fills a table, and the slot
// without that ending runs once for each of its rows. Qt Test calls init and cleanup around each
// such run, so a row starts with an empty settings folder and depends on no row before it.
class TestConsoleParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void historyAdd_data();
    void historyAdd();
    void historyWalk_data();
    void historyWalk();
    void historyAddEndsAWalk();
    void historyKept_data();
    void historyKept();
    void historyNotKeptWritesNothing();

    void completion_data();
    void completion();

    void contrast_data();
    void contrast();
    void readable_data();
    void readable();
    void ownColour_data();
    void ownColour();
    void coloursFollowWhatIsAsked();

    void rowSizes_data();
    void rowSizes();

private:
    // Holds the settings of one run. init makes it and cleanup drops it, which deletes the folder
    // and what was written into it.
    std::unique_ptr<QTemporaryDir> m_Folder;
};

// Runs once, before the first init. Test mode moves the places QStandardPaths reports; the paths
// of QSettings are moved separately, in init.
void TestConsoleParts::initTestCase()
{
    // Settings written here never reach the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestConsoleParts::init()
{
    m_Folder = std::make_unique<QTemporaryDir>();
    // setPath has no effect on QSettings objects that already exist, so the path has to be in
    // place before a test makes its first store.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Folder->path());
    // QSettings builds its default file name from the organization and the application name, so
    // both are set before a store is opened.
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_consoleparts"));
}

// Runs after a failed check too, so the next run does not inherit the organization name or the
// folder.
void TestConsoleParts::cleanup()
{
    QCoreApplication::setOrganizationName(QString());
    m_Folder.reset();
}

void TestConsoleParts::historyAdd_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("in order entered") << QStringList{"a", "b"} << QStringList{"a", "b"};
    QTest::newRow("a repeat of the newest is kept once") << QStringList{"a", "a"} << QStringList{"a"};
    QTest::newRow("an earlier line again is kept again") << QStringList{"a", "b", "a"} << QStringList{"a", "b", "a"};
    QTest::newRow("blanks are a line") << QStringList{"  "} << QStringList{"  "};
    // Exactly at the limit, so this line is kept, and the row after it adds one character more to
    // show where refusal begins. The refused line leaves the "a" before it untouched.
    const QString longest(KyConsoleHistory::MaximumLineLength, QLatin1Char('x'));
    QTest::newRow("the longest line kept") << QStringList{longest} << QStringList{longest};
    QTest::newRow("a longer line is not kept") << QStringList{"a", longest + QLatin1Char('x')} << QStringList{"a"};
    // Two more than fit: with a bound of 5, l0 to l6 would be added and l2 to l6 would remain.
    QTest::newRow("the oldest go beyond the bound")
        << Numbered(QStringLiteral("l"), 0, KyConsoleHistory::MaximumLines + 2)
        << Numbered(QStringLiteral("l"), 2, KyConsoleHistory::MaximumLines);
}

// Keep is not called here, so this covers the rules of Add for a history that lives in memory
// alone.
void TestConsoleParts::historyAdd()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, lines);
    KyConsoleHistory history;
    for (const QString& line : added)
        history.Add(line);
    QCOMPARE(history.Lines(), lines);
}

void TestConsoleParts::historyWalk_data()
{
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QString>("typed");
    // U for Up, D for Down; after each key, the line shown or NoLine.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown");
    // With nothing to recall, Up starts no walk, and so Down has no typed line to give back.
    QTest::newRow("no history") << QStringList{} << "ab" << "UD" << QStringList{NoLine, NoLine};
    // Three Ups show c, b and a. The fourth finds nothing older and reports no step, so the input
    // line would stay at "a".
    QTest::newRow("newest first, nothing past the oldest")
        << QStringList{"a", "b", "c"} << "" << "UUUU" << QStringList{"c", "b", "a", NoLine};
    // Up puts "x = " aside and shows b. The first Down goes past the newest line and returns "x =
    // ", which ends the walk, so the second Down has nowhere to go.
    QTest::newRow("the line being typed comes back")
        << QStringList{"a", "b"} << "x = " << "UDD" << QStringList{"b", "x = ", NoLine};
    // Up to a, down through b and c to the typed t, then Up once more: the walk begins again at
    // the newest line, c, and not where the first one turned round.
    QTest::newRow("down and up again")
        << QStringList{"a", "b", "c"} << "t" << "UUUDDDU" << QStringList{"c", "b", "a", "b", "c", "t", "c"};
    QTest::newRow("down before any up") << QStringList{"a"} << "t" << "D" << QStringList{NoLine};
}

void TestConsoleParts::historyWalk()
{
    QFETCH(QStringList, entered);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    KyConsoleHistory history;
    for (const QString& line : entered)
        history.Add(line);
    // The input line, as the console's line edit would hold it.
    QString line = typed;
    QStringList seen;
    for (const QChar key : keys) {
        // Older is given the present text because the history has to keep it when a walk starts.
        // Newer needs no text, since it moves back towards what was kept.
        const std::optional<QString> step = key == QLatin1Char('U') ? history.Older(line) : history.Newer();
        // An empty optional means that the step changes nothing, so the line keeps its text and is
        // what the next Up hands over.
        if (step)
            line = *step;
        // NoLine keeps "no step" apart from a step to an empty line, which is a real result when
        // nothing had been typed.
        seen << step.value_or(NoLine);
    }
    QCOMPARE(seen, shown);
}

// Add and Leave both end a walk. After either one Newer has nothing to return, and the next Older
// starts from the newest line again.
void TestConsoleParts::historyAddEndsAWalk()
{
    KyConsoleHistory history;
    history.Add(QStringLiteral("a"));
    history.Add(QStringLiteral("b"));
    QCOMPARE(history.Older(QStringLiteral("typed")).value_or(NoLine), QStringLiteral("b"));
    history.Add(QStringLiteral("c"));
    // A new walk from the newest; the line typed before is forgotten.
    QCOMPARE(history.Newer().value_or(NoLine), NoLine);
    // The new walk begins with an empty input line, so the Newer after it has to return an empty
    // text. Getting "typed" there would mean that the first walk's line had survived.
    QCOMPARE(history.Older(QString()).value_or(NoLine), QStringLiteral("c"));
    QCOMPARE(history.Newer().value_or(NoLine), QString());
    // Leaving (an answer to a prompt) also ends the walk without adding.
    QCOMPARE(history.Older(QStringLiteral("t")).value_or(NoLine), QStringLiteral("c"));
    // Ends the walk that the Older before it began with "t", so Newer no longer gives "t" back.
    // The last check shows that the lines themselves are unchanged.
    history.Leave();
    QCOMPARE(history.Newer().value_or(NoLine), NoLine);
    QCOMPARE(history.Lines(), (QStringList{"a", "b", "c"}));
}

void TestConsoleParts::historyKept_data()
{
    // The columns are the stored list before Keep, the lines entered before Keep, the history
    // after Keep, and the stored list after Keep.
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("enteredBefore");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("keptAfterLoading");
    const int most = KyConsoleHistory::MaximumLines;
    // Keep alone does not write the line entered before it: the history has "a" while the stored
    // list is still empty.
    QTest::newRow("nothing kept yet") << QStringList{} << QStringList{"a"} << QStringList{"a"} << QStringList{};
    QTest::newRow("kept lines before the ones entered")
        << QStringList{"k1", "k2"} << QStringList{"t"} << QStringList{"k1", "k2", "t"} << QStringList{"k1", "k2"};
    // More than the bound: the newest are loaded, and only they are kept.
    QTest::newRow("kept beyond the bound")
        << Numbered(QStringLiteral("k"), 0, most + 100) << QStringList{}
        << Numbered(QStringLiteral("k"), 100, most) << Numbered(QStringLiteral("k"), 100, most);
    // Together beyond the bound: the oldest kept line goes from the history,
    // and the kept values stay as they were until a line is added.
    QTest::newRow("kept and entered beyond the bound")
        << Numbered(QStringLiteral("k"), 0, most) << QStringList{"t"}
        << Numbered(QStringLiteral("k"), 1, most - 1) + QStringList{"t"} << Numbered(QStringLiteral("k"), 0, most);
}

void TestConsoleParts::historyKept()
{
    QFETCH(QStringList, kept);
    QFETCH(QStringList, enteredBefore);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, keptAfterLoading);
    // An empty list is not written, so the first row meets a store without the key instead of one
    // that holds an empty list.
    if (!kept.isEmpty())
        KySettingsStore().WriteList(Key, kept);

    KyConsoleHistory history;
    for (const QString& line : enteredBefore)
        history.Add(line);
    // Loads the stored lines and puts them in front of the ones entered so far, since they are
    // older. The bound then applies to both together.
    history.Keep(Group);
    QCOMPARE(history.Group(), Group);
    QCOMPARE(history.Lines(), lines);
    QCOMPARE(KeptLines(), keptAfterLoading);
    // The walk starts at the newest line loaded.
    QCOMPARE(history.Older(QString()).value_or(NoLine), lines.last());

    // The first Add after Keep stores the whole history, lines entered before Keep included. In
    // the second row the stored list goes from k1, k2 to k1, k2, t, new.
    history.Add(QStringLiteral("new"));
    QCOMPARE(KeptLines(), history.Lines());
    QCOMPARE(history.Lines().last(), QStringLiteral("new"));
}

void TestConsoleParts::historyNotKeptWritesNothing()
{
    KyConsoleHistory history;
    history.Add(QStringLiteral("a"));
    QVERIFY(history.Group().isEmpty());
    QVERIFY(!KySettingsStore().Contains(Key));
    // Counts files and folders at the top of the settings folder. This comes after the store was
    // asked for the key, so asking must not create anything either.
    QCOMPARE(QDir(m_Folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort).size()
                 + QDir(m_Folder->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
             0);
}

void TestConsoleParts::completion_data()
{
    // text and cursor go in together with ids and history; completions, commonStart, line and
    // lineCursor are what must come out.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("completions");
    QTest::addColumn<QString>("commonStart");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineCursor");
    const QStringList ids{"Open", "Save", "SaveAs", "ZoomToFit"};
    QTest::newRow("one id") << "Zoo" << 3 << ids << QStringList{} << QStringList{"ZoomToFit"} << "ZoomToFit"
                            << "ZoomToFit" << 9;
    // A single match replaces what was typed, so "zoo" takes on the spelling of the id.
    QTest::newRow("letter case aside") << "zoo" << 3 << ids << QStringList{} << QStringList{"ZoomToFit"}
                                       << "ZoomToFit" << "ZoomToFit" << 9;
    QTest::newRow("several ids: extended to their common start")
        << "Sa" << 2 << ids << QStringList{} << QStringList{"Save", "SaveAs"} << "Save" << "Save" << 4;
    // "Save" does not continue "sa" letter for letter, so with two candidates the line is left as
    // typed. The common start is still reported.
    QTest::newRow("several ids, other case: the text stays")
        << "sa" << 2 << ids << QStringList{} << QStringList{"Save", "SaveAs"} << "Save" << "sa" << 2;
    // Only "Op" is matched against the ids, but the candidates carry the "run " before it, so each
    // one is a whole line. The cursor ends at 4 + 4 = 8.
    QTest::newRow("the word after the last blank")
        << "run Op" << 6 << ids << QStringList{} << QStringList{"run Open"} << "run Open" << "run Open" << 8;
    // The cursor stands after "Op", so " x" is carried over and the cursor moves to 4, the end of
    // "Open" and not of the line. The history line is not offered, although it begins with the
    // same text.
    QTest::newRow("the word before the cursor, the rest kept")
        << "Op x" << 2 << ids << QStringList{"Op x = 1"} << QStringList{"Open x"} << "Open x" << "Open x" << 4;
    QTest::newRow("several with text after the cursor: the text stays")
        << "Sa x" << 2 << ids << QStringList{} << QStringList{"Save x", "SaveAs x"} << "Save" << "Sa x" << 2;
    // The history is passed oldest first and offered newest first. "x * 2" and "x = 1" share "x ",
    // so the line gains the blank and the cursor goes to 2.
    QTest::newRow("history, newest first")
        << "x" << 1 << QStringList{} << QStringList{"x = 1", "y", "x * 2"} << QStringList{"x * 2", "x = 1"} << "x "
        << "x " << 2;
    QTest::newRow("history: the whole line before the cursor")
        << "x =" << 3 << ids << QStringList{"x = 1", "x * 2"} << QStringList{"x = 1"} << "x = 1" << "x = 1" << 5;
    // The word before the cursor is empty here. It would match every id, so no id is offered.
    QTest::newRow("after a blank only the history")
        << "x " << 2 << ids << QStringList{"x = 1"} << QStringList{"x = 1"} << "x = 1" << "x = 1" << 5;
    // "Save" is both an id and a history line and is listed once, at its place among the ids.
    QTest::newRow("ids first, then the history, each once")
        << "Sav" << 3 << ids << QStringList{"Save", "Save it"} << QStringList{"Save", "SaveAs", "Save it"} << "Save"
        << "Save" << 4;
    // A candidate equal to the line adds nothing to it, so neither the id nor the history line
    // "Open" is offered.
    QTest::newRow("a complete line stays") << "Open" << 4 << ids << QStringList{"Open"} << QStringList{} << ""
                                           << "Open" << 4;
    QTest::newRow("nothing matches") << "qq" << 2 << ids << QStringList{"x"} << QStringList{} << "" << "qq" << 2;
    QTest::newRow("empty line") << "" << 0 << ids << QStringList{"x"} << QStringList{} << "" << "" << 0;
}

void TestConsoleParts::completion()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, history);
    // Complete is a static function that returns a value: the text and cursor passed in stay as
    // they are, and the new line is read from the result.
    const KyConsoleCompletion completion = KyConsoleCompletion::Complete(text, cursor, ids, history);
    QTEST(completion.Completions(), "completions");
    QTEST(completion.CommonStart(), "commonStart");
    QTEST(completion.Line(), "line");
    QTEST(completion.Cursor(), "lineCursor");
}

void TestConsoleParts::contrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("contrast");
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("alike") << QColor("#3a7bd5") << QColor("#3a7bd5") << 1.0;
    QTest::newRow("grey just below 4.5:1 on white") << QColor("#777777") << QColor(Qt::white) << 4.48;
    // Red has a luminance of 0.2126, which gives 1.05 / 0.2626, or about 4.00.
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
}

void TestConsoleParts::contrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, contrast);
    // The expected ratios are rounded to two decimals, hence the tolerance. The message prints the
    // ratio found, which QVERIFY2 would not show by itself.
    QVERIFY2(std::abs(KyConsoleColours::Contrast(a, b) - contrast) < 0.01,
             qPrintable(QString::number(KyConsoleColours::Contrast(a, b))));
}

void TestConsoleParts::readable_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    // The colour expected, or an invalid one where only the contrast and the
    // direction are known.
    QTest::addColumn<QColor>("expected");
    QTest::newRow("readable already: kept") << QColor("#0b4f9c") << QColor(Qt::white) << QColor("#0b4f9c");
    QTest::newRow("readable already, translucent: made opaque")
        << QColor(11, 79, 156, 40) << QColor(Qt::white) << QColor("#0b4f9c");
    QTest::newRow("too light on white: darker") << QColor("#ffd75f") << QColor(Qt::white) << QColor();
    QTest::newRow("too dark on black: lighter") << QColor("#202060") << QColor(Qt::black) << QColor();
    QTest::newRow("grey just below on white: darker") << QColor("#777777") << QColor(Qt::white) << QColor();
    // A colour on itself has a contrast of 1, so it has to be moved a long way before it can be
    // read.
    QTest::newRow("the background itself, dark") << QColor("#1e1e1e") << QColor("#1e1e1e") << QColor();
    QTest::newRow("the background itself, light") << QColor("#f0f0f0") << QColor("#f0f0f0") << QColor();
    // On a mid grey black reads a little better than white: towards black.
    QTest::newRow("the background itself, mid grey") << QColor("#767676") << QColor("#767676") << QColor();
}

void TestConsoleParts::readable()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    const QColor readable = KyConsoleColours::Readable(colour, background);
    QCOMPARE(readable.alpha(), 255);
    // name() leaves out the alpha, which is why the alpha is checked separately above. A row with
    // an expected colour ends here, as the checks below are for colours that had to move.
    if (expected.isValid()) {
        QCOMPARE(readable.name(), expected.name());
        return;
    }
    QVERIFY2(KyConsoleColours::Contrast(readable, background) >= KyConsoleColours::MinimumContrast,
             qPrintable(readable.name()));
    // Moved towards white on a dark background, black on a light one.
    const double before = colour.lightnessF(), after = readable.lightnessF();
    // The mid grey row needs IsDark to be false: #767676 has a contrast of about 4.62 with black
    // and 4.54 with white, so it must get darker.
    QVERIFY2(KyConsoleColours::IsDark(background) ? after > before : after < before, qPrintable(readable.name()));
}

void TestConsoleParts::ownColour_data()
{
    // An int and not the enum, so that the table can also hold 0 and a value past the last kind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("expected");
    const QColor dark(0x1e, 0x1e, 0x1e), light(Qt::white);
    QTest::newRow("command, dark") << int(KyOutputDockPane::CommandLine) << dark << "#8cc8ff";
    QTest::newRow("command, light") << int(KyOutputDockPane::CommandLine) << light << "#0b4f9c";
    QTest::newRow("warning, dark") << int(KyOutputDockPane::WarningLine) << dark << "#ffb4a0";
    QTest::newRow("warning, light") << int(KyOutputDockPane::WarningLine) << light << "#a12c00";
    QTest::newRow("error, dark") << int(KyOutputDockPane::ErrorLine) << dark << "#ff8a8a";
    QTest::newRow("error, light") << int(KyOutputDockPane::ErrorLine) << light << "#b00020";
    QTest::newRow("result: the text colour") << int(KyOutputDockPane::ResultLine) << light << "#123456";
    QTest::newRow("no kind: the text colour") << 0 << light << "#123456";
    QTest::newRow("beyond the kinds: the text colour") << KyOutputDockPane::LastLineKind + 1 << dark << "#123456";
}

void TestConsoleParts::ownColour()
{
    QFETCH(int, kind);
    QFETCH(QColor, background);
    QFETCH(QString, expected);
    // "#123456" stands for the text colour. It comes back unchanged even on the dark background,
    // where it is hard to read: OwnColour picks a colour and does not adjust it.
    QCOMPARE(KyConsoleColours::OwnColour(kind, background, QColor("#123456")).name(), expected);
}

void TestConsoleParts::coloursFollowWhatIsAsked()
{
    const QColor white(Qt::white), black(Qt::black), text("#202020");
    KyConsoleColours colours;
    const int warning = KyOutputDockPane::WarningLine;
    // An invalid colour means that nothing was asked for, and For then falls back on the kind's
    // own colour.
    QVERIFY(!colours.Preferred(warning).isValid());
    QCOMPARE(colours.For(warning, white, text).name(), QStringLiteral("#a12c00"));
    // The same background once more: the same answer.
    QCOMPARE(colours.For(warning, white, text).name(), QStringLiteral("#a12c00"));
    // Another background: the colours are worked out again.
    QCOMPARE(colours.For(warning, black, text).name(), QStringLiteral("#ffb4a0"));

    colours.SetPreferred(warning, QColor("#0000cc"));
    QCOMPARE(colours.Preferred(warning).name(), QStringLiteral("#0000cc"));
    QCOMPARE(colours.For(warning, white, text).name(), QStringLiteral("#0000cc"));
    // Asked for, but unreadable on black: moved towards white.
    const QColor onBlack = colours.For(warning, black, text);
    QVERIFY2(KyConsoleColours::Contrast(onBlack, black) >= KyConsoleColours::MinimumContrast, qPrintable(onBlack.name()));
    QVERIFY(onBlack.lightnessF() > QColor("#0000cc").lightnessF());
    // The other kinds keep their own.
    QCOMPARE(colours.For(KyOutputDockPane::ErrorLine, white, text).name(), QStringLiteral("#b00020"));
    // A result follows the text colour, made readable.
    QCOMPARE(colours.For(KyOutputDockPane::ResultLine, white, text).name(), text.name());
    // Kind and background are the same as in the call before and the text colour alone differs, so
    // an answer remembered for a background must not outlive a change of text colour.
    QCOMPARE(colours.For(KyOutputDockPane::ResultLine, white, QColor("#101010")).name(), QStringLiteral("#101010"));

    // Setting an invalid colour withdraws the request, and the kind's own colour is back at the
    // next call.
    colours.SetPreferred(warning, QColor());
    QCOMPARE(colours.For(warning, white, text).name(), QStringLiteral("#a12c00"));
    // No kind: the text colour as it is.
    QCOMPARE(colours.For(0, white, QColor("#eeeeee")).name(), QStringLiteral("#eeeeee"));
}

void TestConsoleParts::rowSizes_data()
{
    // Rows 0 to rows - 1 are measured as widths 0, 1, 2, ...; then each step:
    // "+first,count" inserts, "-first,count" removes. widths: -1 for a row not measured.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("rows added at the end") << 3 << QStringList{"+3,2"} << QList<int>{0, 1, 2, -1, -1};
    // The row put in at 1 has no size yet, and the sizes of old rows 1 and 2 move along to 2 and
    // 3.
    QTest::newRow("rows added in the middle") << 3 << QStringList{"+1,1"} << QList<int>{0, -1, 1, 2};
    QTest::newRow("the oldest removed") << 4 << QStringList{"-0,2"} << QList<int>{2, 3};
    // The note that counts removed lines stays first: row 0 stays, 1 and 2 go.
    QTest::newRow("removed after the first row") << 5 << QStringList{"-1,2"} << QList<int>{0, 3, 4};
    QTest::newRow("removed in the middle") << 5 << QStringList{"-2,2"} << QList<int>{0, 1, 4};
    // Removing three leaves 3, 4, and the two rows then added in front must come up unmeasured
    // instead of showing the sizes that were there before.
    QTest::newRow("added at the front where rows went")
        << 5 << QStringList{"-0,3", "+0,2"} << QList<int>{-1, -1, 3, 4};
    // One row goes and two come at the front, so the place freed by the first step is not enough
    // for the second.
    QTest::newRow("added at the front beyond the space")
        << 4 << QStringList{"-0,1", "+0,2"} << QList<int>{-1, -1, 1, 2, 3};
    // The two removals leave 4, 5. The row then inserted at 2, just past the end, checks that
    // positions still count from the first remaining row.
    QTest::newRow("more than half removed at the front")
        << 6 << QStringList{"-0,2", "-0,2", "+2,1"} << QList<int>{4, 5, -1};
    // Step by step: 3, 4, 5; then -1, 3, 4, 5; then -1, 3, 4, 5, -1, -1; and removing two rows
    // from 1 leaves -1, 5, -1, -1.
    QTest::newRow("removed and added as the bound does")
        << 6 << QStringList{"-0,3", "+0,1", "+4,2", "-1,2"} << QList<int>{-1, 5, -1, -1};
    QTest::newRow("all removed") << 3 << QStringList{"-0,3"} << QList<int>{};
}

void TestConsoleParts::rowSizes()
{
    QFETCH(int, rows);
    QFETCH(QStringList, steps);
    KyConsoleRowSizes sizes;
    sizes.Reset(rows);
    for (int row = 0; row < rows; ++row)
        sizes.At(row) = QSize(row, 10);
    for (const QString& step : steps) {
        // "+3,2" without its sign splits into "3" and "2", so first is 3 and count is 2.
        const QStringList numbers = step.mid(1).split(QLatin1Char(','));
        const int first = numbers.at(0).toInt(), count = numbers.at(1).toInt();
        if (step.startsWith(QLatin1Char('+')))
            sizes.Insert(first, count);
        else
            sizes.Remove(first, count);
    }
    QTEST(Widths(sizes), "widths");
    // Reset also has to drop the sizes already held: the two rows are unmeasured whatever the
    // steps left behind.
    sizes.Reset(2);
    QCOMPARE(Widths(sizes), (QList<int>{-1, -1}));
}

// Runs on a QCoreApplication without a display, which is enough because QColor and QSize need no
// GUI application.
QTEST_GUILESS_MAIN(TestConsoleParts)
#include "tst_consoleparts.moc"
