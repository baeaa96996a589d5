#include "core/storage/OperationLog.h"

#include "core/storage/AtomicFile.h"
#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"
#include "core/storage/TemporaryPart.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <array>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(OperationLog)
};

constexpr qsizetype kHeaderBytes = 8;
// Far above any real record; a longer length is damage.
constexpr quint32 kLongestPayload = 1u << 20;

} // namespace

OperationLog::OperationLog(FileOps& ops, const QString& notesHomePath)
    : m_ops(ops)
    , m_homePath(notesHomePath)
{
}

OperationLog::~OperationLog()
{
    closeFile();
}

QString OperationLog::fileName()
{
    return QStringLiteral(".quillmar-operations.log");
}

QString OperationLog::filePath() const
{
    return QDir(m_homePath).filePath(fileName());
}

quint32 OperationLog::crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray OperationLog::encode(const Record& record)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(record.type) << record.operation << quint8(record.kind) << record.step << quint8(record.action)
            << record.path << record.other << record.size << record.crc;
    }
    QByteArray bytes(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), bytes.data());
    qToBigEndian(crc32(payload), bytes.data() + 4);
    return bytes + payload;
}

QList<OperationLog::Record> OperationLog::decode(const QByteArray& bytes, qsizetype* validBytes, bool* damaged)
{
    QList<Record> records;
    QHash<QString, qsizetype> before; // each operation's records so far
    qsizetype at = 0;
    if (damaged) {
        *damaged = false;
    }
    while (bytes.size() - at >= kHeaderBytes) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const quint32 crc = qFromBigEndian<quint32>(bytes.constData() + at + 4);
        if (length == 0 || length > kLongestPayload || bytes.size() - at - kHeaderBytes < qsizetype(length)) {
            break;
        }
        const QByteArray payload = bytes.mid(at + kHeaderBytes, length);
        if (crc32(payload) != crc) {
            break;
        }
        QDataStream in(payload);
        in.setVersion(QDataStream::Qt_6_0);
        Record record;
        quint8 type = 0;
        quint8 kind = 0;
        quint8 action = 0;
        in >> type >> record.operation >> kind >> record.step >> action >> record.path >> record.other >> record.size
            >> record.crc;
        if (in.status() != QDataStream::Ok || type < 1 || type > 4) {
            break;
        }
        record.type = Record::Type(type);
        record.kind = Kind(kind);
        record.action = Action(action);
        // Steps are numbered in the order they were written, each after its
        // operation's beginning and earlier steps: a step's number cannot pass
        // the count of its operation's records before it. One that does is
        // damage, and the log ends before it as at a record that fails its
        // checksum. Bounded by what comes before it alone, and only by its own
        // operation's records, the sound part reads the same when read again,
        // whole or with only some operations kept (keepOnly).
        qsizetype& own = before[record.operation];
        if (!stepFits(record, own)) {
            if (damaged) {
                *damaged = true;
            }
            break;
        }
        records.append(record);
        ++own;
        at += kHeaderBytes + length;
    }
    if (validBytes) {
        *validBytes = at;
    }
    return records;
}

bool OperationLog::stepFits(const Record& record, qsizetype ownRecordsBefore)
{
    return record.type != Record::Type::Step || record.step <= ownRecordsBefore;
}

QList<OperationLog::Operation> OperationLog::operations(const QList<Record>& records)
{
    QList<Operation> operations;
    QHash<QString, qsizetype> where;
    const auto find = [&](const QString& name) -> Operation& {
        auto it = where.constFind(name);
        if (it == where.constEnd()) {
            where.insert(name, operations.size());
            Operation operation;
            operation.name = name;
            operations.append(operation);
            return operations.last();
        }
        return operations[*it];
    };
    QHash<QString, qsizetype> before; // each operation's records so far
    for (const Record& record : records) {
        Operation& operation = find(record.operation);
        const qsizetype own = before[record.operation]++;
        switch (record.type) {
        case Record::Type::Begin:
            operation.kind = record.kind;
            break;
        case Record::Type::Step: {
            Step step;
            step.action = record.action;
            step.path = record.path;
            step.other = record.other;
            step.size = record.size;
            step.crc = record.crc;
            // Steps are numbered in the order they were written; a number
            // beyond its operation's records before it is damage (decode ends
            // the log there).
            if (!stepFits(record, own)) {
                break;
            }
            while (operation.steps.size() < record.step) {
                operation.steps.append(Step {});
            }
            if (record.step == operation.steps.size()) {
                operation.steps.append(step);
            } else if (record.step >= 0) {
                operation.steps[record.step] = step;
            }
            break;
        }
        case Record::Type::Done:
            if (record.step >= 0 && record.step < operation.steps.size()) {
                operation.steps[record.step].done = true;
                operation.steps[record.step].result = record.path;
            }
            break;
        case Record::Type::Finish:
            operation.finished = true;
            break;
        }
    }
    return operations;
}

