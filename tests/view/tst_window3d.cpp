// KyWindow3d against the platform's journal: construction, drawing, sizing,
// scene operations, commands, destruction and the translation of input.
#include "ViewJournal.h"

#include <KyWindow3d.h>

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/Probe.h>
#include <VelmoraAPI/SceneNode.h>
#include <VelmoraAPI/TopoShape.h>

#include <QtTest>
#include <QtWidgets>

#include <memory>

using Tarvo::API::EntitySceneNode;
using Tarvo::API::Probe;
using Tarvo::API::SceneNode;
using Tarvo::API::TopoShape;
using Tarvo::QtUi::KyWindow3d;
using namespace ViewJournal;

namespace {

// One Qt event to deliver to the widget.
struct EventSpec
{
    // The kind decides which fields Send reads: the mouse kinds take position, button, buttons and
    // modifiers; Wheel takes the two deltas instead of button; the key kinds take only key,
    // modifiers and autoRepeat. Fields that don't belong to the kind are ignored.
    enum Kind { Press, Release, DoubleClick, Move, Wheel, KeyPress, KeyRelease };
    Kind kind = Press;
    QPointF position;
    Qt::MouseButton button = Qt::NoButton;
    // The buttons held once the event has happened, as Qt reports them, while button is the one
    // that caused the event.
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPoint angleDelta;
    QPoint pixelDelta;
    int key = 0;
    bool autoRepeat = false;
};

// Nothing here derives buttons from button, so the caller has to keep to Qt's convention: a press
// includes the pressed button in buttons, and a release leaves the released one out. A left click
// is therefore Press with LeftButton in both, then Release with LeftButton and None.
EventSpec Mouse(EventSpec::Kind kind, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    EventSpec e;
    e.kind = kind;
    e.position = position;
    e.button = button;
    e.buttons = buttons;
    e.modifiers = modifiers;
    return e;
}

// A wheel event has no causing button, so button stays NoButton. The angle delta is in eighths of
// a degree, 120 being one notch of a common wheel; the pixel delta is null unless a row imitates a
// touchpad.
EventSpec Wheel(QPointF position, QPoint angleDelta, Qt::MouseButtons buttons = Qt::NoButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint pixelDelta = QPoint())
{
    EventSpec e;
    e.kind = EventSpec::Wheel;
    e.position = position;
    e.angleDelta = angleDelta;
    e.pixelDelta = pixelDelta;
    e.buttons = buttons;
    e.modifiers = modifiers;
    return e;
}

// Position and buttons keep their defaults, since a key event carries neither.
EventSpec Key(EventSpec::Kind kind, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    EventSpec e;
    e.kind = kind;
    e.key = key;
    e.modifiers = modifiers;
    e.autoRepeat = autoRepeat;
    return e;
}

// Delivers the event the way Qt delivers it to a widget.
void Send(QWidget* widget, const EventSpec& e)
{
    // sendEvent delivers synchronously, so each event can live on the stack and its effect on the
    // journal can be read as soon as Send returns, without running the event loop.
    switch (e.kind) {
    case EventSpec::Press:
    case EventSpec::Release:
    case EventSpec::DoubleClick:
    case EventSpec::Move: {
        const QEvent::Type type = e.kind == EventSpec::Press ? QEvent::MouseButtonPress
                                : e.kind == EventSpec::Release ? QEvent::MouseButtonRelease
                                : e.kind == EventSpec::DoubleClick ? QEvent::MouseButtonDblClick
                                : QEvent::MouseMove;
        // Only the widget's origin goes through mapToGlobal, in whole pixels, and the local
        // position is added afterwards. This keeps fractions such as 10.5 in both positions, which
        // the rounding rows of input_data depend on.
        QMouseEvent event(type, e.position, QPointF(widget->mapToGlobal(QPoint(0, 0))) + e.position, e.button, e.buttons, e.modifiers);
        QApplication::sendEvent(widget, &event);
        break;
    }
    case EventSpec::Wheel: {
        // No scroll phase and not inverted, as from a plain mouse wheel.
        QWheelEvent event(e.position, QPointF(widget->mapToGlobal(QPoint(0, 0))) + e.position, e.pixelDelta, e.angleDelta, e.buttons,
                          e.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        break;
    }
    case EventSpec::KeyPress:
    case EventSpec::KeyRelease: {
        // The text is left empty, so the key code is all the widget has to identify the key.
        QKeyEvent event(e.kind == EventSpec::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease, e.key, e.modifiers,
                        QString(), e.autoRepeat);
        QApplication::sendEvent(widget, &event);
        break;
    }
    }
}

// A parent that notes every input event passed on to it.
class RecordingParent : public QWidget
{
public:
    // Stays at 0 as long as the child accepts what it is sent, because Qt offers an ignored mouse,
    // wheel or key event to the parent widget next.
    int received = 0;

protected:
    // These overrides don't call the base class, whose handlers would ignore the event, so each
    // arrival is counted here and goes no further up.
    void mousePressEvent(QMouseEvent*) override { ++received; }
    void mouseReleaseEvent(QMouseEvent*) override { ++received; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++received; }
    void mouseMoveEvent(QMouseEvent*) override { ++received; }
    void wheelEvent(QWheelEvent*) override { ++received; }
    void keyPressEvent(QKeyEvent*) override { ++received; }
    void keyReleaseEvent(QKeyEvent*) override { ++received; }
};

// A sequence of events for one table row (a plain type for the meta-type
// system, not a registered container).
struct EventList : QVector<EventSpec>
{
    using QVector<EventSpec>::QVector;
};

const Qt::MouseButtons None = Qt::NoButton;
// Whole coordinates, so that mouse rounding and wheel truncation both give 10,20 and rows about
// something else don't depend on either.
const QPointF At(10, 20);

} // namespace

// Has to stand outside the unnamed namespace, because the macro specializes a Qt template at
// global scope. Without the declaration of EventList, the test table could not hold it as a column
// or fetch it back.
Q_DECLARE_METATYPE(EventSpec)
Q_DECLARE_METATYPE(EventList)

class TestWindow3d : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so recording is on before any widget is built
    // and the calls made by constructors can be read too.
    void initTestCase()
    {
        Probe::SetRecording(true);
    }

