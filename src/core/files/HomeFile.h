#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QFile;

// The one way to open a file read from the notes home, or handed over from
// outside: anything there may be a link, a named pipe or a device. A pipe
// opened as a file stalls the read until someone writes to it, and a link
// takes the read out of the home. So the file is opened without blocking and,
// where it is one of the store's own files (the index, the operation log, the
// redo record, a note, a recovery copy), without following a link in its last
// part; the open file's own facts (fstat) then decide, and only a regular file
// is read.
class HomeFile
{
    Q_DECLARE_TR_FUNCTIONS(HomeFile)

public:
    enum class Links
    {
        Refuse, // the store's own files: a link is refused, never followed
        Follow, // a file handed over or chosen from anywhere: a link leads to it
    };

    // Why a file was not opened.
    enum class Refusal
    {
        None,
        Missing,
        Link, // a symbolic link where Links::Refuse
        NotAFile, // a named pipe, a device, a socket or a folder
        Unreadable, // the system would not open or read it
        TooLarge, // larger than the caller takes
    };

    // What the open file says of itself.
    struct Facts
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        quint64 links = 0; // names of the file (hard links)
    };

    // Why a file was not read, with a sentence for the user that names it.
    struct Failure
    {
        Refusal refusal = Refusal::None;
        int systemError = 0; // Missing, Unreadable: the system's error number
        QString message;
    };

    // Opens the file for reading; the descriptor (closed by the caller), or -1
    // with why in failure.
    static int open(const QString& path, Links links, Facts* facts, Failure* failure);

    // The whole file. largest >= 0: a larger file is not read (TooLarge).
    static bool
    read(const QString& path, QByteArray* bytes, Links links, qint64 largest, Failure* failure, Facts* facts = nullptr);
    // One of the store's own files, whole; error: the sentence for the user.
    static bool read(const QString& path, QByteArray* bytes, QString* error);

    // The file opened into a QFile (read only; it closes the descriptor), for
    // a reader that maps the file or reads it in blocks.
    static bool open(QFile& file, const QString& path, Links links, Failure* failure, Facts* facts = nullptr);

    // What the item at path is, asking without following a link: whether it
    // is a regular file, and how many names it has. False when it is missing
    // or anything but a regular file.
    static bool isRegularFile(const QString& path, Facts* facts = nullptr);
    // What keeps the item at path from being read as one of the store's
    // files, asking as isRegularFile does: None for a regular file.
    static Refusal refusalOf(const QString& path);

    // The sentence for a refusal of the file at path; reason: the system's
    // words, for Missing and Unreadable.
    static QString refusalMessage(const QString& path, Refusal refusal, const QString& reason = {});
};
