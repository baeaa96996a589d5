#include "core/loading/LateBatchFiling.h"

#include "core/loading/ParsedEntryBuilder.h"
#include "core/ui/CancelToken.h"

#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>

QList<LateBatchFiling::Batch> LateBatchFiling::toBuild(QList<QList<NoteItem>> notes)
{
    QList<Batch> batches;
    for (QList<NoteItem>& each : notes) {
        batches.append({ std::move(each), {} });
    }
    return batches;
}

LateBatchFiling::LateBatchFiling(std::shared_ptr<IndexObject> index,
                                 QList<QList<NoteItem>> batches,
                                 std::shared_ptr<const CancelToken> token,
                                 std::unique_ptr<LateIndexPreparation> preparation)
    : LateBatchFiling(std::move(index), toBuild(std::move(batches)), std::move(token), std::move(preparation))
{
}

LateBatchFiling::LateBatchFiling(std::shared_ptr<IndexObject> index,
                                 QList<Batch> batches,
                                 std::shared_ptr<const CancelToken> token,
                                 std::unique_ptr<LateIndexPreparation> preparation)
    : m_index(std::move(index))
    , m_work(std::make_shared<Work>())
{
    m_work->preparation = std::move(preparation);
    for (const Batch& batch : std::as_const(batches)) {
        m_total += int(batch.notes.size() + batch.built.size());
        m_work->records += batch.notes.size();
    }
    // The copy numbers the entries on from where the installed index stands;
    // the installed index takes the same serials, so a note it files meanwhile
    // gets one of its own.
    m_work->copy = *m_index;
    m_index->reserveSerials(m_total);
    m_changesAtStart = m_index->changeCount();
    m_future = QtConcurrent::run([work = m_work, batches = std::move(batches), token = std::move(token)]() mutable {
        run(work, std::exchange(batches, {}), token);
    });
}

LateBatchFiling::~LateBatchFiling()
{
    m_future.waitForFinished();
}

int LateBatchFiling::built() const
{
    return m_work->progress.load(std::memory_order_relaxed);
}

qsizetype LateBatchFiling::heldRecords() const
{
    return m_work ? m_work->records.load(std::memory_order_relaxed) : 0;
}

void LateBatchFiling::run(const std::shared_ptr<Work>& work,
                          QList<Batch> batches,
                          const std::shared_ptr<const CancelToken>& token)
{
    // Whatever ends the run, no record outlives it.
    const auto released = qScopeGuard([&] {
        batches.clear();
        work->records = 0;
    });
    int done = 0;
    for (Batch& batch : batches) {
        const qsizetype size = batch.notes.size() + batch.built.size();
        for (qsizetype from = 0; from < size; from += kStep) {
            if (token && token->isCanceled()) {
                return;
            }
            const qsizetype count = std::min<qsizetype>(kStep, size - from);
            if (batch.notes.isEmpty()) {
                QList<IndexEntryBuilder::Built> step = batch.built.mid(from, count);
                ParsedEntryBuilder::number(step, work->copy.reserveSerials(int(count)));
                work->built.append(std::move(step));
            } else {
                work->built.append(work->copy.BuildEntries(batch.notes.mid(from, count), &work->errors));
            }
            done += int(count);
            work->progress.store(done, std::memory_order_relaxed);
        }
        // The batch lives on in its entries: its records go now.
        work->records -= batch.notes.size();
        batch = {};
    }
    if (token && token->isCanceled()) {
        return;
    }
    // One sorted insert for them all: every insert walks the entries present.
    work->copy.FileBuiltEntries(work->built);
    work->filed = true;
    if (work->preparation && !(token && token->isCanceled())) {
        work->preparation->prepare(work->copy);
        work->prepared = true;
    }
}

LateBatchFiling::Ending LateBatchFiling::finish(QStringList* errors)
{
    Q_ASSERT(!m_finished);
    m_finished = true;
    m_future.waitForFinished();
    if (errors) {
        errors->append(m_work->errors);
    }
    if (m_work->filed && m_index->changeCount() == m_changesAtStart) {
        auto replaced = std::make_shared<IndexObject>(std::exchange(*m_index, std::move(m_work->copy)));
        if (m_work->prepared) {
            m_work->preparation->adopt();
        }
        // The replaced arrays and the list of built entries are let go of away
        // from the GUI thread (milliseconds at 100,000 notes): their entries
        // live on in the new arrays, only the lists themselves go.
        QThreadPool::globalInstance()->start([replaced = std::move(replaced), work = std::move(m_work)]() mutable {
            replaced.reset();
            work.reset();
        });
        return Ending::Swapped;
    }
    const bool filed = m_work->filed;
    m_index->FileBuiltEntries(std::exchange(m_work->built, {}));
    // What was prepared for the dropped copy goes unused, away from here.
    QThreadPool::globalInstance()->start([work = std::move(m_work)]() mutable { work.reset(); });
    return filed ? Ending::FiledAfterChange : Ending::Stopped;
}
