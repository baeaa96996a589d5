/*
 * Wraps a line edit as a search field with a menu glyph and a clear button, and turns typing,
 * focus changes and presses into signals. Keys and focus changes come through the event filter
 * before the line edit acts on them, while new text comes through textChanged, whoever set it. The
 * handlers share the focus name, the search mode and the last reported text, and the options
 * choose between variants of each step. Presses are tested against the stored glyph and clear
 * button rectangles.
 */
#include "gui/ui/controls/SearchFieldContainer.h"

#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/SearchLineEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

const QColor FocusedText(0, 0, 0);
const QColor UnfocusedText(127, 127, 155);

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// The control character the classic keyboard gave a key that types nothing.
QChar classicControl(int key)
{
    // A null result means the key has no such character, and keyText then falls back on the text
    // Qt gives the key.
    switch (key) {
    case Qt::Key_Return:
        return QChar(13);
    case Qt::Key_Enter:
        return QChar(3);
    case Qt::Key_Left:
        return QChar(28);
    case Qt::Key_Right:
        return QChar(29);
    case Qt::Key_Up:
        return QChar(30);
    case Qt::Key_Down:
        return QChar(31);
    case Qt::Key_Home:
        return QChar(1);
    case Qt::Key_End:
        return QChar(4);
    case Qt::Key_PageUp:
        return QChar(11);
    case Qt::Key_PageDown:
        return QChar(12);
    case Qt::Key_Delete:
        return QChar(127);
    default:
        return QChar();
    }
}

} // namespace

// With these settings a change of case alone is not reported as new text, Escape gets no special
// handling, and a press is accepted here instead of going on to the parent.
SearchFieldOptions SearchFieldOptions::topStrip()
{
    SearchFieldOptions options;
    options.frame = Frame::TopStrip;
    options.classicKeyText = true;
    options.escapeEndsSearch = false;
    options.returnShowsStart = true;
    options.reportsCaseChanges = false;
    options.dimsWithoutFocus = true;
    options.drawsAtOnce = true;
    options.handOverMenu = true;
    options.passesPresses = false;
    return options;
}

SearchFieldContainer::SearchFieldContainer(QWidget* parent, const SearchFieldOptions& options)
    : QWidget(parent)
    , m_options(options)
{
    m_field = makeSearchLineEdit(this, QRect(41, 30, 80, 15), textColour(), this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchFieldContainer::SearchField_TextChange);
    // Without tracking, Qt sends moves only while a button is held, and the hand would not appear
    // on hovering.
    setMouseTracking(m_options.handOverMenu);
    if (m_options.frame == SearchFieldOptions::Frame::TopStrip && parent) {
        // The field follows its strip's size; see the class comment.
        parent->installEventFilter(this);
        // The filter reports later resizes only, so the present size is taken up here.
        followStrip();
    }
}

QString SearchFieldContainer::GetText() const
{
    return m_field->text();
}

void SearchFieldContainer::SetText(const QString& text)
{
    setSearchTextColour(m_field, textColour());
    // A text that differs from the present one runs SearchField_TextChange, so setting it from
    // code raises the same signals as typing.
    m_field->setText(text);
}

int SearchFieldContainer::GetFldWidth() const
{
    return m_field->width();
}

bool SearchFieldContainer::GetFocus() const
{
    // m_HasFocus holds the object name of the focused line edit. The field must therefore be named
    // SearchField, in any case, or this stays false and a dimming field keeps its unfocused
    // colour.
    return m_HasFocus.compare(QLatin1String("SearchField"), Qt::CaseInsensitive) == 0;
}

void SearchFieldContainer::CallEvent_HitReturn()
{
    // Raises the signal alone: unlike the Return key, it neither skips an empty text nor selects
    // it or enters search mode.
    Q_EMIT SearchFieldHitReturn(m_field->text());
}

void SearchFieldContainer::setShowFocusRing(bool show)
{
    m_ShowFocusRing = show;
    update();
}

void SearchFieldContainer::setMenuEnabled(bool enabled)
{
    m_menuEnabled = enabled;
    DrawSearchField();
}

QColor SearchFieldContainer::textColour() const
{
    return m_options.dimsWithoutFocus && !GetFocus() ? UnfocusedText : FocusedText;
}

void SearchFieldContainer::showEvent(QShowEvent* event)
{
    // The left edge is recorded at the first show; later shows leave it as it was.
    if (!m_opened) {
        m_opened = true;
        m_ContainerLeft = x();
    }
    QWidget::showEvent(event);
}

void SearchFieldContainer::SearchField_TextChange(const QString& text)
{
    if (text.isEmpty()) {
        repaintRing();
        m_InSearchMode = false;
    } else {
        m_InSearchMode = true;
    }
    // The clear button comes and goes with the text.
    if (m_options.drawsAtOnce) {
        DrawSearchField();
    } else {
        update();
    }
    // After "abc" has been reported, "ABC" is held back unless case changes are wanted. The key-up
    // signal below goes out in either case.
    if (m_options.reportsCaseChanges || text.compare(m_LastReported, Qt::CaseInsensitive) != 0) {
        m_LastReported = text;
        Q_EMIT SearchFieldTextChanged(text);
    }
    Q_EMIT SearchFieldKeyUp();
}

