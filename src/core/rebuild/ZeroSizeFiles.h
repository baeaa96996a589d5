#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class NoteStore;

// Moves empty note files out of the documents folder into a folder of the
// day in "Zero Size Files" in the notes home folder, with the record file
// "Original Paths" (one absolute path per moved file, carriage returns
// between). Nothing is deleted.
class ZeroSizeFiles
{
public:
    explicit ZeroSizeFiles(NoteStore& store);

    // The run folder's name ("2006-03-01", then "2006-03-01 1" the same day),
    // or empty when it could not be made (error says why; nothing moved).
    // Entries that no longer exist, folders and links are skipped unrecorded.
    QString MoveZeroSizeFiles(const QStringList& files, const QString& homePath, const QDateTime& now, QString* error);

private:
    NoteStore& m_store;
};
