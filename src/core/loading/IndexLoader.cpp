#include "core/loading/IndexLoader.h"

#include "core/app/DialogSeam.h"
#include "core/loading/HeapRelease.h"
#include "core/loading/IndexLoaderView.h"
#include "core/loading/LateBatchFiling.h"
#include "core/loading/ParsedEntryBuilder.h"
#include "core/index/IndexObject.h"
#include "core/rebuild/IndexRebuildHook.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/loading/PendingCalendarSends.h"
#include "core/loading/RecoveryOffer.h"
#include "core/loading/StartupRecovery.h"
#include "core/ui/CancelToken.h"
#include "core/ui/LoadEstimate.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>
#include <QFutureWatcher>
#include <QtConcurrent>

IndexLoader::IndexLoader(IndexLoaderView& view, DialogSeam& dialogs, IndexRebuildHook& rebuild, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_rebuild(rebuild)
{
    QElapsedTimer monotonic;
    monotonic.start();
    m_clock = [monotonic] { return monotonic.elapsed(); };
    // The worker filing the late notes counts them; the bar and the estimate follow.
    m_progressTimer.setInterval(30);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_late) {
            showLateProgress(m_late->built());
        }
    });
}

IndexLoader::~IndexLoader()
{
    if (m_token) {
        m_token->cancel();
    }
    waitForWorkers();
}

QString IndexLoader::rebuildQuestion()
{
    return tr("Your index is missing or is out of date, it needs to be rebuilt.  Do you want to do it now?");
}

bool IndexLoader::start(const Setup& setup)
{
    if (m_running) {
        return false;
    }
    m_workers.removeIf([](const Reading& reading) { return reading.worker.isFinished(); });
    m_setup = setup;
    if (setup.store) {
        const StartupRecovery::Result recovered = recoverInterruptedOperations(*setup.store);
        // The copies concerned stay for the recovery offer after the load.
        tellOfStart(tr("Quillmar could not finish or take back everything that was interrupted when it last stopped."),
                    recovered.problems);
        tellOfStart(tr("Quillmar found something other than its own files where it keeps them in the notes folder, "
                       "and did not use it."),
                    recovered.notices);
        if (setup.calendar) {
            tellOfStart(tr("Quillmar could not send every to-do to its calendar that it was sending when it last "
                           "stopped."),
                        PendingCalendarSends::finishLeft(*setup.store, *setup.calendar, setup.takeIntoNote));
        }
    }
    holdIndexWrites();
    m_token = std::make_shared<CancelToken>();
    m_running = true;
    m_rebuildNeeded = false;
    m_problem.clear();
    m_indexErrors.clear();
    m_phase = Phase::Reading;
    m_loadStart = m_clock();
    m_estimate.clear();
    m_view.setIndexLoading(true);
    // Every follow-up and every command finds an index, even an empty one.
    m_index = std::make_shared<IndexObject>(setup.cipher);
    m_view.installIndex(m_index);
    m_view.setSplashProgress(tr("Loading OPEN notes"), 0, 0);

    const std::shared_ptr<const CancelToken> token = m_token;
    m_parsed = std::make_shared<ParsedEntryBuilder>(setup.cipher, token);
    const auto outcome = std::make_shared<IndexLoadReader::Outcome>();
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token, outcome] {
        watcher->deleteLater();
        if (std::all_of(m_workers.cbegin(), m_workers.cend(), [](const Reading& reading) {
                return reading.worker.isFinished();
            })) {
            releaseIndexWrites();
        }
        // Taken whether used or not: a stopped run's late result is dropped;
        // a newer run has its own token.
        IndexLoadReader::Outcome read = std::exchange(*outcome, {});
        if (token == m_token && !token->isCanceled()) {
            onRead(std::move(read));
        }
    });
    // The first entries come through the event loop, ahead of the result: the
    // worker posts them before it goes on.
    // The worker waits with the rest until the window shows the first notes:
    // building the rest's entries on every core meanwhile would slow the
    // window's filing and first paint down more than the wait costs.
    const auto shown = std::make_shared<QSemaphore>();
    const IndexLoadReader::FirstHandler first = [this, token, shown](IndexLoadReader::FirstEntries entries) {
        auto handed = std::make_shared<IndexLoadReader::FirstEntries>(std::move(entries));
        QMetaObject::invokeMethod(
            this,
            [this, token, handed, shown] {
                if (token == m_token && !token->isCanceled() && m_phase == Phase::Reading) {
                    onFirstRead(std::exchange(*handed, {}));
                }
                *handed = {};
                shown->release();
            },
            Qt::QueuedConnection);
        // A stopped load (and a loader going away) goes on at once.
        for (int waited = 0; waited < kFirstShownWaitMs && !token->isCanceled(); waited += 10) {
            if (shown->tryAcquire(1, 10)) {
                break;
            }
        }
    };
    const QFuture<void> future
        = QtConcurrent::run([path = setup.indexPath, docs = setup.docsPath, token, first, outcome, parsed = m_parsed] {
              *outcome = IndexLoadReader::read(path, docs, token, kFirstEntries, first, parsed.get());
          });
    m_workers.append({ future, outcome });
    watcher->setFuture(future);
    return true;
}

