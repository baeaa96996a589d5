/*
 * Sets up the top strip and offers the calls through which the window drives it. Buttons keep
 * their enabled state in m_enabled, while the status slider and the search menu keep theirs
 * elsewhere. The search field is a child widget whose signals are passed on as the strip's own.
 * The CallEvent_ methods let a command act like a click, going through MouseDownEvent or
 * pressElement instead of changing the state themselves.
 */
#include "gui/ui/controls/QuillmarControls.h"

#include "core/ui/controls/SearchString.h"
#include "core/ui/controls/TopStripGeometry.h"
#include "core/app/WindowThemeObject.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QApplication>
#include <QLineEdit>

using namespace TopStripGeometry;

namespace {

// m_enabled is indexed by the enum's own value, so a new element needs a slot there.
size_t indexOf(QuillmarControls::Element element)
{
    return static_cast<size_t>(element);
}

} // namespace

QuillmarControls::QuillmarControls(QWidget* parent)
    : QWidget(parent)
    , m_beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("TopControls"));
    setFocusPolicy(Qt::NoFocus);
    // Lets moves arrive with no button held.
    setMouseTracking(true);
    resize(572, 71);
    m_enabled.fill(true);
    // No history exists yet, so the arrows start greyed.
    m_enabled[indexOf(Element::Back)] = false;
    m_enabled[indexOf(Element::Fwd)] = false;

    m_search = new SearchFieldContainer(this, SearchFieldOptions::topStrip());
    m_search->setObjectName(QStringLiteral("TopSearchField"));
    connect(m_search, &SearchFieldContainer::SearchFieldFocus, this, &QuillmarControls::SearchFieldFocus);
    connect(m_search, &SearchFieldContainer::SearchFieldCleared, this, &QuillmarControls::SearchFieldCleared);
    connect(m_search, &SearchFieldContainer::SearchFieldTextChanged, this, &QuillmarControls::SearchFieldTextChanged);
    connect(m_search, &SearchFieldContainer::SearchFieldKeyDown, this, &QuillmarControls::SearchFieldKeyDown);
    connect(m_search, &SearchFieldContainer::SearchFieldHitReturn, this, &QuillmarControls::SearchFieldHitReturn);
    connect(m_search, &SearchFieldContainer::SearchFieldKeyUp, this, &QuillmarControls::SearchFieldKeyUp);
    connect(
        m_search, &SearchFieldContainer::SearchFieldMenuMouseDown, this, &QuillmarControls::SearchFieldMenuMouseDown);
    // The parts that run none of the menus' commands; the window names the others.
    setAccessibleName(tr("Search and Filters"));
    // The field's box stands first among the strip's children as its line edit did.
    m_search->setAccessibleName(tr("Search Notes"));
    m_search->field()->setAccessibleName(tr("Search Notes"));
    setPartName(Part::SearchFieldMenu, tr("Search Options"));
    setPartName(Part::ClearButton, tr("Clear Search"));
    setPartName(Part::StatusSlider, tr("Status Filter"));
    setPartName(Part::Flag, tr("Show Flagged Notes Only"));
    // The strip is both the control and the provider of its parts.
    DrawnParts::attach(this, this);
}

QuillmarControls::~QuillmarControls()
{
    // QObject's destroyed signal comes only after this class's members are gone, so waiting for it
    // would leave the table pointing at dead parts.
    DrawnParts::detach(this);
}

void QuillmarControls::setTheme(const WindowThemeObject& theme)
{
    m_themeTint = theme.WindowBackColor;
    update();
}

void QuillmarControls::setElementEnabled(Element element, bool enabled)
{
    // The slider and the search menu have their own switches; isElementEnabled does not consult
    // their slots in m_enabled.
    if (element == Element::StatusSlider) {
        SetStatusSliderState(enabled);
        return;
    }
    if (element == Element::SearchFieldMenu) {
        m_search->setMenuEnabled(enabled);
        return;
    }
    m_enabled[indexOf(element)] = enabled;
    // repaint draws at once, where update would wait for the event loop.
    repaint(elementRect(element));
}

