#pragma once

#include "core/files/FileOps.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/storage/OperationLog.h"
#include "core/storage/TemporaryPart.h"
#include "support/SwitchableFileOps.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>

// File operations that fail the way a full or failing disk does, handed to a
// store or plugged into a fixture's SwitchableFileOps for their lifetime:
// the k-th operation fails, or writes fail once a number of
// bytes went in, or every operation a rule picks fails; or a write puts other
// bytes in than it was given and says it succeeded. The operations that run
// are logged ("rename <to>") so a test can count them. The index writer's
// thread runs its steps here too: the bookkeeping is kept under a lock, and
// plugged operations stay in until the fixture's index writes have ended.
// Read count, log and records once the writes a test made have ended.
class FaultyFileOps : public FileOps
{
public:
    enum class Op
    {
        CreateNew,
        WriteAll,
        Sync,
        Close,
        Rename,
        Remove,
        SyncFolder,
        MakeFolder,
        Copy,
        Link,
        RemoveTree,
        Symlink,
        RemoveFolder,
        RenameNoReplace,
        OpenExisting,
        WriteAt,
        Truncate,
        SyncFileSystem,
        StartWriteBack,
        SettleWritten,
    };

    FaultyFileOps() = default;
    explicit FaultyFileOps(SwitchableFileOps& socket)
        : m_socket(&socket)
    {
        socket.plug(this);
    }
    ~FaultyFileOps() override
    {
        if (m_socket) {
            m_socket->plug(nullptr);
        }
    }
    FaultyFileOps(const FaultyFileOps&) = delete;
    FaultyFileOps& operator=(const FaultyFileOps&) = delete;

    int failAt = 0; // the k-th operation (from 1) fails; 0: none by number
    qint64 writeLimit = -1; // bytes that may still be written; -1: no limit
    int failErrno = EIO;
    // Fails every operation it answers true for; path is the file the
    // operation is about (a rename's target, a write's file).
    std::function<bool(Op, const QString&)> failIf;
    // From the k-th operation (from 1) on, every operation of the kinds listed
    // fails (of every kind when none are): a disk that filled up or broke down
    // part-way through. 0: none from a number on.
    int failFrom = 0;
    QList<Op> failFromKinds;

    // Writes to the files garbleIf picks put garbage in place of the bytes
    // asked for and report success, so that only a read-back can tell.
    std::function<bool(const QString&)> garbleIf;
    QByteArray garbage = QByteArrayLiteral("<garbage>");
    // Runs before each operation (after it was counted and logged): a look at
    // the files at that moment.
    std::function<void(Op, const QString&)> beforeStep;

    int count = 0;
    QStringList log;
    // The bytes handed to writeAll and writeAt, to every file.
    qint64 bytesWritten = 0;
    // Beside each logged operation, the operation log's record it is about:
    // "begin" (the log's creation and first record), "step", "done" or
    // "finish" (the last record and the log's removal); empty for others.
    QStringList records;

    // Whether an operation's path is about the file at target: the file
    // itself or a temporary that an atomic write of it renames over it.
    static bool concerns(const QString& path, const QString& target)
    {
        if (path == target) {
            return !path.isEmpty();
        }
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const qsizetype targetSlash = target.lastIndexOf(QLatin1Char('/'));
        const QString name = TemporaryPart::targetName(path.mid(slash + 1));
        return !name.isEmpty() && name == target.mid(targetSlash + 1)
            && QStringView(path).first(slash + 1) == QStringView(target).first(targetSlash + 1);
    }
    // Whether an operation's path is about a write of the index file at
    // target: the file, its temporaries, or the record of an in-place update.
    static bool concernsIndexWrite(const QString& path, const QString& target)
    {
        return concerns(path, target) || concerns(path, InPlaceIndexWrite::recordPath(target));
    }
    // How many times the index file at target was written: replaced whole,
    // or opened for an update in place.
    int indexWrites(const QString& target) const { return steps(Op::Rename, target) + steps(Op::OpenExisting, target); }
    // A logged step named for a test row: the notes home shown as "~", and
    // without what changes from run to run (a temporary's process number, a
    // recovery operation's stamp).
    static QString rowName(const QString& logLine, const QString& homePath)
    {
        static const QRegularExpression operation(QStringLiteral("/\\d{8}-\\d{6}-\\d{3}-[0-9a-f]{8}"));
        QString text = logLine;
        text.replace(homePath, QStringLiteral("~"));
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        if (const QString target = TemporaryPart::targetName(text.mid(slash + 1)); slash >= 0 && !target.isEmpty()) {
            text = text.first(slash + 1) + target + QStringLiteral(" (temporary)");
        }
        text.replace(operation, QStringLiteral("/<operation>"));
        return text;
    }
    // A garbleIf rule for the first write of the file at target only, so
    // that putting the old bytes back afterwards works.
    static std::function<bool(const QString&)> firstWriteOf(const QString& target)
    {
        auto first = std::make_shared<QString>();
        return [target, first](const QString& path) {
            if (!concerns(path, target)) {
                return false;
            }
            if (first->isEmpty()) {
                *first = path;
            }
            return *first == path;
        };
    }
    // How many logged operations of a kind were about the file at target.
    int steps(Op op, const QString& target) const
    {
        const QString start = name(op) + QLatin1Char(' ');
        int found = 0;
        for (const QString& line : log) {
            if (line.startsWith(start) && concerns(line.mid(start.size()), target)) {
                ++found;
            }
        }
        return found;
    }