    // Runs before every test function and again before every data row, so a row never sees the
    // calls of the one before it. Tests that clear the journal once more do so to drop the calls
    // of their own setup.
    void init()
    {
        Probe::ClearJournal();
    }

    // The event loop never runs in this test, so no timer tick or paint event can add to the calls
    // being compared.
    void construction()
    {
        KyWindow3d widget;
        QVERIFY(widget.GetView().IsValid());

        // The platform got the widget's own native window and a 100 x 100
        // size, then the axes were switched on; nothing else reached the view
        // before events ran.
        const QStringList names{QStringLiteral("CreateView"), QStringLiteral("ShowCoordinateAxis"), QStringLiteral("OnSize"),
                                QStringLiteral("OnTimer"), QStringLiteral("Redraw"), QStringLiteral("RequestDraw"),
                                QStringLiteral("OnDestroy")};
        // The filter also names calls that must not have happened, such as OnSize and Redraw, so
        // the comparison proves their absence as well as the order of the two expected ones.
        QCOMPARE(Calls(Probe::Journal(), names),
                 QStringList({QStringLiteral("CreateView %1 100 100").arg(widget.internalWinId()),
                              QStringLiteral("ShowCoordinateAxis true")}));
        // Unlike winId(), internalWinId() doesn't create a native window on demand, so a value
        // other than 0 shows that the constructor has already made one.
        QVERIFY(widget.internalWinId() != 0);
        QCOMPARE(Probe::ViewWindow(widget.GetView()), long(widget.internalWinId()));

        // Qt paints nothing itself on a widget with this attribute when paintEngine() returns
        // null, so the two belong together.
        QVERIFY(widget.testAttribute(Qt::WA_PaintOnScreen));
        QVERIFY(widget.testAttribute(Qt::WA_NoSystemBackground));
        QVERIFY(widget.autoFillBackground());
        QCOMPARE(widget.focusPolicy(), Qt::WheelFocus);
        QVERIFY(widget.hasMouseTracking());
        // The virtual functions are called through QWidget, where they are public whatever access
        // the overrides have.
        QWidget& base = widget;
        QVERIFY(base.paintEngine() == nullptr);
        QCOMPARE(base.sizeHint(), QSize(800, 600));
        QCOMPARE(base.minimumSizeHint(), QSize(50, 50));
    }

    void parentIsKept()
    {
        QWidget parent;
        // The parent owns the widget and deletes it when it goes out of scope.
        auto* widget = new KyWindow3d(&parent);
        QCOMPARE(widget->parentWidget(), &parent);
        QVERIFY(!widget->isWindow());
    }

    void resizePassesTheRealSize()
    {
        KyWindow3d widget;
        widget.resize(640, 480);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Other sizes in between are tolerated, but the first one the view hears of and the one it
        // is left with must both be the requested size.
        const QStringList sizes = ViewCalls(widget.GetView(), {QStringLiteral("OnSize")});
        QVERIFY(!sizes.isEmpty());
        QCOMPARE(sizes.first(), QStringLiteral("OnSize 640 480"));
        QCOMPARE(sizes.last(), QStringLiteral("OnSize 640 480"));

        widget.resize(321, 123);
        // A shown window may get its new size only after events have run, hence the retrying
        // comparison. The journal isn't cleared before it, so the earlier OnSize calls keep the
        // list from being empty and last() is valid from the first try.
        QTRY_COMPARE(ViewCalls(widget.GetView(), {QStringLiteral("OnSize")}).last(), QStringLiteral("OnSize 321 123"));
    }

