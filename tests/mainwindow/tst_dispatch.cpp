/*
 * Checks where ExecuteCommand sends an id: to a built-in handler or to the active view.
 * RecordingWindow writes down the handlers that run and the journal of Probe shows what reached
 * the view, so a test can tell that one side got the command and the other did not. Where the
 * handlers of KyMainWindow itself matter, they run for real, with web addresses and close events
 * caught by small helpers. Tests that read the journal clear it after InitializeWindow, so that
 * calls made during set-up don't count.
 */
#include <KyAction.h>
#include <KyMainWindow.h>
#include <KyWindow3d.h>

#include "mainwindow/TestSupport.h"

#include <KyProductSettings.h>

#include <VelmoraAPI/Probe.h>

#include <QCloseEvent>
#include <QDesktopServices>
#include <QtTest>

using Tarvo::API::Probe;
using Tarvo::QtUi::KyMainWindow;
using TestSupport::FixtureUiFile;
using TestSupport::RecordingWindow;
using TestSupport::ViewCommands;

namespace {

// Receives the addresses that would otherwise open in a browser. QDesktopServices calls the
// handler by the name of its slot, so Open has to stay a slot and keep its name and its QUrl
// parameter.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }
};

// Counts the close events and accepts or refuses each according to refuse. The base class is not
// called, so the flag alone decides the outcome.
class ClosingWindow : public KyMainWindow
{
public:
    int closeEvents = 0;
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

} // namespace

class TestDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void builtInIds_data();
    void builtInIds();
    void baseHooksAcceptTheirIds_data();
    void baseHooksAcceptTheirIds();
    void otherIdsGoToTheActiveView_data();
    void otherIdsGoToTheActiveView();
    void noActiveView();
    void webPages_data();
    void webPages();
    void quitClosesLikeTheCloseButton();
    void menuActionsReachADerivedDispatch();
};

void TestDispatch::init()
{
    Probe::SetRecording(true);
    Probe::ClearJournal();
}

void TestDispatch::builtInIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("handler");
    QTest::newRow("Open") << "Open" << "" << "OnOpenDocument";
    QTest::newRow("New") << "New" << "" << "OnNewDocument";
    QTest::newRow("New with params") << "New" << "ignored 1 2" << "OnNewDocument";
    QTest::newRow("Save") << "Save" << "" << "OnSaveDocument";
    QTest::newRow("SaveAs") << "SaveAs" << "" << "OnSaveAsDocument";
    QTest::newRow("Undo") << "Undo" << "" << "OnUndo";
    QTest::newRow("Redo") << "Redo" << "" << "OnRedo";
    QTest::newRow("About") << "About" << "" << "OnAbout";
    QTest::newRow("Quit") << "Quit" << "" << "OnClose";
    QTest::newRow("Start") << "Start" << "" << "OnStartPage";
    QTest::newRow("OnlineExchange") << "OnlineExchange" << "x" << "OnOnlineExchange";
}

void TestDispatch::builtInIds()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(QString, handler);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    Probe::ClearJournal();
    QVERIFY(window.ExecuteCommand(id, params));
    // Comparing the whole list shows that the expected handler ran, that it ran once, and that no
    // other one did.
    QCOMPARE(window.handlers, QStringList{handler});
    QVERIFY(ViewCommands(window.GetActiveView()->GetView()).isEmpty());
}

// These rows run the handlers of the base class, which RecordingWindow replaces. Start,
// OnlineExchange and Quit have effects that can be observed and are covered by webPages and
// quitClosesLikeTheCloseButton.
void TestDispatch::baseHooksAcceptTheirIds_data()
{
    QTest::addColumn<QString>("id");
    for (const char* id : {"Open", "New", "Save", "SaveAs", "Undo", "Redo"})
        QTest::newRow(id) << QString::fromLatin1(id);
}

void TestDispatch::baseHooksAcceptTheirIds()
{
    QFETCH(QString, id);
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    Probe::ClearJournal();
    QVERIFY(window.ExecuteCommand(id, QString()));
    QVERIFY(ViewCommands(window.GetActiveView()->GetView()).isEmpty());
}

