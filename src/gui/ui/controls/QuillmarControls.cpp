#include "gui/ui/controls/QuillmarControls.h"

#include "core/ui/controls/SearchString.h"
#include "core/ui/controls/TopStripGeometry.h"
#include "core/app/WindowThemeObject.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace TopStripGeometry;

namespace {

const QString FieldName = QStringLiteral("SearchField");
const QColor FocusedText(0, 0, 0);
// Without the focus the field's text shows grey-blue.
const QColor UnfocusedText(127, 127, 155);

size_t indexOf(QuillmarControls::Element element)
{
    return static_cast<size_t>(element);
}

// The key as the search field's key-down reports it: its text, or the control
// character the classic keyboard gave keys that type nothing (Enter is 3).
QString keyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        return event->text();
    }
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

QuillmarControls::QuillmarControls(QWidget* parent)
    : QWidget(parent)
    , m_beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("TopControls"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(572, 71);
    m_enabled.fill(true);
    // No history exists yet, so the arrows start greyed.
    m_enabled[indexOf(Element::Back)] = false;
    m_enabled[indexOf(Element::Fwd)] = false;

    m_field = new QLineEdit(this);
    m_field->setObjectName(FieldName);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The layout's coordinates are those of a 72-dpi screen, where a point is
    // a pixel: pixel sizes keep text and frames in proportion.
    QFont font = m_field->font();
    font.setPixelSize(12);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, UnfocusedText);
    m_field->setPalette(palette);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &QuillmarControls::SearchField_TextChange);
    placeField();
    // The parts that run none of the menus' commands; the window names the others.
    setAccessibleName(tr("Search and Filters"));
    m_field->setAccessibleName(tr("Search Notes"));
    setPartName(Part::SearchFieldMenu, tr("Search Options"));
    setPartName(Part::ClearButton, tr("Clear Search"));
    setPartName(Part::StatusSlider, tr("Status Filter"));
    setPartName(Part::Flag, tr("Show Flagged Notes Only"));
    DrawnParts::attach(this, this);
}

QuillmarControls::~QuillmarControls()
{
    DrawnParts::detach(this);
}

void QuillmarControls::setTheme(const WindowThemeObject& theme)
{
    m_themeTint = theme.WindowBackColor;
    update();
}

void QuillmarControls::setElementEnabled(Element element, bool enabled)
{
    if (element == Element::StatusSlider) {
        SetStatusSliderState(enabled);
        return;
    }
    m_enabled[indexOf(element)] = enabled;
    if (element == Element::SearchFieldMenu) {
        DrawSearchField();
    } else {
        repaint(elementRect(element));
    }
}

bool QuillmarControls::isElementEnabled(Element element) const
{
    if (element == Element::StatusSlider) {
        return !m_StatusSliderDisabled;
    }
    return m_enabled[indexOf(element)];
}

void QuillmarControls::setChangeEventGuard(std::function<void(bool)> guard)
{
    m_guard = std::move(guard);
}

void QuillmarControls::setBeeper(std::function<void()> beeper)
{
    m_beep = std::move(beeper);
}

void QuillmarControls::SetStatus(int value)
{
    if (value >= 0 && value < StatusCount) {
        DrawStatusSlider(value, true);
    }
}

void QuillmarControls::SetStatusSliderState(bool enabled)
{
    m_StatusSliderDisabled = !enabled;
    DrawStatusSlider(m_StatusSliderValue, false);
}

void QuillmarControls::SetFlagState(bool state)
{
    DrawFlagButton(state);
}

void QuillmarControls::SetLockState(bool state)
{
    DrawLockButton(state);
}

void QuillmarControls::SetToDoState(bool state)
{
    DrawToDoButton(state);
}

void QuillmarControls::SetBackState(bool pressed)
{
    DrawBackButton(pressed);
}

void QuillmarControls::SetFwdState(bool pressed)
{
    DrawFwdButton(pressed);
}

void QuillmarControls::SetEnabledHistoryButtonState(bool canGoBack, bool canGoForward)
{
    m_enabled[indexOf(Element::Back)] = canGoBack;
    m_enabled[indexOf(Element::Fwd)] = canGoForward;
    DrawBackButton(false);
    DrawFwdButton(false);
}

void QuillmarControls::RepaintAll()
{
    PaintEvent();
}

