/*
 * Checks that the places of docks and toolbars and the window's size pass from one window to a
 * later one through the settings. A test builds a Window, calls EnableSavedLayout, moves things
 * and then closes the window or signals the application's quitting, which is when the layout is
 * written. A second Window with the same group reads it back. EnableSavedLayout itself tries to
 * restore, so the docks and toolbars must exist before that call. Data that is damaged or foreign
 * is reported once on the console and leaves the built layout as it was.
 */
#include <KyMainWindow.h>
#include <KySavedLayout.h>

#include "customisation/CustomisationSupport.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KySavedLayout;
using namespace CustomisationSupport;

namespace {

const QString Group = QStringLiteral("Layout");

// The window the tests build twice: the command file's toolbars, the
// console dock and a second dock of the application's own.
struct Window {
    KyMainWindow window;
    QDockWidget* notes = nullptr;

    explicit Window(const QString& file)
    {
        window.InitializeWindow(QStringLiteral("Layout"), UiFile(file));
        notes = new QDockWidget(QStringLiteral("Notes"), &window);
        // Qt matches docks and toolbars to a saved state by object name. Without the name this
        // dock could not be put back.
        notes->setObjectName(QStringLiteral("Notes"));
        window.addDockWidget(Qt::LeftDockWidgetArea, notes);
        // The size a window has when nothing is restored; tests compare with 900 by 700 to show
        // that saved geometry was not applied.
        window.resize(900, 700);
    }
    // Looked up at each call, and null when the window has no such dock. ToolBar does the same,
    // which is how a test checks that Tools is absent from fewer.xml.
    QDockWidget* Console() const { return window.findChild<QDockWidget*>(QStringLiteral("OutputDockWidget")); }
    QToolBar* ToolBar(const QString& name) const { return window.findChild<QToolBar*>(name); }
    void Show()
    {
        window.show();
        // Exposure is waited for because a window's final size and the visibility of its docks are
        // settled only once it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestSavedLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roundTripInTwoWindows();
    void savedWhenTheApplicationQuits();
    void nothingSavedChangesNothing();
    void olderCommandFileRestoresWhatExists();
    void damagedOrForeignIsIgnored_data();
    void damagedOrForeignIsIgnored();
    void secondCallGivesTheSameHelper();

private:
    QTemporaryDir m_Settings;
};

void TestSavedLayout::initTestCase()
{
    QVERIFY(m_Settings.isValid());
    UseSettingsIn(m_Settings);
}

void TestSavedLayout::init()
{
    ClearSettings();
}

void TestSavedLayout::roundTripInTwoWindows()
{
    {
        Window first(QStringLiteral("full.xml"));
        first.window.EnableSavedLayout(Group);
        first.Show();
        // The items are moved away from where a new window has them: the console from the bottom
        // to the right, the notes from the left to the bottom, and Main from the top to the
        // bottom. A restore that did nothing would therefore fail below.
        first.window.addDockWidget(Qt::RightDockWidgetArea, first.Console());
        first.window.addDockWidget(Qt::BottomDockWidgetArea, first.notes);
        first.notes->hide();
        first.window.addToolBar(Qt::BottomToolBarArea, first.ToolBar(QStringLiteral("Main")));
        first.window.resize(640, 480);
        // The window system may apply a new size later, so the size is waited for before closing
        // writes it.
        QTRY_COMPARE(first.window.size(), QSize(640, 480));
        QVERIFY(first.window.close());
    }
    QVERIFY(KeptText(Group + QStringLiteral("/state")) != QStringLiteral("<none>"));

    Window second(QStringLiteral("full.xml"));
    // Before the call the second window has the file's and the code's layout.
    QCOMPARE(second.window.dockWidgetArea(second.Console()), Qt::BottomDockWidgetArea);
    // Called once the second window has its toolbars and both docks, so there is something for the
    // saved names to match.
    second.window.EnableSavedLayout(Group);
    second.Show();
    QCOMPARE(second.window.dockWidgetArea(second.Console()), Qt::RightDockWidgetArea);
    QVERIFY(second.Console()->isVisible());
    QVERIFY(!second.notes->isVisible());
    QVERIFY(!second.notes->toggleViewAction()->isChecked());
    // Shown again, the hidden dock comes back where it was moved to.
    second.notes->toggleViewAction()->trigger();
    QVERIFY(second.notes->isVisible());
    QCOMPARE(second.window.dockWidgetArea(second.notes), Qt::BottomDockWidgetArea);
    QCOMPARE(second.window.toolBarArea(second.ToolBar(QStringLiteral("Main"))), Qt::BottomToolBarArea);
    // Tools was not moved, so it must still be where the file puts it.
    QCOMPARE(second.window.toolBarArea(second.ToolBar(QStringLiteral("Tools"))), Qt::LeftToolBarArea);
    QCOMPARE(second.window.size(), QSize(640, 480));
}

void TestSavedLayout::savedWhenTheApplicationQuits()
{
    {
        Window first(QStringLiteral("full.xml"));
        first.window.EnableSavedLayout(Group);
        first.Show();
        first.window.addDockWidget(Qt::TopDockWidgetArea, first.Console());
        // The application quits with its window open (the window is then
        // destroyed without a close event).
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    }
    Window second(QStringLiteral("full.xml"));
    // EnableSavedLayout has tried the restore already. The explicit call is for its result, which
    // is true when a kept layout was applied and false when there was none.
    QVERIFY(second.window.EnableSavedLayout(Group)->Restore());
    QCOMPARE(second.window.dockWidgetArea(second.Console()), Qt::TopDockWidgetArea);
}

void TestSavedLayout::nothingSavedChangesNothing()
{
    // Recording starts before the window is built, so a message from any later step is caught.
    // Having nothing saved is normal on a first start and is not reported.
    ConsoleRecord console;
    Window window(QStringLiteral("full.xml"));
    KySavedLayout* layout = window.window.EnableSavedLayout(Group);
    QVERIFY(!layout->Restore());
    window.Show();
    QCOMPARE(window.window.dockWidgetArea(window.Console()), Qt::BottomDockWidgetArea);
    QCOMPARE(window.window.size(), QSize(900, 700));
    QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join(QLatin1Char('\n'))));
}

