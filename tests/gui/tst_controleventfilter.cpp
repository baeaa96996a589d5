/*
 * Checks which Qt events the filter hands to handlers registered with on(), at which point, and
 * whether the control still receives them. The helpers build events that are sent synchronously;
 * handlers note their calls, while Recorder notes what got past the filter. A handler takes an
 * event by returning true, but paint, enter, leave and focus events go on regardless. A taken
 * press also claims the drag and release that follow, so those tests depend on the order of
 * sending. For a scroll area, the viewport and the area share one registration and must not cause
 * a second call.
 */
#include "gui/windows/ControlEventFilter.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

#include <memory>

using Event = ControlEventFilter::Event;

namespace {

// A control that notes every event that reaches it past the filters. It
// takes every drag, so that a drop comes to it.
class Recorder : public QWidget
{
public:
    Recorder() { setAcceptDrops(true); }
    // Types in order of arrival. Tests clear it just before sending, so that events from setting
    // up are not mistaken for the one under test.
    QList<QEvent::Type> seen;

protected:
    // Event filters run before this function, so a type missing from the list means that the
    // filter stopped the event.
    bool event(QEvent* event) override
    {
        seen << event->type();
        return QWidget::event(event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
};

// Qt delivers a drag's moves and its drop only where it entered and was accepted.
void enterBeforeDrop(QWidget* target, const QMimeData* data)
{
    // This enter event passes through the filter too, and can reach a DragOver handler if one is
    // already registered.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
}

// A scroll area whose viewport sits apart from its corner.
class Area : public QAbstractScrollArea
{
public:
    Area()
    {
        resize(100, 80);
        // The margins move the viewport at least 10 right and 20 down, so a point in the viewport
        // and the same point in the area have different coordinates.
        setViewportMargins(10, 20, 0, 0);
        viewport()->setAcceptDrops(true);
    }

protected:
    // A scroll area receives its viewport's drag events through its own handlers, so accepting
    // here also accepts a drag that enters the viewport.
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
};

// Names an event kind in a data row. The event itself is built later, inside the test, because a
// drag or drop needs mime data that lives as long as it does.
enum class Sent
{
    Press,
    DoubleClick,
    Key,
    DragEnter,
    DragMove,
    Drop,
    Paint,
    Enter,
    Leave,
    FocusIn,
    FocusOut,
};

// One Qt event of the kind, with the mime data a drag or drop carries.
std::unique_ptr<QEvent> make(Sent sent, const QMimeData* data)
{
    // The scroll area test compares against this same point, so the two must be changed together.
    const QPointF at(4, 6);
    switch (sent) {
    case Sent::Press:
        return std::make_unique<QMouseEvent>(
            QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    case Sent::DoubleClick:
        return std::make_unique<QMouseEvent>(
            QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    case Sent::Key:
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    case Sent::DragEnter:
        return std::make_unique<QDragEnterEvent>(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    case Sent::DragMove:
        return std::make_unique<QDragMoveEvent>(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    case Sent::Drop:
        return std::make_unique<QDropEvent>(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    case Sent::Paint:
        return std::make_unique<QPaintEvent>(QRect(0, 0, 10, 10));
    case Sent::Enter:
        return std::make_unique<QEnterEvent>(at, at, at);
    case Sent::Leave:
        return std::make_unique<QEvent>(QEvent::Leave);
    case Sent::FocusIn:
        return std::make_unique<QFocusEvent>(QEvent::FocusIn);
    case Sent::FocusOut:
        return std::make_unique<QFocusEvent>(QEvent::FocusOut);
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return nullptr;
}

// Qt reports no causing button for a move, so the button is set only for presses and releases, and
// held carries what is down at that moment. A drag is thus a move with the left button held, and a
// release passes no held button because it has just gone up.
QMouseEvent mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

} // namespace

// Test data columns accept only types known to Qt's meta-type system, and the declaration has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Sent)
Q_DECLARE_METATYPE(Event)

class TestControlEventFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takenOrPassedOn_data();
    void takenOrPassedOn();
    void dragAndReleaseFollowATakenPress_data();
    void dragAndReleaseFollowATakenPress();
    void moveWithoutAButtonGoesToMouseMove();
    void scrollAreaEventsReachTheAreaOnce_data();
    void scrollAreaEventsReachTheAreaOnce();
    void laterHandlerReplacesTheEarlierOne();
};

// Each row pairs the Qt event sent with the filter event it should arrive as. The two differ in
// places: a double-click arrives as MouseDown, and both entering and moving drags arrive as
// DragOver. Where registered is false, handlerTakes has no effect.
void TestControlEventFilter::takenOrPassedOn_data()
{
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<Event>("event");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("handlerTakes");
    QTest::addColumn<bool>("controlGetsIt");
    // clang-format off
    QTest::newRow("press taken") << Sent::Press << Event::MouseDown << true << true << false;
    QTest::newRow("press left to the control") << Sent::Press << Event::MouseDown << true << false << true;
    QTest::newRow("press without a handler") << Sent::Press << Event::MouseDown << false << false << true;
    QTest::newRow("double-click taken as a press") << Sent::DoubleClick << Event::MouseDown << true << true << false;
    QTest::newRow("key taken") << Sent::Key << Event::KeyDown << true << true << false;
    QTest::newRow("key left to the control") << Sent::Key << Event::KeyDown << true << false << true;
    QTest::newRow("key without a handler") << Sent::Key << Event::KeyDown << false << false << true;
    QTest::newRow("drag entering taken") << Sent::DragEnter << Event::DragOver << true << true << false;
    QTest::newRow("drag moving left to the control") << Sent::DragMove << Event::DragOver << true << false << true;
    QTest::newRow("drop taken") << Sent::Drop << Event::DropObject << true << true << false;
    QTest::newRow("drop left to the control") << Sent::Drop << Event::DropObject << true << false << true;
    QTest::newRow("drop without a handler") << Sent::Drop << Event::DropObject << false << false << true;
    // In this row and the four after it the handler returns true and the control still gets the
    // event, so the answer is ignored for these kinds.
    QTest::newRow("paint always goes on") << Sent::Paint << Event::Paint << true << true << true;
    QTest::newRow("enter always goes on") << Sent::Enter << Event::MouseEnter << true << true << true;
    QTest::newRow("leave always goes on") << Sent::Leave << Event::MouseExit << true << true << true;
    QTest::newRow("focus in always goes on") << Sent::FocusIn << Event::GotFocus << true << true << true;
    QTest::newRow("focus out always goes on") << Sent::FocusOut << Event::LostFocus << true << true << true;
    // clang-format on
}

void TestControlEventFilter::takenOrPassedOn()
{
    QFETCH(Sent, sent);
    QFETCH(Event, event);
    QFETCH(bool, registered);
    QFETCH(bool, handlerTakes);
    ControlEventFilter events;
    Recorder control;
    control.resize(40, 40);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    // Done before the handler is registered: the entering drag would also count as DragOver, and
    // the DragMove row would then see two calls instead of one.
    if (sent == Sent::Drop || sent == Sent::DragMove) {
        enterBeforeDrop(&control, &data);
    }
    int calls = 0;
    // Another event's handler keeps the control watched when this one has none.
    events.on(&control, event == Event::MouseExit ? Event::MouseEnter : Event::MouseExit, [](QEvent*, QPoint) {
        return true;
    });
    if (registered) {
        events.on(&control, event, [&](QEvent*, QPoint) {
            ++calls;
            return handlerTakes;
        });
    }
    // The event keeps a bare pointer to the mime data, which is declared earlier and so is
    // destroyed later.
    const std::unique_ptr<QEvent> qtEvent = make(sent, &data);
    const QEvent::Type type = qtEvent->type();
    control.seen.clear();
    QCoreApplication::sendEvent(&control, qtEvent.get());
    // Exactly one call for one event, whether the handler takes it or not.
    QCOMPARE(calls, registered ? 1 : 0);
    // QTEST reads the expected value from the named column itself, which is why that column is not
    // fetched above.
    QTEST(control.seen.contains(type), "controlGetsIt");
}

void TestControlEventFilter::dragAndReleaseFollowATakenPress_data()
{
    QTest::addColumn<bool>("pressTaken");
    QTest::newRow("taken press: the drag and the release are the handlers'") << true;
    QTest::newRow("press left to the control: so are the drag and the release") << false;
}

// The answer to the press decides for the whole gesture. The drag and release handlers both return
// false, yet after a taken press the control sees neither event; after a press left to the
// control, neither handler is called.
void TestControlEventFilter::dragAndReleaseFollowATakenPress()
{
    QFETCH(bool, pressTaken);
    ControlEventFilter events;
    Recorder control;
    control.resize(40, 40);
    QStringList handled;
    events.on(&control, Event::MouseDown, [&](QEvent*, QPoint at) {
        handled << QStringLiteral("down %1,%2").arg(at.x()).arg(at.y());
        return pressTaken;
    });
    events.on(&control, Event::MouseDrag, [&](QEvent*, QPoint at) {
        handled << QStringLiteral("drag %1,%2").arg(at.x()).arg(at.y());
        return false;
    });
    events.on(&control, Event::MouseUp, [&](QEvent*, QPoint at) {
        handled << QStringLiteral("up %1,%2").arg(at.x()).arg(at.y());
        return false;
    });
    control.seen.clear();
    QMouseEvent press = mouse(QEvent::MouseButtonPress, { 2, 3 }, Qt::LeftButton);
    QMouseEvent drag = mouse(QEvent::MouseMove, { 7, 9 }, Qt::LeftButton);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, { 8, 9 }, Qt::NoButton);
    // The order matters, because the filter has to have seen the press before it can decide about
    // the other two.
    for (QMouseEvent* event : { &press, &drag, &release }) {
        QCoreApplication::sendEvent(&control, event);
    }
    const QStringList expected
        = pressTaken ? QStringList { "down 2,3", "drag 7,9", "up 8,9" } : QStringList { "down 2,3" };
    QCOMPARE(handled, expected);
    // The three events share one fate: all reach the control, or none does.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease }) {
        QCOMPARE(control.seen.contains(type), !pressTaken);
    }
    // The next release without a taken press is the control's again.
    control.seen.clear();
    // The earlier release ended the gesture, so a taken press must not claim this second one as
    // well.
    QCoreApplication::sendEvent(&control, &release);
    QVERIFY(control.seen.contains(QEvent::MouseButtonRelease));
}

void TestControlEventFilter::moveWithoutAButtonGoesToMouseMove()
{
    ControlEventFilter events;
    Recorder control;
    control.resize(40, 40);
    QList<QPoint> moves;
    events.on(&control, Event::MouseMove, [&](QEvent*, QPoint at) {
        moves << at;
        return true;
    });
    // Qt sends moves without a button only to widgets with mouse tracking, and Recorder does not
    // turn it on, so registering for MouseMove has to.
    QVERIFY(control.hasMouseTracking());
    control.seen.clear();
    QMouseEvent move = mouse(QEvent::MouseMove, { 5, 1 }, Qt::NoButton);
    QCoreApplication::sendEvent(&control, &move);
    QCOMPARE(moves, QList<QPoint>({ QPoint(5, 1) }));
    // The handler returned true, but a plain move still goes on to the control.
    QVERIFY(control.seen.contains(QEvent::MouseMove));
    // A move with a button held after a press the filter did not take is no MouseMove.
    QMouseEvent held = mouse(QEvent::MouseMove, { 6, 1 }, Qt::LeftButton);
    QCoreApplication::sendEvent(&control, &held);
    QCOMPARE(moves.size(), 1);
}

// Presses, drops and paints count where they happen, at the viewport, while keys and focus count
// at the area. Sending a press or drop to the area itself therefore gives 0 calls. A key sent to
// the viewport could be met twice, there and again when Qt passes it to the parent, so that row
// demands exactly 1.
void TestControlEventFilter::scrollAreaEventsReachTheAreaOnce_data()
{
    QTest::addColumn<bool>("atViewport");
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<Event>("event");
    QTest::addColumn<int>("calls");
    // clang-format off
    QTest::newRow("press at the viewport") << true << Sent::Press << Event::MouseDown << 1;
    QTest::newRow("press at the area itself") << false << Sent::Press << Event::MouseDown << 0;
    QTest::newRow("drop at the viewport") << true << Sent::Drop << Event::DropObject << 1;
    QTest::newRow("drop at the area itself") << false << Sent::Drop << Event::DropObject << 0;
    QTest::newRow("paint of the viewport") << true << Sent::Paint << Event::Paint << 1;
    QTest::newRow("key at the area") << false << Sent::Key << Event::KeyDown << 1;
    QTest::newRow("key at the viewport: passed up to the area, once") << true << Sent::Key << Event::KeyDown << 1;
    QTest::newRow("focus of the area") << false << Sent::FocusIn << Event::GotFocus << 1;
    // clang-format on
}

void TestControlEventFilter::scrollAreaEventsReachTheAreaOnce()
{
    QFETCH(bool, atViewport);
    QFETCH(Sent, sent);
    QFETCH(Event, event);
    ControlEventFilter events;
    Area area;
    QList<QPoint> points;
    // Registered on the area alone; the viewport's events have to arrive through this one handler.
    events.on(&area, event, [&](QEvent*, QPoint at) {
        points << at;
        return true;
    });
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const std::unique_ptr<QEvent> qtEvent = make(sent, &data);
    QWidget* target = atViewport ? area.viewport() : static_cast<QWidget*>(&area);
    if (sent == Sent::Drop) {
        enterBeforeDrop(target, &data);
    }
    QCoreApplication::sendEvent(target, qtEvent.get());
    // The size is cast because QTEST needs the same type as the column, which is int.
    QTEST(int(points.size()), "calls");
    // Rows that expect no call leave the list empty, so there is no first point to read. Only
    // presses and drops have their point checked.
    if (!points.isEmpty() && (sent == Sent::Press || sent == Sent::Drop)) {
        // The viewport's point in the area's coordinates.
        QCOMPARE(points.first(), area.viewport()->mapTo(&area, QPoint(4, 6)));
        // Makes sure the mapping really moves the point; otherwise the comparison above would also
        // pass for a point handed on unchanged.
        QVERIFY(points.first() != QPoint(4, 6));
    }
}

void TestControlEventFilter::laterHandlerReplacesTheEarlierOne()
{
    ControlEventFilter events;
    Recorder control;
    QStringList handled;
    events.on(&control, Event::KeyDown, [&](QEvent*, QPoint) {
        handled << QStringLiteral("first");
        return false;
    });
    // A registration holds for one event of one control, so adding KeyDown says nothing about
    // MouseDown.
    QVERIFY(events.handles(&control, Event::KeyDown));
    QVERIFY(!events.handles(&control, Event::MouseDown));
    events.on(&control, Event::KeyDown, [&](QEvent*, QPoint) {
        handled << QStringLiteral("second");
        return true;
    });
    control.seen.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&control, &key);
    // The second handler replaces the first rather than joining it, and its true now keeps the key
    // from the control, where the first one's false would have let it through.
    QCOMPARE(handled, QStringList { "second" });
    QVERIFY(!control.seen.contains(QEvent::KeyPress));
}

// Supplies the application object that the widgets in these tests need before they can be created.
QTEST_MAIN(TestControlEventFilter)
#include "tst_controleventfilter.moc"
