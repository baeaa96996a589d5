// Measures the start-up index load as the program runs it: the loader reads
// the index file on a worker, shows the Open notes of the first entries at
// once, then files the rest on a worker and swaps them in. Prints the time to
// the first notes shown, the time to the end of the load, the longest the
// event loop went without a turn before and after the notes showed, and the
// rows the bulk inserts walked. Exits 1 when the loaded index differs from the
// file's notes filed one status after another in file order.
//
//   bench_loader <index file>
#include "SilentDialogs.h"
#include "SilentLoaderView.h"
#include "core/loading/IndexLoader.h"
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileReader.h"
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
    qint64 stallBefore = 0;
    // A zero timer fires once per event-loop turn; the widest gap between two
    // firings is the longest the GUI thread would have been unresponsive.
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // A stall that ends with the notes shown belongs to the time before.
        if (openAt >= 0 && lastTurn >= openAt) {
            longestStall = std::max(longestStall, now - lastTurn);
        } else {
            stallBefore = std::max(stallBefore, now - lastTurn);
        }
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
        out << "longest stall:      " << longestStall / 1000000.0 << " ms after the notes showed, "
            << stallBefore / 1000000.0 << " ms before\n";
        out << "load bar steps:     " << view.loadBarSteps << "\n";
        out << "rows merged:        " << index->arrays().rowsMerged() << "\n";
        out << "messages:           " << dialogs.notices.size() << "\n";
        // The same index as filing the file's notes one status after another.
        IndexFileReader::Contents contents;
        IndexObject expected;
        if (IndexFileReader::readFile(indexPath, &contents, nullptr)) {
            for (int status = 0; status <= 2; ++status) {
                QList<NoteItem> batch;
                for (const NoteItem& note : std::as_const(contents.notes)) {
                    if (note.Status == status) {
                        batch.append(note);
                    }
                }
                expected.IndexNotes(batch, nullptr);
            }
        }
        const bool same = index->pathsList() == expected.pathsList() && index->statusList() == expected.statusList()
            && index->eDItems().size() == expected.eDItems().size();
        out << "index as filed whole: " << (same ? "yes" : "NO") << "\n";
        exitCode = outcome == IndexLoader::Outcome::Loaded && dialogs.notices.isEmpty() && same ? 0 : 1;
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
