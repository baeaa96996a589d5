#pragma once

#include "core/deletion/IndexedNoteDeletion.h"

class CalendarExchange;

// The note book's note deletion. While calendar exchange is on, the to-dos
// the note links to a calendar leave it once the note file is gone, through
// the exchange's deletion job; with the exchange off no calendar is asked.
class CalendarNoteDeletion : public IndexedNoteDeletion
{
public:
    CalendarNoteDeletion(NoteStore& store, IndexObject* index, CalendarExchange& exchange);

protected:
    QStringList calendarToDosOf(const QString& nativeNotePath) override;
    void removeCalendarToDos(const QStringList& calendarUids) override;

private:
    CalendarExchange& m_exchange;
};
