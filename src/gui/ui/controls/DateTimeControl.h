#pragma once

#include "core/ui/controls/CalendarChoice.h"
#include "gui/ui/dialogs/CentredDialog.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QToolButton;
class TimeEditField;

// The "Date/Time" calendar sheet: month and year pop-ups, a grid of day
// buttons under the weekday letters, "<" and ">", "Today", "Cancel" and
// "Done". It is window-modal over its opener and hands the chosen date back
// through `chosen`; Escape and Return press none of its buttons.
class DateTimeControl : public CentredDialog
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives the current moment; tests fix it.
    explicit DateTimeControl(QWidget* opener, Clock clock = {});
    ~DateTimeControl() override;

    // The date the sheet starts from; an invalid one stands for now.
    void handOver(const QDateTime& date);

    bool OKBtnPressed() const { return m_choice.OKBtnPressed(); }
    const std::optional<QDateTime>& selectedDateTime() const { return m_choice.selectedDateTime(); }

Q_SIGNALS:
    // Done was pressed; emitted before the sheet closes.
    void chosen(const QDateTime& dateTime);

private:
    void buildControls();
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
