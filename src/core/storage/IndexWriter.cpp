#include "core/storage/IndexWriter.h"

#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"
#include "core/files/PassedPages.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/InPlaceIndexWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(IndexWriter)
};

} // namespace

IndexWriter::IndexWriter(FileOps& ops, const QString& indexPath)
    : m_ops(ops)
    , m_path(indexPath)
{
    m_thread = std::thread([this] { run(); });
}

IndexWriter::~IndexWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QString IndexWriter::failureMessage()
{
    return Messages::tr(
        "Quillmar could not write its index file. Your notes are saved; the index file is written again "
        "with your next save and when you quit.");
}

quint64 IndexWriter::enqueue(Edit edit)
{
    Job job;
    job.edit = std::move(edit);
    return enqueueJob(std::move(job));
}

quint64 IndexWriter::enqueue(const JoinableIndexEdit& edit)
{
    Job job;
    job.joinable = edit.copy();
    return enqueueJob(std::move(job));
}

quint64 IndexWriter::enqueueJob(Job job)
{
    quint64 ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = m_nextTicket++;
        job.ticket = ticket;
        m_pending.push_back(std::move(job));
        m_failed = false;
    }
    m_wake.notify_all();
    return ticket;
}

bool IndexWriter::waitForWrites(bool retry, QString* error)
{
    bool settled = false;
    {
        std::unique_lock lock(m_mutex);
        if (retry && m_failed && !m_pending.empty()) {
            m_failed = false;
            m_wake.notify_all();
        }
        ++m_waiters;
        m_wake.notify_all();
        m_settled.wait(lock, [this] { return !m_busy && (m_pending.empty() || m_failed || m_paused); });
        --m_waiters;
        settled = m_pending.empty();
        if (!settled && error) {
            *error = m_failure;
        }
    }
    deliver();
    return settled;
}

void IndexWriter::setPaused(bool paused)
{
    {
        std::lock_guard lock(m_mutex);
        m_paused = paused;
    }
    m_wake.notify_all();
    m_settled.notify_all();
}

void IndexWriter::retryFailed()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_failed || m_pending.empty()) {
            return;
        }
        m_failed = false;
    }
    m_wake.notify_all();
}

bool IndexWriter::hasFailed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed && !m_busy;
}

quint64 IndexWriter::writtenTicket() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

bool IndexWriter::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return !m_busy && m_pending.empty();
}

void IndexWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (!m_pending.empty() && !m_failed && !m_paused); });
        if (m_stop) {
            return;
        }
        gatherBurst(lock);
        if (m_stop) {
            return;
        }
        if (m_pending.empty() || m_failed || m_paused) {
            continue;
        }
        // Everything that came while the last write ran goes into this one.
        std::deque<Job> batch;
        batch.swap(m_pending);
        m_busy = true;
        lock.unlock();
        QString error;
        const bool ok = writeBatch(batch, &error);
        lock.lock();
        m_busy = false;
        if (ok) {
            m_written = batch.back().ticket;
            m_failed = false;
            m_lastWriteFailed = false;
        } else {
            // Tried again and failed again: the same trouble, told once.
            if (!m_lastWriteFailed) {
                ++m_failureRun;
            }
            m_lastWriteFailed = true;
            m_failed = true;
            m_failure = error;
            // Kept, in order, ahead of anything that came meanwhile.
            m_pending.insert(
                m_pending.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        }
        m_settled.notify_all();
        QMetaObject::invokeMethod(this, &IndexWriter::deliver, Qt::QueuedConnection);
    }
}

void IndexWriter::gatherBurst(std::unique_lock<std::mutex>& lock)
{
    // Saves come in bursts, a few milliseconds apart when the index is small:
    // a moment's wait for the next lets one write carry them all. Nobody
    // waits for this: not a caller of waitForWrites, not the operations,
    // which stay unfinished in their log until written.
    constexpr auto kQuiet = std::chrono::milliseconds(15);
    constexpr auto kLongest = std::chrono::milliseconds(100);
    const auto latest = std::chrono::steady_clock::now() + kLongest;
    for (;;) {
        const size_t seen = m_pending.size();
        const auto until = std::min(latest, std::chrono::steady_clock::now() + kQuiet);
        const bool woken = m_wake.wait_until(
            lock, until, [this, seen] { return m_stop || m_paused || m_waiters > 0 || m_pending.size() != seen; });
        if (!woken || m_stop || m_paused || m_waiters > 0 || std::chrono::steady_clock::now() >= latest) {
            return;
        }
    }
}