QList<OperationLog::Operation> OperationLog::readFile(const QString& path, bool* damaged, bool* tooLarge)
{
    if (damaged) {
        *damaged = false;
    }
    if (tooLarge) {
        *tooLarge = false;
    }
    // Never through a link, nor from a pipe: only the log of this home, and
    // never more of it than a log of ours can hold.
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(path, &bytes, HomeFile::Links::Refuse, kLargestFile, &failure)) {
        if (tooLarge) {
            *tooLarge = failure.refusal == HomeFile::Refusal::TooLarge;
        }
        return {};
    }
    return operations(decode(bytes, nullptr, damaged));
}

QString OperationLog::recordedForm(const QString& nativePath) const
{
    if (nativePath.isEmpty()) {
        return nativePath;
    }
    const QString path = QDir::cleanPath(nativePath);
    const QString home = QDir::cleanPath(m_homePath);
    // Relative: a home moved or copied after a crash settles its own files.
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/'))) {
        return path.mid(home.size() + 1);
    }
    return path;
}

bool OperationLog::keepOnly(const QSet<QString>& operations, QString* error)
{
    if (!m_unfinished.isEmpty()) {
        return false;
    }
    closeFile();
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(filePath(), &bytes, HomeFile::Links::Refuse, kLargestFile, &failure)) {
        if (error) {
            *error = failure.message;
        }
        return false;
    }
    QByteArray kept;
    for (const Record& record : decode(bytes)) {
        if (operations.contains(record.operation)) {
            kept += encode(record);
        }
    }
    return writeAtomically(m_ops, filePath(), kept, error);
}

bool OperationLog::begin(const QString& operation, Kind kind, QString* error)
{
    Record record;
    record.type = Record::Type::Begin;
    record.operation = operation;
    record.kind = kind;
    m_unfinished.insert(operation);
    m_nextStep.insert(operation, 0);
    if (append(record, error, Sync::WithNext)) {
        return true;
    }
    // Not begun: the caller touches nothing, and the log may still be emptied.
    m_unfinished.remove(operation);
    m_nextStep.remove(operation);
    return false;
}

int OperationLog::step(const QString& operation,
                       Action action,
                       const QString& path,
                       const QString& other,
                       QString* error,
                       qint64 size,
                       quint32 crc,
                       Sync sync)
{
    Record record;
    record.type = Record::Type::Step;
    record.operation = operation;
    record.step = m_nextStep.value(operation, 0);
    record.action = action;
    record.path = recordedForm(path);
    record.other = recordedForm(other);
    record.size = size;
    record.crc = crc;
    if (!append(record, error, sync)) {
        return -1;
    }
    m_nextStep.insert(operation, record.step + 1);
    return record.step;
}

bool OperationLog::done(const QString& operation, int step, const QString& result, QString* error, Sync sync)
{
    if (step < 0) {
        return false;
    }
    Record record;
    record.type = Record::Type::Done;
    record.operation = operation;
    record.step = step;
    record.path = recordedForm(result);
    return append(record, error, sync);
}

bool OperationLog::finish(const QString& operation, QString* error)
{
    Record record;
    record.type = Record::Type::Finish;
    record.operation = operation;
    if (!append(record, error, Sync::Now)) {
        // Still unfinished on disk: the log stays for the next start.
        return false;
    }
    m_unfinished.remove(operation);
    m_nextStep.remove(operation);
    return true;
}

void OperationLog::clearIfIdle()
{
    if (!m_unfinished.isEmpty() || !m_kept.isEmpty()) {
        if (m_fd >= 0 && m_heldBytes >= s_compactAt) {
            compact();
        }
        return;
    }
    closeFile();
    // A missing log says the same as one whose operations all finished, so
    // the removal needs no sync: if it is lost, the next start finds only
    // finished operations and discards what is left of their copies.
    FileOps& ops = m_ops;
    if (QFileInfo::exists(filePath())) {
        ops.remove(filePath());
    }
}

