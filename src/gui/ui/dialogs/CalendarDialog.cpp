/*
 * Shows a month as a grid of day buttons under month and year pop-ups and lets the user choose a
 * date. The state lives in m_choice: the handlers pass each action to it and then call render(),
 * which writes the state back into the widgets. Done adds the time from the hidden time field,
 * raises chosen and accepts, while reject() cancels the choice before the dialog closes.
 * buildControls() has to run before the first render(), which fills the widgets created there.
 */
#include "gui/ui/dialogs/CalendarDialog.h"

#include "core/ui/controls/MonthGrid.h"
#include "gui/ui/controls/TimeEditField.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// A cell is one pixel larger than the step between cells, so neighbours share an edge: the first
// covers offsets 0 to 21 and the second starts at 21.
constexpr int DayPitch = 21;
constexpr int DaySize = 22;

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

void setPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    font.setPointSize(size);
    widget->setFont(font);
}

// The command buttons are as narrow as their captions at the usual text size;
// a wider system font would run "Cancel" into its button's edges, so the row
// takes the largest size at which every caption fits.
void fitTogether(const QList<QToolButton*>& buttons)
{
    QFont font = buttons.first()->font();
    // The font is captured by reference, so each test measures the size the loop below has just
    // set.
    const auto fits = [&font](const QToolButton* button) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // The caption gets the button's width less the frame and one pixel on each side: 43 wide
        // with a frame of 1 leaves 39.
        return QFontMetrics(font).horizontalAdvance(button->text()) <= button->width() - 2 * (frame + 1);
    };
    // Stops at 7 points even if a caption is still too wide. From 10 points that is at most six
    // steps.
    while (font.pointSizeF() > 7 && !std::all_of(buttons.begin(), buttons.end(), fits)) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    for (QToolButton* button : buttons) {
        button->setFont(font);
    }
}

// The width a pop-up needs to show text whole, its arrow and frame included.
int popupWidthFor(const QComboBox* popup, const QFont& font, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(popup);
    option.editable = false;
    option.frame = true;
    // Measures in the font passed in, not the pop-up's own, so that a size can be tried before it
    // is set.
    const QFontMetrics metrics(font);
    return popup->style()
        ->sizeFromContents(
            QStyle::CT_ComboBox, &option, QSize(metrics.horizontalAdvance(text), metrics.height()), popup)
        .width();
}

// Month names differ in length by language and font ("December", "septembre"):
// the year pop-up takes what a year needs, the month pop-up the rest of the
// row, and where the longest name still does not fit, both take the largest
// text size at which it does.
void fitPopups(QComboBox* month, QComboBox* year, int left, int right, int gap)
{
    QString longest;
    int widest = -1;
    QFont font = month->font();
    const QFontMetrics metrics(font);
    for (int i = 0; i < month->count(); ++i) {
        // The longest name is the widest one as drawn, not the one with the most letters. It is
        // picked once, at the starting size.
        if (metrics.horizontalAdvance(month->itemText(i)) > widest) {
            widest = metrics.horizontalAdvance(month->itemText(i));
            longest = month->itemText(i);
        }
    }
    const QString aYear = QStringLiteral("0000");
    const int room = right - left - gap;
    while (font.pointSizeF() > 7 && popupWidthFor(month, font, longest) + popupWidthFor(year, font, aYear) > room) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    const int yearWidth = popupWidthFor(year, font, aYear);
    month->setFont(font);
    year->setFont(font);
    // With left 11, right 165 and gap 4 the room is 150. A year 60 wide leaves the month 90, from
    // 11 to 101, and the year starts at 105.
    month->setGeometry(left, month->y(), room - yearWidth, month->height());
    year->setGeometry(right - yearWidth, year->y(), yearWidth, year->height());
}

} // namespace

// Without a clock the system time is used. m_choice is initialised by calling m_clock, so m_clock
// must stay declared ahead of it in the class.
CalendarDialog::CalendarDialog(
    QWidget* anchor, QWidget* parent, Clock clock, const Places& places, CalendarChoice::FieldTime fieldTime)
    : CentredDialog(anchor, parent)
    , m_clock(clock ? std::move(clock) : Clock(systemNow))
    , m_choice(m_clock(), QLocale().firstDayOfWeek(), fieldTime)
{
    setWindowTitle(tr("Date/Time"));
    removeCloseBox();
    setFixedSize(175, 238);
    buildControls(places);
    render();
}

