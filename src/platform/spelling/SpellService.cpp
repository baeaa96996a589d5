/*
 * Runs spell checks on one worker thread through a locked queue of jobs. findNext and suggest wrap
 * a request in a job for post, workerLoop runs the jobs in order with the checker it opened, and
 * deliver queues each answer back to the service's own thread. quit ends the loop and joins the
 * worker, and from then on post drops new jobs.
 */
#include "platform/spelling/SpellService.h"

#include "platform/spelling/HunspellSpellChecker.h"
#include "platform/spelling/SpellChecker.h"

#include <QMetaObject>

SpellService::SpellService(CheckerFactory open, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open))
{
    m_worker = std::thread([this] { workerLoop(); });
}

SpellService::~SpellService()
{
    quit();
}

SpellService::CheckerFactory SpellService::systemDictionary()
{
    return [](QString* error) -> std::unique_ptr<SpellChecker> { return HunspellSpellChecker::openSystem(error); };
}

void SpellService::findNext(const SpellRequest& request, QObject* context, std::function<void(const SpellAnswer&)> done)
{
    QPointer<QObject> guard(context);
    post([this, request, guard, done = std::move(done)](SpellChecker* checker, const QString& error) {
        SpellAnswer answer;
        answer.revision = request.revision;
        if (checker) {
            answer.found = findMisspelling(*checker, request.text, request.start, request.ignored, &m_cancel);
        } else {
            answer.error = error;
        }
        // Only quit sets m_cancel, so a cancelled search has nobody left to answer.
        if (!answer.found.cancelled) {
            deliver(guard, [done, answer] { done(answer); });
        }
    });
}

void SpellService::suggest(const QString& word, QObject* context, std::function<void(const QStringList&)> done)
{
    QPointer<QObject> guard(context);
    post([this, word, guard, done = std::move(done)](SpellChecker* checker, const QString&) {
        const QStringList words = checker && !word.isEmpty() ? checker->suggestions(word) : QStringList();
        deliver(guard, [done, words] { done(words); });
    });
}

void SpellService::quit()
{
    m_quit = true;
    {
        // Set under the lock, so that the worker cannot test its wait condition, miss the change
        // and then sleep through the wake below.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    // Lets a search under way return at its next word; without it the join would wait for the rest
    // of the text.
    m_cancel = true;
    m_wake.notify_all();
    // False on a second call, as when the destructor follows an explicit quit.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void SpellService::post(Job job)
{
    if (m_quit) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SpellService::deliver(QPointer<QObject> context, std::function<void()> apply)
{
    // Posted to the service, which the GUI thread owns and which outlives the
    // worker; the context is looked at only there.
    QMetaObject::invokeMethod(
        this,
        [this, context, apply = std::move(apply)] {
            if (!m_quit && context) {
                apply();
            }
        },
        Qt::QueuedConnection);
}

void SpellService::workerLoop()
{
    QString error;
    std::unique_ptr<SpellChecker> checker;
    bool opened = false;
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                break;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Tried once, at the first job. After a failure the checker stays null, and later jobs get
        // the same error text without another attempt.
        if (!opened) {
            checker = m_open ? m_open(&error) : nullptr;
            opened = true;
        }
        job(checker.get(), error);
    }
    // The dictionary ends on the thread that used it.
    checker.reset();
}
