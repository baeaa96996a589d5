#pragma once

#include <QString>

// The options of the last print since the program started, as the print
// options dialog left them after "Continue...". Kept in memory only; the
// main window starts every run with the defaults below. Held as fields, not
// as a joined text, so a font name holding "," shifts nothing.
struct PrintSettings
{
    enum ToDoOption
    {
        OpenToDos = 0, // "Include Open To-Do Items"
        AllToDos = 1, // "Inlcude All To-Do Items"
        NoToDos = 2, // "Don't Include To-Do Items"
    };
    enum GroupBy
    {
        ByNote = 0,
        ByDueDate = 1,
    };

    bool breakForMulti = true; // each note of the report on its own sheets
    bool includeAttachments = false;
    int toDoOption = OpenToDos;
    bool printAllToDos = true; // false: the to-dos of the details table
    bool includeClosedToDos = false;
    QString toDoFont; // empty: the dialog's default font
    QString toDoSize; // as typed, at most two digits; empty or "0": the default size
    int groupBy = ByDueDate;

    bool operator==(const PrintSettings&) const = default;

    // The to-do list's font and size the dialog opens with: the remembered
    // ones, else the to-do print defaults, else the note defaults. A
    // remembered "0" counts as none.
    static QString fontToShow(const QString& remembered, const QString& toDoPrintFont, const QString& noteFont);
    static QString sizeToShow(const QString& remembered, const QString& toDoPrintSize, int noteSize);
};