// Ids are case-sensitive: "open" is not the built-in "Open" and so goes to the view like an
// unknown id. The handled column is the result that ExecuteCommand then returns.
void TestDispatch::otherIdsGoToTheActiveView_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("params");
    QTest::addColumn<bool>("handled");
    QTest::newRow("view command") << "TopView" << "" << true;
    QTest::newRow("lower-case open") << "open" << "" << false;
    QTest::newRow("upper-case QUIT") << "QUIT" << "now" << false;
    QTest::newRow("unknown") << "NoSuchCommand" << "a b" << false;
}

void TestDispatch::otherIdsGoToTheActiveView()
{
    QFETCH(QString, id);
    QFETCH(QString, params);
    QFETCH(bool, handled);
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    Probe::ClearJournal();
    QCOMPARE(window.ExecuteCommand(id, params), handled);
    QVERIFY(window.handlers.isEmpty());
    // The view gets the id once and with its parameters even when it cannot handle it: the last
    // row leaves "NoSuchCommand|a b".
    QCOMPARE(ViewCommands(window.GetActiveView()->GetView()), QStringList{id + QLatin1Char('|') + params});
}

void TestDispatch::noActiveView()
{
    RecordingWindow window;
    // Set before InitializeWindow because CreateCentralWidget reads it when the central widget is
    // made; changing it later would leave the view in place.
    window.withCentralView = false;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    // Without a view an id that is not built in has nowhere to go and gives false, while Undo
    // still reaches its handler.
    QVERIFY(!window.ExecuteCommand(QStringLiteral("TopView"), QString()));
    QVERIFY(window.ExecuteCommand(QStringLiteral("Undo"), QString()));
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnUndo")});
}

void TestDispatch::webPages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("address");
    QTest::newRow("Start") << "Start" << VELMORA_HOME_PAGE_URL;
    QTest::newRow("OnlineExchange") << "OnlineExchange" << VELMORA_ONLINE_EXCHANGE_URL;
}

void TestDispatch::webPages()
{
    QFETCH(QString, id);
    QFETCH(QString, address);
    const QString scheme = QUrl(address).scheme();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    KyMainWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    QVERIFY(window.ExecuteCommand(id, QStringLiteral("ignored")));
    QDesktopServices::unsetUrlHandler(scheme);
    // Exactly one address may have been opened, and it must be the bare one, without a trace of
    // the parameter "ignored".
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(address)});
}

void TestDispatch::quitClosesLikeTheCloseButton()
{
    ClosingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.refuse = true;
    // The command counts as handled even though the window refuses to close; that it stays visible
    // is the sign of the refusal.
    QVERIFY(window.ExecuteCommand(QStringLiteral("Quit"), QString()));
    QCOMPARE(window.closeEvents, 1);
    QVERIFY(window.isVisible());
    window.refuse = false;
    QVERIFY(window.ExecuteCommand(QStringLiteral("Quit"), QString()));
    QCOMPARE(window.closeEvents, 2);
    QVERIFY(!window.isVisible());
}

void TestDispatch::menuActionsReachADerivedDispatch()
{
    RecordingWindow window;
    window.InitializeWindow(QStringLiteral("T"), FixtureUiFile(QStringLiteral("commands/frame.xml")));
    Probe::ClearJournal();
    // Only actions that are direct children of the window are taken, so those owned by widgets
    // inside it cannot add to the count.
    const auto actions = window.findChildren<Tarvo::QtUi::KyAction*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList triggered;
    for (Tarvo::QtUi::KyAction* action : actions) {
        // One built-in id and one view command, so that both routes are taken from an action.
        if (action->GetCommandId() == QLatin1String("Save") || action->GetCommandId() == QLatin1String("TopView")) {
            action->trigger();
            triggered << action->GetCommandId() + QLatin1Char('|');
        }
    }
    QCOMPARE(triggered.size(), 2);
    // triggered was filled in the same order as the actions fired, so the comparison does not
    // depend on the order in which they were created.
    QCOMPARE(window.commands, triggered);
    QCOMPARE(window.handlers, QStringList{QStringLiteral("OnSaveDocument")});
    QCOMPARE(ViewCommands(window.GetActiveView()->GetView()), QStringList{QStringLiteral("TopView|")});
}

QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
