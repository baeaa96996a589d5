#pragma once

#include <QString>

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
};
