#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

class FileOps;

// Copies of note files and of the index file, taken before an operation
// touches them. A copy is a second name (hard link) for the file where the
// file system allows: every rewrite renames a new file over the old name, so
// the old bytes stay whole under the copy's name and cost no space. Each operation gets a folder of its own (named
// after the moment it began), so a copy keeps the file's name, two operations never share a copy, and an operation
// discards only what it made. Copies left by an operation that did not finish are offered again after the next index
// load (RecoveryOffer).
//
//   <home>/Temporary Items/Quillmar Recovery Files/<operation>/<note file>
//   <home>/Temporary Items/Quillmar Index Recovery/<operation>/<index file>
class RecoveryCopies
{
public:
    enum class Kind
    {
        Note = 1,
        Index = 2,
    };

    struct Copy
    {
        QString copyPath;
        QString fileName;
    };

    RecoveryCopies(FileOps& ops, const QString& notesHomePath);

    QString noteFolder() const;
    QString indexFolder() const;

    // A new operation; its copies live until discard().
    QString beginOperation();

    // Copies the file aside for the operation and reads the copy back; only a
    // true result (a verified copy) allows the caller to touch the original.
    // No file given: false, and no folder is made.
    bool
    SaveRecoveryFile(const QString& operation, Kind kind, const QString& filePath, QString* copyPath, QString* error);

    // Where SaveRecoveryFile keeps the operation's copy of the file.
    QString copyPathFor(const QString& operation, Kind kind, const QString& filePath) const;

    // Makes path hold the copy's bytes again, atomically. A second name for
    // the copy is renamed over path where the file system allows, so putting
    // a file back needs no free space; otherwise the bytes are rewritten.
    bool restore(const QString& copyPath, const QString& path, QString* error);

    // Removes the operation's own copies and folders, nothing else.
    bool discard(const QString& operation, QString* error);

    // Copies left behind by operations that are not running, in name order:
    // loose files first, then each operation's folder.
    QList<Copy> leftCopies(Kind kind) const;

    // Removes a copy and its operation folder once that is empty.
    bool removeCopy(const Copy& copy, QString* error);

    // Where copies the user chose to recover but that could not be put back
    // are kept: out of the recovery folder, so they are not offered again.
    //   <home>/Kept Recovery Copies/<note file>
    QString keptAsideFolder() const;

    // Moves the copy into keptAsideFolder() under a name free there and
    // removes its operation folder once that is empty. keptPath is where the
    // copy now is. On failure the copy stays where it was.
    bool keepAside(const Copy& copy, QString* keptPath, QString* error);

    // What was found in place of the temporary and recovery folders and put
    // right since the last call (a link removed, a real folder made), each
    // once, for the user.
    QStringList takeMended() { return std::exchange(m_mended, {}); }

private:
    QString folderFor(Kind kind) const;
    // False when an empty folder could not be removed.
    bool removeIfEmpty(const QString& folderPath);

    FileOps& m_ops;
    QString m_homePath;
    QSet<QString> m_running;
    QStringList m_mended;
};