CalendarDialog::~CalendarDialog() = default;

void CalendarDialog::handOver(const QDateTime& date)
{
    // The clock is read anew at each call, so a dialog kept open past midnight passes on the
    // current day.
    m_choice.handOver(date, m_clock());
    render();
}

void CalendarDialog::buildControls(const Places& places)
{
    m_monthPopup = new QComboBox(this);
    m_monthPopup->setObjectName(QStringLiteral("MonthPopup"));
    m_monthPopup->setGeometry(11, 11, 90, 20);
    m_monthPopup->addItems(CalendarChoice::monthNames());
    m_yearPopup = new QComboBox(this);
    m_yearPopup->setObjectName(QStringLiteral("YearPopup"));
    m_yearPopup->setGeometry(105, 11, 60, 20);
    for (QComboBox* popup : { m_monthPopup, m_yearPopup }) {
        setPointSize(popup, 10);
    }
    // Has to follow the month names and the text size, since both are measured. The year pop-up is
    // still empty here, so four digits are measured in place of its items.
    fitPopups(m_monthPopup, m_yearPopup, 11, 165, 4);
    // activated comes only from a choice by the user, so render() can set the index without
    // calling the handlers again.
    connect(m_monthPopup, &QComboBox::activated, this, &CalendarDialog::MonthPopup_Change);
    connect(m_yearPopup, &QComboBox::activated, this, &CalendarDialog::YearPopup_Change);

    // m_choice was given the same first day of the week. If the two differed, the headings would
    // stand over the wrong columns.
    const QStringList letters = MonthGrid::weekdayLetters(QLocale().firstDayOfWeek());
    for (int column = 0; column < 7; ++column) {
        auto* heading = new QLabel(letters.at(column), this);
        heading->setObjectName(QStringLiteral("StaticText%1").arg(column + 1));
        heading->setGeometry(places.firstDay.x() + DayPitch * column, places.headingTop, DaySize, 20);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont font = heading->font();
        font.setPointSize(10);
        font.setBold(true);
        font.setUnderline(true);
        heading->setFont(font);
        m_headings.append(heading);
    }

    for (int cell = 1; cell <= MonthGrid::CellCount; ++cell) {
        auto* day = new QToolButton(this);
        day->setObjectName(MonthGrid::cellName(cell));
        day->setCheckable(true);
        day->setFocusPolicy(Qt::NoFocus);
        const int index = cell - 1;
        // Seven cells to a row: cell 9 has index 8, which is column 1 and row 1, so it lies 21
        // right of and 21 below the first.
        day->setGeometry(places.firstDay.x() + DayPitch * (index % 7),
                         places.firstDay.y() + DayPitch * (index / 7),
                         DaySize,
                         DaySize);
        setPointSize(day, 10);
        day->hide();
        connect(day, &QToolButton::clicked, this, [this, cell] { dayPressed(cell); });
        // Appended in cell order, so cell n is found at n - 1, as render() relies on.
        m_days.append(day);
    }

    QToolButton* ok = pushButton("OKBtn", tr("Done"), { 120, 207, 43, 20 });
    QToolButton* cancel = pushButton("CancelBtn", tr("Cancel"), { 67, 207, 43, 20 });
    QToolButton* today = pushButton("TodayBtn", tr("Today"), { 14, 207, 43, 20 });
    // Needs all three captions, widths and text sizes in place, as it measures them and starts
    // from the first button's font.
    fitTogether({ today, cancel, ok });
    connect(ok, &QToolButton::clicked, this, &CalendarDialog::OKBtn_Action);
    connect(cancel, &QToolButton::clicked, this, &CalendarDialog::CancelBtn_Action);
    connect(today, &QToolButton::clicked, this, &CalendarDialog::TodayBtn_Action);
    QToolButton* back = pushButton("BackMonth", QStringLiteral("<"), { 34, 185, 30, 15 });
    setPointSize(back, 12);
    connect(back, &QToolButton::clicked, this, &CalendarDialog::BackMonth_Action);
    connect(pushButton("FwdMonth", QStringLiteral(">"), { 112, 185, 30, 15 }),
            &QToolButton::clicked,
            this,
            &CalendarDialog::FwdMonth_Action);

    // The time row lies below the window's edge: kept for Done to read, never
    // seen, and out of the tab chain so that the focus cannot get lost there.
    // Hidden, so that no screen reader or screenshot finds it past the edge.
    m_timeField = new TimeEditField(this);
    m_timeField->setObjectName(QStringLiteral("TimeField"));
    m_timeField->setGeometry(64, places.timeTop, 92, 28);
    m_timeField->DateField()->setFocusPolicy(Qt::NoFocus);
    m_timeField->setFocusPolicy(Qt::NoFocus);
    m_timeField->hide();
    auto* timeLabel = new QLabel(tr("Time:"), this);
    timeLabel->setObjectName(QStringLiteral("StaticText8"));
    timeLabel->setGeometry(9, places.timeTop + 2, 35, 20);
    timeLabel->hide();
}

