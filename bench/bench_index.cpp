// Measures the note index on a corpus made by bench_corpus: index load, a
// category query, one- and two-word searches over all statuses, a rebuild
// from the note files, one save of a new note and one update of a stored
// note, each with its index update, and the memory the
// loaded index holds. Each figure stands beside a reference measured in the
// same run on the same files (cat, xmllint --stream, cp, rg), when the tool is
// installed. Prints one Markdown table. Results are checked against the facts
// the generator recorded; any mismatch ends with exit code 1.
//
//   bench_index <home folder> [--no-references] [--only=load|query|rebuild|save|rebuildwork]
// (--only times one step, for a profiler; it still loads the index first,
// but for rebuildwork: the rebuild's work per note file, step by step.)
#include "BenchCorpus.h"
#include "BenchIndexLoad.h"
#include "BenchIndexMemory.h"
#include "SilentDialogs.h"
#include "core/files/FileOps.h"
#include "core/app/DialogSeam.h"
#include "core/app/FilePaths.h"
#include "core/index/IndexSlabs.h"
#include "core/browser/BrowserListCache.h"
#include "core/loading/IndexLoadReader.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexObject.h"
#include "core/loading/HeapRelease.h"
#include "core/index/IndexQuery.h"
#include "core/rebuild/IndexRebuild.h"
#include "core/rebuild/RebuildView.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileScanner.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/NoteStore.h"
#include "core/ui/CancelToken.h"
#include "platform/keystore/MemoryKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <time.h>

namespace {

// One stream for the whole program, made on first use. Progress and failed checks go to stderr
// through it, so stdout carries nothing but the Markdown that print() writes.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Notes when each step of the rebuild began, from its progress messages.
class PhaseView : public RebuildView
{
public:
    // Holds one entry per change of message, in order of arrival; finished() closes it with
    // "done", which gives the last real step an end time.
    QList<std::pair<QString, qint64>> phases; // message, milliseconds since the start

    // The same view serves every rebuild of a run, so the list and the clock start afresh here.
    // The token is not kept, so nothing in this view can cancel a rebuild.
    void showRebuildProgress(std::shared_ptr<CancelToken>) override
    {
        phases.clear();
        m_clock.start();
    }
    // Progress arrives many times under one message; only a change from the last message is noted.
    // The messages A, A, B, A give three entries, since a message that comes back later counts as
    // a new step.
    void UpdateProgressBar(const QString& message, const QString&, int, int) override
    {
        if (phases.isEmpty() || phases.last().first != message) {
            phases.append({ message, m_clock.elapsed() });
        }
    }
    void PopulateInitialState() override { }
    void finished() { phases.append({ QStringLiteral("done"), m_clock.elapsed() }); }

private:
    QElapsedTimer m_clock;
};

// Milliseconds of the median of runs (the first run warms the caches and is
// not counted when there are more than two).
double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& untimedAfter = {})
{
    // runs must be at least 1, because the median is read from this list without a check for an
    // empty one.
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
        // Clean-up runs after the time is taken, so work can leave its result behind and have it
        // freed outside the figure.
        if (untimedAfter) {
            untimedAfter();
        }
    }
    // With 4 runs 3 times remain and index 1 is the true middle. An even remainder yields the
    // upper of the two middle values: 21 runs leave 20 and give index 10, 3 runs leave 2 and give
    // the slower one. With 1 or 2 runs nothing is dropped.
    if (times.size() > 2) {
        times.removeFirst();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Reads the resident size the kernel reports for this process, in KiB. Answers 0 when the status
// file cannot be opened or has no such line.
qint64 rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For a line such as "VmRSS:   5120 kB", mid(6) cuts the label, trimming leaves "5120 kB",
        // and the first word becomes 5120.
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// Bytes the allocator hands out: small blocks of every arena and the large
// blocks it maps on their own; and the index's slabs.
size_t heapInUse()
{
    // mallinfo2 has size_t fields, so the sums do not wrap at 2 GiB as the int fields of mallinfo
    // would.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + IndexSlabs::residentBytes();
}

// A reference tool's median time, or a negative number when it is missing.
double toolMs(bool enabled, const QString& program, const QStringList& arguments, int runs = 4)
{
    // An empty path means the tool is not on the PATH. The -1 answered then travels on into ms()
    // and ratio(), which both print it as a dash, so callers need no test of their own.
    const QString path = QStandardPaths::findExecutable(program);
    if (!enabled || path.isEmpty()) {
        return -1;
    }
    bool ok = true;
    // The time covers the start of the process as well as its work. Output goes to the null
    // device, so no reader on this side can slow the tool down.
    const double ms = medianMs(runs, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(path, arguments);
        // The earlier value of ok stands last so that the wait happens in every run, even after
        // one has failed. A run that does not start or that crashes discards the whole figure; a
        // nonzero exit code alone does not.
        ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && ok;
    });
    return ok ? ms : -1;
}

