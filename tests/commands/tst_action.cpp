/*
 * Checks that an action carries a command id with parameters and emits both through its execute
 * signal when triggered. The tests build their own actions and attach a QSignalSpy before the step
 * under test, since a spy records only later emissions. Further checks cover the declared
 * meta-object interface and the rule that updating the state runs no command.
 */
#include <KyAction.h>

#include <QSignalSpy>
#include <QtTest>

using Tarvo::QtUi::KyAction;

class TestAction : public QObject
{
    Q_OBJECT

private slots:
    void metaObject();
    void emitsItsCommandOnEveryTrigger();
    void checkStateIsNotPartOfTheCommand();
    // Qt Test runs a slot ending in _data first, to fill the table; the slot without the suffix
    // then runs once for each row.
    void keepsIdAndParametersExactly_data();
    void keepsIdAndParametersExactly();
    void updateState_data();
    void updateState();
};

// The signal, then the private slot, and nothing else of its own.
void TestAction::metaObject()
{
    const QMetaObject& meta = KyAction::staticMetaObject;
    QCOMPARE(meta.className(), "Tarvo::QtUi::KyAction");
    QCOMPARE(meta.superClass(), &QAction::staticMetaObject);
    // The offset skips the methods inherited from QAction, so only the class's own are counted.
    // The meta-object lists signals before slots, which fixes the two indices used below.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
    const QMetaMethod signal = meta.method(meta.methodOffset());
    QCOMPARE(signal.methodSignature(), QByteArray("execute(QString,QString)"));
    QCOMPARE(signal.methodType(), QMetaMethod::Signal);
    const QMetaMethod slot = meta.method(meta.methodOffset() + 1);
    QCOMPARE(slot.methodSignature(), QByteArray("ExecuteCommand()"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Private);
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 0);

    // The constructor sets none of the action's own properties.
    QObject parent;
    // Declared after its parent, the action is destroyed first and leaves the parent's child list,
    // so it is not deleted twice.
    KyAction action(&parent, QStringLiteral("Open"), QStringLiteral("p"));
    QCOMPARE(action.parent(), &parent);
    QVERIFY(action.text().isEmpty());
    QVERIFY(action.icon().isNull());
    QVERIFY(action.shortcut().isEmpty());
    QVERIFY(!action.isCheckable());
}

void TestAction::emitsItsCommandOnEveryTrigger()
{
    KyAction action(nullptr, QStringLiteral("Open"), QString());
    QSignalSpy spy(&action, SIGNAL(execute(QString, QString)));
    QCOMPARE(spy.count(), 0);
    action.trigger();
    action.trigger();
    QCOMPARE(spy.count(), 2);
    for (const QList<QVariant>& args : spy) {
        QCOMPARE(args.at(0).toString(), QStringLiteral("Open"));
        QCOMPARE(args.at(1).toString(), QString());
    }
}

void TestAction::checkStateIsNotPartOfTheCommand()
{
    KyAction action(nullptr, QStringLiteral("Grid"), QStringLiteral("on"));
    action.setCheckable(true);
    QSignalSpy spy(&action, SIGNAL(execute(QString, QString)));
    // Triggering a checkable action toggles it: checked after the first trigger, unchecked after
    // the second, while both emissions stay equal.
    action.trigger();
    QVERIFY(action.isChecked());
    action.trigger();
    QVERIFY(!action.isChecked());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), spy.at(1));
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Grid"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("on"));
}

void TestAction::keepsIdAndParametersExactly_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("plain") << "TopView" << "";
    // Leading, trailing and doubled blanks would be lost if the action trimmed or simplified its
    // strings.
    QTest::newRow("case and blanks") << " zoom To " << "  1 2  ";
    QTest::newRow("non-ascii") << QStringLiteral("Größe") << QStringLiteral("ü");
}

void TestAction::keepsIdAndParametersExactly()
{
    QFETCH(QString, id);
    QFETCH(QString, parameters);
    KyAction action(nullptr, id, parameters);
    QCOMPARE(action.GetCommandId(), id);
    QCOMPARE(action.GetParameters(), parameters);
    QSignalSpy spy(&action, SIGNAL(execute(QString, QString)));
    action.trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), id);
    QCOMPARE(spy.at(0).at(1).toString(), parameters);
}

void TestAction::updateState_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("visible");
    QTest::newRow("checkable, disabled, checked") << true << false << true << true;
    // Asks for checked on an action that cannot be checked: the expected state is false && true,
    // thus false.
    QTest::newRow("not checkable ignores check") << false << false << true << true;
    QTest::newRow("checkable, hidden") << true << true << false << false;
}

void TestAction::updateState()
{
    QFETCH(bool, checkable);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, visible);
    KyAction action(nullptr, QStringLiteral("Grid"), QString());
    action.setCheckable(checkable);
    QSignalSpy spy(&action, SIGNAL(execute(QString, QString)));
    action.UpdateState(enabled, checked, visible);
    // QAction keeps a hidden action disabled.
    QCOMPARE(action.isEnabled(), enabled && visible);
    QCOMPARE(action.isChecked(), checkable && checked);
    QCOMPARE(action.isVisible(), visible);
    // Menus and toolbars may refresh their state at any time; an emission here would run the
    // command without a click.
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestAction)
#include "tst_action.moc"