bool QuillmarControls::isElementEnabled(Element element) const
{
    if (element == Element::StatusSlider) {
        return !m_StatusSliderDisabled;
    }
    if (element == Element::SearchFieldMenu) {
        return m_search->menuEnabled();
    }
    return m_enabled[indexOf(element)];
}

void QuillmarControls::setChangeEventGuard(std::function<void(bool)> guard)
{
    // Called with true before a simulated press and with false after it; an empty function means
    // no guard.
    m_guard = std::move(guard);
}

void QuillmarControls::setBeeper(std::function<void()> beeper)
{
    m_beep = std::move(beeper);
}

void QuillmarControls::SetStatus(int value)
{
    // A value outside 0 to StatusCount - 1 is dropped and the slider stays as it is.
    if (value >= 0 && value < StatusCount) {
        DrawStatusSlider(value, true);
    }
}

void QuillmarControls::SetStatusSliderState(bool enabled)
{
    m_StatusSliderDisabled = !enabled;
    // Redrawn at its present position, since only the enabled state changes.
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
    // Both flags are stored before either arrow is redrawn, and both arrows come back unpressed.
    m_enabled[indexOf(Element::Back)] = canGoBack;
    m_enabled[indexOf(Element::Fwd)] = canGoForward;
    DrawBackButton(false);
    DrawFwdButton(false);
}

void QuillmarControls::RepaintAll()
{
    PaintEvent();
}

QLineEdit* QuillmarControls::searchField() const
{
    return m_search->field();
}

QString QuillmarControls::GetText() const
{
    return m_search->GetText();
}

void QuillmarControls::SetText(const QString& text)
{
    m_search->SetText(text);
}

bool QuillmarControls::GetSearchFieldState() const
{
    return m_search->GetState();
}

void QuillmarControls::setInSearchMode(bool inSearchMode)
{
    m_search->setInSearchMode(inSearchMode);
}

bool QuillmarControls::GetSearchFieldXState() const
{
    return m_search->clearShowing();
}

void QuillmarControls::SetSearchFieldFocus()
{
    searchField()->setFocus(Qt::OtherFocusReason);
}

void QuillmarControls::EnterIntoSearchField(bool flag)
{
    Q_UNUSED(flag)
    QLineEdit* field = searchField();
    field->setFocus(Qt::OtherFocusReason);
    const QString text = field->text();
    if (text.isEmpty()) {
        field->setCursorPosition(0);
    } else {
        // Selected after the focus moves, so that the focus change cannot undo the selection.
        field->setSelection(0, int(text.size()));
    }
}

QStringList QuillmarControls::GetParsedSearchString(const QString& text) const
{
    // An empty argument stands for the field's present text, which goes through fieldText first; a
    // given text is parsed as it is.
    if (text.isEmpty()) {
        return SearchString::GetParsedSearchString(SearchString::fieldText(GetText()));
    }
    return SearchString::GetParsedSearchString(text);
}

void QuillmarControls::CallEvent_SearchFieldCleared()
{
    simulatePress(m_search->clearRect());
    SetStatus(m_StatusSliderValue);
}

void QuillmarControls::CallEvent_FlagBtnClicked()
{
    simulatePress(Element::Flag);
    // m_FlagState is read after the press, so a change made by the press is what gets drawn.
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
    // No point is given, only the position, and the change guard is not called on this path.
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
    // The order of the tests matters: buttonOf may give nothing, and only a button it does give
    // can be used as an index. When a test fails nothing is pressed, yet the guard still gets its
    // closing false.
    if (button && m_buttonDrawn[size_t(*button)] && isElementEnabled(element)) {
        pressElement(element, false);
    }
    if (m_guard) {
        m_guard(false);
    }
}