    // Painting is left to the platform: a paint event only asks for a draw.
    void paintRequestsADraw()
    {
        KyWindow3d widget;
        widget.resize(200, 150);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Showing the window can cause paint events of its own, so the journal is emptied only
        // once the window is exposed. The event sent next is then the only source of the one
        // RequestDraw expected.
        Probe::ClearJournal();
        QPaintEvent paint(QRect(0, 0, 200, 150));
        QApplication::sendEvent(&widget, &paint);
        QCOMPARE(ViewCalls(widget.GetView(), {QStringLiteral("RequestDraw")}), QStringList{QStringLiteral("RequestDraw true")});
    }

    // Ticks come every 50 ms, hidden or not: OnTimer(false) then Redraw.
    void timerTicks()
    {
        // The widget is never shown, which is what covers the hidden case.
        KyWindow3d widget;
        const QStringList tick{QStringLiteral("OnTimer"), QStringLiteral("Redraw")};
        // Twenty calls are ten ticks, about half a second at 50 ms each; the ten second limit only
        // leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(ViewCalls(widget.GetView(), tick).size() >= 20, 10000);
        // More ticks may have arrived by now. The list is cut to an even number of calls so that
        // the loop can step through whole OnTimer and Redraw pairs.
        const QStringList calls = ViewCalls(widget.GetView(), tick).mid(0, 20);
        for (int i = 0; i < calls.size(); i += 2) {
            QCOMPARE(calls.at(i), QStringLiteral("OnTimer false"));
            QCOMPARE(calls.at(i + 1), QStringLiteral("Redraw"));
        }
    }

    void tickSlot()
    {
        KyWindow3d widget;
        Probe::ClearJournal();
        // Called directly and without running the event loop, so the timer can't add a tick and
        // the unfiltered journal must hold exactly one pair.
        widget.OnDrawTimerTick();
        QCOMPARE(ViewCalls(widget.GetView()), QStringList({QStringLiteral("OnTimer false"), QStringLiteral("Redraw")}));
    }

    void sceneOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");

