#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class QEvent;
class QMouseEvent;
class QWidget;

// The events of a window's controls that Qt gives no signal for: mouse
// presses, drags, releases and moves, the pointer entering and leaving, keys,
// focus, painting, and drags and drops. A window's parts connect their
// controls' signals to their handlers directly; for these events they
// register a handler here, for one control and one event, in their
// constructors. Only the controls with a handler are watched.
//
// A handler's result is the event's where Qt lets an event be taken: true
// takes a mouse press (the control then sees neither it nor the moves and the
// release that follow, which come to MouseDrag and MouseUp instead), a key, a
// drag over the control or a drop; false leaves the event to the control. A
// drop without a handler, or one the handler leaves, goes on to the control (a
// list's reorder of its own rows, text moved inside a text field). The other
// events always go on to the control; their handlers' results are not used.
//
// A scroll area's mouse, pointer, paint and drag events arrive at its
// viewport and reach the area's handlers with the point in the area's
// coordinates; its keys and focus arrive at the area itself.
class ControlEventFilter : public QObject
{
    Q_OBJECT

public:
    enum class Event
    {
        MouseDown, // a press, also a double-click's second one; QMouseEvent
        MouseDrag, // a move with a button held after a taken MouseDown; QMouseEvent
        MouseUp, // the release after a taken MouseDown; QMouseEvent
        MouseMove, // a move with no button held; the control tracks the mouse for it
        MouseEnter,
        MouseExit,
        KeyDown, // QKeyEvent
        GotFocus,
        LostFocus,
        Paint, // QPaintEvent; the handler draws before the control draws itself
        DragOver, // a drag entering or moving over the control; QDragMoveEvent
        DropObject, // QDropEvent
    };
    Q_ENUM(Event)

    // event is Qt's event; at is the point of a mouse, drag or drop event in
    // the control's coordinates, and (0, 0) for the other events.
    using Handler = std::function<bool(QEvent* event, QPoint at)>;

    explicit ControlEventFilter(QObject* parent = nullptr);
    ~ControlEventFilter() override;

    // One handler per control and event; a later one replaces it.
    void on(QWidget* control, Event event, Handler handler);
    bool handles(const QWidget* control, Event event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int EventCount = int(Event::DropObject) + 1;
    struct Watched
    {
        std::array<Handler, EventCount> handlers;
        bool pressTaken = false; // the last MouseDown was taken: drags and the release follow it
    };

    void watch(QWidget* control);
    void forget(QObject* control);
    bool run(QWidget* control, Event event, QEvent* qtEvent, QPoint at = {});
    bool routeMouse(QWidget* control, QWidget* source, QMouseEvent* mouse);
    bool routeOther(QWidget* control, QWidget* source, QEvent* event);

    QHash<const QObject*, Watched> m_controls;
    QHash<const QObject*, QWidget*> m_sources; // the control or its viewport -> the control
};
