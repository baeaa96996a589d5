/*
 * Routes Qt events of registered widgets to handlers stored per widget and event kind. Registering
 * a widget's first handler installs the filter on it, and on the viewport of a scroll area, and
 * records which control each of the two stands for. The event filter looks the control up there
 * and passes the event to the mouse or the general router, which decides whether it counts and
 * calls the handler. A taken press is remembered per control, and the drags and release after it
 * depend on that. Entries go when the control is destroyed.
 */
#include "gui/windows/ControlEventFilter.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWidget>

#include <iterator>
#include <utility>

ControlEventFilter::ControlEventFilter(QObject* parent)
    : QObject(parent)
{
}

ControlEventFilter::~ControlEventFilter() = default;

void ControlEventFilter::on(QWidget* control, Event event, Handler handler)
{
    Q_ASSERT(control);
    // Watching again would replace the entry with an empty one and lose the handlers already
    // registered.
    if (!m_controls.contains(control)) {
        watch(control);
    }
    m_controls[control].handlers[size_t(event)] = std::move(handler);
    // Without mouse tracking Qt sends moves only while a button is held. A scroll area's moves
    // arrive at its viewport, so tracking is switched on there.
    if (event == Event::MouseMove) {
        auto* area = qobject_cast<QAbstractScrollArea*>(control);
        (area ? area->viewport() : control)->setMouseTracking(true);
    }
}

bool ControlEventFilter::handles(const QWidget* control, Event event) const
{
    const auto it = m_controls.constFind(control);
    return it != m_controls.constEnd() && bool(it->handlers[size_t(event)]);
}

void ControlEventFilter::watch(QWidget* control)
{
    m_controls.insert(control, Watched());
    control->installEventFilter(this);
    m_sources.insert(control, control);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->viewport()->installEventFilter(this);
        m_sources.insert(area->viewport(), control);
    }
    // The signal comes from the QObject destructor, when the widget part is already gone, so
    // forget() uses the pointer only as a key and for comparison.
    connect(control, &QObject::destroyed, this, &ControlEventFilter::forget);
}

void ControlEventFilter::forget(QObject* control)
{
    m_controls.remove(control);
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        // Removes by value, since a scroll area has two entries leading to it. erase() returns the
        // next iterator, so the loop advances only when it keeps an entry.
        it = it.value() == control ? m_sources.erase(it) : std::next(it);
    }
}

bool ControlEventFilter::run(QWidget* control, Event event, QEvent* qtEvent, QPoint at)
{
    const auto it = m_controls.constFind(control);
    if (it == m_controls.constEnd() || !it->handlers[size_t(event)]) {
        return false;
    }
    // A copy: the handler may replace itself while it runs.
    const Handler handler = it->handlers[size_t(event)];
    return handler(qtEvent, at);
}

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* control = m_sources.value(watched);
    if (!control) {
        return false;
    }
    // The cast holds because watch() enters only widgets as keys.
    auto* source = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return routeMouse(control, source, static_cast<QMouseEvent*>(event));
    default:
        return routeOther(control, source, event);
    }
}

bool ControlEventFilter::routeMouse(QWidget* control, QWidget* source, QMouseEvent* mouse)
{
    // A scroll area's pointer events are its viewport's.
    if (source == control && qobject_cast<QAbstractScrollArea*>(control)) {
        return false;
    }
    // For a viewport this adds its offset within the area; for a plain control the point stays the
    // same.
    const QPoint at = source->mapTo(control, mouse->position().toPoint());
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!handles(control, Event::MouseDown)) {
            return false;
        }
        const bool taken = run(control, Event::MouseDown, mouse, at);
        // Looked up again after the handler ran: it may have registered other handlers or
        // destroyed the control, and an iterator taken earlier would then be invalid.
        if (const auto it = m_controls.find(control); it != m_controls.end()) {
            it->pressTaken = taken;
        }
        return taken;
    }
    case QEvent::MouseMove: {
        if (mouse->buttons() == Qt::NoButton) {
            run(control, Event::MouseMove, mouse, at);
            return false;
        }
        const auto it = m_controls.constFind(control);
        const bool taken = it != m_controls.constEnd() && it->pressTaken;
        if (taken) {
            run(control, Event::MouseDrag, mouse, at);
        }
        // A taken press keeps the drag from the control even when no MouseDrag handler is
        // registered.
        return taken;
    }
    case QEvent::MouseButtonRelease: {
        // Only a press the handler took gets its release, as with a drag.
        const auto it = m_controls.find(control);
        // The flag is cleared before MouseUp runs, so events handled inside that handler no longer
        // see a press in progress.
        const bool taken = it != m_controls.end() && std::exchange(it->pressTaken, false);
        if (taken) {
            run(control, Event::MouseUp, mouse, at);
        }
        return taken;
    }
    default:
        return false;
    }
}

bool ControlEventFilter::routeOther(QWidget* control, QWidget* source, QEvent* event)
{
    // Keys and focus arrive at a scroll area itself, the rest at its viewport.
    const bool isArea = qobject_cast<QAbstractScrollArea*>(control) != nullptr;
    // For a plain control both flags are true. For a scroll area exactly one is, so an Enter sent
    // to the area and to its viewport runs the handler once.
    const bool pointer = !isArea || source != control;
    const bool keys = source == control;
    switch (event->type()) {
    case QEvent::Enter:
        if (pointer) {
            run(control, Event::MouseEnter, event);
        }
        return false;
    case QEvent::Leave:
        if (pointer) {
            run(control, Event::MouseExit, event);
        }
        return false;
    case QEvent::Paint:
        if (pointer) {
            run(control, Event::Paint, event);
        }
        return false;
    case QEvent::KeyPress:
        return keys && run(control, Event::KeyDown, event);
    case QEvent::FocusIn:
        if (keys) {
            run(control, Event::GotFocus, event);
        }
        return false;
    case QEvent::FocusOut:
        if (keys) {
            run(control, Event::LostFocus, event);
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return pointer
            && run(control,
                   Event::DragOver,
                   event,
                   source->mapTo(control, static_cast<QDropEvent*>(event)->position().toPoint()));
    case QEvent::Drop:
        return pointer
            && run(control,
                   Event::DropObject,
                   event,
                   source->mapTo(control, static_cast<QDropEvent*>(event)->position().toPoint()));
    default:
        return false;
    }
}
