#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class FileOps;

// The notes home's record of what each multi-file operation intends, so that
// the next start can finish or take back what a crash interrupted
// (StartupRecovery). Before an operation touches a file it appends what it is
// about to do and syncs the log; it marks steps done where recovery needs to
// know; once complete it appends "finished". While no operation is
// unfinished the file is removed, so the log stays small.
//
// The file is a sequence of records, each
//   [payload length: 4 bytes, big-endian][CRC-32 of the payload: 4 bytes][payload]
// the payload a QDataStream (Qt 6.0) of the record's fields. Reading stops at
// the first record that is short or fails its checksum: a torn last record is
// ignored, and so is anything after it. Paths inside the notes home are
// recorded relative to it ("/" between their parts), so that the log of a
// home moved or copied elsewhere names that home's files; the reader of a
// log resolves them (resolveHomePath) and trusts none of them as it stands.
class OperationLog
{
public:
    enum class Kind : quint8
    {
        Save = 1,
        Update = 2,
        Delete = 3,
        RebuildWrite = 4,
        Housekeeping = 5,
        // A run of re-saves ("Index and Notes", or a rebuild's notes of early
        // versions) whose index entries the index file in use does not hold
        // until the rebuilt file is in place. It has no steps: each note it
        // writes is an operation of its own, recorded after it, and while it is
        // unfinished the log keeps them all, so that the next start enters every
        // note they touched.
        ResaveRun = 6,
        // To-dos of a note on their way to their calendars: recorded before
        // the note's write names them, finished once the calendar holds them.
        // Start-up recovery leaves it to the start's calendar follow-up
        // (PendingCalendarSends), which sends the to-dos as the note holds them.
        CalendarSend = 7,
    };

    enum class Action : quint8
    {
        // A file copied aside before it is replaced or removed: path, and the
        // copy in other (empty: the file was not there, the operation may make it).
        Guard = 1,
        // A note file written in full: path; size and crc of the new bytes.
        Write = 2,
        // A file or folder removed once everything new is in place: path.
        Remove = 3,
        // An attachment copied from other into the folder path; its done
        // record names the copy (empty: nothing was made). Logs of earlier
        // versions only: the folder alone does not say which item is the copy.
        AttachCopy = 4,
        // An attachment copied from other to path, a place chosen before the
        // copy began; its done record names the copy (empty: nothing was made).
        AttachCopyTo = 5,
        // A folder made for the operation, the first of those it made on the
        // way down: path. Taken back, it goes again once nothing but empty
        // folders is in it; never a folder that was there before.
        MakeFolder = 6,
        // A to-do of the note at path to send to its calendar; other names it
        // (PendingCalendarSends): its uid, and the calendar that is to make
        // it under that uid, when it is new there.
        SendToDo = 7,
    };

    struct Record
    {
        enum class Type : quint8
        {
            Begin = 1,
            Step = 2,
            Done = 3,
            Finish = 4,
        };
        Type type = Type::Begin;
        QString operation;
        Kind kind = Kind::Housekeeping; // Begin
        qint32 step = -1; // Step, Done
        Action action = Action::Guard; // Step
        QString path; // Step; Done: the result (recorded form)
        QString other; // Step (recorded form)
        qint64 size = -1; // Step (Write)
        quint32 crc = 0; // Step (Write)
    };

    // One operation as the records tell it.
    struct Step
    {
        Action action = Action::Guard;
        QString path;
        QString other;
        qint64 size = -1;
        quint32 crc = 0;
        bool done = false;
        QString result;
    };
    struct Operation
    {
        QString name;
        Kind kind = Kind::Housekeeping;
        QList<Step> steps;
        bool finished = false;
    };

    // How soon a record must be on the disk. Now: synced before the call
    // returns. WithNext: written at once (a kill loses nothing), synced with
    // the next record that is synced: for a record whose loss the next start
    // makes up for, or one that a synced intent follows before any file
    // changes. A sync costs a disk round trip, and a save makes several records.
    enum class Sync : quint8
    {
        Now,
        WithNext,
    };

    OperationLog(FileOps& ops, const QString& notesHomePath);
    ~OperationLog();
    OperationLog(const OperationLog&) = delete;
    OperationLog& operator=(const OperationLog&) = delete;

    // ".quillmar-operations.log": hidden, so neither the rebuild nor the
    // housekeeping ever takes it for a note.
    static QString fileName();
    QString filePath() const;

