#pragma once

#include "core/notewin_base/BulkNoteChange.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CancelToken;

// The runner of the jobs that change many notes (rename, status, flags): the
// notes are taken one after another in short steps of a zero timer on the GUI
// thread, so the windows stay live and the in-memory index is only ever
// changed there. Each job owns a fresh cancel token, polled before each note:
// the note being saved is always finished, no later one is touched. A note
// that cannot be changed is skipped with its reason; the job goes on, and
// the caller reports every skipped note once at the end.
class BulkJob : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<BulkNoteChange::Outcome(const QString& storedPath)>;

    struct Skipped
    {
        QString path;
        QString name; // the note's display name, when it could be read
        QString why;
    };

    struct Outcome
    {
        int total = 0;
        int done = 0; // notes taken, changed or skipped
        QStringList changed; // stored paths before the change
        QList<Skipped> skipped;
        bool canceled = false;
    };

    BulkJob(QStringList paths, Step step, QObject* parent = nullptr);
    ~BulkJob() override;

    const std::shared_ptr<CancelToken>& cancelToken() const { return m_token; }
    // Starts the steps; finished() follows, also for an empty list.
    void start();
    // Stops before the next note; the note in hand is finished first.
    void cancel();
    bool isRunning() const { return m_running; }
    const Outcome& outcome() const { return m_outcome; }

    // The one notice of a job that skipped notes: the message and one line
    // per note naming it and why. Empty message when none was skipped.
    static QString skippedMessage(const Outcome& outcome);
    static QString skippedDetails(const Outcome& outcome);

Q_SIGNALS:
    // Before note number position (from 1) of total is taken.
    void progress(int position, int total);
    void finished();

private:
    void runStep();
    void finish();

    QStringList m_paths;
    Step m_step;
    std::shared_ptr<CancelToken> m_token;
    QTimer m_timer;
    Outcome m_outcome;
    bool m_running = false;
};
