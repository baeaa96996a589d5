#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the main window shows of its notes at one moment: the note in the
// preview and the details rows shown selected. Every command on "the note"
// (delete, edit, print, export, information, flag, status, encryption) and
// the enabling of its menu item read this one value, so neither can act on a
// row the user no longer sees chosen.
struct ShownNotes
{
    struct Row
    {
        int row = -1;
        QString path; // the row's note; empty for a to-do view's group row
    };

    // The note the preview shows; empty when none.
    QString previewPath;
    // The details rows shown selected, in row order.
    QList<Row> selected;
    // The selected row that carries the table's focus mark; -1 when no
    // selected row has it (a row that is only remembered never counts).
    int current = -1;

    // The preview shows a note that none of the selected rows names: the
    // window says two things at once and no note command may run.
    bool disagree() const;
    // The rows a command acts on: the selected rows that name a note; none
    // while the window disagrees.
    QList<Row> rows() const;
    // The notes of rows(), each once (letter case ignored), in row order:
    // what the commands on the selected notes (flag, status, export, edit)
    // act on.
    QStringList rowNotes() const;
    // What a command on the one shown note (delete, information, a new to-do)
    // acts on: rowNotes(), or the preview's note when no selected row names
    // one; none while the window disagrees.
    QStringList notes() const;
    // The one note of notes() a single-note command acts on: the current
    // row's, else the preview's when it is among them, else the first; empty
    // when there is none.
    QString note() const;
};
