#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class NoteItem;
class QIODevice;

// The note file: the root "Quillmar" holding one "Quillmo" whose fields come
// in a fixed order. The record is written as it stands, so an encrypted note
// must already hold its sealed fields; the writer seals nothing. Text fields
// are quoted-printable, the others as they are, with the characters XML
// cannot hold left out.
class NoteFileWriter
{
public:
    struct Options
    {
        // False leaves out the to-do runs (a copy saved as a new note).
        bool withToDos = true;
        // The moment each "ToDoLastModDate" records, unless the to-do at the
        // same place in toDoStamps has a stamp of its own (above 0).
        QDateTime writtenAt;
        QList<double> toDoStamps;
    };

    // This program's version as the file names it ("2.0.0").
    static QString versionText();

    // The whole file. note.Path must already be the stored relative path.
    static QByteArray document(const NoteItem& note, const Options& options);

    // Writes the document to an open device; false with a message when not
    // every byte went.
    static bool write(QIODevice& device, const NoteItem& note, const Options& options, QString* error);
};
