#include "core/storage/GuardedOperation.h"

#include "core/files/HomeFile.h"
#include "core/storage/NoteStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(GuardedOperation)
};

bool readAll(const QString& path, QByteArray* bytes)
{
    return HomeFile::read(path, bytes, nullptr);
}

} // namespace

GuardedOperation::GuardedOperation(NoteStore& store, OperationLog::Kind kind)
    : m_store(store)
    , m_recovery(store.recovery())
    , m_log(store.operationLog())
    , m_kind(kind)
    , m_operation(store.groupedOperation())
{
    m_ownsOperation = m_operation.isEmpty();
    // A grouped operation's beginning is recorded by the store.
    m_logged = !m_ownsOperation;
}

bool GuardedOperation::ensureBegun(QString* error)
{
    if (m_operation.isEmpty()) {
        m_operation = m_recovery.beginOperation();
    }
    if (!m_logged) {
        if (m_store.refusesWriting(error)) {
            m_unrecorded = true;
            return false;
        }
        if (!m_log.begin(m_operation, m_kind, error)) {
            m_unrecorded = true;
            return false;
        }
        m_logged = true;
    }
    return true;
}

int GuardedOperation::intend(OperationLog::Action action,
                             const QString& path,
                             const QString& other,
                             QString* error,
                             qint64 size,
                             quint32 crc,
                             OperationLog::Sync sync)
{
    if (!ensureBegun(error)) {
        return -1;
    }
    const int step = m_log.step(m_operation, action, QDir::cleanPath(path), other, error, size, crc, sync);
    m_unrecorded = step < 0;
    return step;
}

void GuardedOperation::stepDone(int step, const QString& result, OperationLog::Sync sync)
{
    // A done mark that does not reach the disk only makes the next start
    // check the file itself.
    if (step >= 0 && !m_operation.isEmpty()) {
        m_log.done(m_operation, step, result, nullptr, sync);
    }
}

GuardedOperation::~GuardedOperation()
{
    if (!m_ended) {
        rollBack(nullptr);
    }
}

bool GuardedOperation::guard(const QString& nativePath,
                             RecoveryCopies::Kind kind,
                             QString* error,
                             OperationLog::Sync absentSync)
{
    const QString path = QDir::cleanPath(nativePath);
    for (const Guarded& file : std::as_const(m_files)) {
        if (file.path == path) {
            return true;
        }
    }
    Guarded file { path, QString() };
    if (!ensureBegun(error)) {
        return false;
    }
    const HomeFile::Refusal refusal = HomeFile::refusalOf(path);
    const bool present = refusal == HomeFile::Refusal::None;
    if (!present && refusal != HomeFile::Refusal::Missing && kind == RecoveryCopies::Kind::Note) {
        // A link, a pipe or a folder where a note file belongs is no note of
        // the store's: neither copied, written over nor removed. (The index
        // file's name takes the new file whatever it held: the rewrite
        // replaces the name alone.)
        if (error) {
            *error = HomeFile::refusalMessage(path, refusal);
        }
        return false;
    }
    const QString copy = present ? m_recovery.copyPathFor(m_operation, kind, path) : QString();
    // The intent first: a crash after it finds the copy explained.
    const OperationLog::Sync sync = present ? OperationLog::Sync::Now : absentSync;
    if (intend(OperationLog::Action::Guard, path, copy, error, -1, 0, sync) < 0) {
        return false;
    }
    if (present && !m_recovery.SaveRecoveryFile(m_operation, kind, path, &file.copy, error)) {
        return false;
    }
    m_files.append(file);
    return true;
}

QString GuardedOperation::copyOf(const QString& nativePath) const
{
    const QString path = QDir::cleanPath(nativePath);
    for (const Guarded& file : m_files) {
        if (file.path == path) {
            return file.copy;
        }
    }
    return {};
}

bool GuardedOperation::commit(QString* error)
{
    return end(true, error);
}

void GuardedOperation::commitWhenIndexWritten(quint64 ticket)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_ownsOperation && m_logged && !m_operation.isEmpty()) {
        m_store.finishWhenIndexWritten(m_operation, ticket);
    }
}

void GuardedOperation::keepCopies()
{
    end(false, nullptr);
}

bool GuardedOperation::rollBack(QStringList* problems)
{
    bool whole = true;
    // Last changed, first put back.
    for (auto it = m_files.crbegin(); it != m_files.crend(); ++it) {
        QByteArray now;
        const bool present = readAll(it->path, &now);
        if (it->copy.isEmpty()) {
            QString why;
            if (present && !m_store.removeFile(it->path, &why)) {
                whole = false;
                if (problems) {
                    problems->append(why);
                }
            }
            continue;
        }
        QByteArray original;
        if (!readAll(it->copy, &original)) {
            whole = false;
            if (problems) {
                problems->append(Messages::tr("Could not read the recovery copy \"%1\"; it stays for the next start.")
                                     .arg(it->copy));
            }
            continue;
        }
        if (present && now == original) {
            continue;
        }
        QString why;
        // Put back under a second name of the copy: no space needed.
        if (!m_store.makeFolders(QFileInfo(it->path).absolutePath()) || !m_recovery.restore(it->copy, it->path, &why)) {
            whole = false;
            if (problems) {
                problems->append(
                    why.isEmpty() ? Messages::tr("Could not put \"%1\" back.").arg(QDir::toNativeSeparators(it->path))
                                  : why);
            }
        }
    }
    end(whole, nullptr);
    return whole;
}

bool GuardedOperation::end(bool discard, QString* error)
{
    if (m_ended) {
        return true;
    }
    m_ended = true;
    // A copy that cannot be removed only costs space; the offer at the next
    // start shows it, which is better than losing it.
    if (discard && m_ownsOperation && !m_operation.isEmpty()) {
        if (m_logged && !m_log.finish(m_operation, error)) {
            return false;
        }
        m_store.letGoOfCopies(m_operation);
        m_log.clearIfIdle();
    }
    return true;
}
