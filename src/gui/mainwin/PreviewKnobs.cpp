/*
 * Turns mouse events on the three splitter knobs into layout requests and paints the knobs. A
 * press stores the grabbed height inside the knob in the window state, and each drag step combines
 * it with the knob's present position to propose a new top. The request goes out through the
 * callback given at construction, and the next step measures the knob again wherever the layout
 * has put it.
 */
#include "gui/mainwin/PreviewKnobs.h"

#include "core/mainwin/MainWindowState.h"
#include "core/preview/PreviewKnob.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "gui/windows/ControlEventFilter.h"

#include <QPainter>
#include <QWidget>

PreviewKnobs::PreviewKnobs(const MainWindowControls& controls,
                           MainWindowState& state,
                           ControlEventFilter& events,
                           AskLayout askLayout)
    : m_controls(controls)
    , m_state(state)
    , m_askLayout(std::move(askLayout))
{
    for (QWidget* knob :
         { m_controls.KnobCanvasAttNotes, m_controls.KnobCanvasNotesToDo, m_controls.KnobCanvasToDoElements }) {
        wire(knob, events);
    }
}

void PreviewKnobs::wire(QWidget* knob, ControlEventFilter& events)
{
    using Event = ControlEventFilter::Event;
    knob->setFocusPolicy(Qt::NoFocus);
    events.on(knob, Event::MouseEnter, [knob](QEvent*, QPoint) {
        knob->setCursor(Qt::OpenHandCursor);
        return false;
    });
    events.on(knob, Event::MouseExit, [knob](QEvent*, QPoint) {
        knob->setCursor(Qt::ArrowCursor);
        return false;
    });
    events.on(knob, Event::MouseDown, [this, knob](QEvent*, QPoint at) { return MouseDown(knob, at.y()); });
    events.on(knob, Event::MouseDrag, [this, knob](QEvent*, QPoint at) {
        MouseDrag(knob, at.y());
        return false;
    });
    events.on(knob, Event::MouseUp, [this, knob](QEvent*, QPoint) {
        MouseUp(knob);
        return false;
    });
    events.on(knob, Event::Paint, [knob](QEvent*, QPoint) {
        paint(knob);
        return false;
    });
}

// Positions are measured from the parent of AttCanvas, so the tops of a knob and of the to-do
// canvas can be compared. That parent has to be an ancestor of the widget passed in, as mapTo
// requires.
int PreviewKnobs::windowTop(const QWidget* knob) const
{
    QWidget* content = m_controls.AttCanvas->parentWidget();
    return knob->mapTo(content, QPoint(0, 0)).y();
}

bool PreviewKnobs::MouseDown(QWidget* knob, int y)
{
    knob->setCursor(Qt::ClosedHandCursor);
    // The height is relative to the knob, not the window, so it stays valid while the knob moves
    // under the pointer.
    m_state.y_offset = y;
    m_state.MouseDownByUser = true;
    return true;
}

void PreviewKnobs::MouseDrag(QWidget* knob, int y)
{
    std::optional<PreviewKnob::ToDoBounds> bounds;
    // Only this knob is given bounds, the to-do canvas's top and height at this step; the other
    // two pass none.
    if (knob == m_controls.KnobCanvasToDoElements) {
        const QWidget* canvas = m_controls.TodoCanvas;
        bounds = PreviewKnob::ToDoBounds { windowTop(canvas), canvas->height() };
    }
    // No proposed top means no request, and the layout stays as it is for this step.
    if (const std::optional<int> top = PreviewKnob::proposedTop(windowTop(knob), y, m_state.y_offset, bounds)) {
        m_askLayout(knob->objectName(), false, *top);
    }
}

// The stored offset is left alone, since the next press overwrites it before a drag reads it.
void PreviewKnobs::MouseUp(QWidget* knob)
{
    knob->setCursor(Qt::OpenHandCursor);
    m_state.MouseDownByUser = false;
}

void PreviewKnobs::paint(QWidget* knob)
{
    QPainter painter(knob);
    // The end point of a line is drawn too, so a knob 200 wide has its rows run from 0 to 199.
    const int right = knob->width() - 1;
    const QList<std::optional<QColor>> rows = PreviewKnob::rowColors(knob->height());
    for (int row = 0; row < rows.size(); ++row) {
        // A row without a colour is skipped and keeps the background.
        if (rows.at(row)) {
            painter.setPen(*rows.at(row));
            painter.drawLine(0, row, right, row);
        }
    }
    const QPixmap& grip = InterfacePictures::knob();
    if (!grip.isNull()) {
        painter.drawPixmap(PreviewKnob::gripTopLeft(knob->size()), grip);
    }
}