// Fewer decimals as the value grows: 3.456 gives "3.46 ms", 34.56 gives "34.6 ms", 345.6 gives
// "346 ms". A negative value stands for a missing reference and gives a dash.
QString ms(double value)
{
    return value < 0 ? QStringLiteral("—")
                     : QString::number(value,
                                       'f',
                                       value < 10        ? 2
                                           : value < 100 ? 1
                                                         : 0)
            + QStringLiteral(" ms");
}

// A reference of zero or less, such as the -1 of a missing tool, gives a dash instead of a
// division. Below 1 means the program was quicker or smaller: 50 against 100 gives "0.50×".
QString ratio(double ours, double reference)
{
    return reference <= 0 ? QStringLiteral("—") : QString::number(ours / reference, 'f', 2) + QStringLiteral("×");
}

// Holds the corpus, the unlocked cipher and the loaded index that the steps share. Call prepare()
// first, since it fills the facts and unlocks the cipher the steps rely on; then run(), which
// gathers the rows and checks; then print() and failed(). The steps that write put the corpus
// files back, so a later step and a later run meet the same notes.
class Bench
{
public:
    Bench(const QString& home, bool references, const QString& only)
        : m_home(home)
        , m_docs(home + QLatin1Char('/') + QString(kDocumentsFolderName))
        , m_indexPath(home + QLatin1Char('/') + indexFileName())
        , m_references(references)
        , m_only(only)
    {
    }