    int createNew(const QString& path, int* error) override
    {
        return opened(Op::CreateNew, path, error, [&] { return FileOps::createNew(path, error); });
    }
    int writeAll(int fd, const QByteArray& bytes) override
    {
        const QString path = pathOf(fd);
        if (isLog(path)) {
            static const char* const types[] = { "", "begin", "step", "done", "finish" };
            const QList<OperationLog::Record> written = OperationLog::decode(bytes);
            std::lock_guard lock(m_mutex);
            m_logRecord = written.isEmpty() ? QString() : QString::fromLatin1(types[int(written.last().type)]);
        }
        if (const int failure = step(Op::WriteAll, path); failure != 0) {
            return failure;
        }
        if (garbleIf && garbleIf(path)) {
            return FileOps::writeAll(fd, garbage);
        }
        const qint64 allowed = takeAllowance(bytes.size());
        if (allowed >= 0 && bytes.size() > allowed) {
            FileOps::writeAll(fd, bytes.left(allowed));
            return ENOSPC;
        }
        return FileOps::writeAll(fd, bytes);
    }
    int openExisting(const QString& path, int* error) override
    {
        return opened(Op::OpenExisting, path, error, [&] { return FileOps::openExisting(path, error); });
    }
    int writeAt(int fd, qint64 offset, const QByteArray& bytes) override
    {
        if (const int failure = step(Op::WriteAt, pathOf(fd)); failure != 0) {
            return failure;
        }
        if (garbleIf && garbleIf(pathOf(fd))) {
            return FileOps::writeAt(fd, offset, garbage);
        }
        const qint64 allowed = takeAllowance(bytes.size());
        if (allowed >= 0 && bytes.size() > allowed) {
            FileOps::writeAt(fd, offset, bytes.left(allowed));
            return ENOSPC;
        }
        return FileOps::writeAt(fd, offset, bytes);
    }
    int truncate(int fd, qint64 size) override
    {
        return pass(step(Op::Truncate, pathOf(fd)), [&] { return FileOps::truncate(fd, size); });
    }
    int sync(int fd) override
    {
        // A folder's sync runs inside syncFolder and is logged with the folder.
        QString path = pathOf(fd);
        if (path.isEmpty()) {
            path = s_syncedFolder;
        }
        return pass(step(Op::Sync, path), [&] { return FileOps::sync(fd); });
    }
    int startWriteBack(int fd, qint64 offset, qint64 length) override
    {
        return pass(step(Op::StartWriteBack, pathOf(fd)), [&] { return FileOps::startWriteBack(fd, offset, length); });
    }
    int settleWritten(int fd, qint64 offset, qint64 length) override
    {
        return pass(step(Op::SettleWritten, pathOf(fd)), [&] { return FileOps::settleWritten(fd, offset, length); });
    }
    int close(int fd) override
    {
        QString path;
        {
            std::lock_guard lock(m_mutex);
            path = m_paths.take(fd);
        }
        const int failure = step(Op::Close, path);
        const int closed = FileOps::close(fd);
        return failure != 0 ? failure : closed;
    }
    int rename(const QString& from, const QString& to) override
    {
        return pass(step(Op::Rename, to), [&] { return FileOps::rename(from, to); });
    }
    int renameNoReplace(const QString& from, const QString& to) override
    {
        return pass(step(Op::RenameNoReplace, to), [&] { return FileOps::renameNoReplace(from, to); });
    }
    int remove(const QString& path) override
    {
        return pass(step(Op::Remove, path), [&] { return FileOps::remove(path); });
    }
    int syncFolder(const QString& folderPath) override
    {
        return pass(step(Op::SyncFolder, folderPath), [&] {
            s_syncedFolder = folderPath;
            const int failure = FileOps::syncFolder(folderPath);
            s_syncedFolder.clear();
            return failure;
        });
    }
    int syncFileSystem(const QString& folderPath) override
    {
        return pass(step(Op::SyncFileSystem, folderPath), [&] { return FileOps::syncFileSystem(folderPath); });
    }
    int removeFolder(const QString& folderPath) override
    {
        return pass(step(Op::RemoveFolder, folderPath), [&] { return FileOps::removeFolder(folderPath); });
    }
    int makeFolder(const QString& folderPath) override
    {
        return pass(step(Op::MakeFolder, folderPath), [&] { return FileOps::makeFolder(folderPath); });
    }
    int copy(const QString& from, const QString& to) override
    {
        return pass(step(Op::Copy, to), [&] { return FileOps::copy(from, to); });
    }
    int removeTree(const QString& folderPath) override
    {
        return pass(step(Op::RemoveTree, folderPath), [&] { return FileOps::removeTree(folderPath); });
    }
    int symlink(const QString& target, const QString& linkPath) override
    {
        return pass(step(Op::Symlink, linkPath), [&] { return FileOps::symlink(target, linkPath); });
    }

