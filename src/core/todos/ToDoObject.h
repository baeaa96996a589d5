#pragma once

#include <QString>

class QDateTime;

// One to-do item of a note. A plain record: the note record holds a list of
// these, the note-file reader fills them and the writer writes them back.
struct ToDoObject
{
    bool status = false; // true when done
    QString todoText; // held scrambled while an encrypted note is not decoded
    QString dueDate;
    QString priority; // "-", "Low", "Medium" or "High"; "0" when read without text
    QString iCalUID;
    QString iCalCalName; // not part of the note file
    QString completedDate;
    double lastModDate = 0.0; // seconds, as the file stores them

    bool operator==(const ToDoObject&) const = default;

    // Whether other shows the same to-do in what a list shows and a calendar
    // can change: due day, link, priority, done state and text. Priorities
    // compare without case, with "-", "", "0" and "no priority" alike, because a
    // calendar's copy words them differently from the note; a due text that
    // is no date counts as none. No other record is never the same.
    bool isSame(const ToDoObject& other) const;
    bool isSame(const ToDoObject* other) const { return other && isSame(*other); }

    // Seconds from 1904-01-01 00:00 local time, as to-do stamps count them.
    static qint64 secondsSince1904(const QDateTime& moment);
};
