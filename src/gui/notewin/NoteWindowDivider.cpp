/*
 * Opens, closes and resizes a note window's attachment section, fitting the list, the grip and the
 * note text to one another. AttachmentDivider does the layout arithmetic; the code here reads the
 * widgets' frames, hands them over and applies the result. The triangle leads to
 * ShowAttachments(), while mouse events caught by the event filter run as press, drag and release.
 * What has to last between events lives in the window's state: the drag flag, the grab offset and
 * the last list height.
 */
#include "gui/notewin/NoteWindowDivider.h"

#include "core/notewin/AttachmentDivider.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace {

AttachmentDivider::Layout layoutOf(const NoteWindowControls& c)
{
    AttachmentDivider::Layout layout;
    layout.listTop = c.AttListBox->y();
    layout.listHeight = c.AttListBox->height();
    layout.knobTop = c.KnobCanvas->y();
    layout.notesTop = c.theNotes->y();
    layout.notesHeight = c.theNotes->height();
    return layout;
}

} // namespace

NoteWindowDivider::NoteWindowDivider(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
{
    const NoteWindowControls& c = window.controls();
    c.KnobCanvas->setCursor(Qt::SplitVCursor);
    c.KnobCanvas->installEventFilter(this);
    window.centralWidget()->installEventFilter(this);
    c.AttDisclosure->setEnabled(true);
    // A disclosure triangle, not a button: no frame, pressed or checked.
    c.AttDisclosure->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // A click, or the triangle set from code, opens or closes the section.
    connect(c.AttDisclosure, &QToolButton::toggled, this, [this](bool open) {
        // Equal values mean the list is not yet as wanted: open with a hidden list, or closed with
        // a visible one. Otherwise nothing is left to do.
        if (open == m_window.controls().AttListBox->isHidden()) {
            ShowAttachments(open);
        }
    });
    showTriangle(!c.AttListBox->isHidden());
}

void NoteWindowDivider::showTriangle(bool open)
{
    QToolButton* triangle = m_window.controls().AttDisclosure;
    if (triangle->isChecked() != open) {
        // Blocking the signal keeps this from calling ShowAttachments() again, but it also
        // silences the slot that turns the arrow, so the arrow is set by hand below.
        const QSignalBlocker quiet(triangle);
        triangle->setChecked(open);
    }
    triangle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
}

void NoteWindowDivider::ShowAttachments(bool show)
{
    const NoteWindowControls& c = m_window.controls();
    const int height = m_window.contentSize().height();
    const QRect notes = c.theNotes->geometry();
    if (show) {
        // Reopens from the height that MouseUp() stored after the last drag.
        const AttachmentDivider::Layout layout
            = AttachmentDivider::open(c.AttListBox->y(), m_window.state().LastAttListBoxHeight, height);
        c.AttListBox->setGeometry(c.AttListBox->x(), layout.listTop, notes.width(), layout.listHeight);
        c.AttListBox->show();
        c.theNotes->setGeometry(notes.x(), layout.notesTop, notes.width(), layout.notesHeight);
        c.KnobCanvas->setGeometry(notes.x(), layout.knobTop, notes.width(), c.KnobCanvas->height());
        c.KnobCanvas->show();
        c.KnobCanvas->raise();
        showTriangle(true);
        return;
    }
    // The frames are read before anything moves. Closing does not store the list height.
    const AttachmentDivider::Layout layout = AttachmentDivider::close(layoutOf(c), c.AttDisclosure->y(), height);
    c.theNotes->setGeometry(notes.x(), layout.notesTop, notes.width(), layout.notesHeight);
    c.AttListBox->hide();
    c.KnobCanvas->hide();
    showTriangle(false);
}

bool NoteWindowDivider::MouseDown(const QPoint& point)
{
    NoteWindowState& state = m_window.state();
    const QWidget* knob = m_window.controls().KnobCanvas;
    if (!knob->isHidden() && AttachmentDivider::hitsKnob(knob->geometry(), point) && !state.MouseDownInKnob) {
        state.MouseDownInKnob = true;
        // Records where the grip was grabbed: pressed at y 133 with the grip at 130, the offset is
        // 3, and MouseDrag() passes it on with each new y.
        state.y_offset = point.y() - knob->y();
    }
    // The to-do pane's knob takes its own presses (NoteWindowToDos).
    return true;
}

void NoteWindowDivider::MouseDrag(const QPoint& point)
{
    if (!m_window.state().MouseDownInKnob) {
        return;
    }
    const NoteWindowControls& c = m_window.controls();
    // Measured afresh on each move, since the move before has already changed the frames.
    const AttachmentDivider::Layout now = layoutOf(c);
    const AttachmentDivider::Layout next = AttachmentDivider::drag(now, point.y(), m_window.state().y_offset);
    c.KnobCanvas->move(c.KnobCanvas->x(), next.knobTop);
    c.AttListBox->resize(c.AttListBox->width(), next.listHeight);
    c.theNotes->setGeometry(c.theNotes->x(), next.notesTop, c.theNotes->width(), next.notesHeight);
    c.displayDateBlack->update();
}

void NoteWindowDivider::MouseUp()
{
    NoteWindowState& state = m_window.state();
    if (!state.MouseDownInKnob) {
        return;
    }
    state.MouseDownInKnob = false;
    m_window.unsetCursor();
    // Stored once, at the end of the drag, not at each move.
    state.LastAttListBoxHeight = m_window.controls().AttListBox->height();
}

bool NoteWindowDivider::eventFilter(QObject* watched, QEvent* event)
{
    const QWidget* knob = m_window.controls().KnobCanvas;
    const QWidget* content = m_window.centralWidget();
    if (watched != knob && watched != content) {
        return QObject::eventFilter(watched, event);
    }
    // The grip reports points relative to itself and moves during the drag, so they are mapped to
    // the content, which stays put: y 3 on a grip at 130 becomes 133.
    const auto contentPoint = [&](QMouseEvent* mouse) {
        const QPoint local = mouse->position().toPoint();
        return watched == knob ? knob->mapTo(content, local) : local;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // MouseDown() returns true whether or not it hits the grip, so a left press that
            // arrives here goes no further.
            return MouseDown(contentPoint(mouse));
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_window.state().MouseDownInKnob) {
            MouseDrag(contentPoint(static_cast<QMouseEvent*>(event)));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_window.state().MouseDownInKnob) {
            MouseUp();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
