// The wait cursor: the override cursor and a bar in the main window's status
// bar for the lifetime of the object, nesting, deferred removal of the bar,
// no main window, and copies that share a bar.

#include <KyMainWindow.h>
#include <KyWaitCursor.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using Tarvo::QtUi::KyMainWindow;
using Tarvo::QtUi::KyWaitCursor;

namespace {

bool WaitCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Runs the deletions that wait for the next pass of the event loop.
void NextEventLoopPass()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window with its status bar, shown, as InitializeWindow leaves it.
void ShowWithStatusBar(KyMainWindow& window)
{
    window.statusBar();
    window.show();
}

QList<QProgressBar*> Bars(KyMainWindow& window)
{
    return window.statusBar()->findChildren<QProgressBar*>();
}

} // namespace

class TestWaitCursor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsCursorAndBar();
    void nested();
    void barGoesWithNextEventLoopPass();
    void withoutMainWindow();
    void mainWindowGoneFirst();
    void copyAssignment();
    void copyAssignmentOfSameBar();
    void copyConstruction();
};

void TestWaitCursor::cleanup()
{
    // Leave no cursor level behind for the next test.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestWaitCursor::showsCursorAndBar()
{
    KyMainWindow window;
    ShowWithStatusBar(window);
    auto* permanent = new QLabel(QStringLiteral("X:0, Y:0, Z:0"), window.statusBar());
    window.statusBar()->addPermanentWidget(permanent, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        KyWaitCursor wait;
        QVERIFY(WaitCursorShown());
        const QList<QProgressBar*> bars = Bars(window);
        QCOMPARE(bars.size(), 1);
        QProgressBar* bar = bars[0];
        QCOMPARE(bar->parentWidget(), window.statusBar());
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 100);
        QVERIFY(bar->isVisible());
        // At the left of the status bar, the permanent widgets at its right.
        QVERIFY(bar->x() < permanent->x());
        // A normal widget: a temporary message hides it.
        window.statusBar()->showMessage(QStringLiteral("busy"));
        QVERIFY(!bar->isVisible());
        window.statusBar()->clearMessage();
        QVERIFY(bar->isVisible());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
    QVERIFY(Bars(window).isEmpty());
}

void TestWaitCursor::nested()
{
    KyMainWindow window;
    ShowWithStatusBar(window);
    auto outer = std::make_unique<KyWaitCursor>();
    QCOMPARE(Bars(window).size(), 1);
    QPointer<QProgressBar> outerBar = Bars(window)[0];
    {
        KyWaitCursor inner;
        const QList<QProgressBar*> bars = Bars(window);
        QCOMPARE(bars.size(), 2);
        QVERIFY(bars[0]->isVisible() && bars[1]->isVisible());
        // Side by side.
        QVERIFY(bars[0]->geometry().y() == bars[1]->geometry().y());
        QVERIFY(!bars[0]->geometry().intersects(bars[1]->geometry()));
    }
    // The inner bar goes with the next pass of the event loop; the cursor stays.
    QVERIFY(WaitCursorShown());
    QCOMPARE(Bars(window).size(), 2);
    NextEventLoopPass();
    QCOMPARE(Bars(window).size(), 1);
    QCOMPARE(Bars(window)[0], outerBar.data());
    QVERIFY(WaitCursorShown());

    outer.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
    QVERIFY(outerBar.isNull());
}

void TestWaitCursor::barGoesWithNextEventLoopPass()
{
    KyMainWindow window;
    ShowWithStatusBar(window);
    QPointer<QProgressBar> bar;
    {
        KyWaitCursor wait;
        bar = Bars(window).value(0);
    }
    // Cursor at once, the bar only when the loop runs again.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(bar.isNull());
}

void TestWaitCursor::withoutMainWindow()
{
    QVERIFY(!KyMainWindow::Instance());
    {
        KyWaitCursor wait;
        QVERIFY(WaitCursorShown());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
    QVERIFY(!QGuiApplication::overrideCursor());

    // Copies of a bar-less wait cursor are just as safe.
    {
        KyWaitCursor a;
        KyWaitCursor b(a);
        KyWaitCursor c;
        c = a;
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestWaitCursor::mainWindowGoneFirst()
{
    auto window = std::make_unique<KyMainWindow>();
    {
        KyWaitCursor wait;
        QCOMPARE(Bars(*window).size(), 1);
        window.reset();  // takes the status bar and the bar with it
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
}

void TestWaitCursor::copyAssignment()
{
    KyMainWindow window;
    ShowWithStatusBar(window);
    auto target = std::make_unique<KyWaitCursor>();
    QPointer<QProgressBar> targetBar = Bars(window).value(0);
    auto source = std::make_unique<KyWaitCursor>();
    QPointer<QProgressBar> sourceBar = Bars(window).value(1);
    QVERIFY(targetBar && sourceBar && targetBar != sourceBar);

    *target = *source;
    // The target now shows the source's bar; its own bar has no one left to show it.
    NextEventLoopPass();
    QVERIFY(targetBar.isNull());
    QVERIFY(sourceBar);

    // Either end first keeps the shared bar while the other still runs, and
    // each pops only its own cursor level.
    target.reset();
    NextEventLoopPass();
    QVERIFY(sourceBar);
    QVERIFY(sourceBar->isVisible());
    QVERIFY(WaitCursorShown());
    source.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
    QVERIFY(sourceBar.isNull());
}

void TestWaitCursor::copyAssignmentOfSameBar()
{
    KyMainWindow window;
    {
        KyWaitCursor a;
        QPointer<QProgressBar> bar = Bars(window).value(0);
        KyWaitCursor& alias = a;
        a = alias;
        KyWaitCursor b(a);
        b = a;
        a = b;
        NextEventLoopPass();
        QVERIFY(bar);
        QCOMPARE(Bars(window).size(), 1);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
    QVERIFY(Bars(window).isEmpty());
}

void TestWaitCursor::copyConstruction()
{
    KyMainWindow window;
    auto original = std::make_unique<KyWaitCursor>();
    QPointer<QProgressBar> bar = Bars(window).value(0);
    auto copy = std::make_unique<KyWaitCursor>(*original);
    // One bar for both, one cursor level each.
    QCOMPARE(Bars(window).size(), 1);
    original.reset();
    QVERIFY(WaitCursorShown());
    NextEventLoopPass();
    QVERIFY(bar);
    copy.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
    NextEventLoopPass();
    QVERIFY(bar.isNull());
}

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