bool OperationLog::startAfresh()
{
    if (!m_unfinished.isEmpty()) {
        return false;
    }
    closeFile();
    if (m_ops.remove(filePath()) != 0) {
        return false;
    }
    m_ops.syncFolder(m_homePath);
    return true;
}

bool OperationLog::append(const Record& record, QString* error, Sync sync)
{
    FileOps& ops = m_ops;
    const QByteArray bytes = encode(record);
    const QString path = filePath();
    const auto fail = [&](int failure) {
        if (error) {
            *error = Messages::tr("The operation could not be recorded in \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), qt_error_string(failure));
        }
        return false;
    };
    if (m_fd >= 0) {
        int failure = ops.writeAll(m_fd, bytes);
        m_heldBytes += bytes.size();
        if (failure == 0 && sync == Sync::Now) {
            failure = syncHeldFile();
        }
        if (failure != 0) {
            // A torn record may end the file now; the next record rewrites
            // the sound ones instead of appending after it. A file this run
            // made that no record has been synced to yet goes: no file was
            // touched on its word.
            const bool neverSynced = m_folderSyncOwed;
            closeFile();
            if (neverSynced) {
                ops.remove(path);
            }
            return fail(failure);
        }
        return true;
    }
    if (!QFileInfo::exists(path)) {
        int failure = 0;
        const int fd = ops.createNew(path, &failure);
        if (fd < 0) {
            return fail(failure);
        }
        m_fd = fd;
        m_heldBytes = bytes.size();
        // A new file's name must reach the disk before a record in it counts.
        m_folderSyncOwed = true;
        failure = ops.writeAll(fd, bytes);
        if (failure == 0 && sync == Sync::Now) {
            failure = syncHeldFile();
        }
        if (failure != 0) {
            closeFile();
            ops.remove(path);
            return fail(failure);
        }
        return true;
    }
    // A log this process does not hold open (left by an earlier run, or cut
    // short by a failed write): its sound records are kept, and its
    // unfinished operations keep it from being emptied.
    QByteArray existing;
    HomeFile::Failure unread;
    if (!HomeFile::read(path, &existing, HomeFile::Links::Refuse, kLargestFile, &unread)) {
        if (error) {
            *error = Messages::tr("The operation could not be recorded: %1").arg(unread.message);
        }
        return false;
    }
    qsizetype valid = 0;
    const QList<Record> records = decode(existing, &valid);
    for (const Operation& operation : operations(records)) {
        if (!operation.finished) {
            m_unfinished.insert(operation.name);
        }
    }
    return writeAtomically(m_ops, path, existing.left(valid) + bytes, error);
}

void OperationLog::compact()
{
    FileOps& ops = m_ops;
    const QString path = filePath();
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(path, &bytes, HomeFile::Links::Refuse, kLargestFile, &failure)) {
        return;
    }
    QByteArray kept;
    for (const Record& record : decode(bytes)) {
        if (m_unfinished.contains(record.operation) || m_kept.contains(record.operation)) {
            kept += encode(record);
        }
    }
    // A new file beside the log, renamed over it once synced, and held: a
    // kill at any point leaves the old log or the new one, which tell the
    // next start the same of every unfinished operation.
    const QString part = TemporaryPart::pathFor(path);
    int error = 0;
    const int fd = ops.createNew(part, &error);
    if (fd < 0) {
        return;
    }
    if (ops.writeAll(fd, kept) != 0 || ops.sync(fd) != 0 || ops.rename(part, path) != 0) {
        ops.close(fd);
        ops.remove(part);
        return;
    }
    ops.syncFolder(m_homePath);
    closeFile();
    m_fd = fd;
    m_heldBytes = kept.size();
}

int OperationLog::syncHeldFile()
{
    int failure = m_ops.sync(m_fd);
    if (failure == 0 && m_folderSyncOwed) {
        failure = m_ops.syncFolder(m_homePath);
        m_folderSyncOwed = failure != 0;
    }
    return failure;
}

void OperationLog::closeFile()
{
    // A file left unsynced is written anew, with its folder, by the next record.
    m_folderSyncOwed = false;
    if (m_fd >= 0) {
        m_ops.close(m_fd);
        m_fd = -1;
    }
}