        // The number after AddNode is the node's id: 5 is set by the test on its own node, and 42
        // is passed to ShowGeometry. An empty list means that neither a node nor a draw request
        // reached the view. Removing a node expects no RequestDraw.
        QTest::newRow("show node") << "show" << QStringList{QStringLiteral("AddNode 5"), QStringLiteral("RequestDraw true")};
        QTest::newRow("show null node") << "show null" << QStringList();
        QTest::newRow("show geometry") << "geometry" << QStringList{QStringLiteral("AddNode 42"), QStringLiteral("RequestDraw true")};
        QTest::newRow("show null geometry") << "geometry null" << QStringList();
        QTest::newRow("remove node") << "remove" << QStringList{QStringLiteral("RemoveNode 5")};
    }

    void sceneOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);

        KyWindow3d widget;
        SceneNode node = SceneNode::Create();
        node.SetId(5);
        // The node has to be in the scene before it can be removed. It is shown before the journal
        // is cleared, so its AddNode and RequestDraw don't appear in the row's result.
        if (operation == QLatin1String("remove"))
            widget.ShowSceneNode(node);
        // Taken after the optional node above, so the null rows can show that the count doesn't
        // change.
        const int nodesBefore = widget.GetView().GetSceneManager().GetNodeCount();
        Probe::ClearJournal();

        // A new row needs a branch of its own here, since an operation that matches none of them
        // leaves the journal empty.
        if (operation == QLatin1String("show")) {
            widget.ShowSceneNode(node);
            QCOMPARE(widget.FindSceneNode(5), node);
        } else if (operation == QLatin1String("show null")) {
            widget.ShowSceneNode(SceneNode());
            QCOMPARE(widget.GetView().GetSceneManager().GetNodeCount(), nodesBefore);
        } else if (operation == QLatin1String("geometry")) {
            const EntitySceneNode shown = widget.ShowGeometry(TopoShape::MakeBox(1, 2, 3), 42, 0.1f);
            QVERIFY(!shown.IsNull());
            QCOMPARE(shown.GetId(), 42);
            QVERIFY(shown.GetMesh() != nullptr);
            // QCOMPARE wants both sides to have the same type, so the entity node is compared as
            // the SceneNode it derives from.
            QCOMPARE(widget.FindSceneNode(42), static_cast<const SceneNode&>(shown));
        } else if (operation == QLatin1String("geometry null")) {
            const EntitySceneNode shown = widget.ShowGeometry(TopoShape(), 42, 0.1f);
            QVERIFY(shown.IsNull());
            QVERIFY(widget.FindSceneNode(42).IsNull());
            QCOMPARE(widget.GetView().GetSceneManager().GetNodeCount(), nodesBefore);
        } else if (operation == QLatin1String("remove")) {
            widget.RemoveSenceNode(node);
            QVERIFY(widget.FindSceneNode(5).IsNull());
        }

        // FindNode is left out on purpose: the FindSceneNode calls in the checks above are
        // recorded under that name and would end up in the result.
        const QStringList names{QStringLiteral("AddNode"), QStringLiteral("RemoveNode"), QStringLiteral("RequestDraw"),
                                QStringLiteral("Redraw"), QStringLiteral("OnSize")};
        QCOMPARE(ViewCalls(widget.GetView(), names), expected);
    }

    // Geometry shown in two views comes from the one shared converter and
    // lands in the right scene.
    void geometryInTwoViews()
    {
        KyWindow3d first;
        KyWindow3d second;
        // The ids differ between the views, so each one can be looked up in both scenes: found in
        // its own and null in the other.
        const EntitySceneNode a = first.ShowGeometry(TopoShape::MakeSphere(1.0f), 1, 0.05f);
        const EntitySceneNode b = second.ShowGeometry(TopoShape::MakeCylinder(1.0f, 2.0f), 2, 0.05f);
        QCOMPARE(first.FindSceneNode(1), static_cast<const SceneNode&>(a));
        QVERIFY(first.FindSceneNode(2).IsNull());
        QCOMPARE(second.FindSceneNode(2), static_cast<const SceneNode&>(b));
        QVERIFY(second.FindSceneNode(1).IsNull());
    }

    // The unknown rows expect false from ExecuteCommand, yet the call must still show up in the
    // journal, because it is the view that turns the command down.
    void executeCommand_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<bool>("handled");

        QTest::newRow("TopView") << "TopView" << QString() << true;
        QTest::newRow("ZoomToFit") << "ZoomToFit" << QString() << true;
        QTest::newRow("unknown") << "NoSuchCommand" << "a b" << false;
        QTest::newRow("case matters") << "topview" << QString() << false;
    }

    void executeCommand()
    {
        QFETCH(QString, id);
        QFETCH(QString, parameters);
        QFETCH(bool, handled);

        KyWindow3d widget;
        Probe::ClearJournal();
        QCOMPARE(widget.ExecuteCommand(id, parameters), handled);
        // WithArgs joins name, id and parameters with spaces, so empty parameters leave a trailing
        // one: "ExecuteCommand TopView " for the first row, and "ExecuteCommand NoSuchCommand a b"
        // for the unknown one.
        QStringList expected{QStringLiteral("ExecuteCommand ") + id};
        if (!parameters.isEmpty())
            expected.first() += QLatin1Char(' ') + parameters;
        else
            expected.first() += QLatin1Char(' ');
        QCOMPARE(ViewCalls(widget.GetView(), {QStringLiteral("ExecuteCommand")}), expected);
    }

    // As a slot, ExecuteCommand takes an action's execute(id, params) directly.
    void executeCommandIsASlot()
    {
        KyWindow3d widget;
        const int index = widget.metaObject()->indexOfSlot("ExecuteCommand(QString,QString)");
        QVERIFY(index >= 0);
        bool handled = false;
        // The widget lives in the calling thread, so the call is made directly and handled is
        // filled in by the time invokeMethod returns.
        QVERIFY(QMetaObject::invokeMethod(&widget, "ExecuteCommand", Q_RETURN_ARG(bool, handled),
                                          Q_ARG(QString, QStringLiteral("FrontView")), Q_ARG(QString, QString())));
        QVERIFY(handled);
        QVERIFY(widget.metaObject()->indexOfSlot("OnDrawTimerTick()") >= 0);
    }

    // The widget's own meta-object: no signals, the two slots in this order.
    void metaObject()
    {
        const QMetaObject& meta = KyWindow3d::staticMetaObject;
        QCOMPARE(meta.className(), "Tarvo::QtUi::KyWindow3d");
        QCOMPARE(meta.superClass(), &QWidget::staticMetaObject);
        // methodOffset() is the index of the first method the class adds to those it inherits, so
        // the difference counts its own methods. A signal or a further slot would change the
        // count, and indexes relative to the offset follow the declaration order.
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
        const QMetaMethod tick = meta.method(meta.methodOffset());
        const QMetaMethod execute = meta.method(meta.methodOffset() + 1);
        QCOMPARE(tick.methodSignature(), QByteArray("OnDrawTimerTick()"));
        QCOMPARE(execute.methodSignature(), QByteArray("ExecuteCommand(QString,QString)"));
        for (const QMetaMethod& slot : {tick, execute}) {
            QCOMPARE(slot.methodType(), QMetaMethod::Slot);
            QCOMPARE(slot.access(), QMetaMethod::Public);
        }
        QCOMPARE(execute.returnType(), int(QMetaType::Bool));
        // Count and offset are equal only when the class adds no property of its own.
        QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    }

    void destruction()
    {
        auto* widget = new KyWindow3d;
        // The id has to be read while the widget exists; afterwards it is the only way to pick the
        // view's calls out of the journal.
        const int id = Probe::ViewId(widget->GetView());
        QVERIFY(id != 0);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        Probe::ClearJournal();
        delete widget;
        const QStringList calls = CallsOfViewId(id);
        QCOMPARE(calls.filter(QStringLiteral("OnDestroy")).size(), 1);
        // Makes sure that the start index computed for mid() below isn't negative.
        QVERIFY(calls.size() >= 2);
        // The order matters: the view is told of its destruction while the widget still holds it,
        // and is released only after that. Other calls may come before these two.
        QCOMPARE(calls.mid(calls.size() - 2), QStringList({QStringLiteral("OnDestroy"), QStringLiteral("Released")}));
    }

    // A view the platform could not create: the widget lives, and painting,
    // sizing, ticks and destruction leave the view alone. The view is still
    // there (not null), so input reaches it.
    void invalidView()
    {
        // Must come before the constructor, since that is where the view is created. It affects
        // just the next creation, so later tests get a valid view again.
        Probe::FailNextCreateView();
        auto* widget = new KyWindow3d;
        QVERIFY(!widget->GetView().IsValid());
        QVERIFY(!widget->GetView().IsNull());
        const int id = Probe::ViewId(widget->GetView());
        Probe::ClearJournal();

        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QPaintEvent paint(QRect(0, 0, 300, 200));
        QApplication::sendEvent(widget, &paint);
        widget->OnDrawTimerTick();
        // At 50 ms a tick, this leaves time for two timer ticks on top of the one called directly.
        QTest::qWait(120);
        Send(widget, Mouse(EventSpec::Press, At, Qt::LeftButton, Qt::LeftButton));
        Send(widget, Key(EventSpec::KeyPress, Qt::Key_A));
        delete widget;

        // No names are given, so this is everything the view received: the two inputs and the
        // release. An OnSize, RequestDraw, OnTimer, Redraw or OnDestroy would each break the
        // comparison.
        QCOMPARE(CallsOfViewId(id), QStringList({QStringLiteral("OnLButtonDown"), QStringLiteral("OnKeyDown"),
                                                 QStringLiteral("Released")}));
    }

    // Scene operations and commands are still passed to an invalid view.
    void invalidViewStillTakesCommands()
    {
        Probe::FailNextCreateView();
        KyWindow3d widget;
        QVERIFY(!widget.GetView().IsValid());
        Probe::ClearJournal();
        widget.ExecuteCommand(QStringLiteral("TopView"), QString());
        SceneNode node = SceneNode::Create();
        node.SetId(4);
        widget.ShowSceneNode(node);
        widget.RemoveSenceNode(node);
        // The result isn't used; the call is made for its FindNode entry in the journal.
        widget.FindSceneNode(4);
        widget.ShowGeometry(TopoShape::MakeBox(1, 1, 1), 3, 0.1f);
        const QStringList names{QStringLiteral("ExecuteCommand"), QStringLiteral("AddNode"), QStringLiteral("RemoveNode"),
                                QStringLiteral("FindNode"), QStringLiteral("RequestDraw")};
        // Each AddNode is followed by a request to draw, while RemoveNode is not, the same as with
        // a valid view.
        QCOMPARE(ViewCalls(widget.GetView(), names),
                 QStringList({QStringLiteral("ExecuteCommand TopView "), QStringLiteral("AddNode 4"),
                              QStringLiteral("RequestDraw true"), QStringLiteral("RemoveNode 4"),
                              QStringLiteral("FindNode 4"), QStringLiteral("AddNode 3"),
                              QStringLiteral("RequestDraw true")}));
    }

    // Expected texts are in the form WithInput writes: name, position or "-", flags in the fixed
    // order LRMCSA, then delta and key, with whatever is zero or unset left out.
    void input_data()
    {
        using E = EventSpec;
        QTest::addColumn<EventList>("events");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("left click at 10,20")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton), Mouse(E::Release, At, Qt::LeftButton, None)}
            << QStringList{"OnLButtonDown 10,20 L", "OnButtonUp 10,20"};
        // The call for a press is chosen by the buttons held, not by the one just pressed: left
        // comes before right, and right before middle. Pressing right with left down has buttons L
        // and R, so it arrives as OnLButtonDown with LR.
        QTest::newRow("right while left is held")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton),
                          Mouse(E::Press, At, Qt::RightButton, Qt::LeftButton | Qt::RightButton)}
            << QStringList{"OnLButtonDown 10,20 L", "OnLButtonDown 10,20 LR"};
        // Each release arrives as OnButtonUp whichever button it was, with the buttons still held
        // as flags, here R.
        QTest::newRow("press left, press right, release left")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton),
                          Mouse(E::Press, At, Qt::RightButton, Qt::LeftButton | Qt::RightButton),
                          Mouse(E::Release, At, Qt::LeftButton, Qt::RightButton)}
            << QStringList{"OnLButtonDown 10,20 L", "OnLButtonDown 10,20 LR", "OnButtonUp 10,20 R"};
        QTest::newRow("right click")
            << EventList{Mouse(E::Press, At, Qt::RightButton, Qt::RightButton), Mouse(E::Release, At, Qt::RightButton, None)}
            << QStringList{"OnRButtonDown 10,20 R", "OnButtonUp 10,20"};
        QTest::newRow("middle alone")
            << EventList{Mouse(E::Press, At, Qt::MiddleButton, Qt::MiddleButton), Mouse(E::Release, At, Qt::MiddleButton, None)}
            << QStringList{"OnMButtonDown 10,20 M", "OnButtonUp 10,20"};
        // Right is held when middle goes down, so the press arrives as OnRButtonDown with RM.
        QTest::newRow("middle while right is held")
            << EventList{Mouse(E::Press, At, Qt::MiddleButton, Qt::RightButton | Qt::MiddleButton),
                          Mouse(E::Release, At, Qt::MiddleButton, Qt::RightButton)}
            << QStringList{"OnRButtonDown 10,20 RM", "OnButtonUp 10,20 R"};
        // With none of left, right and middle held there is no call to choose for the press, so
        // only the release reaches the view.
        QTest::newRow("extra button only")
            << EventList{Mouse(E::Press, At, Qt::XButton1, Qt::XButton1), Mouse(E::Release, At, Qt::XButton1, None)}
            << QStringList{"OnButtonUp 10,20"};
        // The extra button has no flag and no call of its own; the held left button alone makes
        // this another OnLButtonDown.
        QTest::newRow("extra button while left is held")
            << EventList{Mouse(E::Press, At, Qt::XButton2, Qt::LeftButton | Qt::XButton2)}
            << QStringList{"OnLButtonDown 10,20 L"};
        // Qt sends a double click event in place of the second press, and the view gets it as an
        // ordinary button down, so its downs and ups stay paired.
        QTest::newRow("double click")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton), Mouse(E::Release, At, Qt::LeftButton, None),
                          Mouse(E::DoubleClick, At, Qt::LeftButton, Qt::LeftButton), Mouse(E::Release, At, Qt::LeftButton, None)}
            << QStringList{"OnLButtonDown 10,20 L", "OnButtonUp 10,20", "OnLButtonDown 10,20 L", "OnButtonUp 10,20"};
        // Halves go up: 10.5 becomes 11, 20.5 becomes 21 and 0.5 becomes 1, while 19.4 becomes 19
        // and 10.49 becomes 10.
        QTest::newRow("mouse positions are rounded")
            << EventList{Mouse(E::Press, QPointF(10.5, 20.5), Qt::LeftButton, Qt::LeftButton),
                          Mouse(E::Move, QPointF(10.5, 19.4), Qt::NoButton, Qt::LeftButton),
                          Mouse(E::Release, QPointF(10.49, 0.5), Qt::LeftButton, None)}
            << QStringList{"OnLButtonDown 11,21 L", "OnMouseMove 11,19 L", "OnButtonUp 10,1"};
        // Fractions are cut toward zero, unlike mouse positions: 20.9 gives 20, 3.99 gives 3, and
        // -0.7 gives 0 where rounding would give -1.
        QTest::newRow("wheel positions are truncated")
            << EventList{Wheel(QPointF(10.5, 20.9), QPoint(0, 120)), Wheel(QPointF(-0.7, 3.99), QPoint(0, 120))}
            << QStringList{"OnMouseWheel 10,20 d=120", "OnMouseWheel 0,3 d=120"};
        QTest::newRow("move without a button")
            << EventList{Mouse(E::Move, QPointF(30, 40), Qt::NoButton, None)}
            << QStringList{"OnMouseMove 30,40"};
        QTest::newRow("move with ctrl and left")
            << EventList{Mouse(E::Move, QPointF(30, 40), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier)}
            << QStringList{"OnMouseMove 30,40 LC"};
        // The letter order comes from WithInput, not from the event. Meta and keypad have no
        // letter there, so the row shows that neither turns up as one of the other flags.
        QTest::newRow("modifiers in order, meta and keypad dropped")
            << EventList{Mouse(E::Move, QPointF(1, 2), Qt::NoButton, Qt::LeftButton | Qt::RightButton | Qt::MiddleButton,
                                Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier)}
            << QStringList{"OnMouseMove 1,2 LRMCSA"};
        QTest::newRow("meta alone")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton, Qt::MetaModifier)}
            << QStringList{"OnLButtonDown 10,20 L"};
        QTest::newRow("shift with press and release")
            << EventList{Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier),
                          Mouse(E::Release, At, Qt::LeftButton, None, Qt::ShiftModifier)}
            << QStringList{"OnLButtonDown 10,20 LS", "OnButtonUp 10,20 S"};
        QTest::newRow("wheel away and toward")
            << EventList{Wheel(At, QPoint(0, 120)), Wheel(At, QPoint(0, -120))}
            << QStringList{"OnMouseWheel 10,20 d=120", "OnMouseWheel 10,20 d=-120"};
        // The view gets the angle delta of 15; the pixel delta of 4 is not used.
        QTest::newRow("touchpad delta")
            << EventList{Wheel(At, QPoint(0, 15), None, Qt::NoModifier, QPoint(0, 4))}
            << QStringList{"OnMouseWheel 10,20 d=15"};
        // The vertical component is 0 here, so the horizontal one is passed on with its sign.
        QTest::newRow("horizontal wheel")
            << EventList{Wheel(At, QPoint(120, 0)), Wheel(At, QPoint(-120, 0))}
            << QStringList{"OnMouseWheel 10,20 d=120", "OnMouseWheel 10,20 d=-120"};
        // Turns with both components: the larger one is the delta, the
        // vertical one when both are as large.
        QTest::newRow("diagonal wheel, larger component")
            << EventList{Wheel(At, QPoint(-200, 120)), Wheel(At, QPoint(30, -90))}
            << QStringList{"OnMouseWheel 10,20 d=-200", "OnMouseWheel 10,20 d=-90"};
        // Sizes are compared without their signs: 120 and -120 tie, so the vertical -120 is the
        // delta, and (-60, 60) gives 60.
        QTest::newRow("diagonal wheel, tie goes to vertical")
            << EventList{Wheel(At, QPoint(120, -120)), Wheel(At, QPoint(-60, 60))}
            << QStringList{"OnMouseWheel 10,20 d=-120", "OnMouseWheel 10,20 d=60"};
        QTest::newRow("alt with the wheel")
            << EventList{Wheel(At, QPoint(0, -120), None, Qt::AltModifier)}
            << QStringList{"OnMouseWheel 10,20 A d=-120"};
        QTest::newRow("wheel with a button held")
            << EventList{Wheel(At, QPoint(0, 120), Qt::MiddleButton, Qt::ControlModifier)}
            << QStringList{"OnMouseWheel 10,20 MC d=120"};
        // Key calls carry neither position nor modifier flags: Ctrl is down, yet the text has "-"
        // and no C. The key is Qt's own code, 0x41 for Key_A.
        QTest::newRow("ctrl+a")
            << EventList{Key(E::KeyPress, Qt::Key_A, Qt::ControlModifier), Key(E::KeyRelease, Qt::Key_A, Qt::ControlModifier)}
            << QStringList{"OnKeyDown - k=0x41", "OnKeyUp - k=0x41"};
        QTest::newRow("ctrl alone")
            << EventList{Key(E::KeyPress, Qt::Key_Control, Qt::ControlModifier), Key(E::KeyRelease, Qt::Key_Control)}
            << QStringList{"OnKeyDown - k=0x1000021", "OnKeyUp - k=0x1000021"};
        // Each repeat arrives as one more OnKeyDown that looks just like the first.
        QTest::newRow("auto-repeated key")
            << EventList{Key(E::KeyPress, Qt::Key_Z), Key(E::KeyPress, Qt::Key_Z, Qt::NoModifier, true),
                          Key(E::KeyPress, Qt::Key_Z, Qt::NoModifier, true), Key(E::KeyRelease, Qt::Key_Z)}
            << QStringList{"OnKeyDown - k=0x5a", "OnKeyDown - k=0x5a", "OnKeyDown - k=0x5a", "OnKeyUp - k=0x5a"};
        // Qt uses Tab to move the focus only when neither Ctrl nor Alt is held, so this one goes
        // on to the widget as an ordinary key.
        QTest::newRow("ctrl+tab reaches the view")
            << EventList{Key(E::KeyPress, Qt::Key_Tab, Qt::ControlModifier)}
            << QStringList{"OnKeyDown - k=0x1000001"};
    }

    void input()
    {
        QFETCH(EventList, events);
        QFETCH(QStringList, expected);

        RecordingParent parent;
        auto* widget = new KyWindow3d(&parent);
        widget->setGeometry(0, 0, 200, 200);
        parent.resize(200, 200);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Anything recorded while the window was being shown is dropped, so the row sees only the
        // events it sends.
        Probe::ClearJournal();

        for (const EventSpec& e : events)
            Send(widget, e);
        // The whole list of input calls is compared, so an additional call fails the row just as a
        // missing one does.
        QCOMPARE(InputCalls(widget->GetView()), expected);
        // Handled by the widget: nothing is passed on to the parent.
        QCOMPARE(parent.received, 0);
    }

    // Tab and Shift+Tab belong to Qt's focus handling when there is somewhere
    // to move the focus to.
    void tabMovesTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab.
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }

    void tabMovesTheFocus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* widget = new KyWindow3d;
        auto* edit = new QLineEdit;
        layout->addWidget(widget);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        widget->setFocus(Qt::OtherFocusReason);
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(widget));
        Probe::ClearJournal();

        Send(widget, Key(EventSpec::KeyPress, key, Qt::KeyboardModifiers(modifiers)));
        // With just two widgets in the focus chain, going forward and going back both end at the
        // line edit, so one check serves both rows.
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(edit));
        // The key was used up by the focus change and must not reach the view as well.
        QCOMPARE(InputCalls(widget->GetView()), QStringList());
    }

    // With nowhere else to move the focus to, Qt leaves Tab to the widget.
    void tabWithNowhereToGo()
    {
        KyWindow3d widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QApplication::setActiveWindow(&widget);
        widget.setFocus(Qt::OtherFocusReason);
        Probe::ClearJournal();
        // Qt looks for another widget to focus, finds none, and then handles Tab as an ordinary
        // key press.
        Send(&widget, Key(EventSpec::KeyPress, Qt::Key_Tab));
        QCOMPARE(widget.focusWidget(), static_cast<QWidget*>(&widget));
        QCOMPARE(InputCalls(widget.GetView()), QStringList{QStringLiteral("OnKeyDown - k=0x1000001")});
    }

    // A click gives the widget the focus, so the keys that follow reach the view.
    void clickTakesTheFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit;
        auto* widget = new KyWindow3d;
        layout->addWidget(edit);
        layout->addWidget(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        // The focus starts on the line edit, so that finding it on the widget afterwards can only
        // be the work of the click.
        edit->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(widget));
    }

    // A widget whose view handle has been emptied through GetView(): input,
    // painting, sizing, ticks and destruction all leave the null view alone.
    void nullView()
    {
        auto* widget = new KyWindow3d;
        widget->resize(100, 100);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // GetView() returns a reference to the widget's own handle, so the assignment replaces it
        // with a null one.
        widget->GetView() = Tarvo::API::View3d();
        QVERIFY(widget->GetView().IsNull());
        // Cleared only after the handle has been emptied, so what the former view recorded up to
        // then doesn't count.
        Probe::ClearJournal();
        for (const EventSpec& e : AllInputKinds())
            Send(widget, e);
        widget->resize(120, 90);
        widget->OnDrawTimerTick();
        QTest::qWait(120);
        delete widget;
        // The entire journal is read, for there is no view left whose id could be used as a
        // filter. It must be empty, without even an OnDestroy or Released.
        QCOMPARE(Calls(Probe::Journal(), QStringList()), QStringList());
    }

private:
    // Covers each EventSpec kind at least once, and a press for each of the three buttons, since
    // they lead to different view calls. A new kind belongs here too. Being no slot, this isn't
    // run as a test.
    static EventList AllInputKinds()
    {
        using E = EventSpec;
        return {Mouse(E::Press, At, Qt::LeftButton, Qt::LeftButton),
                Mouse(E::Press, At, Qt::RightButton, Qt::RightButton),
                Mouse(E::Press, At, Qt::MiddleButton, Qt::MiddleButton),
                Mouse(E::DoubleClick, At, Qt::LeftButton, Qt::LeftButton),
                Mouse(E::Move, At, Qt::NoButton, Qt::LeftButton),
                Mouse(E::Release, At, Qt::LeftButton, None),
                Wheel(At, QPoint(0, 120)),
                Key(E::KeyPress, Qt::Key_A),
                Key(E::KeyRelease, Qt::Key_A)};
    }
};

// With QtWidgets included, this main creates the QApplication that the widgets need before any
// test runs.
QTEST_MAIN(TestWindow3d)
#include "tst_window3d.moc"