bool IndexWriter::writeBatch(const std::deque<Job>& batch, QString* error)
{
    // After a failure the file may hold what the disk made of the failed
    // write; the edits go onto the bytes it held before.
    QByteArray base;
    // The file is mapped rather than read: a save that changes it in place
    // reads it through pages it gives back as it goes (PassedPages), so that
    // the process never holds the whole file.
    QFile file;
    const char* mapped = nullptr;
    if (m_lastGood) {
        base = *m_lastGood;
    } else if (const QFileInfo info(m_path); info.exists() || info.isSymLink()) {
        // Never through a link, nor from a pipe: only the file of this name.
        HomeFile::Failure failure;
        if (!HomeFile::open(file, m_path, HomeFile::Links::Refuse, &failure)) {
            *error = failure.message;
            return false;
        }
        const qint64 size = file.size();
        if (const uchar* map = size > 0 ? file.map(0, size) : nullptr) {
            mapped = reinterpret_cast<const char*>(map);
            base = QByteArray::fromRawData(mapped, qsizetype(size));
        } else if (!readWithRoom(file, &base)) {
            *error
                = Messages::tr("Could not read \"%1\": %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
            return false;
        }
    }
    // A failed write keeps the bytes before it, never the mapping, which
    // shows what the file holds now and goes with this write.
    const auto keepLastGood = [this, mapped](const QByteArray& before) {
        m_lastGood = mapped ? QByteArray(before.constData(), before.size()) : before;
    };
    // A batch of whole-entry edits alone may go into the file in place, so
    // that a save costs the disk its entry rather than the whole file. Not
    // after a failure: the file is then written anew from the bytes before;
    // nor when the file has a second name, which must not change with it.
    if (!m_lastGood && !base.isEmpty() && InPlaceIndexWrite::canPatch(m_path)) {
        if (std::unique_ptr<JoinableIndexEdit> single = joinedWhole(batch)) {
            QByteArray whole;
            std::optional<IndexFilePatch> patch;
            PassedPages pages(mapped);
            if (!single->applyForWrite(base, &whole, &patch, &m_slack, error, pages.reporter())) {
                return false;
            }
            if (!patch) {
                return writeWhole(base, whole, error, keepLastGood);
            }
            bool touched = false;
            if (patch->isEmpty() || InPlaceIndexWrite::write(m_ops, m_path, *patch, error, &touched)) {
                return true;
            }
            // The edits go again onto the bytes before, into a file written
            // anew; a file the update reached is put back meanwhile, if the
            // disk lets it, for whoever reads it. Else the update's record
            // finishes the update at the next start.
            QByteArray before;
            if (!touched) {
                keepLastGood(base);
                return false;
            }
            // The file as the update left it, whole or in part, with what
            // the update wrote over put back.
            if (!HomeFile::read(m_path, &before, nullptr)) {
                return false;
            }
            patch->undo(before);
            m_lastGood = before;
            if (writeAtomically(m_ops, m_path, before, nullptr) && readsBackAs(m_path, before)) {
                InPlaceIndexWrite::discardRecord(m_ops, m_path, nullptr);
            }
            return false;
        }
    }
    QByteArray bytes = base;
    // Joinable edits that follow one another go through the bytes together.
    std::unique_ptr<JoinableIndexEdit> joined;
    const auto applyJoined = [&]() {
        if (!joined) {
            return true;
        }
        const bool ok = joined->apply(bytes, error);
        joined.reset();
        return ok;
    };
    for (const Job& job : batch) {
        if (job.joinable) {
            if (joined && joined->join(*job.joinable)) {
                continue;
            }
            if (!applyJoined()) {
                return false;
            }
            joined = job.joinable->copy();
            continue;
        }
        if (!applyJoined() || !job.edit(bytes, error)) {
            return false;
        }
    }
    if (!applyJoined()) {
        return false;
    }
    return writeWhole(base, bytes, error, keepLastGood);
}

bool IndexWriter::readWithRoom(QFile& file, QByteArray* bytes)
{
    // Room for the entries a batch adds, so that changing the bytes in
    // place to match the file does not copy them all.
    constexpr qint64 kRoom = qint64(1) << 20;
    const qint64 size = file.size();
    QByteArray read;
    read.reserve(size + kRoom);
    read.resize(size);
    qint64 at = 0;
    while (at < size) {
        const qint64 got = file.read(read.data() + at, size - at);
        if (got <= 0) {
            return false;
        }
        at += got;
    }
    *bytes = std::move(read);
    return true;
}

std::unique_ptr<JoinableIndexEdit> IndexWriter::joinedWhole(const std::deque<Job>& batch)
{
    std::unique_ptr<JoinableIndexEdit> joined;
    for (const Job& job : batch) {
        if (!job.joinable) {
            return nullptr;
        }
        if (!joined) {
            joined = job.joinable->copy();
        } else if (!joined->join(*job.joinable)) {
            return nullptr;
        }
    }
    return joined;
}

bool IndexWriter::writeWhole(const QByteArray& base,
                             const QByteArray& bytes,
                             QString* error,
                             const std::function<void(const QByteArray&)>& keepLastGood)
{
    // Read back: only what is on disk counts as written.
    const CheckedWrite written = writeAtomicallyChecked(m_ops, m_path, QList<QByteArray> { bytes }, error);
    if (written == CheckedWrite::NotWritten) {
        keepLastGood(base);
        return false;
    }
    if (written == CheckedWrite::NotAsWritten) {
        *error
            = Messages::tr("The index file \"%1\" did not read back as written.").arg(QDir::toNativeSeparators(m_path));
        keepLastGood(base);
        // The file as it was (none, for a first index), if the disk lets it:
        // the next start reads it.
        if (base.isEmpty()) {
            m_ops.remove(m_path);
        } else {
            writeAtomically(m_ops, m_path, *m_lastGood, nullptr);
        }
        return false;
    }
    m_lastGood.reset();
    // An in-place update that failed left its record for the file replaced
    // now: the next start would drop it anyway, as it is for another file.
    InPlaceIndexWrite::discardRecord(m_ops, m_path, nullptr);
    return true;
}

void IndexWriter::deliver()
{
    quint64 written = 0;
    bool failed = false;
    quint64 failureRun = 0;
    QString failure;
    bool settled = false;
    {
        std::lock_guard lock(m_mutex);
        written = m_written;
        failed = m_failed;
        failureRun = m_failureRun;
        failure = m_failure;
        settled = !m_busy && (m_pending.empty() || m_failed);
    }
    if (written > m_reported) {
        m_reported = written;
        Q_EMIT this->written(written);
    }
    if (failed && failureRun != m_failureRunTold) {
        m_failureRunTold = failureRun;
        Q_EMIT writeFailed(failure);
    }
    if (settled) {
        Q_EMIT this->settled();
    }
}
