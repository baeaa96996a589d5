#pragma once

#include "core/ui/controls/MonthGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// What the calendar sheet shows and what it hands back: the month and year
// pop-ups, the day grid, the selected day, the time field's time, and the
// result of Done or Cancel. Every call that depends on the clock is given the
// current moment.
class CalendarChoice
{
    Q_DECLARE_TR_FUNCTIONS(CalendarChoice)

public:
    // Where the time field's time comes from: the clock at every layout, or
    // the time of the date handed over, so that Done gives back the time it
    // was offered (the clock still stands in while none was handed over).
    enum class FieldTime
    {
        FromClock,
        FromHandedDate,
    };

    // The sheet as it opens: the current month with today pressed, the years
    // 20 before and after the current one listed.
    CalendarChoice(const QDateTime& now, Qt::DayOfWeek firstDay, FieldTime fieldTime = FieldTime::FromClock);

    static QStringList monthNames();

    // An opener hands over the date the sheet starts from.
    void handOver(const QDateTime& date, const QDateTime& now);

    // The user's actions.
    void chooseMonth(int index, const QDateTime& now);
    void chooseYear(int index, const QDateTime& now);
    void stepMonth(int step, const QDateTime& now);
    void goToday(const QDateTime& now);
    void pressDay(int cell);
    // Done takes the hour and minute from the time field.
    void done(const QTime& fieldTime, const QDateTime& now);
    void cancel();

    const QList<int>& years() const { return m_years; }
    int monthIndex() const { return m_layout.month - 1; }
    // The shown year's row; it is always listed.
    int yearIndex() const;
    const MonthGrid::Layout& layout() const { return m_layout; }
    int downDay() const { return m_downDay; }
    // The time the time field shows since the last layout.
    QTime layoutTime() const { return m_layoutTime; }

    bool OKBtnPressed() const { return m_okPressed; }
    // The opener's date, moved by the month steps; the chosen date and time
    // after Done; none after Cancel.
    const std::optional<QDateTime>& selectedDateTime() const { return m_selected; }

private:
    void SetDays(int month, int year, int day, const QDateTime& now);
    // The day a pop-up change or a month step presses: the one last chosen
    // (handed over, clicked or Today's) when that month has it, else 0
    // (today's number).
    int keptDay(int month, int year) const;
    void listYear(int year);

    Qt::DayOfWeek m_firstDay;
    FieldTime m_fieldTime;
    std::optional<QTime> m_handedTime;
    QList<int> m_years;
    MonthGrid::Layout m_layout;
    int m_downDay = 0;
    int m_chosenDay = 0;
    QTime m_layoutTime;
    std::optional<QDateTime> m_selected;
    bool m_okPressed = false;
};