void TestSavedLayout::olderCommandFileRestoresWhatExists()
{
    {
        Window first(QStringLiteral("full.xml"));
        first.window.EnableSavedLayout(Group);
        first.Show();
        // Tools is moved as well, so the saved state holds a toolbar that the second window does
        // not have.
        first.window.addToolBar(Qt::RightToolBarArea, first.ToolBar(QStringLiteral("Tools")));
        first.window.addToolBar(Qt::BottomToolBarArea, first.ToolBar(QStringLiteral("Main")));
        first.window.addDockWidget(Qt::RightDockWidgetArea, first.Console());
        QVERIFY(first.window.close());
    }
    ConsoleRecord console;
    // The file lost the Tools toolbar and gained Extra.
    Window second(QStringLiteral("fewer.xml"));
    QVERIFY(!second.ToolBar(QStringLiteral("Tools")));
    // A name without a toolbar is no reason to refuse the rest: the restore succeeds, and Main and
    // the console go where they were moved.
    QVERIFY(second.window.EnableSavedLayout(Group)->Restore());
    second.Show();
    QCOMPARE(second.window.toolBarArea(second.ToolBar(QStringLiteral("Main"))), Qt::BottomToolBarArea);
    QCOMPARE(second.window.dockWidgetArea(second.Console()), Qt::RightDockWidgetArea);
    // The new toolbar stays where the file puts it, and is shown.
    QToolBar* extra = second.ToolBar(QStringLiteral("Extra"));
    QVERIFY(extra);
    QCOMPARE(second.window.toolBarArea(extra), Qt::TopToolBarArea);
    QVERIFY(extra->isVisible());
    // Commands coming and going between files are expected, so nothing is written to the console.
    QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join(QLatin1Char('\n'))));
}