QString QuillmarControls::GetText() const
{
    return m_field->text();
}

void QuillmarControls::SetText(const QString& text)
{
    m_field->setText(text);
}

void QuillmarControls::SetSearchFieldFocus()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void QuillmarControls::EnterIntoSearchField(bool flag)
{
    Q_UNUSED(flag)
    m_field->setFocus(Qt::OtherFocusReason);
    const QString text = m_field->text();
    if (text.isEmpty()) {
        m_field->setCursorPosition(0);
    } else {
        m_field->setSelection(0, int(text.size()));
    }
}

QStringList QuillmarControls::GetParsedSearchString(const QString& text) const
{
    if (text.isEmpty()) {
        return SearchString::GetParsedSearchString(SearchString::fieldText(m_field->text()));
    }
    return SearchString::GetParsedSearchString(text);
}

void QuillmarControls::CallEvent_SearchFieldCleared()
{
    simulatePress(m_xLoc);
    SetStatus(m_StatusSliderValue);
}

void QuillmarControls::CallEvent_FlagBtnClicked()
{
    simulatePress(Element::Flag);
    DrawFlagButton(m_FlagState);
}

void QuillmarControls::CallEvent_ToDoClicked()
{
    simulatePress(Element::ToDo);
    DrawToDoButton(m_ToDoState);
}

void QuillmarControls::CallEvent_LockBtnClicked()
{
    simulatePress(Element::Lock);
    DrawLockButton(m_LockState);
}

void QuillmarControls::CallEvent_StatusSliderChanged(int position)
{
    MouseDownEvent(-1, -1, false, position);
}

// The press lands on the element's top-left corner. An element that was
// never drawn has no rectangle, and the press then hits nothing.
void QuillmarControls::simulatePress(const QRect& element)
{
    if (m_guard) {
        m_guard(true);
    }
    const QPoint corner = element.isValid() ? element.topLeft() : QPoint(-1, -1);
    MouseDownEvent(corner.x(), corner.y(), false, 0);
    if (m_guard) {
        m_guard(false);
    }
}

// A button acts as pressed once the strip has laid it out, also when it gave
// way to the search field: its command reaches it from the menus too.
void QuillmarControls::simulatePress(Element element)
{
    if (m_guard) {
        m_guard(true);
    }
    const std::optional<Button> button = buttonOf(element);
    if (button && m_buttonDrawn[size_t(*button)] && isElementEnabled(element)) {
        pressElement(element, false);
    }
    if (m_guard) {
        m_guard(false);
    }
}

bool QuillmarControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isModifierKey(key->key())) {
                return SearchField_KeyDown(keyText(key));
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

void QuillmarControls::SearchField_TextChange()
{
    const QString text = m_field->text();
    m_InSearchMode = !text.isEmpty();
    // The clear button comes and goes with the text.
    DrawSearchField();
    if (text.compare(m_LastSearchFieldString, Qt::CaseInsensitive) != 0) {
        m_LastSearchFieldString = text;
        Q_EMIT SearchFieldTextChanged(text);
    }
    Q_EMIT SearchFieldKeyUp();
}

bool QuillmarControls::SearchField_KeyDown(const QString& key)
{
    const bool returnKey = key == QString(QChar(13)) || key == QString(QChar(3));
    const QString text = m_field->text();
    if (returnKey && !text.isEmpty()) {
        // Selected from the end back to the start, so the field shows its start.
        m_field->setSelection(int(text.size()), -int(text.size()));
        Q_EMIT SearchFieldHitReturn(text);
        m_InSearchMode = true;
    }
    Q_EMIT SearchFieldKeyDown(key);
    // The field always goes on to handle the key itself.
    return false;
}

void QuillmarControls::SearchField_GotFocus()
{
    m_HasFocus = FieldName;
    Q_EMIT SearchFieldFocus();
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, FocusedText);
    m_field->setPalette(palette);
    // The rings follow the focus at once.
    DrawSearchField();
}

void QuillmarControls::SearchField_LostFocus()
{
    if (m_HasFocus.compare(FieldName, Qt::CaseInsensitive) == 0) {
        m_HasFocus.clear();
    }
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, UnfocusedText);
    m_field->setPalette(palette);
    DrawSearchField();
}
