/*
 * Checks the built-in command ids from both sides. One test runs each listed id through a
 * RecordingWindow, whose handlers write down their names, and reads the journal of the view to see
 * that nothing was passed on to it. The other asks KyFindBuiltInCommand directly and compares the
 * command found, or the lack of one, for exact ids and near misses.
 */
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "mainwindow/KyBuiltInCommands.h"
#include "mainwindow/TestSupport.h"

#include <VelmoraAPI/Probe.h>

#include <QSet>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::QtUi::KyBuiltInCommand;
using Tarvo::QtUi::KyBuiltInCommandIds;
using Tarvo::QtUi::KyFindBuiltInCommand;
using TestSupport::FixtureUiFile;
using TestSupport::RecordingWindow;
using TestSupport::ViewCommands;

// The one list of built-in ids serves the dispatch and the console: every id
// on it must reach a handler of its own, and nothing else may count as one.
class TestBuiltInCommands : public QObject
{
    Q_OBJECT

private slots:
    void everyListedIdRunsAHandlerOfItsOwn();
    void findTakesExactIdsOnly_data();
    void findTakesExactIdsOnly();
};

void TestBuiltInCommands::everyListedIdRunsAHandlerOfItsOwn()
{
    Probe::SetRecording(true);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QSet<QString> handlers;
    for (const QString& id : KyBuiltInCommandIds()) {
        // Both records are emptied for each id, so the checks below speak of this id alone.
        window.handlers.clear();
        Probe::ClearJournal();
        QVERIFY2(window.ExecuteCommand(id, QString()), qPrintable(id));
        QCOMPARE(window.handlers.size(), 1);
        QVERIFY2(ViewCommands(window.GetActiveView()->GetView()).isEmpty(), qPrintable(id));
        handlers.insert(window.handlers.first());
    }
    // The set drops duplicates, so two ids that end in the same handler would make it smaller than
    // the list.
    QCOMPARE(handlers.size(), KyBuiltInCommandIds().size());
    Probe::SetRecording(false);
}

void TestBuiltInCommands::findTakesExactIdsOnly_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("command"); // -1: none
    QTest::newRow("first") << "Open" << int(KyBuiltInCommand::Open);
    QTest::newRow("last") << "OnlineExchange" << int(KyBuiltInCommand::OnlineExchange);
    QTest::newRow("middle") << "Quit" << int(KyBuiltInCommand::Quit);
    QTest::newRow("other case") << "open" << -1;
    QTest::newRow("leading space") << " Open" << -1;
    QTest::newRow("trailing space") << "Open " << -1;
    QTest::newRow("prefix") << "Online" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("view command") << "ZoomToFit" << -1;
}

void TestBuiltInCommands::findTakesExactIdsOnly()
{
    QFETCH(QString, id);
    QFETCH(int, command);
    const auto found = KyFindBuiltInCommand(id);
    // Commands travel as int with -1 for none, which works as long as no enum value is negative.
    QCOMPARE(found.has_value(), command >= 0);
    if (found)
        QCOMPARE(int(*found), command);
}

QTEST_MAIN(TestBuiltInCommands)
#include "tst_builtincommands.moc"
