// Measures saving with the index file written in the background, on a notes
// home folder (work on a copy: notes are added and changed). Prints the time
// a new note's save and an update hold the calling (GUI) thread, the time
// until the index file holds each, what each made the disk write (the
// kernel's count for this process, beside the notes' own size), and the
// index writes a burst of 20 saves makes (counted at the file-operations
// seam); then a start-up on the folder as the program makes it (the loader),
// and the start after 100 saves whose index write a crash cut off (made with
// the writer held, the folder copied beside it as the crash leaves it, then
// started there: the roll-forward, then the load; the copy goes afterwards).
// Then the memory of a save: the most the process held while each of 8
// updates was saved and its index write ran, over what it held before
// (VmHWM, its peak reset before each save, less VmRSS), and what each made
// the process read and write through the system's calls. Fails when the
// written index or that start does not hold the running index's notes.
//
//   bench_saving <home folder>
#include "SilentDialogs.h"
#include "SilentLoaderView.h"
#include "core/app/FilePaths.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "support/FakeNoteWindow.h"
#include "support/FaultyFileOps.h"
#include "support/SwitchableFileOps.h"
#include "support/UnavailableIndexRebuild.h"
#include "support/IndexFileLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

double msSince(const QElapsedTimer& clock, qint64 startNs)
{
    return double(clock.nsecsElapsed() - startNs) / 1e6;
}

// A number of a /proc file's line that starts with field, or -1.
qint64 procField(const char* file, QByteArrayView field)
{
    QFile io(QString::fromLatin1(file));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// What this process (every thread) has made the disk write so far: the
// kernel's "write_bytes" (bytes sent towards the storage layer), or -1.
qint64 diskBytesWritten()
{
    return procField("/proc/self/io", "write_bytes:");
}

QString kilobytes(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("n/a") : QStringLiteral("%1 KB").arg(double(bytes) / 1000.0, 0, 'f', 1);
}

qint64 fileSize(NoteStore& store, const QString& storedPath)
{
    return QFileInfo(store.docsPath() + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/'))).size();
}

// The notes home as a crash leaves it. Note files are linked, not copied
// (every write replaces a file, so the two folders stay apart); the rest is
// copied. False when something could not be brought over.
bool copyAsCrashed(const QString& from, const QString& to, const QString& docs)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + info.filePath().mid(from.size());
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                return false;
            }
        } else if (info.filePath().startsWith(docs + QLatin1Char('/'))
                       ? ::link(QFile::encodeName(info.filePath()).constData(), QFile::encodeName(target).constData())
                           != 0
                       : !QFile::copy(info.filePath(), target)) {
            return false;
        }
    }
    return true;
}

using NoView = SilentLoaderView;

// What one save cost beyond the program's rest: the peak of its memory over
// what it held before, in kB, and the bytes it read and wrote through the
// system's calls (the kernel's rchar and wchar, page cache included).
struct SaveCost
{
    bool saved = false;
    qint64 peakKb = -1;
    qint64 read = -1;
    qint64 written = -1;
};

// Starts the kernel's peak afresh at what the process holds now.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

template <typename Save> SaveCost measuredSave(NoteStore& store, Save save)
{
    SaveCost cost;
    store.waitForIndexWrites();
    const bool reset = resetPeak();
    const qint64 rest = procField("/proc/self/status", "VmRSS:");
    const qint64 read = procField("/proc/self/io", "rchar:");
    const qint64 written = procField("/proc/self/io", "wchar:");
    if (!save()) {
        return cost;
    }
    cost.saved = true;
    store.waitForIndexWrites();
    if (reset && rest >= 0) {
        cost.peakKb = procField("/proc/self/status", "VmHWM:") - rest;
    }
    cost.read = read < 0 ? -1 : procField("/proc/self/io", "rchar:") - read;
    cost.written = written < 0 ? -1 : procField("/proc/self/io", "wchar:") - written;
    return cost;
}

// A start-up on the folder of store as the program makes it: the loader
// finishes or takes back what the operation log holds (recovery: the time
// its start took), then loads the index file. -1 when it did not load.
struct Start
{
    double recovery = -1;
    double total = -1;
    qsizetype notes = 0;
    QStringList notices;
};

