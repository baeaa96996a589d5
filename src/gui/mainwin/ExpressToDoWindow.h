#pragma once

#include "core/notewin_base/QuickToDo.h"
#include "gui/ui/controls/DateTimeControl.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <optional>

class DateEditField;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ToDoPopUps;

// The small window in which one to-do of a note is entered or changed
// without opening the note. It shows the to-do's text, done box, priority,
// due date and, while the calendar exchange is on, its calendar; Save leaves
// what it holds in entry() and closes. It reads and writes no note: the
// opener does that once the window has finished. The close box is Cancel;
// Return and Escape press neither button.
class ExpressToDoWindow : public QDialog
{
    Q_OBJECT

public:
    // What Save took from the window.
    using Entry = QuickToDo::Entry;

    // The window's height with and without the calendar row.
    static constexpr int kWidth = 291;
    static constexpr int heightFor(bool calendars) { return calendars ? 205 : 182; }

    // calendars: the calendar exchange is on, so the calendar controls show.
    // clock gives the current moment for the done box and the calendar sheet.
    ExpressToDoWindow(ToDoPopUps& popUps, bool calendars, QWidget* parent, DateTimeControl::Clock clock = {});
    ~ExpressToDoWindow() override;

    // The note's heading: category, " : ", title, CR, display name.
    void setHeading(const QString& heading);
    // An edit: the to-do's text, priority word, done box with its stored
    // completion date as caption, and due day (invalid for none).
    void fill(const ToDoObject& toDo, const QDate& due);

    // Set by Save; none after Cancel or the close box.
    const std::optional<Entry>& entry() const { return m_entry; }

    // The caption of a ticked box: short month name, day and year ("Mar 7, 2009").
    static QString completedCaption(const QDate& day);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Event_Open(bool calendars);
    void ToDoStatus_Action(bool checked);
    void ToDoDueDateCalendarBtn_MouseDown();
    void ToDoPriority_MouseDown();
    void ToDoCalName_MouseDown();
    void BevelButton1_Action();
    QDateTime now() const;

    ToDoPopUps& m_popUps;
    DateTimeControl::Clock m_clock;
    QLabel* m_headingShadow = nullptr; // StaticText3
    QLabel* m_heading = nullptr; // StaticText2
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_status = nullptr;
    QLabel* m_priority = nullptr;
    QLabel* m_priorityArrow = nullptr;
    DateEditField* m_due = nullptr;
    QLabel* m_dueArrow = nullptr;
    QList<QWidget*> m_calendarControls;
    QLabel* m_calName = nullptr;
    QLabel* m_calArrow = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<DateTimeControl> m_sheet;

    QString m_priorityWord = QStringLiteral("-");
    std::optional<QString> m_calendar;
    std::optional<QDateTime> m_completedAt;
    bool m_filledDone = false;
    QString m_filledCompleted;
    std::optional<Entry> m_entry;
};