QToolButton* CalendarDialog::pushButton(const char* name, const QString& caption, const QRect& place)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::NoFocus);
    setPointSize(button, 10);
    return button;
}

void CalendarDialog::render()
{
    const QList<int>& years = m_choice.years();
    // The list is refilled only when its length or first year differs. years.first() needs at
    // least one year in the list.
    if (m_yearPopup->count() != years.size() || m_yearPopup->itemText(0) != QString::number(years.first())) {
        const QSignalBlocker blocker(m_yearPopup);
        m_yearPopup->clear();
        for (const int year : years) {
            m_yearPopup->addItem(QString::number(year));
        }
    }
    {
        const QSignalBlocker months(m_monthPopup);
        const QSignalBlocker yearsBlocker(m_yearPopup);
        m_monthPopup->setCurrentIndex(m_choice.monthIndex());
        // Comes after the refill above, because clear() drops the current index.
        m_yearPopup->setCurrentIndex(m_choice.yearIndex());
    }
    // Every cell is set on each layout, so no day of an earlier month stays.
    const MonthGrid::Layout& layout = m_choice.layout();
    for (int cell = 1; cell <= MonthGrid::CellCount; ++cell) {
        QToolButton* day = m_days.at(cell - 1);
        const QString caption = layout.captions.at(cell - 1);
        day->setText(caption);
        const bool pressed = cell == layout.pressedCell;
        // A click toggles a checkable button by itself, so the state is written back from the
        // layout here.
        day->setChecked(pressed);
        // The sunken look alone is faint in some styles.
        QFont font = day->font();
        font.setBold(pressed);
        day->setFont(font);
        // Cells without a caption hold no day of the shown month and are hidden.
        day->setVisible(!caption.isEmpty());
    }
    // Done reads the time back from this field, so it has to follow the layout on each render.
    m_timeField->SetFieldFromTime(m_choice.layoutTime());
}

void CalendarDialog::MonthPopup_Change(int index)
{
    m_choice.chooseMonth(index, m_clock());
    render();
}

void CalendarDialog::YearPopup_Change(int index)
{
    // The index is the row in the pop-up, counted from 0, not the year itself.
    m_choice.chooseYear(index, m_clock());
    render();
}

void CalendarDialog::dayPressed(int cell)
{
    m_choice.pressDay(cell);
    render();
}

void CalendarDialog::OKBtn_Action()
{
    // Has to run first: the next line dereferences the selected date, which must be set by then.
    m_choice.done(m_timeField->GetFieldTime(), m_clock());
    // Raised before accept(), so directly connected receivers run while the dialog is still open.
    Q_EMIT chosen(*m_choice.selectedDateTime());
    accept();
}

void CalendarDialog::CancelBtn_Action()
{
    reject();
}

void CalendarDialog::reject()
{
    // Done here and not in the button's handler because QDialog also calls reject() for Escape.
    m_choice.cancel();
    CentredDialog::reject();
}

void CalendarDialog::TodayBtn_Action()
{
    // Only moves the choice. The dialog stays open, and chosen is not raised until Done.
    m_choice.goToday(m_clock());
    render();
}

void CalendarDialog::BackMonth_Action()
{
    // A step may change the year too; render() then moves both pop-ups.
    m_choice.stepMonth(-1, m_clock());
    render();
}

void CalendarDialog::FwdMonth_Action()
{
    m_choice.stepMonth(1, m_clock());
    render();
}