void IndexLoader::tellOfStart(const QString& message, const QStringList& lines)
{
    if (lines.isEmpty()) {
        return;
    }
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = lines.join(QLatin1Char('\n'));
    notice.icon = DialogIcon::Caution;
    m_dialogs.showNotice(notice);
}

qsizetype IndexLoader::heldRecords() const
{
    qsizetype held = m_firstClosed.size() + m_firstOther.size() + (m_late ? m_late->heldRecords() : 0);
    for (const Reading& reading : m_workers) {
        if (reading.worker.isFinished()) {
            for (const QList<NoteItem>& batch : reading.outcome->batches) {
                held += batch.size();
            }
        }
    }
    return held;
}

void IndexLoader::cancel()
{
    if (!m_running) {
        return;
    }
    m_token->cancel();
    m_progressTimer.stop();
    m_running = false;
    if (m_phase == Phase::Shown) {
        // The worker stops at its next step; the steps it took stay, whole.
        if (m_late) {
            m_late->finish(&m_indexErrors);
            m_late.reset();
        }
        m_view.hideLoadBar();
        clearEstimate();
    }
    m_firstClosed.clear();
    m_firstOther.clear();
    m_parsed.reset();
    letGoOfIndex();
    m_view.setIndexLoading(false);
    Q_EMIT finished(Outcome::Canceled);
}

void IndexLoader::waitForWorkers()
{
    for (Reading& reading : m_workers) {
        reading.worker.waitForFinished();
    }
    m_workers.clear();
    releaseIndexWrites();
    if (m_late) {
        m_late->future().waitForFinished();
    }
}

void IndexLoader::holdIndexWrites()
{
    if (m_heldWriter || !m_setup.store) {
        return;
    }
    // The reader maps the index file, and saves change it in place (and may
    // cut it shorter): a write while it is read would tear what the load sees
    // or take mapped pages away. The saves made before a reload are written
    // first, so that the load reads them; the writer then waits until the
    // read is over. Saves are refused while loading, so none queue meanwhile.
    m_setup.store->waitForIndexWrites();
    m_heldWriter = &m_setup.store->indexWriter();
    m_heldWriter->setPaused(true);
}

void IndexLoader::releaseIndexWrites()
{
    if (m_heldWriter) {
        std::exchange(m_heldWriter, nullptr)->setPaused(false);
    }
}

bool IndexLoader::queueIfLoading(const QString& path)
{
    if (!m_running) {
        return false;
    }
    if (!m_queued.contains(path)) {
        m_queued.append(path);
    }
    return true;
}

void IndexLoader::onFirstRead(IndexLoadReader::FirstEntries first)
{
    // Small enough to file at once: the window shows within a few frames.
    auto index = std::make_shared<IndexObject>(m_setup.cipher);
    index->IndexNotes(first.batches[0], &m_indexErrors);
    m_firstClosed = std::move(first.batches[1]);
    m_firstOther = std::move(first.batches[2]);
    const qsizetype open = first.batches[0].size();
    const qsizetype total = first.total;
    first = {}; // the Open records live on in their entries
    showFirstOpen(std::move(index), open, total);
}