void TestSavedLayout::damagedOrForeignIsIgnored_data()
{
    QTest::addColumn<QByteArray>("geometry");
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("check");  // "" none, "right" computed, else as given

    // A real state of another window, to damage or to pass off.
    QMainWindow other;
    auto* dock = new QDockWidget(&other);
    // The name is the console dock's. If this state were accepted, the console would go to the
    // top, and the test would see it leave the bottom.
    dock->setObjectName(QStringLiteral("OutputDockWidget"));
    other.addDockWidget(Qt::TopDockWidgetArea, dock);
    other.resize(300, 200);
    const QByteArray geometry = other.saveGeometry();
    // The number is a version stored in the state; restoreState refuses a state whose version is
    // not the one it is asked for.
    const QByteArray state = other.saveState(7);

    // The length is given because the bytes contain zeros. Without it the array would end after
    // two bytes instead of eight.
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage") << QByteArray("\xff\xfe\x00\x00junk", 8)
                             << QStringLiteral("0123");
    // Here the state is half missing and the check does not belong to the data either.
    QTest::newRow("state cut short") << geometry << state.left(state.size() / 2) << QStringLiteral("stale");
    QTest::newRow("written by another program") << geometry << state << QString();
    // The right check rules out a refusal for a wrong digest, so these last two rows reach the
    // steps after that comparison.
    QTest::newRow("whole but another layout version") << geometry << state << QStringLiteral("right");
    QTest::newRow("whole but geometry unreadable") << QByteArray("not a geometry") << state << QStringLiteral("right");
}

void TestSavedLayout::damagedOrForeignIsIgnored()
{
    QFETCH(QByteArray, geometry);
    QFETCH(QByteArray, state);
    QFETCH(QString, check);
    {
        Tarvo::QtUi::KySettingsStore store;
        store.WriteBytes(Group + QStringLiteral("/geometry"), geometry);
        store.WriteBytes(Group + QStringLiteral("/state"), state);
        if (check == QLatin1String("right")) {
            // The digest covers the geometry and then the state. Swapping the two would give
            // another value, and the rows marked "right" would be refused for the wrong reason.
            QCryptographicHash hash(QCryptographicHash::Sha1);
            hash.addData(geometry);
            hash.addData(state);
            check = QString::fromLatin1(hash.result().toHex());
        }
        // An empty check writes no key at all, which is how a layout that another program wrote
        // looks.
        if (!check.isEmpty())
            store.WriteText(Group + QStringLiteral("/check"), check);
    }

    ConsoleRecord console;
    Window window(QStringLiteral("full.xml"));
    window.window.EnableSavedLayout(Group);
    // EnableSavedLayout reports the problem itself, before the window is shown, in exactly one
    // line that names the group.
    QCOMPARE(console.lines.size(), 1);
    QVERIFY2(console.lines.first().contains(Group), qPrintable(console.lines.first()));
    window.Show();
    QCOMPARE(window.window.dockWidgetArea(window.Console()), Qt::BottomDockWidgetArea);
    // In three of the rows the geometry is a real one of 300 by 200. The size staying at 900 by
    // 700 shows that geometry is not applied when the state is refused.
    QCOMPARE(window.window.size(), QSize(900, 700));
    QCOMPARE(window.window.toolBarArea(window.ToolBar(QStringLiteral("Main"))), Qt::TopToolBarArea);

    // Closing writes a sound layout over the damaged one.
    QVERIFY(window.window.close());
    Window again(QStringLiteral("full.xml"));
    QVERIFY(again.window.EnableSavedLayout(Group)->Restore());
    // Still the one line from the first window: the layout written on closing was read without
    // complaint.
    QCOMPARE(console.lines.size(), 1);
}

void TestSavedLayout::secondCallGivesTheSameHelper()
{
    Window window(QStringLiteral("full.xml"));
    KySavedLayout* layout = window.window.EnableSavedLayout(Group);
    // A window has one helper. The group of a later call is ignored, so the layout keeps going to
    // the group given first.
    QCOMPARE(window.window.EnableSavedLayout(QStringLiteral("Other")), layout);
    QCOMPARE(layout->GetGroup(), Group);
    // The window is the helper's parent, so the helper is deleted with it and callers must not
    // delete it.
    QCOMPARE(layout->parent(), static_cast<QObject*>(&window.window));
}

QTEST_MAIN(TestSavedLayout)
#include "tst_savedlayout.moc"
