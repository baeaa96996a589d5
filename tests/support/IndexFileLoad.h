#pragma once

#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileReader.h"

#include <QList>
#include <QString>

// The index file read into an index, Open notes first, then the Closed and
// the Other ones, each status in file order and filed 500 notes at a time:
// the index that filing the file step by step gives, for comparing the loader
// and the writer with.
// A missing file gives an empty index; a damaged one false and a message,
// with the index as it was.
inline bool loadIndexFile(IndexObject& index, const QString& indexPath, QString* error)
{
    IndexFileReader::Contents contents;
    if (!IndexFileReader::readFile(indexPath, &contents, error)) {
        return false;
    }
    index.Initialize();
    for (int status = 0; status <= 2; ++status) {
        QList<NoteItem> batch;
        for (const NoteItem& note : std::as_const(contents.notes)) {
            if (note.Status == status) {
                batch.append(note);
            }
        }
        for (qsizetype from = 0; from < batch.size(); from += 500) {
            index.IndexNotes(batch.mid(from, 500), nullptr);
        }
    }
    return true;
}