    int link(const QString& from, const QString& to) override
    {
        return pass(step(Op::Link, to), [&] { return FileOps::link(from, to); });
    }

    static QString name(Op op)
    {
        static const char* const names[] = {
            "createNew",      "writeAll",        "sync",         "close",   "rename",     "remove",
            "syncFolder",     "makeFolder",      "copy",         "link",    "removeTree", "symlink",
            "removeFolder",   "renameNoReplace", "openExisting", "writeAt", "truncate",   "syncFileSystem",
            "startWriteBack", "settleWritten",
        };
        return QString::fromLatin1(names[int(op)]);
    }

private:
    // Runs the step for op, then open (which sets *error), and remembers which
    // path the new descriptor is of.
    template <typename Open> int opened(Op op, const QString& path, int* error, Open open)
    {
        if (const int failure = step(op, path); failure != 0) {
            *error = failure;
            return -1;
        }
        const int fd = open();
        std::lock_guard lock(m_mutex);
        m_paths.insert(fd, path);
        return fd;
    }
    // Counts a write of size bytes against writeLimit; how many it may still
    // write (negative: no limit).
    qint64 takeAllowance(qsizetype size)
    {
        std::lock_guard lock(m_mutex);
        bytesWritten += size;
        const qint64 allowed = writeLimit;
        if (writeLimit >= 0) {
            writeLimit = std::max<qint64>(0, writeLimit - size);
        }
        return allowed;
    }
    static bool isLog(const QString& path)
    {
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(OperationLog::fileName());
    }
    QString pathOf(int fd)
    {
        std::lock_guard lock(m_mutex);
        return m_paths.value(fd);
    }
    int step(Op op, const QString& path)
    {
        int mine = 0;
        {
            std::lock_guard lock(m_mutex);
            mine = ++count;
            log.append(name(op) + QLatin1Char(' ') + path);
            records.append(!isLog(path)              ? QString()
                               : op == Op::CreateNew ? QStringLiteral("begin")
                               : op == Op::Remove    ? QStringLiteral("finish")
                                                     : m_logRecord);
        }
        // Outside the lock: a look may wait for the other thread.
        if (beforeStep) {
            beforeStep(op, path);
        }
        std::lock_guard lock(m_mutex);
        if ((failAt > 0 && mine == failAt) || (failIf && failIf(op, path))) {
            return failErrno;
        }
        if (failFrom > 0 && mine >= failFrom && (failFromKinds.isEmpty() || failFromKinds.contains(op))) {
            return failErrno;
        }
        return 0;
    }
    template <typename Run> static int pass(int failure, Run run) { return failure != 0 ? failure : run(); }

    std::mutex m_mutex;
    QHash<int, QString> m_paths;
    static inline thread_local QString s_syncedFolder;
    QString m_logRecord;
    SwitchableFileOps* m_socket = nullptr;
};
