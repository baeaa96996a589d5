/*
 * A zero-interval timer calls runStep() again and again, and each call takes notes until its time
 * is used up, then lets the event loop run. The count of notes done is also the index of the next
 * path, so the two cannot drift apart. cancel() only sets the token; the loop reads it before the
 * next note, and finish() then ends the job.
 */
#include "core/notewin_base/BulkJob.h"

#include "core/ui/CancelToken.h"

#include <QElapsedTimer>

namespace {

// How long one step may hold the GUI thread before the event loop runs again.
constexpr qint64 kStepMilliseconds = 40;

} // namespace

BulkJob::BulkJob(QStringList paths, Step step, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_step(std::move(step))
    , m_token(std::make_shared<CancelToken>())
{
    m_outcome.total = int(m_paths.size());
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BulkJob::runStep);
}

BulkJob::~BulkJob() = default;

void BulkJob::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    m_timer.start();
}

void BulkJob::cancel()
{
    m_token->cancel();
}

void BulkJob::runStep()
{
    QElapsedTimer held;
    held.start();
    // At least one note is taken per step, and the time is checked only between notes, so a single
    // slow note can hold the thread longer.
    do {
        // Tested before the end of the list, so a cancel during the last note still reports the
        // job as canceled.
        if (m_token->isCanceled()) {
            m_outcome.canceled = true;
            finish();
            return;
        }
        // An empty list ends here on the first tick, so finished() is not emitted from inside
        // start().
        if (m_outcome.done >= m_outcome.total) {
            finish();
            return;
        }
        const QString path = m_paths.at(m_outcome.done);
        Q_EMIT progress(m_outcome.done + 1, m_outcome.total);
        const BulkNoteChange::Outcome one = m_step(path);
        ++m_outcome.done;
        if (one.changed) {
            m_outcome.changed.append(path);
        } else {
            m_outcome.skipped.append({ path, one.displayName, one.why });
        }
    } while (held.elapsed() < kStepMilliseconds);
}

void BulkJob::finish()
{
    // Timer and flag are reset before the signal, so a slot on finished() sees isRunning() as
    // false.
    m_timer.stop();
    m_running = false;
    Q_EMIT finished();
}

QString BulkJob::skippedMessage(const Outcome& outcome)
{
    if (outcome.skipped.isEmpty()) {
        return QString();
    }
    if (outcome.skipped.size() == 1) {
        return tr("One note could not be changed and was left as it was.");
    }
    return tr("%1 notes could not be changed and were left as they were.").arg(outcome.skipped.size());
}

QString BulkJob::skippedDetails(const Outcome& outcome)
{
    QStringList lines;
    for (const Skipped& note : outcome.skipped) {
        // The texts are passed in one arg() call, so a "%1" inside a note's name or path is not
        // replaced.
        lines.append(note.name.isEmpty() ? tr("%1: %2.").arg(note.path, note.why)
                                         : tr("\"%1\" (%2): %3.").arg(note.name, note.path, note.why));
    }
    return lines.join(QLatin1Char('\n'));
}
