#include "core/deletion/CalendarNoteDeletion.h"

#include "core/files/HomeFile.h"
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
    QByteArray bytes;
    if (!HomeFile::read(nativeNotePath, &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, nullptr)) {
        return {};
    }
    const NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(
        bytes, NoteFileParser::EntityRule::ByVersion, NoteFileParser::Fields::IndexOnly);
    return parsed.item ? CalendarExchange::linkedUids(parsed.item->ToDos) : QStringList();
}

void CalendarNoteDeletion::removeCalendarToDos(const QStringList& calendarUids)
{
    m_exchange.iCal_Remove(calendarUids);
}
