#include "core/ui/controls/CalendarChoice.h"

namespace {

constexpr int YearsAround = 20;

} // namespace

CalendarChoice::CalendarChoice(const QDateTime& now, Qt::DayOfWeek firstDay, FieldTime fieldTime)
    : m_firstDay(firstDay)
    , m_fieldTime(fieldTime)
{
    const int year = now.date().year();
    for (int y = year - YearsAround; y <= year + YearsAround; ++y) {
        m_years.append(y);
    }
    m_chosenDay = now.date().day();
    SetDays(now.date().month(), year, now.date().day(), now);
}

QStringList CalendarChoice::monthNames()
{
    return { tr("January"), tr("February"), tr("March"),     tr("April"),   tr("May"),      tr("June"),
             tr("July"),    tr("August"),   tr("September"), tr("October"), tr("November"), tr("December") };
}

void CalendarChoice::handOver(const QDateTime& date, const QDateTime& now)
{
    const QDateTime given = date.isValid() ? date : now;
    m_selected = given;
    m_handedTime.reset();
    if (m_fieldTime == FieldTime::FromHandedDate && date.isValid()) {
        m_handedTime = QTime(date.time().hour(), date.time().minute());
    }
    m_chosenDay = given.date().day();
    SetDays(given.date().month(), given.date().year(), given.date().day(), now);
}

int CalendarChoice::keptDay(int month, int year) const
{
    // The chosen day stays chosen in another month that has it: pressing
    // today's number instead would hand back a day the user never picked.
    // A month without it falls back to today's number.
    const QDate first(year, month, 1);
    return first.isValid() && m_chosenDay >= 1 && m_chosenDay <= first.daysInMonth() ? m_chosenDay : 0;
}

void CalendarChoice::chooseMonth(int index, const QDateTime& now)
{
    if (index >= 0 && index < 12) {
        SetDays(index + 1, m_layout.year, keptDay(index + 1, m_layout.year), now);
    }
}

void CalendarChoice::chooseYear(int index, const QDateTime& now)
{
    if (index >= 0 && index < m_years.size()) {
        SetDays(m_layout.month, m_years.at(index), keptDay(m_layout.month, m_years.at(index)), now);
    }
}

void CalendarChoice::stepMonth(int step, const QDateTime& now)
{
    // addMonths keeps the day inside the target month: 31 January steps to
    // the last day of February, not into March.
    const QDateTime moved = m_selected.value_or(now).addMonths(step);
    m_selected = moved;
    SetDays(moved.date().month(), moved.date().year(), keptDay(moved.date().month(), moved.date().year()), now);
}

void CalendarChoice::goToday(const QDateTime& now)
{
    m_chosenDay = now.date().day();
    SetDays(now.date().month(), now.date().year(), now.date().day(), now);
}

void CalendarChoice::pressDay(int cell)
{
    if (cell < 1 || cell > MonthGrid::CellCount || m_layout.captions.at(cell - 1).isEmpty()) {
        return;
    }
    m_layout.pressedCell = cell;
    m_downDay = m_layout.captions.at(cell - 1).toInt();
    m_chosenDay = m_downDay;
}

void CalendarChoice::done(const QTime& fieldTime, const QDateTime& now)
{
    // The selected day may be today's number in a shorter month.
    const int day = std::clamp(m_downDay, 1, std::max(1, m_layout.days));
    const QDate date(m_layout.year, m_layout.month, day);
    const QTime time(fieldTime.hour(), fieldTime.minute(), now.time().second());
    QDateTime chosen(date, time);
    if (!chosen.isValid() || chosen.date() != date) {
        // A time the clocks skip on that day: keep the day, at its start.
        chosen = date.startOfDay();
    }
    m_selected = chosen;
    m_okPressed = true;
}

void CalendarChoice::cancel()
{
    m_selected.reset();
    m_okPressed = false;
}

int CalendarChoice::yearIndex() const
{
    return int(m_years.indexOf(m_layout.year));
}

void CalendarChoice::SetDays(int month, int year, int day, const QDateTime& now)
{
    listYear(year);
    m_layout = MonthGrid::SetDays(month, year, day, now.date(), m_firstDay);
    if (m_layout.downDay > 0) {
        m_downDay = m_layout.downDay;
    }
    m_layoutTime = m_handedTime.value_or(now.time());
}

void CalendarChoice::listYear(int year)
{
    while (!m_years.isEmpty() && year < m_years.first()) {
        m_years.prepend(m_years.first() - 1);
    }
    while (!m_years.isEmpty() && year > m_years.last()) {
        m_years.append(m_years.last() + 1);
    }
}
