#include "gui/ui/controls/SegmentedLineEdit.h"

#include <QKeyEvent>

SegmentedLineEdit::SegmentedLineEdit(const Rules& rules, QWidget* parent)
    : QLineEdit(parent)
    , m_rules(rules)
{
    connect(this, &QLineEdit::cursorPositionChanged, this, &SegmentedLineEdit::selectSegment);
    connect(this, &QLineEdit::selectionChanged, this, &SegmentedLineEdit::selectSegment);
    // A paste or an undo from the field's own menu is the user's edit too.
    connect(this, &QLineEdit::textEdited, this, &SegmentedLineEdit::typed);
}

void SegmentedLineEdit::setFieldText(const QString& text)
{
    const int start = hasSelectedText() ? int(selectionStart()) : cursorPosition();
    // What was typed is set aside, not completed into the new text.
    m_typed = 0;
    setText(text);
    apply(m_rules.selectAt(text, start));
}

SegmentKey SegmentedLineEdit::segmentKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        return { event->modifiers() & Qt::ShiftModifier ? SegmentKey::Previous : SegmentKey::Next, {} };
    case Qt::Key_Backtab:
    case Qt::Key_Left:
        return { SegmentKey::Previous, {} };
    case Qt::Key_Right:
        return { SegmentKey::Next, {} };
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return { SegmentKey::Erase, {} };
    default:
        break;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier;
    if (text.size() == 1 && text.front().isPrint() && !(event->modifiers() & commands)) {
        return { SegmentKey::Character, text.front() };
    }
    return {};
}

bool SegmentedLineEdit::event(QEvent* event)
{
    // Tab moves between the segments instead of to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void SegmentedLineEdit::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyDownByUser();
    const SegmentedText before {
        text(), hasSelectedText() ? int(selectionStart()) : cursorPosition(), int(selectedText().size()), m_typed
    };
    const SegmentKeyOutcome outcome = m_rules.key(before, segmentKey(event));
    if (!outcome.consumed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (outcome.field.text != before.text) {
        // The segment the rules select follows; the cursor's trip to the end is no move.
        m_selecting = true;
        setText(outcome.field.text);
        m_selecting = false;
    }
    apply(outcome.field);
    m_typed = outcome.field.typed;
    if (outcome.typed) {
        Q_EMIT typed(outcome.field.text);
    }
}

void SegmentedLineEdit::focusOutEvent(QFocusEvent* event)
{
    leaveSegment();
    QLineEdit::focusOutEvent(event);
}

void SegmentedLineEdit::leaveSegment()
{
    if (m_typed <= 0) {
        return;
    }
    SegmentedText left = m_rules.selectAt(text(), m_segmentStart);
    left.typed = m_typed;
    m_typed = 0;
    const SegmentKeyOutcome outcome = m_rules.key(left, { SegmentKey::Leave, {} });
    if (!outcome.typed || outcome.field.text == text()) {
        return;
    }
    // The text changes under the selection the caller goes on to make.
    m_selecting = true;
    setText(outcome.field.text);
    m_selecting = false;
    Q_EMIT typed(outcome.field.text);
}

void SegmentedLineEdit::selectSegment()
{
    if (m_selecting) {
        return;
    }
    const int start = hasSelectedText() ? int(selectionStart()) : cursorPosition();
    if (Segments::startAt(start) != Segments::startAt(m_segmentStart)) {
        leaveSegment();
    }
    apply(m_rules.selectAt(text(), start));
    // A segment selected by a click or by the field's own keys is typed afresh.
    m_typed = 0;
}

void SegmentedLineEdit::apply(const SegmentedText& field)
{
    if (m_selecting) {
        return;
    }
    m_selecting = true;
    if (field.selectionLength > 0) {
        setSelection(field.selectionStart, field.selectionLength);
        m_segmentStart = field.selectionStart;
    }
    m_selecting = false;
}
