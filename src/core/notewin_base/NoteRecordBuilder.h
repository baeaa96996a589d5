#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFields.h"

#include <QDateTime>

// Builds the record the writer saves: from a window's fields or as a copy of
// a given record. The result is always plain text (never sealed) and owns
// copies of every list, so sealing it later never touches the window's own
// to-dos or the caller's record. Like a record read from a file it holds the
// style data decoded; the file writer encodes it.
class NoteRecordBuilder
{
public:
    // A window-based record. createdText: the sortable creation date, empty
    // for now.
    static NoteItem
    fromWindow(const NoteFields& window, const QString& createdText, qint32 previousSaveCtr, const QDateTime& now);

    // A record-based copy of source, which must hold plain text.
    static NoteItem fromRecord(const NoteItem& source, qint32 previousSaveCtr, bool saveAsNewFromMenu);

    // The to-dos of a note window's to-do rows.
    static QList<ToDoObject> toDosFromRows(const QList<QStringList>& rows);
    // "0" without to-dos, "1" with an open one, "2" when all are done.
    static QString toDoStateOf(const QList<ToDoObject>& toDos);
    // "", "0" and "-1" all mean the note has no to-dos.
    static bool toDoStateMeansNone(const QString& state);

    // The first line (CR included), cut to 75 characters, CR and tab as blanks.
    static QString displayNameOf(const QString& noteText);
    // The writer's sortable date form.
    static QString sortableDate(const QDateTime& moment);
};
