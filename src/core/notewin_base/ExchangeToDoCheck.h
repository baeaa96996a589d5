#pragma once

#include "core/app/DialogSeam.h"
#include "core/notewin_base/ToDoCalendarCheck.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class CalendarExchange;

// The to-do list filler's question, answered by the calendar exchange: a
// linked to-do's calendar copy, read back and compared by ToDoObject::isSame.
// Where the two differ, the side written last wins, as every send takes it
// (CalendarFollow::calendarSide). A marker of a to-do still to be created
// answers Same without a read.
//
// A calendar that cannot be read keeps every link, and the user is told why
// once: the reasons a fill meets are gathered into one notice shown after it
// (so no dialog opens while a list is being filled), and a reason already
// told is not told again while the program runs.
class ExchangeToDoCheck : public QObject, public ToDoCalendarCheck
{
    Q_OBJECT

public:
    // dialogs: asked when the notice is shown, so a seam installed later is used.
    ExchangeToDoCheck(CalendarExchange& exchange, std::function<DialogSeam&()> dialogs, QObject* parent = nullptr);

    Answer check(const ToDoObject& toDo) override;

    // The notice for these reasons (each names the folder or file it is about).
    static NoticeRequest unavailableNotice(const QStringList& reasons);

private:
    void noteUnavailable(const QString& reason);
    void tellPending();

    CalendarExchange& m_exchange;
    std::function<DialogSeam&()> m_dialogs;
    QSet<QString> m_told;
    QStringList m_pending; // reasons met since the last notice, in order
};