void IndexLoader::showFirstOpen(std::shared_ptr<IndexObject> index, qsizetype openCount, qsizetype total)
{
    m_lateTotal = int(total - openCount);
    m_view.setSplashProgress(tr("Loading OPEN notes"), int(openCount), int(openCount));
    m_index = std::move(index);
    m_view.installIndex(m_index);
    m_view.populateInitialState();
    m_view.closeSplash();
    m_view.showMainWindow();
    m_phase = Phase::Shown;
    m_view.showLoadBar(m_lateTotal);
    // Last, so that a receiver may stop the load here.
    Q_EMIT openNotesLoaded();
}

void IndexLoader::onRead(IndexLoadReader::Outcome outcome)
{
    const std::shared_ptr<ParsedEntryBuilder> parsed = std::exchange(m_parsed, nullptr);
    if (outcome.canceled) {
        return;
    }
    if (outcome.rebuildNeeded) {
        if (m_phase == Phase::Shown) {
            // The window shows part of an index that turned out damaged: it
            // goes back to an empty one, as a damaged file leaves it.
            m_index = std::make_shared<IndexObject>(m_setup.cipher);
            m_view.installIndex(m_index);
            m_view.populateInitialState();
            m_view.hideLoadBar();
            clearEstimate();
            m_indexErrors.clear();
            m_firstClosed.clear();
            m_firstOther.clear();
        }
        m_rebuildNeeded = true;
        m_problem = outcome.problem;
        finishLoad();
        return;
    }
    ParsedEntryBuilder::Built built = parsed ? parsed->takeBuilt() : ParsedEntryBuilder::Built();
    m_indexErrors.append(built.errors);
    auto& [open, closed, other] = built.batches;
    QList<LateBatchFiling::Batch> late;
    if (m_phase == Phase::Reading) {
        // A file too small to split (or read the slow way) came whole.
        auto index = std::make_shared<IndexObject>(m_setup.cipher);
        const qsizetype openCount = open.size();
        ParsedEntryBuilder::number(open, index->reserveSerials(int(openCount)));
        index->FileBuiltEntries(std::exchange(open, {}));
        showFirstOpen(std::move(index), openCount, openCount + closed.size() + other.size());
        if (!m_running) {
            return;
        }
        m_lateOpen = false;
        late = { { {}, std::move(closed) }, { {}, std::move(other) } };
    } else {
        m_lateOpen = !open.isEmpty();
        late = { { {}, std::move(open) },
                 { std::exchange(m_firstClosed, {}), {} },
                 { {}, std::move(closed) },
                 { std::exchange(m_firstOther, {}), {} },
                 { {}, std::move(other) } };
    }
    fileLateNotes(std::move(late));
}

void IndexLoader::fileLateNotes(QList<LateBatchFiling::Batch> late)
{
    m_late = std::make_unique<LateBatchFiling>(
        m_index, std::move(late), m_token, m_lateOpen ? m_view.prepareRefill() : nullptr);
    auto* watcher = new QFutureWatcher<void>(this);
    const std::shared_ptr<const CancelToken> token = m_token;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token] {
        watcher->deleteLater();
        // A cancel has finished the filing already.
        if (token == m_token && m_running && m_late) {
            onLateFiled();
        }
    });
    watcher->setFuture(m_late->future());
    m_lateStart = m_clock();
    m_progressTimer.start();
}

void IndexLoader::showLateProgress(int built)
{
    m_view.setLoadBarValue(built);
    if (!m_running) {
        return; // stopped from the bar's update
    }
    // The pace of the late notes gives their time left; a load that has run
    // for a second, from its start, says it.
    const qint64 now = m_clock();
    const std::optional<int> left = LoadEstimate::secondsLeft(now - m_lateStart, built, m_lateTotal);
    const QString text = LoadEstimate::worthShowing(now - m_loadStart) && left ? LoadEstimate::text(*left) : QString();
    if (text != m_estimate) {
        m_estimate = text;
        m_view.setLoadEstimate(text);
    }
}

