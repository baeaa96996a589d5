#pragma once

#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexObject.h"
#include "core/loading/LateIndexPreparation.h"
#include "core/model/NoteItem.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>

class CancelToken;

// Files the notes a load reads after the window has shown without holding the
// GUI thread. Made on the GUI thread, it numbers the notes there (their serials
// are taken from the installed index) and hands a copy of the installed index
// to a worker, which builds the entries (or numbers those the reader built as
// it parsed them) and files them all into the copy. Each batch's note records
// are let go of once its entries are built. On
// finish the copy's state moves into the installed object: the same object, so
// every holder of it and of its entries keeps a valid hold, and the swap costs
// no pass over the entries.
//
// Nothing changes the installed index while a load runs, but when something
// did all the same (its change count moved) the copy is dropped and the built
// entries are filed into the installed index the slower way, after the change:
// the result is what filing them one at a time would give. A stopped worker
// files nothing; the entries it built whole are filed that way too.
//
// A preparation, when given, runs on the worker after the filing and is
// adopted only on a swap: the copy it was made for is then the index.
class LateBatchFiling
{
public:
    enum class Ending
    {
        Swapped, // the copy took the installed index's place
        FiledAfterChange, // the installed index had changed: filed into it
        Stopped, // canceled: the entries built whole were filed into it
    };

    // Notes are built in steps of this many, so that progress shows and a stop
    // is heard between them.
    static constexpr int kStep = 2000;

    // Notes to build, or entries built already (numbered here, in their order).
    struct Batch
    {
        QList<NoteItem> notes;
        QList<IndexEntryBuilder::Built> built;
    };

    // batches: filed in this order, each in its own order.
    LateBatchFiling(std::shared_ptr<IndexObject> index,
                    QList<QList<NoteItem>> batches,
                    std::shared_ptr<const CancelToken> token,
                    std::unique_ptr<LateIndexPreparation> preparation = nullptr);
    LateBatchFiling(std::shared_ptr<IndexObject> index,
                    QList<Batch> batches,
                    std::shared_ptr<const CancelToken> token,
                    std::unique_ptr<LateIndexPreparation> preparation = nullptr);
    // Waits for the worker; the installed index is left as it is.
    ~LateBatchFiling();
    LateBatchFiling(const LateBatchFiling&) = delete;
    LateBatchFiling& operator=(const LateBatchFiling&) = delete;

    // Finishes when the worker has done its part.
    QFuture<void> future() const { return m_future; }
    int total() const { return m_total; }
    // Notes built so far; read from any thread.
    int built() const;
    // Note records not built yet; read from any thread.
    qsizetype heldRecords() const;

    // GUI thread, once: waits for the worker, then swaps or files. Messages of
    // notes that could not be indexed go to errors.
    Ending finish(QStringList* errors);

private:
    struct Work
    {
        IndexObject copy;
        QList<IndexEntryBuilder::Built> built;
        QStringList errors;
        std::unique_ptr<LateIndexPreparation> preparation;
        bool filed = false;
        bool prepared = false;
        std::atomic<int> progress = 0;
        std::atomic<qsizetype> records = 0;
    };

    static void
    run(const std::shared_ptr<Work>& work, QList<Batch> batches, const std::shared_ptr<const CancelToken>& token);
    static QList<Batch> toBuild(QList<QList<NoteItem>> notes);

    std::shared_ptr<IndexObject> m_index;
    std::shared_ptr<Work> m_work;
    quint64 m_changesAtStart = 0;
    int m_total = 0;
    bool m_finished = false;
    QFuture<void> m_future;
};
