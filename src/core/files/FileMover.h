#pragma once

#include <QString>

class FileTransfer;

// Moves or copies one file or folder into a destination folder under a name
// that is free there. The answer is that name, or an error text that begins
// with "Error"; a failure is never answered with a name.
//
// A file travels through the temporary folder, so the destination only ever
// sees a complete copy. A move renames when it can; across file systems it
// copies, checks the copy and only then removes the source.
class FileMover
{
public:
    // transfer: the file operations to use; the mover's own when null.
    explicit FileMover(const QString& tempFolder, FileTransfer* transfer = nullptr);
    ~FileMover();

    // wantedName: the name to give the item there (made free the same way);
    // empty keeps the source's own name.
    QString MoveCopyFile(const QString& source, const QString& destination, bool move, const QString& wantedName = {});

    static bool isError(const QString& result);

private:
    QString moveCopyFolder(const QString& source, const QString& destination, bool move, const QString& name);
    QString moveCopyPlainFile(const QString& source, const QString& destination, bool move, const QString& name);

    QString m_tempFolder;
    FileTransfer* m_transfer;
    bool m_ownsTransfer;
};
