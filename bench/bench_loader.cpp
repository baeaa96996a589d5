// Measures the start-up index load as the program runs it: the loader reads
// the index file on a worker, shows the Open notes, then adds the Closed and
// Other notes in steps on the event loop. Prints the time to the Open notes,
// the time to the end of the load, the longest the event loop went without a
// turn, and the rows the bulk inserts walked.
//
//   bench_loader <index file>
#include "SilentDialogs.h"
#include "SilentLoaderView.h"
#include "core/loading/IndexLoader.h"
#include "core/index/IndexObject.h"
#include "core/rebuild/IndexRebuildHook.h"
#include "support/UnavailableIndexRebuild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

class NoView : public SilentLoaderView
{
public:
    void setLoadBarValue(int) override { ++loadBarSteps; }
    int loadBarSteps = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: bench_loader <index file>\n";
        return 2;
    }
    const QString indexPath = QString::fromLocal8Bit(argv[1]);
    NoView view;
    SilentDialogs dialogs;
    UnavailableIndexRebuild rebuild;
    IndexLoader loader(view, dialogs, rebuild);

    QElapsedTimer clock;
    qint64 openAt = -1;
    qint64 lastTurn = 0;
    qint64 longestStall = 0;
    // A zero timer fires once per event-loop turn; the widest gap between two
    // firings is the longest the GUI thread would have been unresponsive.
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStall = std::max(longestStall, now - lastTurn);
        lastTurn = now;
    });
    QObject::connect(&loader, &IndexLoader::openNotesLoaded, [&] { openAt = clock.nsecsElapsed(); });
    int exitCode = 0;
    QObject::connect(&loader, &IndexLoader::finished, [&](IndexLoader::Outcome outcome) {
        const qint64 doneAt = clock.nsecsElapsed();
        longestStall = std::max(longestStall, doneAt - lastTurn);
        const auto index = loader.index();
        out << "notes shown:        " << index->dList().size() << " (+" << index->eDItems().size() << " hidden)\n";
        out << "open notes shown:   " << openAt / 1000000.0 << " ms\n";
        out << "load finished:      " << doneAt / 1000000.0 << " ms\n";
        out << "longest stall:      " << longestStall / 1000000.0 << " ms\n";
        out << "load bar steps:     " << view.loadBarSteps << "\n";
        out << "rows merged:        " << index->arrays().rowsMerged() << "\n";
        out << "messages:           " << dialogs.notices.size() << "\n";
        exitCode = outcome == IndexLoader::Outcome::Loaded && dialogs.notices.isEmpty() ? 0 : 1;
        QCoreApplication::exit(exitCode);
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        turns.start();
        const QFileInfo file(indexPath);
        loader.start({ indexPath, file.absolutePath() + QStringLiteral("/Quillmar Documents"), nullptr, nullptr });
    });
    app.exec();
    loader.waitForWorkers();
    return exitCode;
}
