#pragma once

#include "core/storage/FileOps.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>

// File operations that fail the way a full or failing disk does, installed
// for its lifetime: the k-th operation fails, or writes fail once a number of
// bytes went in, or every operation a rule picks fails. The operations that
// run are logged ("rename <to>") so a test can count them.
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
    };

    FaultyFileOps()
        : m_scope(*this)
    {
    }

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

    int count = 0;
    QStringList log;

    int createNew(const QString& path, int* error) override
    {
        if (const int failure = step(Op::CreateNew, path); failure != 0) {
            *error = failure;
            return -1;
        }
        const int fd = FileOps::createNew(path, error);
        m_paths.insert(fd, path);
        return fd;
    }
    int writeAll(int fd, const QByteArray& bytes) override
    {
        if (const int failure = step(Op::WriteAll, m_paths.value(fd)); failure != 0) {
            return failure;
        }
        if (writeLimit >= 0 && bytes.size() > writeLimit) {
            FileOps::writeAll(fd, bytes.left(writeLimit));
            writeLimit = 0;
            return ENOSPC;
        }
        if (writeLimit >= 0) {
            writeLimit -= bytes.size();
        }
        return FileOps::writeAll(fd, bytes);
    }
    int sync(int fd) override { return pass(step(Op::Sync, m_paths.value(fd)), [&] { return FileOps::sync(fd); }); }
    int close(int fd) override
    {
        const int failure = step(Op::Close, m_paths.take(fd));
        const int closed = FileOps::close(fd);
        return failure != 0 ? failure : closed;
    }
    int rename(const QString& from, const QString& to) override
    {
        return pass(step(Op::Rename, to), [&] { return FileOps::rename(from, to); });
    }
    int remove(const QString& path) override
    {
        return pass(step(Op::Remove, path), [&] { return FileOps::remove(path); });
    }
    int syncFolder(const QString& folderPath) override
    {
        return pass(step(Op::SyncFolder, folderPath), [&] { return FileOps::syncFolder(folderPath); });
    }
    int makeFolder(const QString& folderPath) override
    {
        return pass(step(Op::MakeFolder, folderPath), [&] { return FileOps::makeFolder(folderPath); });
    }
    int copy(const QString& from, const QString& to) override
    {
        return pass(step(Op::Copy, to), [&] { return FileOps::copy(from, to); });
    }

    static QString name(Op op)
    {
        static const char* const names[]
            = { "createNew", "writeAll", "sync", "close", "rename", "remove", "syncFolder", "makeFolder", "copy" };
        return QString::fromLatin1(names[int(op)]);
    }

private:
    int step(Op op, const QString& path)
    {
        ++count;
        log.append(name(op) + QLatin1Char(' ') + path);
        if ((failAt > 0 && count == failAt) || (failIf && failIf(op, path))) {
            return failErrno;
        }
        if (failFrom > 0 && count >= failFrom && (failFromKinds.isEmpty() || failFromKinds.contains(op))) {
            return failErrno;
        }
        return 0;
    }
    template<typename Run>
    static int pass(int failure, Run run)
    {
        return failure != 0 ? failure : run();
    }

    QHash<int, QString> m_paths;
    FileOps::Scope m_scope;
};
