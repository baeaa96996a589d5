#pragma once

#include "platform/spelling/MisspellingFinder.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SpellChecker;

// A search for the next misspelt word, with copies of everything it needs:
// the text, where to start (the selection's end), the field's ignored words
// and the field's revision when it was asked.
struct SpellRequest
{
    QString text;
    int start = 0;
    QSet<QString> ignored;
    quint64 revision = 0;
};

struct SpellAnswer
{
    quint64 revision = 0;
    MisspellingSearch found;
    // Set when the dictionary could not be opened; nothing was searched.
    QString error;
};

// Spell checking off the GUI thread. One worker thread opens the dictionary
// and owns it for good; requests queue up and answers come back on the GUI
// thread, to a callback that runs only while its context object lives.
// Quitting cancels the search under way, drops the queue and joins the
// worker; no answer arrives after it.
class SpellService : public QObject
{
    Q_OBJECT

public:
    using CheckerFactory = std::function<std::unique_ptr<SpellChecker>(QString* error)>;

    // open runs on the worker, before its first request.
    explicit SpellService(CheckerFactory open, QObject* parent = nullptr);
    ~SpellService() override;

    // The system's American English hunspell dictionary.
    static CheckerFactory systemDictionary();

    void findNext(const SpellRequest& request, QObject* context, std::function<void(const SpellAnswer&)> done);
    // Suggestions for word; an empty list when the dictionary is missing.
    void suggest(const QString& word, QObject* context, std::function<void(const QStringList&)> done);

    void quit();
    bool isRunning() const { return m_worker.joinable(); }

private:
    using Job = std::function<void(SpellChecker* checker, const QString& error)>;

    void post(Job job);
    void workerLoop();
    // Hands an answer to the GUI thread, where it runs if nothing quit meanwhile.
    void deliver(QPointer<QObject> context, std::function<void()> apply);

    CheckerFactory m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<bool> m_cancel { false };
    bool m_quit = false; // GUI thread only
    std::thread m_worker;
};