    // Answers false, with the reason on stderr, when the facts file cannot be opened or the cipher
    // does not unlock; no step can run then.
    bool prepare()
    {
        QFile file(m_home + QLatin1Char('/') + BenchCorpus::factsFileName());
        if (!file.open(QIODevice::ReadOnly)) {
            err() << "no corpus at " << m_home << " (run bench_corpus first)\n";
            return false;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Splits at the first equals sign only, so a value may hold further ones. "notes=1000"
            // is stored as notes and 1000; blank lines and lines without a name are passed over.
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) {
                m_facts.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
            }
        }
        MemoryKeyStore keyStore;
        keyStore.setStoredPassword(BenchCorpus::password());
        // The salt file belongs to the corpus and has to be set before unlock(), which derives
        // from the password and that salt.
        m_cipher.setSaltFilePath(m_home + QLatin1Char('/') + SaltFile::fileName());
        SecurityError error;
        if (!m_cipher.unlock(*keyStore.storedPassword(), &error)) {
            err() << "could not unlock the test cipher\n";
            return false;
        }
        // Taken once, before any step writes to the index file; the throughput and the memory
        // ratios are worked out from this size.
        m_indexBytes = QFileInfo(m_indexPath).size();
        return true;
    }

    // A name that is not in the facts file, or a value that is not a number, gives 0.
    int fact(const char* name) const { return m_facts.value(QLatin1String(name)).toInt(); }

    // A mismatch does not stop the run. It is reported and remembered, so the remaining steps
    // still give their figures and failed() turns it into the exit code.
    void check(bool ok, const QString& what)
    {
        if (!ok) {
            err() << "result check failed: " << what << '\n';
            m_failed = true;
        }
    }

    // Loads the index from its file into a new object each time and hands it to the caller;
    // m_index is changed only where a caller assigns the result. A failed load is noted through
    // check().
    std::unique_ptr<IndexObject> load()
    {
        BenchIndexLoad::Loaded loaded = BenchIndexLoad::load(m_indexPath, m_docs, &m_cipher);
        err() << "load steps: read, parse and build the entries " << loaded.readMs << " ms; number and file them "
              << loaded.fileMs << " ms\n";
        check(loaded.ok, QStringLiteral("index load: ") + loaded.errors.join(u' '));
        // The move is needed: a member of a local object is not moved from by itself on return,
        // and a unique_ptr cannot be copied.
        return std::move(loaded.index);
    }

    // Runs the request on m_index, so an index must have been loaded before. Only the number of
    // hits is kept, for comparison with the facts.
    int query(const IndexQuery::Request& request) const
    {
        return int(IndexQuery::QryIndex(*m_index, request).dItemList.size());
    }

    // An empty filter lets every step through; otherwise the name must match exactly.
    bool runs(const char* step) const { return m_only.isEmpty() || m_only == QLatin1String(step); }

    // Has three paths: the per-file rebuild work alone, one chosen step on a loaded index, or the
    // full series. The first two report on stderr and add no rows, so print() then shows just the
    // table's head.
    void run()
    {
        const int notes = fact("notes");
        if (m_only == QLatin1String("rebuildwork")) {
            rebuildWork(); // needs no loaded index
            return;
        }
        if (!m_only.isEmpty()) {
            m_index = load();
            // The load above has already warmed the file cache, so this second one is the load to
            // look at. The old index stays alive until the new one is complete.
            if (runs("load")) {
                m_index = load();
            }
            if (runs("query")) {
                IndexQuery::Request request;
                request.status = 3;
                request.searchText = BenchCorpus::markerOne();
                err() << "one-word search: " << medianMs(201, [&] { query(request); }) << " ms\n";
            }
            if (runs("rebuild")) {
                err() << "rebuild: " << rebuild(notes) << " ms\n";
            }
            if (runs("save")) {
                // Both steps work on m_index and undo their changes, so the update meets the index
                // as the save found it.
                const double saveMs = saveOnce();
                err() << "one save of a new note: " << saveMs << " ms; one update: " << updateOnce() << " ms\n";
            }
            return;
        }
        // Index load, then the memory of the index kept.
        // Timed until the index is built, as the program then keeps it: its
        // freeing is not part of the load.
        std::unique_ptr<IndexObject> loaded;
        // loaded is emptied after each run, outside the timer, so the assignment in the next run
        // has no old index to free.
        const double loadMs = medianMs(
            3, [&] { loaded = load(); }, [&] { loaded.reset(); });
        // Gives the pages freed by the timed loads back to the system. Left in place, they would
        // count in the baseline and be used again by the next load, and the growth would come out
        // too small.
        malloc_trim(0);
        const qint64 before = rssKiB();
        const size_t heapBefore = heapInUse();
        m_index = load();
        // Trims once more so that memory used only while parsing is not counted as held by the
        // index.
        malloc_trim(0);
        const qint64 held = rssKiB() - before;
        // Both sizes are unsigned; they are converted first so that a drop would show as a
        // negative number and not wrap.
        m_heapHeld = qint64(heapInUse()) - qint64(heapBefore);
        // GetCount() is compared as one less than the number of notes: for a corpus of 1000 notes
        // it has to answer 999.
        check(m_index->GetCount() + 1 == notes, QStringLiteral("loaded %1 notes").arg(m_index->GetCount() + 1));
        {
            // The text outlives this block in m_memoryParts, which print() sets below the main
            // table. browserLists() adds its lines to the table the report began.
            QTextStream parts(&m_memoryParts);
            BenchIndexMemory::report(parts, *m_index, m_heapHeld, m_indexBytes);
            browserLists(parts, notes);
        }
        const double catMs = toolMs(m_references, QStringLiteral("cat"), { m_indexPath });
        const double xmllintMs = toolMs(m_references,
                                        QStringLiteral("xmllint"),
                                        { QStringLiteral("--stream"), QStringLiteral("--noout"), m_indexPath });
        // Bytes divided by 1e3 and by milliseconds give MB/s: 50,000,000 bytes in 250 ms make 200
        // MB/s.
        row(QStringLiteral("Index load (parse + build `IndexObject`)"),
            ms(loadMs) + QStringLiteral(", %1 MB/s").arg(m_indexBytes / 1e3 / loadMs, 0, 'f', 0),
            QStringLiteral("`xmllint --stream`: ") + ms(xmllintMs),
            ratio(loadMs, xmllintMs),
            QStringLiteral("≤ 1.0×"));
        // The program has no separate figure for the bare read, so only the reference is shown,
        // for comparison with the load above.
        row(QStringLiteral("Reading the index file"),
            QStringLiteral("—"),
            QStringLiteral("`cat`: ") + ms(catMs),
            QStringLiteral("—"),
            QString());

        IndexQuery::Request category;
        category.category = m_facts.value(QStringLiteral("category"));
        int found = 0;
        // Every run overwrites found, so the check below looks at the last of the 21 answers.
        const double categoryMs = medianMs(21, [&] { found = query(category); });
        check(found == fact("categoryOpen"), QStringLiteral("category query found %1").arg(found));
        row(QStringLiteral("Category query (Open, \"%1\": %2 notes)").arg(category.category).arg(found),
            ms(categoryMs),
            QStringLiteral("—"),
            QStringLiteral("—"),
            QString());

        // Measured once and used for both searches; the two-word row therefore stands beside a
        // one-word reference, as its text says.
        const double rgMs = toolMs(m_references,
                                   QStringLiteral("rg"),
                                   { QStringLiteral("-c"), QStringLiteral("-i"), BenchCorpus::markerOne(), m_docs });
        IndexQuery::Request oneWord;
        oneWord.status = 3;
        oneWord.searchText = BenchCorpus::markerOne();
        const double oneMs = medianMs(21, [&] { found = query(oneWord); });
        check(found == fact("markerOne"), QStringLiteral("one-word search found %1").arg(found));
        // The last cell shows the same relation both ways: 4 ms against 200 ms gives "0.02× (50×
        // faster)". Without a reference, ratio(0, 0) supplies the dash and no division by a
        // negative time is printed.
        row(QStringLiteral("One-word search, all statuses (%1 found)").arg(found),
            ms(oneMs),
            QStringLiteral("`rg -c -i`: ") + ms(rgMs),
            rgMs > 0 ? ratio(oneMs, rgMs) + QStringLiteral(" (%1× faster)").arg(rgMs / oneMs, 0, 'f', 0) : ratio(0, 0),
            QStringLiteral("< 20 ms, ≥ 50× faster"));
        // Copied from the one-word request, so it keeps the status setting and differs in the text
        // alone.
        IndexQuery::Request twoWords = oneWord;
        twoWords.searchText = BenchCorpus::markerOne() + QLatin1Char(' ') + BenchCorpus::markerTwo();
        const double twoMs = medianMs(21, [&] { found = query(twoWords); });
        check(found == fact("both"), QStringLiteral("two-word search found %1").arg(found));
        row(QStringLiteral("Two-word search, all statuses (%1 found)").arg(found),
            ms(twoMs),
            QStringLiteral("`rg -c -i` (one word): ") + ms(rgMs),
            ratio(twoMs, rgMs),
            QString());

        const double readAllMs
            = toolMs(m_references, QStringLiteral("rg"), { QStringLiteral("-c"), QString(), m_docs }, 3);
        // Timed until the rebuild reports it has finished, as the user waits.
        QList<double> rebuilds;
        // A corpus of 50,000 notes or more is rebuilt once, a smaller one three times. The time
        // comes from rebuild() itself and not from medianMs(), so no warm-up run is dropped: index
        // 1 of three is the median, index 0 of one the only value.
        for (int i = 0; i < (notes >= 50000 ? 1 : 3); ++i) {
            rebuilds.append(rebuild(notes));
        }
        std::sort(rebuilds.begin(), rebuilds.end());
        const double rebuildMs = rebuilds.at(rebuilds.size() / 2);
        // Adds no row; its breakdown goes to stderr beside the rebuild's own steps.
        rebuildWork();
        // What the disk must do for a rebuild: every note file read, and the
        // new index file written and synced.
        const QString syncedCopy = m_home + QStringLiteral("/index-synced-copy.xml");
        // conv=fsync makes dd flush the file to disk before it exits. Without it the time would
        // cover little more than a copy into the page cache.
        const double ddMs = toolMs(m_references,
                                   QStringLiteral("dd"),
                                   { QStringLiteral("if=") + m_indexPath,
                                     QStringLiteral("of=") + syncedCopy,
                                     QStringLiteral("bs=1M"),
                                     QStringLiteral("conv=fsync") },
                                   3);
        QFile::remove(syncedCopy);
        // The sum is formed only when both tools gave a time: 800 ms and 200 ms make 1000 ms. If
        // one is missing the result is -1, so half a sum never passes for the whole.
        const double diskMs = readAllMs > 0 && ddMs > 0 ? readAllMs + ddMs : -1;
        row(QStringLiteral("Rebuild from the note files"),
            ms(rebuildMs),
            QStringLiteral("`rg -c ''`: %1; with `dd … conv=fsync` of the index file (%2): %3")
                .arg(ms(readAllMs), ms(ddMs), ms(diskMs)),
            ratio(rebuildMs, readAllMs) + QStringLiteral(" `rg`, ") + ratio(rebuildMs, diskMs)
                + QStringLiteral(" both"),
            QStringLiteral("≤ 1.2× both"));

        const QString copyPath = m_home + QStringLiteral("/index-copy.xml");
        const double cpMs = toolMs(m_references, QStringLiteral("cp"), { m_indexPath, copyPath });
        QFile::remove(copyPath);
        // Saves go into the index loaded above, not one made by a rebuild, since rebuild() drops
        // its own index when it returns.
        const double saveMs = saveOnce();
        row(QStringLiteral("One save of a new note (the index file follows in the background)"),
            ms(saveMs),
            QStringLiteral("`cp` of the index: ") + ms(cpMs),
            ratio(saveMs, cpMs),
            QStringLiteral("≤ 0.25×"));
        const double updateMs = updateOnce();
        row(QStringLiteral("One update of a stored note (the index file follows in the background)"),
            ms(updateMs),
            QStringLiteral("`cp` of the index: ") + ms(cpMs),
            ratio(updateMs, cpMs),
            QString());

        // The units differ here: before and held are KiB, m_heapHeld and m_indexBytes are bytes.
        // 51,200 KiB held prints as 50.0 MiB, and held is multiplied by 1024 before it is set
        // against the file size.
        row(QStringLiteral("Memory of the loaded index, resident (RSS %1 → %2 MiB) and allocated")
                .arg(before / 1024)
                .arg((before + held) / 1024),
            QStringLiteral("%1 MiB resident, %2 MiB allocated")
                .arg(held / 1024.0, 0, 'f', 1)
                .arg(m_heapHeld / 1048576.0, 0, 'f', 1),
            QStringLiteral("index file: %1 MiB").arg(m_indexBytes / 1048576.0, 0, 'f', 1),
            ratio(held * 1024.0, double(m_indexBytes)) + QStringLiteral(" resident, ")
                + ratio(double(m_heapHeld), double(m_indexBytes)) + QStringLiteral(" allocated"),
            QStringLiteral("≤ 1.0× resident, ≤ 0.8× allocated"));
    }

    // What the browser keeps beside the index: its plain lists of the Open
    // status, as a start leaves them, then of every status and of all three,
    // each with the date order of both directions, as moving the slider and
    // flipping the date heading leave them.
    void browserLists(QTextStream& out, int notes) const
    {
        // The lower limit of 1 keeps an empty corpus from dividing by zero.
        const auto perNote
            = [&](qint64 bytes) { return QString::number(double(bytes) / double(std::max(1, notes)), 'f', 0); };
        constexpr int modificationDate = 1; // a details date column other than the creation date's
        // Asks the cache for the plain list of one status, its categories and both date orders.
        // The answers are not used; what counts is the memory the cache goes on holding after the
        // calls.
        const auto keep = [&](BrowserListCache& cache, int status) {
            const IndexQryResult plain = cache.plainQuery(*m_index, status);
            cache.categories(*m_index, status, true);
            for (const int direction : { -1, 1 }) {
                cache.dateOrder(plain.dItemList, modificationDate, direction);
            }
        };
        malloc_trim(0);
        const qint64 before = qint64(heapInUse());
        // Made after the baseline and alive until the method returns, so what it holds is in both
        // differences below.
        BrowserListCache cache;
        keep(cache, 0);
        // Must be taken before the other statuses are asked for, or their lists would count as
        // part of the Open figure.
        const qint64 open = qint64(heapInUse()) - before;
        for (const int status : { 1, 2, 3 }) {
            keep(cache, status);
        }
        // Measured from the same baseline, so this total includes the Open lists.
        const qint64 all = qint64(heapInUse()) - before;
        out << "| the browser's kept lists: the Open status with its date orders | " << perNote(open) << " |  |\n";
        out << "| the browser's kept lists: every status and all three, with their date orders | " << perNote(all)
            << " |  |\n";
    }

    // Answers the milliseconds from the start until the rebuild finished.
    double rebuild(int notes)
    {
        // Store, settings and rebuild object are made anew for each call, before the timer starts,
        // so their set-up is not timed.
        NoteStore store(m_files, m_docs, m_home);
        IndexRebuild::Settings settings;
        settings.homePath = m_home;
        settings.docsPath = m_docs;
        settings.indexPath = m_indexPath;
        settings.VersionFromPrefs = 200;
        IndexRebuild::Hooks hooks;
        // As the program's rebuild gives back what its readers free.
        hooks.giveBackFreeMemory = &HeapRelease::giveBackNow;
        IndexRebuild rebuild(settings, hooks, store, m_dialogs, m_view, &m_cipher);
        QEventLoop loop;
        bool replaced = false;
        QElapsedTimer timer;
        double took = 0;
        // The time is read first in the handler, so leaving the event loop is not part of it.
        QObject::connect(&rebuild, &IndexRebuild::finished, &loop, [&](bool done) {
            took = timer.nsecsElapsed() / 1e6;
            replaced = done;
            loop.quit();
        });
        timer.start();
        rebuild.start();
        // The rebuild may already be over when start() returns. quit() has then run on a loop that
        // was not yet running and has no effect later, so entering the loop would wait for ever.
        if (rebuild.isRunning()) {
            loop.exec();
        }
        m_view.finished();
        QStringList steps;
        // Each step lasts until the next one begins, and the closing "done" entry is not a step
        // itself. Entries at 0, 120 and 300 ms give steps of 120 and 180 ms.
        for (qsizetype i = 0; i + 1 < m_view.phases.size(); ++i) {
            steps.append(QStringLiteral("%1 %2 ms")
                             .arg(m_view.phases.at(i).first)
                             .arg(m_view.phases.at(i + 1).second - m_view.phases.at(i).second));
        }
        err() << "rebuild steps: " << steps.join(QStringLiteral("; ")) << '\n';
        // Takes the rebuilt index over for the check and frees it on return; m_index stays as it
        // was.
        const std::unique_ptr<IndexObject> index = rebuild.takeIndex();
        // The order of the tests matters: index is tested for null before its count is read. A
        // single unreadable note file is enough to fail the check.
        check(replaced && index && index->GetCount() + 1 == notes && rebuild.unreadableFiles().isEmpty(),
              QStringLiteral("rebuild: ") + m_dialogs.notices.join(u' '));
        return took;
    }

    // The rebuild's work on each note file, step by step, on one core over
    // every tenth file: what the workers share out, beside the read alone.
    // Timed in the thread's processor time, which other programs' load
    // does not stretch; the best of three rounds.
    void rebuildWork()
    {
        const QStringList files = RebuildNoteFiles::scan(m_docs).noteFiles;
        // Counts processor time of the calling thread only, so time spent waiting for the disk is
        // not in the read figure.
        const auto cpuNs = [] {
            timespec now {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
        };
        double readNs = 0;
        double parseNs = 0;
        double entryNs = 0;
        double buildNs = 0;
        qsizetype count = 0;
        qint64 entryBytes = 0;
        for (int round = 0; round < 3; ++round) {
            // The lists are new in every round, so each round pays for its own allocations and the
            // rounds can be compared.
            QList<QByteArray> bytes;
            QList<NoteItem> notes;
            QList<IndexEntryBuilder::Built> built;
            entryBytes = 0;
            double at = cpuNs();
            // 25 files give the positions 0, 10 and 20. Each stage runs over the whole sample
            // before the next begins, so the clock is read once per stage and reading does not mix
            // with parsing.
            for (qsizetype i = 0; i < files.size(); i += 10) {
                QFile file(files.at(i));
                if (file.open(QIODevice::ReadOnly)) {
                    bytes.append(file.readAll());
                }
            }
            const double read = cpuNs() - at;
            at = cpuNs();
            for (const QByteArray& one : std::as_const(bytes)) {
                // A note that cannot be scanned is left out here; the comparison of the two list
                // sizes below then reports it.
                if (std::optional<NoteItem> note = NoteFileScanner::scan(one, NoteFileParser::Fields::IndexOnly)) {
                    RebuildPathRepair::MakeRelative(*note, m_docs);
                    notes.append(std::move(*note));
                }
            }
            const double parse = cpuNs() - at;
            at = cpuNs();
            for (NoteItem& note : notes) {
                // Runs on the same notes the build stage uses next, and before it. The sizes are
                // summed for the report.
                entryBytes += RebuildNoteFiles::prepareForIndex(note).size();
            }
            const double entry = cpuNs() - at;
            at = cpuNs();
            // Sized before the loop, so that the addresses passed to build() stay valid; the
            // resize counts in this stage's time.
            built.resize(notes.size());
            for (qsizetype i = 0; i < notes.size(); ++i) {
                IndexEntryBuilder::build(notes.at(i), int(i), &m_cipher, &built[i], nullptr);
            }
            const double build = cpuNs() - at;
            check(notes.size() == bytes.size(),
                  QStringLiteral("rebuild work: %1 of %2 parsed").arg(notes.size()).arg(bytes.size()));
            // At least 1, because the per-file figures are divided by it even when no file was
            // read.
            count = std::max<qsizetype>(1, bytes.size());
            // The first round sets the value; with the initial 0 in the comparison, the minimum
            // would stay 0.
            readNs = round == 0 ? read : std::min(readNs, read);
            parseNs = round == 0 ? parse : std::min(parseNs, parse);
            entryNs = round == 0 ? entry : std::min(entryNs, entry);
            buildNs = round == 0 ? build : std::min(buildNs, build);
        }
        // Nanoseconds of the whole sample to microseconds per file: 2,500,000 ns over 10 files
        // give "250.0".
        const auto us = [count](double ns) { return QString::number(ns / double(count) / 1e3, 'f', 1); };
        err() << "rebuild work per note file, one core's processor time (" << count << " files, " << entryBytes / 1024
              << " KiB of index entries): read " << us(readNs) << " µs; parse " << us(parseNs)
              << " µs; index-file entry " << us(entryNs) << " µs; in-memory entry " << us(buildNs) << " µs\n";
    }

    // Used to keep a file's exact content so that it can be written back after a save.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Times three saves of the request and answers the median; after each,
    // putBack undoes what the save changed, and the index file is put back,
    // so that the cached corpus stays as generated.
    double timeSaves(const NoteSaver::Request& request,
                     const std::function<void(NoteStore&, const std::optional<NoteItem>&, const QString&)>& putBack)
    {
        // Read before the first save, as this is the content restored after each of the three.
        const QByteArray original = fileBytes(m_indexPath);
        NoteStore store(m_files, m_docs, m_home);
        NoteSaver saver(store, m_dialogs, &m_cipher, m_index.get());
        // A fixed clock gives each run the same time stamp, so the saves differ in nothing but
        // their speed.
        saver.setClock([] { return QDateTime(QDate(2026, 5, 2), QTime(9, 0)); });
        QList<double> times;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const std::optional<NoteItem> saved = saver.SaveNote(request);
            times.append(timer.nsecsElapsed() / 1e6);
            // The index file follows in the background; it must be settled
            // before the corpus is put back, or its write would land after.
            store.waitForIndexWrites();
            putBack(store, saved, saver.errorString());
            // putBack works through the same store and may set off index writes of its own; these
            // have to end before the original index file is written over them.
            store.waitForIndexWrites();
            writeAtomically(m_files, m_indexPath, original, nullptr);
        }
        std::sort(times.begin(), times.end());
        // The middle one of three. Unlike medianMs(), the first run counts here.
        return times.at(1);
    }

    // A new note saved into the loaded index.
    double saveOnce()
    {
        NoteItem note;
        note.Category = m_facts.value(QStringLiteral("category"));
        note.Title = QStringLiteral("Benchmark saves");
        note.Note = QStringLiteral("A note saved by the benchmark.\rIt goes again at once.\r");
        note.DisplayName = QStringLiteral("A note saved by the benchmark.");
        note.Kind = QStringLiteral("Quillmar");
        note.CreationDateNum = QStringLiteral("2026-05-02 09:00:00");
        note.ModDateNum = note.CreationDateNum;
        NoteSaver::Request request;
        request.sourceNote = note;
        // Holds for all three runs, because the entry is removed again after each save.
        const int before = m_index->GetCount();
        return timeSaves(request, [&](NoteStore& store, const std::optional<NoteItem>& saved, const QString& why) {
            check(saved && m_index->GetCount() == before + 1, QStringLiteral("save: ") + why);
            if (saved) {
                QString error;
                store.deleteNote(saved->Path, &error);
                // The path uses colons between its parts, and the section drops the last:
                // ":Work:Note.xml" gives ":Work". This comes after the delete, since the folder
                // can only be empty then.
                store.removeEmptiedFolders(saved->Path.section(QLatin1Char(':'), 0, -2));
                m_index->RemoveNote(saved->Path, &error);
            }
        });
    }

    // A stored plain note without attachments saved again in place; its file
    // and its in-memory entry are put back after each save.
    double updateOnce()
    {
        NoteFileReader reader(m_docs, m_dialogs);
        std::optional<NoteItem> stored;
        // Takes the first note in the index's order that fits, so the same corpus leads to the
        // same note as long as that order holds.
        for (const QString& path : m_index->pathsList()) {
            stored = reader.MakeNoteItemFromXML(path, true);
            if (stored && !stored->Encryption && stored->AttachmentPaths.isEmpty()) {
                // The path from the index is used, so that the later comparison and the index
                // calls refer to the same entry.
                stored->Path = path;
                break;
            }
            // Clears a note that did not fit; otherwise the last one read would pass for a match
            // after the loop.
            stored.reset();
        }
        check(stored.has_value(), QStringLiteral("update: no plain note without attachments"));
        if (!stored) {
            return 0;
        }
        // Turns the index path into a file path: ":Work:Note.xml" becomes "/Work/Note.xml" below
        // the documents folder. The copy is needed because replace() changes the string it is
        // called on.
        const QString notePath = m_docs + QString(stored->Path).replace(QLatin1Char(':'), QLatin1Char('/'));
        const QByteArray noteBytes = fileBytes(notePath);
        NoteSaver::Request request;
        request.sourceNote = *stored;
        request.updateExisting = true;
        // The save counter read from the stored note goes along, so the request names the version
        // it is based on.
        request.previousSaveCtr = stored->SaveCtr;
        return timeSaves(request, [&](NoteStore& store, const std::optional<NoteItem>& saved, const QString& why) {
            check(saved && saved->Path == stored->Path, QStringLiteral("update: ") + why);
            // An update has to keep its path. If the note landed elsewhere, that extra file and
            // its entry are removed so that the next run starts from the same state.
            if (saved && saved->Path != stored->Path) {
                QString error;
                store.deleteNote(saved->Path, &error);
                m_index->RemoveNote(saved->Path, &error);
            }
            // The entry is removed and built again from the note as it was read, which brings the
            // index back to the stored version; the file's bytes follow below.
            m_index->RemoveNote(stored->Path, nullptr);
            m_index->IndexNote(*stored, nullptr);
            writeAtomically(m_files, notePath, noteBytes, nullptr);
        });
    }

    // All five cells are filled in one call, so a percent sign and digit inside a cell are not
    // taken for a place marker. The target is text for the reader; no figure is compared with it.
    void
    row(const QString& figure, const QString& ours, const QString& reference, const QString& r, const QString& target)
    {
        m_rows.append(QStringLiteral("| %1 | %2 | %3 | %4 | %5 |").arg(figure, ours, reference, r, target));
    }

    void print() const
    {
        QTextStream out(stdout);
        out << "| Figure | Quillmar | Reference | Ratio | Target |\n|---|---:|---:|---:|---|\n";
        for (const QString& line : m_rows) {
            out << line << '\n';
        }
        // The blank line ends the first Markdown table, so the memory table is read as one of its
        // own.
        if (!m_memoryParts.isEmpty()) {
            out << '\n' << m_memoryParts;
        }
    }

    // A notice the program tried to show during the run counts as a failure too, even when every
    // checked number was right.
    bool failed() const { return m_failed || !m_dialogs.notices.isEmpty(); }