void IndexLoader::clearEstimate()
{
    if (!m_estimate.isEmpty()) {
        m_estimate.clear();
        m_view.setLoadEstimate(QString());
    }
}

void IndexLoader::onLateFiled()
{
    m_progressTimer.stop();
    m_late->finish(&m_indexErrors);
    m_late.reset();
    showLateProgress(m_lateTotal);
    if (!m_running) {
        return; // stopped from the bar's update: everything stays, whole
    }
    m_view.hideLoadBar();
    clearEstimate();
    // Closed and Other notes count too: a search typed while the rest loaded
    // looks at every status.
    if (m_lateTotal > 0) {
        m_view.refillKeepingPlace();
    }
    // The follow-ups get a turn of their own, after the lists' refill.
    const std::shared_ptr<const CancelToken> token = m_token;
    QTimer::singleShot(0, this, [this, token] {
        if (token == m_token && m_running) {
            finishLoad();
        }
    });
}

void IndexLoader::letGoOfIndex()
{
    m_loaded = m_index;
    m_index.reset();
}

void IndexLoader::finishLoad()
{
    // Still loading while the follow-ups run: the unlock prompt may wait for
    // the key store, and the rebuild question comes only after its answer.
    const std::shared_ptr<const CancelToken> token = m_token;
    m_view.runStartupFollowUps([self = QPointer<IndexLoader>(this), token] {
        if (self && token == self->m_token && !token->isCanceled() && self->m_running) {
            self->afterFollowUps();
        }
    });
}

void IndexLoader::afterFollowUps()
{
    m_running = false;
    letGoOfIndex();
    m_view.setIndexLoading(false);
    bool rebuildStarted = false;
    if (m_rebuildNeeded) {
        askForRebuild();
        rebuildStarted = !m_rebuildNeeded;
    }
    openQueuedDocuments(rebuildStarted);
    offerRecoveryCopies();
    // The records and the lists the load went through are gone by now.
    HeapRelease::giveBackSoon();
    Q_EMIT finished(m_rebuildNeeded || rebuildStarted ? Outcome::RebuildNeeded : Outcome::Loaded);
}

void IndexLoader::askForRebuild()
{
    m_view.closeSplash();
    ChoiceRequest question;
    question.message = rebuildQuestion();
    question.explanation = m_problem;
    question.buttons = { { Answer::Yes, tr("Yes") }, { Answer::No, tr("No") } };
    question.cancelButton = Answer::No;
    question.icon = DialogIcon::Stop;
    question.title = tr("Rebuild Index");
    const Answer answer = m_dialogs.choose(question);
    m_view.showMainWindow();
    // "No" keeps the old file untouched: the question comes again at the next
    // load, and saves stay off so nothing is appended to an index we cannot read.
    if (answer == Answer::Yes) {
        QString error;
        if (m_rebuild.RebuildIndexFile(false, &error)) {
            m_rebuildNeeded = false;
            m_view.setIndexNeedsRebuild(false);
            return;
        }
        NoticeRequest notice;
        notice.message = error;
        m_dialogs.showNotice(notice);
    }
    m_view.setIndexNeedsRebuild(true);
}

void IndexLoader::openQueuedDocuments(bool rebuildStarted)
{
    const QStringList queued = std::exchange(m_queued, {});
    if (rebuildStarted) {
        m_rebuild.openAfterRebuild(queued);
        return;
    }
    for (const QString& path : queued) {
        if (QFileInfo::exists(path)) {
            m_view.openDocument(path);
        }
    }
}

void IndexLoader::offerRecoveryCopies()
{
    if (!m_setup.store) {
        return;
    }
    RecoveryOffer offer(*m_setup.store);
    for (const QString& path : offer.CheckForRecoveredFiles(m_dialogs)) {
        m_view.openDocument(path);
    }
}
