#include "gui/ui/controls/DateTimeControl.h"

#include "core/ui/controls/MonthGrid.h"
#include "gui/ui/controls/TimeEditField.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int DayPitch = 21;
constexpr int DaySize = 22;
constexpr int GridLeft = 14;
constexpr int GridTop = 55;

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

} // namespace

DateTimeControl::DateTimeControl(QWidget* opener, Clock clock)
    : CentredDialog(nullptr, opener)
    , m_clock(clock ? std::move(clock) : Clock(systemNow))
    , m_choice(m_clock(), QLocale().firstDayOfWeek())
{
    setObjectName(QStringLiteral("DateTimeControl"));
    setWindowTitle(tr("Date/Time"));
    setWindowModality(Qt::WindowModal);
    removeCloseBox();
    setFixedSize(175, 238);
    buildControls();
    render();
}

DateTimeControl::~DateTimeControl() = default;

void DateTimeControl::handOver(const QDateTime& date)
{
    m_choice.handOver(date, m_clock());
    render();
}

void DateTimeControl::buildControls()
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
    connect(m_monthPopup, &QComboBox::activated, this, &DateTimeControl::MonthPopup_Change);
    connect(m_yearPopup, &QComboBox::activated, this, &DateTimeControl::YearPopup_Change);

    const QStringList letters = MonthGrid::weekdayLetters(QLocale().firstDayOfWeek());
    for (int column = 0; column < 7; ++column) {
        auto* heading = new QLabel(letters.at(column), this);
        heading->setObjectName(QStringLiteral("StaticText%1").arg(column + 1));
        heading->setGeometry(GridLeft + DayPitch * column, 38, DaySize, 20);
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
        day->setGeometry(GridLeft + DayPitch * (index % 7), GridTop + DayPitch * (index / 7), DaySize, DaySize);
        setPointSize(day, 10);
        day->hide();
        connect(day, &QToolButton::clicked, this, [this, cell] { dayPressed(cell); });
        m_days.append(day);
    }

    connect(pushButton("OKBtn", tr("Done"), { 120, 207, 43, 20 }),
            &QToolButton::clicked,
            this,
            &DateTimeControl::OKBtn_Action);
    connect(pushButton("CancelBtn", tr("Cancel"), { 67, 207, 43, 20 }),
            &QToolButton::clicked,
            this,
            &DateTimeControl::CancelBtn_Action);
    connect(pushButton("TodayBtn", tr("Today"), { 14, 207, 43, 20 }),
            &QToolButton::clicked,
            this,
            &DateTimeControl::TodayBtn_Action);
    QToolButton* back = pushButton("BackMonth", QStringLiteral("<"), { 34, 185, 30, 15 });
    setPointSize(back, 12);
    connect(back, &QToolButton::clicked, this, &DateTimeControl::BackMonth_Action);
    connect(pushButton("FwdMonth", QStringLiteral(">"), { 112, 185, 30, 15 }),
            &QToolButton::clicked,
            this,
            &DateTimeControl::FwdMonth_Action);

    // The time row lies below the sheet's edge: kept for Done to read, never
    // seen, and out of the tab chain so that the focus cannot get lost there.
    m_timeField = new TimeEditField(this);
    m_timeField->setObjectName(QStringLiteral("TimeField"));
    m_timeField->setGeometry(64, 274, 92, 28);
    m_timeField->DateField()->setFocusPolicy(Qt::NoFocus);
    m_timeField->setFocusPolicy(Qt::NoFocus);
    auto* timeLabel = new QLabel(tr("Time:"), this);
    timeLabel->setObjectName(QStringLiteral("StaticText8"));
    timeLabel->setGeometry(9, 276, 35, 20);
}

QToolButton* DateTimeControl::pushButton(const char* name, const QString& caption, const QRect& place)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::NoFocus);
    setPointSize(button, 10);
    return button;
}

void DateTimeControl::render()
{
    const QList<int>& years = m_choice.years();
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
        m_yearPopup->setCurrentIndex(m_choice.yearIndex());
    }
    // Every cell is set on each layout, so no day of an earlier month stays.
    const MonthGrid::Layout& layout = m_choice.layout();
    for (int cell = 1; cell <= MonthGrid::CellCount; ++cell) {
        QToolButton* day = m_days.at(cell - 1);
        const QString caption = layout.captions.at(cell - 1);
        day->setText(caption);
        day->setChecked(cell == layout.pressedCell);
        day->setVisible(!caption.isEmpty());
    }
    m_timeField->SetFieldFromTime(m_choice.layoutTime());
}

void DateTimeControl::MonthPopup_Change(int index)
{
    m_choice.chooseMonth(index, m_clock());
    render();
}

void DateTimeControl::YearPopup_Change(int index)
{
    m_choice.chooseYear(index, m_clock());
    render();
}

void DateTimeControl::dayPressed(int cell)
{
    m_choice.pressDay(cell);
    render();
}

void DateTimeControl::OKBtn_Action()
{
    m_choice.done(m_timeField->GetFieldTime(), m_clock());
    Q_EMIT chosen(*m_choice.selectedDateTime());
    accept();
}

void DateTimeControl::CancelBtn_Action()
{
    m_choice.cancel();
    reject();
}

void DateTimeControl::TodayBtn_Action()
{
    m_choice.goToday(m_clock());
    render();
}

void DateTimeControl::BackMonth_Action()
{
    m_choice.stepMonth(-1, m_clock());
    render();
}

void DateTimeControl::FwdMonth_Action()
{
    m_choice.stepMonth(1, m_clock());
    render();
}