Start timedStart(NoteStore& store)
{
    NoView view;
    SilentDialogs dialogs;
    UnavailableIndexRebuild rebuild;
    IndexLoader loader(view, dialogs, rebuild);
    Start start;
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(&loader, &IndexLoader::finished, &loop, [&](IndexLoader::Outcome outcome) {
        if (outcome == IndexLoader::Outcome::Loaded) {
            start.total = double(clock.nsecsElapsed()) / 1e6;
            start.notes = loader.index()->pathsList().size();
        }
        loop.quit();
    });
    clock.start();
    if (!loader.start({ store.indexFilePath(), store.docsPath(), &store, nullptr })) {
        return start;
    }
    start.recovery = double(clock.nsecsElapsed()) / 1e6;
    loop.exec();
    loader.waitForWorkers();
    start.notices = dialogs.notices;
    return start;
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
    // The burst below counts the index writes by plugging its counter in here.
    SwitchableFileOps files;
    NoteStore store(files, QDir(home).filePath(kDocumentsFolderName), home);
    files.settle = [&store] { store.indexWriter().waitForWrites(false); };
    IndexObject index;
    QString error;
    if (!loadIndexFile(index, store.indexFilePath(), &error)) {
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
    qint64 at = 0;
    qint64 disk = 0;
    std::optional<NoteItem> saved;
    double newSave = 0;
    double newWritten = 0;
    qint64 newDisk = 0;
    // The first save after the start also measures the room in the index file.
    const SaveCost firstCost = measuredSave(store, [&] {
        at = clock.nsecsElapsed();
        disk = diskBytesWritten();
        saved = fresh.saveNewWith(saver);
        newSave = msSince(clock, at);
        store.waitForIndexWrites();
        newWritten = msSince(clock, at);
        newDisk = disk < 0 ? -1 : diskBytesWritten() - disk;
        return saved.has_value();
    });
    const qint64 newSize = saved ? fileSize(store, saved->Path) : 0;
    if (!saved) {
        out << "the save failed: " << saver.errorString() << "\n";
        return 1;
    }
    FakeNoteWindow edited = FakeNoteWindow::make(
        QStringLiteral("Bench"), QStringLiteral("Saving"), QStringLiteral("First version, more"));
    at = clock.nsecsElapsed();
    disk = diskBytesWritten();
    const std::optional<NoteItem> updated = edited.updateWith(saver, *saved);
    const double update = msSince(clock, at);
    store.waitForIndexWrites();
    const double updateWritten = msSince(clock, at);
    const qint64 updateDisk = disk < 0 ? -1 : diskBytesWritten() - disk;
    if (!updated) {
        out << "the update failed: " << saver.errorString() << "\n";
        return 1;
    }

    // A burst of 20 saves, one after another as fast as they come.
    int writes = 0;
    double burst = 0;
    double burstWritten = 0;
    qint64 burstDisk = 0;
    qint64 burstNotes = 0;
    {
        FaultyFileOps counting(files);
        at = clock.nsecsElapsed();
        disk = diskBytesWritten();
        for (int i = 0; i < 20; ++i) {
            FakeNoteWindow w = FakeNoteWindow::make(
                QStringLiteral("Bench"), QStringLiteral("Burst %1").arg(i), QStringLiteral("Burst note %1").arg(i));
            const std::optional<NoteItem> made = w.saveNewWith(saver);
            if (!made) {
                out << "a burst save failed: " << saver.errorString() << "\n";
                return 1;
            }
            burstNotes += fileSize(store, made->Path);
        }
        burst = msSince(clock, at);
        store.waitForIndexWrites();
        burstWritten = msSince(clock, at);
        burstDisk = disk < 0 ? -1 : diskBytesWritten() - disk;
        // Each write replaces the index file or changes it in place.
        writes = counting.steps(FaultyFileOps::Op::Rename, store.indexFilePath())
            + counting.steps(FaultyFileOps::Op::OpenExisting, store.indexFilePath());
    }
    // The file the writer kept in step holds what the running index holds.
    {
        IndexObject written;
        if (!loadIndexFile(written, store.indexFilePath(), &error)) {
            out << "cannot load the written index: " << error << "\n";
            return 1;
        }
        if (written.pathsList().size() != index.pathsList().size()) {
            out << "the written index holds " << written.pathsList().size() << " notes, the running one "
                << index.pathsList().size() << "\n";
            return 1;
        }
    }

    // A normal start on the folder, then 100 saves whose index write a
    // crash cut off and the next start on a copy of the folder as the crash
    // left it, which rolls them forward first.
    store.waitForIndexWrites();
    const Start normal = timedStart(store);
    Start crashedStart;
    {
        store.indexWriter().setPaused(true);
        for (int i = 0; i < 100; ++i) {
            FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Bench"),
                                                    QStringLiteral("Unfinished %1").arg(i),
                                                    QStringLiteral("Unfinished note %1").arg(i));
            if (!w.saveNewWith(saver)) {
                out << "an unfinished save failed: " << saver.errorString() << "\n";
                return 1;
            }
        }
        const QString crashed = home + QStringLiteral("-crashed");
        QDir(crashed).removeRecursively();
        if (!copyAsCrashed(home, crashed, store.docsPath())) {
            out << "cannot copy the folder to " << crashed << "\n";
            return 1;
        }
        {
            FileOps crashedFiles;
            NoteStore crashedStore(crashedFiles, QDir(crashed).filePath(kDocumentsFolderName), crashed);
            crashedStart = timedStart(crashedStore);
        }
        QDir(crashed).removeRecursively();
        store.indexWriter().setPaused(false);
        store.waitForIndexWrites();
    }
    if (normal.total < 0 || crashedStart.total < 0 || crashedStart.notes != index.pathsList().size()
        || !crashedStart.notices.isEmpty()) {
        out << "the start after the crash loaded " << crashedStart.notes << " notes, the running index holds "
            << index.pathsList().size() << (crashedStart.notices.isEmpty() ? QString() : QStringLiteral("; "))
            << crashedStart.notices.join(QStringLiteral("; ")) << "\n";
        return 1;
    }

    // The memory of a save, update after update.
    QList<SaveCost> costs;
    {
        NoteItem shown = *updated;
        for (int i = 0; i < 8; ++i) {
            FakeNoteWindow w = FakeNoteWindow::make(
                QStringLiteral("Bench"), QStringLiteral("Saving"), QStringLiteral("Version %1").arg(i + 3));
            costs.append(measuredSave(store, [&] {
                const std::optional<NoteItem> made = w.updateWith(saver, shown);
                if (made) {
                    shown = *made;
                }
                return made.has_value();
            }));
            if (!costs.last().saved) {
                out << "a measured update failed: " << saver.errorString() << "\n";
                return 1;
            }
        }
    }

    out << "| Saving | GUI thread | until the index file holds it | disk written (the notes' own size) |\n"
           "|---|---|---|---|\n";
    out << QStringLiteral("| one new note | %1 ms | %2 ms | %3 (%4) |\n")
               .arg(newSave, 0, 'f', 1)
               .arg(newWritten, 0, 'f', 1)
               .arg(kilobytes(newDisk), kilobytes(newSize));
    out << QStringLiteral("| one update | %1 ms | %2 ms | %3 (%4) |\n")
               .arg(update, 0, 'f', 1)
               .arg(updateWritten, 0, 'f', 1)
               .arg(kilobytes(updateDisk), kilobytes(fileSize(store, updated->Path)));
    out << QStringLiteral("| 20 saves in a burst | %1 ms | %2 ms (%3 ms after the last save), %4 index writes "
                          "(target ≤ 3) | %5 (%6; target ≤ 5 MB) |\n")
               .arg(burst, 0, 'f', 1)
               .arg(burstWritten, 0, 'f', 1)
               .arg(burstWritten - burst, 0, 'f', 1)
               .arg(writes)
               .arg(kilobytes(burstDisk), kilobytes(burstNotes));
    out << QStringLiteral(
               "| start-up after 100 unfinished saves | %1 ms rolling them forward | the whole start: %2 ms, "
               "%3 × a normal start (%4 ms; target ≤ 1.2), %5 notes |\n")
               .arg(crashedStart.recovery, 0, 'f', 1)
               .arg(crashedStart.total, 0, 'f', 1)
               .arg(crashedStart.total / normal.total, 0, 'f', 2)
               .arg(normal.total, 0, 'f', 1)
               .arg(crashedStart.notes);
    const auto mib
        = [](qint64 kb) { return kb < 0 ? QStringLiteral("n/a") : QString::number(double(kb) / 1024.0, 'f', 1); };
    out << "\n| Memory of a save | peak over the program's rest (VmHWM) | read per save | written per "
           "save | index file |\n"
           "|---|---|---|---|---|\n";
    qint64 largest = -1;
    QStringList peaks;
    qint64 read = 0;
    qint64 written = 0;
    for (const SaveCost& cost : std::as_const(costs)) {
        largest = std::max(largest, cost.peakKb);
        peaks.append(mib(cost.peakKb));
        read += cost.read;
        written += cost.written;
    }
    out << QStringLiteral("| the first save after the start (a new note) | %1 MiB (target ≤ 10) | %2 | %3 | %4 |\n")
               .arg(mib(firstCost.peakKb),
                    kilobytes(firstCost.read),
                    kilobytes(firstCost.written),
                    kilobytes(QFileInfo(store.indexFilePath()).size()));
    out << QStringLiteral("| 8 updates, one after another | %1 MiB at most (each: %2 MiB; target ≤ 10) | %3 | %4 | %5 "
                          "|\n")
               .arg(mib(largest),
                    peaks.join(QStringLiteral(", ")),
                    kilobytes(read / costs.size()),
                    kilobytes(written / costs.size()),
                    kilobytes(QFileInfo(store.indexFilePath()).size()));
    if (!dialogs.notices.isEmpty()) {
        out << "notices: " << dialogs.notices.join(QStringLiteral("; ")) << "\n";
    }
    return 0;
}
