#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CalendarExchange;
class QAction;
class QLabel;
class QMenu;
class QPoint;
struct AppSettings;

// The priority and calendar pop-ups of the to-do controls, shared by the note
// window's to-do pane and the quick to-do window. A menu is built for each
// click and discarded after it; the caller writes the choice into its own
// controls. Every item carries what it stands for, so a translated caption
// or a calendar named "None" cannot pass for another item. A dismissed menu
// or a press without a label answers nullopt: the caller changes nothing.
class ToDoPopUps : public QObject
{
    Q_OBJECT

public:
    struct PriorityChoice
    {
        QString word; // "None", "Low", "Medium" or "High", as a note's record holds it
        QString bullets; // "-", "•", "••" or "•••", as a list cell shows it
    };
    struct CalendarChoice
    {
        bool none = true; // the "None" item: no calendar
        QString name; // the calendar's name as the store spells it
    };

    // exchange: asked for the exchange at each use, since the application
    // replaces its exchange with its calendar store.
    ToDoPopUps(std::function<CalendarExchange&()> exchange, const AppSettings& settings, QObject* parent = nullptr);
    ToDoPopUps(CalendarExchange& exchange, const AppSettings& settings, QObject* parent = nullptr);
    ~ToDoPopUps() override;

    // 0 for a label text that is none of "none", "low", "medium", "high" (any
    // case), such as "Priority" or "-".
    static int priorityLevel(const QString& labelText);
    static PriorityChoice priorityOf(int level);

    // Appends "None", "Low", "Medium", "High" to base, or to a new menu (the
    // caller's) when none; the item of level is checked.
    QMenu* BuildCMForPriority(QMenu* base, int level);
    // Appends "None", a line and the calendars; the item whose name equals
    // checkedName without regard to case is checked, "None" when it is "None".
    QMenu* BuildCMForCalNames(QMenu* base, const QString& checkedName);

    // The priority menu over the label, checked from its text.
    std::optional<PriorityChoice> ToDoPriorityBtnMouseDown(QLabel* label);
    // The calendar menu over the label, checked from its text (or from
    // shownName while the label says something else). Below the calendars it
    // says, in items that cannot be chosen, why the calendars could not be
    // read (naming the calendars folder) and the caution given.
    std::optional<CalendarChoice>
    ToDoCalNameMouseDown(QLabel* label, const QString& caution = QString(), const QString& shownName = QString());
    // The priority menu at a global point (a list cell under the pointer).
    std::optional<PriorityChoice> priorityAt(const QPoint& globalAt, int level);

    // The names of the calendars, read once and kept until the calendars
    // folder or the exchange's settings change; a failed read is not kept,
    // and its reason stays in calendarsError() until the next read.
    QStringList calendarNames();
    const QString& calendarsError() const { return m_namesError; }
    void forgetCalendarNames();

    // Shows a menu and answers the chosen action, null when it was dismissed;
    // unset, QMenu::exec. Tests choose here.
    std::function<QAction*(QMenu& menu, const QPoint& globalAt)> menuExec;

private:
    QAction* exec(QMenu& menu, const QPoint& globalAt);
    QString cacheKey() const;

    std::function<CalendarExchange&()> m_exchange;
    const AppSettings& m_settings;
    QStringList m_names;
    QString m_namesKey; // what m_names were read for; null until read
    QString m_namesError;
};
