// Measures saving with the index file written in the background, on a notes
// home folder (work on a copy: notes are added and changed). Prints the time
// a new note's save and an update hold the calling (GUI) thread, the time
// until the index file holds each, and the index writes a burst of 20 saves
// makes (counted at the file-operations seam).
//
//   bench_saving <home folder>
#include "SilentDialogs.h"
#include "core/app/FilePaths.h"
#include "core/index/IndexObject.h"
#include "core/loading/WholeIndexLoad.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

double msSince(const QElapsedTimer& clock, qint64 startNs)
{
    return double(clock.nsecsElapsed() - startNs) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: bench_saving <home folder>\n";
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    NoteStore store(QDir(home).filePath(kDocumentsFolderName), home);
    IndexObject index;
    QString error;
    if (!WholeIndexLoad::LoadOldIndex(index, store.indexFilePath(), {}, nullptr, &error)) {
        out << "cannot load the index: " << error << "\n";
        return 1;
    }
    SilentDialogs dialogs;
    NoteSaver saver(store, dialogs, nullptr, &index);
    QElapsedTimer clock;
    clock.start();

    // One new note, then one update of it: the save's own time, then the
    // time until the written index file holds it.
    FakeNoteWindow fresh
        = FakeNoteWindow::make(QStringLiteral("Bench"), QStringLiteral("Saving"), QStringLiteral("First version"));
    qint64 at = clock.nsecsElapsed();
    const std::optional<NoteItem> saved = fresh.saveNewWith(saver);
    const double newSave = msSince(clock, at);
    store.waitForIndexWrites();
    const double newWritten = msSince(clock, at);
    if (!saved) {
        out << "the save failed: " << saver.errorString() << "\n";
        return 1;
    }
    FakeNoteWindow edited
        = FakeNoteWindow::make(QStringLiteral("Bench"), QStringLiteral("Saving"), QStringLiteral("First version, more"));
    at = clock.nsecsElapsed();
    const std::optional<NoteItem> updated = edited.updateWith(saver, *saved);
    const double update = msSince(clock, at);
    store.waitForIndexWrites();
    const double updateWritten = msSince(clock, at);
    if (!updated) {
        out << "the update failed: " << saver.errorString() << "\n";
        return 1;
    }

    // A burst of 20 saves, one after another as fast as they come.
    int writes = 0;
    double burst = 0;
    double burstWritten = 0;
    {
        FaultyFileOps counting;
        at = clock.nsecsElapsed();
        for (int i = 0; i < 20; ++i) {
            FakeNoteWindow w = FakeNoteWindow::make(
                QStringLiteral("Bench"), QStringLiteral("Burst %1").arg(i), QStringLiteral("Burst note %1").arg(i));
            if (!w.saveNewWith(saver)) {
                out << "a burst save failed: " << saver.errorString() << "\n";
                return 1;
            }
        }
        burst = msSince(clock, at);
        store.waitForIndexWrites();
        burstWritten = msSince(clock, at);
        writes = counting.steps(FaultyFileOps::Op::Rename, store.indexFilePath());
    }

    out << "| Saving | GUI thread | until the index file holds it |\n|---|---|---|\n";
    out << QStringLiteral("| one new note | %1 ms | %2 ms |\n").arg(newSave, 0, 'f', 1).arg(newWritten, 0, 'f', 1);
    out << QStringLiteral("| one update | %1 ms | %2 ms |\n").arg(update, 0, 'f', 1).arg(updateWritten, 0, 'f', 1);
    out << QStringLiteral("| 20 saves in a burst | %1 ms | %2 ms, %3 index writes (target ≤ 3) |\n")
               .arg(burst, 0, 'f', 1)
               .arg(burstWritten, 0, 'f', 1)
               .arg(writes);
    if (!dialogs.notices.isEmpty()) {
        out << "notices: " << dialogs.notices.join(QStringLiteral("; ")) << "\n";
    }
    return 0;
}
