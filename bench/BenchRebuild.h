#pragma once

#include "SilentDialogs.h"
#include "core/files/FileOps.h"
#include "core/index/IndexObject.h"
#include "core/loading/HeapRelease.h"
#include "core/loading/IndexLoadReader.h"
#include "core/rebuild/IndexRebuild.h"
#include "core/rebuild/RebuildView.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"
#include "core/ui/CancelToken.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <memory>

// What the export benchmarks share: the corpus's note paths as its index
// lists them, the index rebuild they are measured beside (it reads the same
// note files), and the longest pause of the GUI thread's event loop.
namespace BenchRebuild {

// A rebuild with nobody watching.
class NoView : public RebuildView
{
public:
    void showRebuildProgress(std::shared_ptr<CancelToken>) override { }
    void UpdateProgressBar(const QString&, const QString&, int, int) override { }
    void PopulateInitialState() override { }
};

// The paths of the notes in the index, in its order; loaded tells how the load went.
inline QStringList
indexedPaths(const QString& indexPath, const QString& docs, IndexLoadReader::Outcome* loaded = nullptr)
{
    IndexLoadReader::Outcome outcome = IndexLoadReader::read(indexPath, docs, std::make_shared<const CancelToken>());
    QStringList paths;
    for (const QList<NoteItem>& batch : outcome.batches) {
        for (const NoteItem& note : batch) {
            paths.append(note.Path);
        }
    }
    if (loaded) {
        *loaded = std::move(outcome);
    }
    return paths;
}

// Rebuilds the index of the corpus at home from its note files; the
// milliseconds until it finished, and in replaced whether it replaced the index.
inline double timeRebuild(FileOps& ops,
                          const QString& home,
                          const QString& docs,
                          const QString& indexPath,
                          SilentDialogs& dialogs,
                          NoteCipher& cipher,
                          bool* replaced)
{
    NoteStore store(ops, docs, home);
    IndexRebuild::Settings settings;
    settings.homePath = home;
    settings.docsPath = docs;
    settings.indexPath = indexPath;
    settings.VersionFromPrefs = 200;
    NoView view;
    IndexRebuild::Hooks hooks;
    // As the program's rebuild gives back what its readers free.
    hooks.giveBackFreeMemory = &HeapRelease::giveBackNow;
    IndexRebuild rebuild(settings, hooks, store, dialogs, view, &cipher);
    QEventLoop loop;
    QElapsedTimer timer;
    double ms = 0;
    *replaced = false;
    QObject::connect(&rebuild, &IndexRebuild::finished, &loop, [&](bool done) {
        ms = double(timer.nsecsElapsed()) / 1e6;
        *replaced = done;
        loop.quit();
    });
    timer.start();
    rebuild.start();
    if (rebuild.isRunning()) {
        loop.exec();
    } else {
        ms = double(timer.nsecsElapsed()) / 1e6;
    }
    return ms;
}

// The longest time the event loop went without running a timer of
// intervalMs, from start() on: what a user would feel as the window freezing.
class LongestPause
{
public:
    explicit LongestPause(int intervalMs)
    {
        m_ticks.setInterval(intervalMs);
        QObject::connect(&m_ticks, &QTimer::timeout, &m_ticks, [this] {
            include(double(m_since.nsecsElapsed()) / 1e6);
            m_since.start();
        });
    }
    void start()
    {
        m_since.start();
        m_ticks.start();
    }
    void stop() { m_ticks.stop(); }
    // A pause measured some other way, such as a start that runs on the GUI thread.
    void include(double ms) { m_longestMs = std::max(m_longestMs, ms); }
    double longestMs() const { return m_longestMs; }

private:
    QTimer m_ticks;
    QElapsedTimer m_since;
    double m_longestMs = 0;
};

} // namespace BenchRebuild
