// Nested event loops run and ended by id.
#include "core/KyEventLoop.h"

#include <QtTest>

#include <climits>
#include <functional>

using Tarvo::QtUi::KyEventLoopRegistry;

namespace {

KyEventLoopRegistry& Registry()
{
    return KyEventLoopRegistry::Instance();
}

// Runs work once control is back in the innermost running event loop.
void Later(std::function<void()> work)
{
    QTimer::singleShot(0, qApp, std::move(work));
}

// Ends every loop still running if a case hangs, so that the case fails
// instead of blocking the whole run. It goes through Qt, not the registry,
// since the registry is what is under test.
class Watchdog
{
public:
    Watchdog()
    {
        m_Timer.setSingleShot(true);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            m_Fired = true;
            QCoreApplication::exit(1);
        });
        m_Timer.start(10000);
    }
    bool Fired() const { return m_Fired; }

private:
    QTimer m_Timer;
    bool m_Fired = false;
};

} // namespace

class TestEventLoops : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Registry().Clear();
        QCOMPARE(Registry().Count(), 0);
    }

    // The loop object: a parentless QObject with the one signal QuitLoop().
    void loopObject()
    {
        const QMetaObject& meta = KyEventLoop::staticMetaObject;
        QCOMPARE(meta.className(), "KyEventLoop");
        QCOMPARE(meta.superClass(), &QObject::staticMetaObject);
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 1);
        QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("QuitLoop()"));
        QCOMPARE(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
        QCOMPARE(meta.propertyCount(), meta.propertyOffset());

        const KyEventLoop loop(-3);
        QCOMPARE(loop.parent(), static_cast<QObject*>(nullptr));
        QCOMPARE(loop.GetLoopId(), -3);
        QCOMPARE(loop.GetExitCode(), 0);
    }

    void exitEndsTheLoop()
    {
        Watchdog watchdog;
        bool registeredWhileRunning = false;
        Later([&] {
            registeredWhileRunning = Registry().Contains(7);
            Registry().Exit(7, 3);
            QVERIFY(!Registry().Contains(7));
        });
        QCOMPARE(Registry().Execute(7), 3);
        QVERIFY(registeredWhileRunning);
        QVERIFY(!Registry().Contains(7));
        QVERIFY(!watchdog.Fired());
    }

    void exitCodePassesUnchanged_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("zero") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("negative") << -1;
        QTest::newRow("large negative") << -40000;
        QTest::newRow("minimum") << INT_MIN;
        QTest::newRow("maximum") << INT_MAX;
    }

    void exitCodePassesUnchanged()
    {
        QFETCH(int, code);
        Watchdog watchdog;
        Later([code] { Registry().Exit(-5, code); });
        QCOMPARE(Registry().Execute(-5), code);
        QVERIFY(!watchdog.Fired());
    }

    // Ending the outer loop first: its code is stored and its entry removed at
    // once, but it returns only after the inner loop has.
    void nestedLoopsEndInnerFirst()
    {
        Watchdog watchdog;
        QStringList order;
        Later([&] {
            Later([&] {
                Registry().Exit(1, 5);
                QVERIFY(!Registry().Contains(1));
                QVERIFY(Registry().Contains(2));
                Later([&] {
                    order << QStringLiteral("exit 2");
                    Registry().Exit(2, 0);
                });
            });
            const int inner = Registry().Execute(2);
            order << QStringLiteral("inner returned %1").arg(inner);
        });
        const int outer = Registry().Execute(1);
        order << QStringLiteral("outer returned %1").arg(outer);
        QCOMPARE(order, QStringList({QStringLiteral("exit 2"), QStringLiteral("inner returned 0"),
                                     QStringLiteral("outer returned 5")}));
        QCOMPARE(Registry().Count(), 0);
        QVERIFY(!watchdog.Fired());
    }

    void nestedLoopsEndInOrder()
    {
        Watchdog watchdog;
        QStringList order;
        Later([&] {
            Later([&] { Registry().Exit(2, 22); });
            order << QStringLiteral("inner returned %1").arg(Registry().Execute(2));
            QVERIFY(Registry().Contains(1));
            Later([&] { Registry().Exit(1, 11); });
        });
        order << QStringLiteral("outer returned %1").arg(Registry().Execute(1));
        QCOMPARE(order, QStringList({QStringLiteral("inner returned 22"), QStringLiteral("outer returned 11")}));
        QVERIFY(!watchdog.Fired());
    }

    // An Exit that comes before its loop has no effect on the later loop.
    void exitBeforeExecute()
    {
        Watchdog watchdog;
        Registry().Exit(9, 4);
        QVERIFY(!Registry().Contains(9));
        bool ranInside = false;
        Later([&] {
            ranInside = true;
            Registry().Exit(9, 6);
        });
        QCOMPARE(Registry().Execute(9), 6);
        QVERIFY(ranInside);
        QVERIFY(!watchdog.Fired());
    }

    void secondExitDoesNothing()
    {
        Watchdog watchdog;
        Later([] {
            Registry().Exit(4, 8);
            Registry().Exit(4, 9);
        });
        QCOMPARE(Registry().Execute(4), 8);
        Registry().Exit(4, 10);
        QVERIFY(!Registry().Contains(4));
        QVERIFY(!watchdog.Fired());
    }

    // Qt ends every loop when the application quits: the wait returns 0 and
    // the entry stays until Exit removes it, destroying the loop object.
    void exitOnALoopQtHasEnded()
    {
        int result = -1;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            result = Registry().Execute(11);
        });
        // The application's own loop, so that quitting ends it as well as ours.
        QCoreApplication::exec();
        QCOMPARE(result, 0);
        QVERIFY(Registry().Contains(11));
        QPointer<KyEventLoop> loop = Registry().Find(11);
        QVERIFY(!loop.isNull());
        QCOMPARE(loop->GetLoopId(), 11);

        Registry().Exit(11, 8);
        QVERIFY(!Registry().Contains(11));
        QVERIFY(loop.isNull());
    }

    // Clear ends the loops that still run with code 0, innermost first; a loop
    // already given its code by Exit keeps it.
    void clearEndsRunningLoops()
    {
        Watchdog watchdog;
        QStringList order;
        Later([&] {
            Later([&] {
                Later([&] {
                    Registry().Exit(1, 5);
                    QCOMPARE(Registry().Count(), 2);
                    Registry().Clear();
                    QCOMPARE(Registry().Count(), 0);
                });
                order << QStringLiteral("3 returned %1").arg(Registry().Execute(3));
            });
            order << QStringLiteral("2 returned %1").arg(Registry().Execute(2));
        });
        order << QStringLiteral("1 returned %1").arg(Registry().Execute(1));
        QCOMPARE(order, QStringList({QStringLiteral("3 returned 0"), QStringLiteral("2 returned 0"),
                                     QStringLiteral("1 returned 5")}));
        QVERIFY(!watchdog.Fired());
    }

    void clearWithoutLoops()
    {
        Registry().Clear();
        QCOMPARE(Registry().Count(), 0);
    }

    // A second loop under an id whose loop still runs ends the earlier one
    // with code 0; the earlier one returns after the new one has.
    void executeWithARunningId()
    {
        Watchdog watchdog;
        QStringList order;
        Later([&] {
            Later([&] {
                QCOMPARE(Registry().Count(), 1);
                Registry().Exit(3, 9);
            });
            order << QStringLiteral("second returned %1").arg(Registry().Execute(3));
        });
        order << QStringLiteral("first returned %1").arg(Registry().Execute(3));
        QCOMPARE(order, QStringList({QStringLiteral("second returned 9"), QStringLiteral("first returned 0")}));
        QCOMPARE(Registry().Count(), 0);
        QVERIFY(!watchdog.Fired());
    }

    // Events keep flowing inside a nested loop.
    void eventsAreProcessedInside()
    {
        Watchdog watchdog;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 3)
                Registry().Exit(12, 1);
        });
        timer.start(5);
        QCOMPARE(Registry().Execute(12), 1);
        QCOMPARE(ticks, 3);
        QVERIFY(!watchdog.Fired());
    }
};

QTEST_MAIN(TestEventLoops)
#include "tst_event_loops.moc"