    // Each call appends one record, synced as sync says; false, with the
    // system's reason, when the record may not be on disk: the caller must
    // then not touch the files it names.
    // A beginning alone has the next start do nothing (no file changes on its
    // word), so it is synced with the operation's first synced step.
    bool begin(const QString& operation, Kind kind, QString* error);
    // Returns the step's number, or -1.
    int step(const QString& operation,
             Action action,
             const QString& path,
             const QString& other,
             QString* error,
             qint64 size = -1,
             quint32 crc = 0,
             Sync sync = Sync::Now);
    bool done(const QString& operation, int step, const QString& result, QString* error, Sync sync = Sync::Now);
    // Marks the operation finished. Its recovery copies go after this and
    // before clearIfIdle(): a crash in between leaves copies that a finished
    // record explains, which the next start discards without asking. False:
    // the record may not be on disk; the operation stays unfinished, and its
    // copies must stay, for the next start to settle.
    bool finish(const QString& operation, QString* error);
    // The operation finished, but some of its recovery copies could not be
    // removed: the file stays this run, so the next start removes them
    // without asking instead of offering them as lost work.
    void keepFor(const QString& operation) { m_kept.insert(operation); }
    // Removes the log file when no operation is left unfinished or kept.
    // Otherwise, once the held file has grown past compactAt(), it is written
    // anew with the records of the unfinished and kept operations alone: a
    // long run of operations beside one that stays unfinished (the re-saves
    // of "Index and Notes") keeps the log small. The next start enters every
    // note in the index anew after an unfinished run of re-saves, so the
    // finished operations of the run need no record.
    void clearIfIdle();
    // The size past which clearIfIdle() retires finished records.
    static qint64 compactAt() { return s_compactAt; }
    // For tests, which retire them at every chance (1).
    static void setCompactAt(qint64 bytes) { s_compactAt = bytes; }
    // The largest log file that is read: no log of ours comes near it; a
    // larger one is left as it is (readFile's tooLarge).
    static constexpr qint64 kLargestFile = qint64(32) << 20;
    // Start-up recovery has settled every operation the file records: the
    // file goes, and the removal is synced. Refused (false) while an
    // operation of this run is unfinished.
    bool startAfresh();
    // Start-up recovery settled every operation but these, which it could
    // not act on: the file keeps only their records, for a later start.
    // Refused (false) while an operation of this run is unfinished.
    bool keepOnly(const QSet<QString>& operations, QString* error);
    bool isRunning(const QString& operation) const { return m_unfinished.contains(operation); }

    // How a native path goes into a record: relative to the notes home when
    // it lies in it, otherwise (an attachment's source) as it stands.
    QString recordedForm(const QString& nativePath) const;

    static QByteArray encode(const Record& record);
    // The sound records at the start of bytes; validBytes gets their length.
    // damaged: the records stopped at a step numbered beyond its operation's
    // records before it, which no writer makes (a sound log cut short by a
    // crash does not say so). Decoding the sound records again, or only some
    // operations' of them, gives them all back.
    static QList<Record> decode(const QByteArray& bytes, qsizetype* validBytes = nullptr, bool* damaged = nullptr);
    static QList<Operation> operations(const QList<Record>& records);
    // The operations recorded in the log file at path (none when it is
    // missing). tooLarge: the file is larger than kLargestFile and was not
    // read; none are returned.
    static QList<Operation> readFile(const QString& path, bool* damaged = nullptr, bool* tooLarge = nullptr);

    static quint32 crc32(const QByteArray& bytes);

private:
    // Whether a record may stand after ownRecordsBefore records of its own
    // operation: a step's number never passes them (the operation's beginning
    // and earlier steps come first).
    static bool stepFits(const Record& record, qsizetype ownRecordsBefore);
    bool append(const Record& record, QString* error, Sync sync);
    // Syncs the held file, and its name in the folder once after it was made.
    int syncHeldFile();
    // Rewrites the held file with the records of unfinished and kept
    // operations alone, and holds the new file.
    void compact();
    void closeFile();

    FileOps& m_ops;
    QString m_homePath;
    int m_fd = -1;
    qint64 m_heldBytes = 0; // written to the held file
    static inline qint64 s_compactAt = qint64(256) << 10;
    // The held file was made, and its name in the folder not yet synced.
    bool m_folderSyncOwed = false;
    QSet<QString> m_unfinished;
    QSet<QString> m_kept;
    QHash<QString, int> m_nextStep;
};