QString SearchFieldContainer::keyText(const QKeyEvent* key) const
{
    const QChar control = m_options.classicKeyText ? classicControl(key->key()) : QChar();
    return control.isNull() ? key->text() : QString(control);
}

// With the classic key texts, Return is whatever reads as 13 or 3.
bool SearchFieldContainer::isReturn(const QKeyEvent* key) const
{
    if (m_options.classicKeyText) {
        const QString text = keyText(key);
        return text == QString(QChar(13)) || text == QString(QChar(3));
    }
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Runs before the line edit applies the key, so the text read here is the one before it. Return in
// an empty field is reported as a plain key; otherwise SearchFieldHitReturn comes before
// SearchFieldKeyDown.
void SearchFieldContainer::SearchField_KeyDown(const QKeyEvent* key)
{
    const QString text = m_field->text();
    if (isReturn(key) && !text.isEmpty()) {
        if (m_options.returnShowsStart) {
            // Selected from the end back to the start, so the field shows its start.
            m_field->setSelection(int(text.size()), -int(text.size()));
        } else {
            m_field->setCursorPosition(0);
            m_field->selectAll();
        }
        Q_EMIT SearchFieldHitReturn(text);
        m_InSearchMode = true;
    }
    Q_EMIT SearchFieldKeyDown(keyText(key));
}

void SearchFieldContainer::SearchField_GotFocus()
{
    // Set before the signal and the recolouring, since GetFocus and textColour both read it.
    m_HasFocus = m_field->objectName();
    Q_EMIT SearchFieldFocus();
    if (m_options.dimsWithoutFocus) {
        setSearchTextColour(m_field, textColour());
    }
    if (m_options.drawsAtOnce) {
        // The rings follow the focus at once.
        DrawSearchField();
    }
}

void SearchFieldContainer::SearchField_LostFocus()
{
    if (m_HasFocus.compare(m_field->objectName(), Qt::CaseInsensitive) == 0) {
        // Cleared ahead of the recolouring below, or textColour would still give the focused
        // colour.
        m_HasFocus.clear();
        repaintRing();
    }
    if (m_options.dimsWithoutFocus) {
        setSearchTextColour(m_field, textColour());
    }
    if (m_options.drawsAtOnce) {
        DrawSearchField();
    }
}

// Watches the parent for resizes and the line edit for keys and focus. Apart from an Escape that
// ends a search, events are passed on, so the line edit still handles them itself.
bool SearchFieldContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize
        && m_options.frame == SearchFieldOptions::Frame::TopStrip) {
        followStrip();
    } else if (watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Escape ends a search as the clear button does; without one it
            // goes on to the window.
            if (m_options.escapeEndsSearch && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
                && m_InSearchMode) {
                clearSearch();
                return true;
            }
            // With classic key texts a modifier pressed alone raises no key signal.
            if (!m_options.classicKeyText || !isModifierKey(key->key())) {
                SearchField_KeyDown(key);
            }
            break;
        }
        case QEvent::FocusIn:
            SearchField_GotFocus();
            break;
        case QEvent::FocusOut:
            SearchField_LostFocus();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchFieldContainer::clearSearch()
{
    // When there is text to remove, this runs SearchField_TextChange at once, so the text change
    // is reported before SearchFieldCleared. An already empty field raises no textChanged, which
    // is why the mode is also reset below.
    m_field->clear();
    Q_EMIT SearchFieldCleared();
    repaintRing();
    m_InSearchMode = false;
}

// Serves both this widget's own presses and those the strip hands on from MouseDownEvent. An
// invalid rectangle takes no press, and the clear button also needs an enabled field that holds
// text.
void SearchFieldContainer::pressAt(const QPoint& at)
{
    if (m_clear.isValid() && m_clear.contains(at) && m_field->isEnabled() && !m_field->text().isEmpty()) {
        clearSearch();
    }
    if (m_menuEnabled && m_dropDown.isValid() && m_dropDown.contains(at)) {
        Q_EMIT SearchFieldMenuMouseDown();
    }
}

void SearchFieldContainer::mousePressEvent(QMouseEvent* event)
{
    pressAt(event->position().toPoint());
    if (m_options.passesPresses) {
        // The base handler ignores the press, so Qt offers it to the parent widget.
        QWidget::mousePressEvent(event);
    } else {
        event->accept();
    }
}

// The hand over the live menu glyph; the clear button keeps the arrow.
void SearchFieldContainer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_options.handOverMenu) {
        // The same test as in pressAt, so the hand shows just where a press would open the menu.
        const bool overMenu = m_menuEnabled && m_dropDown.isValid() && m_dropDown.contains(event->position().toPoint());
        setCursor(overMenu ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

QString SearchFieldContainer::SearchFieldRect() const
{
    return TopStripGeometry::areaText(m_focusArea);
}

QString SearchFieldContainer::SearchFieldXLoc() const
{
    return TopStripGeometry::elementText(m_clear);
}

QString SearchFieldContainer::SearchFieldDropDownRect() const
{
    return TopStripGeometry::elementText(m_dropDown);
}
