#include "core/deletion/CalendarNoteDeletion.h"

#include "core/notefile/NoteFileParser.h"
#include "core/todos/CalendarExchange.h"

#include <QFile>

CalendarNoteDeletion::CalendarNoteDeletion(NoteStore& store, IndexObject* index, CalendarExchange& exchange)
    : IndexedNoteDeletion(store, index)
    , m_exchange(exchange)
{
}

QStringList CalendarNoteDeletion::calendarToDosOf(const QString& nativeNotePath)
{
    if (!m_exchange.isOn()) {
        return {};
    }
    // Links are stored plain in encrypted notes too, so no key is needed. A
    // file that cannot be read names no to-do: the note still goes.
    QFile file(nativeNotePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(
        file.readAll(), NoteFileParser::EntityRule::ByVersion, NoteFileParser::Fields::IndexOnly);
    return parsed.item ? CalendarExchange::linkedUids(parsed.item->ToDos) : QStringList();
}

void CalendarNoteDeletion::removeCalendarToDos(const QStringList& calendarUids)
{
    m_exchange.iCal_Remove(calendarUids);
}
