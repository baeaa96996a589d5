#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class FileOps;

// Copies the selected attachments of a note into a folder the user chose,
// leaving the note and its files as they are. Only files that are the
// note's own are read: a new copy's file, or a stored copy inside the
// documents folder. Aliases and note links are skipped. Nothing in the
// chosen folder is ever overwritten: a taken name gets a counter before
// its extension ("report 1.pdf"), and every copy is checked against its
// source.
class AttachmentCopyOut
{
    Q_DECLARE_TR_FUNCTIONS(AttachmentCopyOut)

public:
    struct Failure
    {
        QString name; // the attachment's file name
        QString reason; // the file system's words
    };

    struct Result
    {
        QStringList copied; // the new files, in list order
        QStringList missing; // names of the files that could not be found, each once
        QList<Failure> failed; // copies that did not arrive whole
    };

    // rows: the list's rows by AttachmentColumns; selected: row numbers in
    // any order; folder: the native destination; ops: what every copy step
    // runs on.
    static Result copyOut(FileOps& ops,
                          const QList<QStringList>& rows,
                          const QList<int>& selected,
                          const QString& docsPath,
                          const QString& folder);

    // A name free in folder: name itself, or the name with " 1", " 2"...
    // before its extension.
    static QString freeName(const QString& folder, const QString& name);

    // The name a row's path cell ends with, after its last ":" or "/".
    static QString nameOf(const QString& pathCell);

    static QString missingMessage(const QString& name);
    // One message for every copy that failed, naming them.
    static QString failedMessage(const QString& folder, const QList<Failure>& failed);
};