private:
    FileOps m_files;
    QString m_home;
    QString m_docs;
    QString m_indexPath;
    bool m_references;
    QString m_only; // empty: every step
    QHash<QString, QString> m_facts;
    NoteCipher m_cipher;
    qint64 m_indexBytes = 0;
    qint64 m_heapHeld = 0; // bytes the allocator counts in use (all arenas and mapped blocks)
    // The index the queries, saves and updates share. It stays null when only the per-file rebuild
    // work is run.
    std::unique_ptr<IndexObject> m_index;
    // Collects notices over the whole run, so the text of a failed rebuild check may include
    // earlier ones.
    SilentDialogs m_dialogs;
    PhaseView m_view;
    QStringList m_rows;
    QString m_memoryParts; // where the loaded index's memory goes, a table
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Needed before any step: the rebuild waits in an event loop, and the reference tools run
    // through QProcess.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 is for wrong use; 1 stands for a corpus that could not be prepared or a failed
    // check, 0 for a clean run.
    if (args.size() < 2) {
        err() << "usage: bench_index <home folder> [--no-references]\n";
        return 2;
    }
    QString only;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--only="))) {
            // Drops the seven characters of "--only="; if the option is given more than once, the
            // last one counts.
            only = arg.mid(7);
        }
    }
    // The home folder must be the first argument. It is made absolute because the paths of the
    // documents, index and salt file are built from it.
    Bench bench(QDir(args.at(1)).absolutePath(), !args.contains(QStringLiteral("--no-references")), only);
    if (!bench.prepare()) {
        return 1;
    }
    bench.run();
    // The table is printed even after a failed check; the exit code carries the verdict.
    bench.print();
    return bench.failed() ? 1 : 0;
}
