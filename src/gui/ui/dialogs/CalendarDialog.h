#pragma once

#include "core/ui/controls/CalendarChoice.h"
#include "gui/ui/dialogs/CentredDialog.h"

#include <QDateTime>
#include <QPoint>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QToolButton;
class TimeEditField;

// The "Date/Time" month calendar that the calendar sheet and the date picker
// share: month and year pop-ups, a grid of day buttons under the weekday
// letters, "<" and ">", "Today", "Cancel" and "Done", and a time field below
// the window's edge that Done takes the hour and minute from. Escape and
// Return press none of its buttons; any close but Done is a Cancel.
class CalendarDialog : public CentredDialog
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    ~CalendarDialog() override;

    // The date the calendar starts from; an invalid one stands for now.
    void handOver(const QDateTime& date);

    bool OKBtnPressed() const { return m_choice.OKBtnPressed(); }
    const std::optional<QDateTime>& selectedDateTime() const { return m_choice.selectedDateTime(); }

    void reject() override;

Q_SIGNALS:
    // Done was pressed; emitted before the dialog closes.
    void chosen(const QDateTime& dateTime);

protected:
    // Where the two dialogs differ in their layout.
    struct Places
    {
        int headingTop = 0;
        QPoint firstDay; // the top-left of the first day button
        int timeTop = 0; // the time field's top, at or below the window's edge
    };

    // `clock` gives the current moment; tests fix it.
    CalendarDialog(
        QWidget* anchor, QWidget* parent, Clock clock, const Places& places, CalendarChoice::FieldTime fieldTime);

private:
    void buildControls(const Places& places);
    QToolButton* pushButton(const char* name, const QString& caption, const QRect& place);
    void render();

    void MonthPopup_Change(int index);
    void YearPopup_Change(int index);
    void dayPressed(int cell);
    void OKBtn_Action();
    void CancelBtn_Action();
    void TodayBtn_Action();
    void BackMonth_Action();
    void FwdMonth_Action();

    Clock m_clock;
    CalendarChoice m_choice;
    QComboBox* m_monthPopup = nullptr;
    QComboBox* m_yearPopup = nullptr;
    QList<QToolButton*> m_days; // in cell order, w6d1 before w6d2
    QList<QLabel*> m_headings;
    TimeEditField* m_timeField = nullptr;
};
