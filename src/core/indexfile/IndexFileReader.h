#pragma once

#include "core/model/NoteItem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// Reads the index file into note records, one per "Quillmo" entry, in file
// order. Pure work on bytes: no dialogs and no index, so a loader runs it on a
// worker thread. The XML is untrusted: DTDs and entity declarations are
// refused, never expanded.
class IndexFileReader
{
    Q_DECLARE_TR_FUNCTIONS(IndexFileReader)

public:
    struct Contents
    {
        QString lastRebuild; // the root's "lastrebuild", as written
        QList<NoteItem> notes;
    };

    // An empty file is an index without entries. A damaged one gives false and
    // a message that advises a rebuild.
    static bool read(const QByteArray& bytes, Contents* contents, QString* error);
    static bool readFile(const QString& path, Contents* contents, QString* error);
};
