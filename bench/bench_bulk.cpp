// Bulk changes over a generated corpus: renaming a category, setting statuses
// and flags through the one bulk runner, each note read, changed and saved as
// the menu commands do. Prints figures only; nothing here is a pass or fail
// on time. It changes the notes folder it is given: run it on a copy.
//
//   bench_bulk <home folder> [--rename=N] [--statuses=N] [--flags=N]
//
// Each option caps the notes of its row (default: the whole "Work" category,
// 1,000 statuses, 100 flags); 0 leaves the row out.

#include "BenchCorpus.h"
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/BulkJob.h"
#include "core/notewin_base/BulkNoteChange.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/RenameTargets.h"
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/loading/IndexLoadReader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/IndexFileName.h"
#include "core/files/FileOps.h"
#include "core/storage/NoteStore.h"
#include "core/ui/CancelToken.h"
#include "platform/keystore/MemoryKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

namespace {

using BenchOutput::option;
using BenchOutput::out;

// One line of the printed table. notes is how many were asked for, while changed and skipped are
// the counts the finished job reported.
struct Row
{
    QString name;
    int notes = 0;
    int changed = 0;
    int skipped = 0;
    double ms = 0;
};

// Keeps one opened corpus for all rows. prepare() must have returned true before run(), index() or
// firstPaths() is called, since they use the index and the saver that it makes. Later rows work on
// notes as the earlier rows left them.
class Bench
{
public:
    explicit Bench(const QString& home)
        : m_home(home)
        , m_docs(home + QStringLiteral("/Quillmar Documents"))
        , m_store(m_files, m_docs, m_home)
    {
    }

    // Unlocks the cipher, fills the index from its file and makes the saver, in that order,
    // because the index and the saver are both handed the cipher. False when the password does not
    // unlock the corpus or the index file asks for a rebuild.
    bool prepare()
    {
        MemoryKeyStore keyStore;
        keyStore.setStoredPassword(BenchCorpus::password());
        m_cipher.setSaltFilePath(m_home + QLatin1Char('/') + SaltFile::fileName());
        SecurityError error;
        if (!m_cipher.unlock(*keyStore.storedPassword(), &error)) {
            out() << "could not unlock the corpus's cipher\n";
            return false;
        }
        // Started after the unlock, so the figure covers reading the index file and filling the
        // index, but not the work on the password.
        QElapsedTimer timer;
        timer.start();
        const IndexLoadReader::Outcome outcome
            = IndexLoadReader::read(m_store.indexFilePath(), m_docs, std::make_shared<const CancelToken>());
        m_index = std::make_unique<IndexObject>(&m_cipher);
        m_index->Initialize();
        QStringList errors;
        for (const QList<NoteItem>& batch : outcome.batches) {
            m_index->IndexNotes(batch, &errors);
        }
        out() << "index loaded: " << m_index->pathsList().size() << " notes shown in " << timer.elapsed() << " ms\n";
        m_saver = std::make_unique<NoteSaver>(m_store, m_dialogs, &m_cipher, m_index.get());
        // Tested only after the index is filled, so the "index loaded" line is printed even when a
        // needed rebuild makes this false.
        return !outcome.rebuildNeeded && m_index->GetCount() >= 0;
    }

    // Runs one bulk change to its end before returning, then keeps the row for print(). paths may
    // be shorter than the cap that was asked for; the row counts what is really in it.
    Row run(const QString& name, const QStringList& paths, const BulkNoteChange::Change& change)
    {
        // Each note as the note book's bulk step takes it: read without a word.
        NoteFileReader::Hooks silent;
        silent.isSilent = [] { return true; };
        NoteFileReader reader(m_docs, m_dialogs, silent);
        const NoteRewrite::Services services { reader, *m_saver, &m_cipher, m_docs };
        // services is captured by reference and change by copy. The reader and services are
        // declared before the job, so they outlive it.
        BulkJob job(paths, [&services, change](const QString& path) {
            return NoteRewrite::applyQuietly(services, path, change).asBulkStep();
        });
        // The job works from the event loop, so run() waits in a loop of its own. The connection
        // is made before start(), and finished has to come after exec() has begun: a quit() sent
        // to a loop that is not running is lost.
        QEventLoop loop;
        QObject::connect(&job, &BulkJob::finished, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        job.start();
        loop.exec();
        // The casts are needed because braces refuse to narrow Qt's 64-bit sizes to int.
        // Nanoseconds divided by 1e6 give milliseconds with their fraction: 2,500,000 becomes 2.5.
        Row row { name,
                  int(paths.size()),
                  int(job.outcome().changed.size()),
                  int(job.outcome().skipped.size()),
                  timer.nsecsElapsed() / 1e6 };
        m_rows.append(row);
        return row;
    }

    // mid() stops at the end of the list, so fewer than count paths come back from a small corpus.
    QStringList firstPaths(int count, int from = 0) const { return m_index->pathsList().mid(from, count); }

    const IndexObject& index() const { return *m_index; }

    void print() const
    {
        // A negative width aligns to the left, a positive one to the right. The widths must match
        // those of the rows below, or the headings no longer stand over their columns.
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(QStringLiteral("row"), -44)
                     .arg(QStringLiteral("notes"), 7)
                     .arg(QStringLiteral("changed"), 8)
                     .arg(QStringLiteral("skipped"), 8)
                     .arg(QStringLiteral("total ms"), 10)
                     .arg(QStringLiteral("ms/note"), 9);
        for (const Row& row : m_rows) {
            // The name is filled in first, so it must not hold a marker such as %2 itself, or the
            // next arg() would fill that too. A row without notes prints 0.0 a note instead of
            // dividing by zero; 1,000 notes in 2,500 ms print 2.5.
            out() << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                         .arg(row.name, -44)
                         .arg(row.notes, 7)
                         .arg(row.changed, 8)
                         .arg(row.skipped, 8)
                         .arg(row.ms, 10, 'f', 0)
                         .arg(row.notes ? row.ms / row.notes : 0.0, 9, 'f', 1);
        }
        if (!m_dialogs.notices.isEmpty()) {
            out() << "notices: " << m_dialogs.notices.size() << " (first: " << m_dialogs.notices.first() << ")\n";
        }
    }

private:
    // The order of the members matters: the store is built from the files object and the two paths
    // above it, and the saver, declared after all it was handed, is destroyed before them.
    QString m_home;
    QString m_docs;
    FileOps m_files;
    NoteStore m_store;
    NoteCipher m_cipher;
    SilentDialogs m_dialogs;
    std::unique_ptr<IndexObject> m_index;
    std::unique_ptr<NoteSaver> m_saver;
    QList<Row> m_rows;
};

} // namespace

// Exit code 2 means no folder was given and 1 that the corpus could not be opened. Skipped notes
// do not change the 0 at the end; they show in the table.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out() << "usage: bench_bulk <home folder copy> [--rename=N] [--statuses=N] [--flags=N]\n";
        return 2;
    }
    Bench bench(QDir(args.at(1)).absolutePath());
    if (!bench.prepare()) {
        return 1;
    }
    const QStringList work = RenameTargets::paths(bench.index(), QStringLiteral("Work"), QString(), true);
    // Without the option the cap is the size of the category, so an empty category leaves the row
    // out. A value that is not a number reads as 0 and does the same.
    const int renameCap = option(args, QStringLiteral("rename"), int(work.size()));
    const int statuses = option(args, QStringLiteral("statuses"), 1000);
    const int flags = option(args, QStringLiteral("flags"), 100);
    out() << "category Work holds " << work.size() << " notes\n";
    if (renameCap > 0) {
        const QStringList paths = work.mid(0, renameCap);
        bench.run(QStringLiteral("rename Work (all titles) to Office, %1 notes").arg(paths.size()),
                  paths,
                  BulkChanges::rename(QStringLiteral("Office"), QString(), true));
    }
    // Statuses and flags on notes outside Work, so each row starts afresh.
    const QStringList others = RenameTargets::paths(bench.index(), QStringLiteral("Home"), QString(), true);
    // One list serves both rows and so needs room for both: 1,100 notes by default. When Home
    // holds fewer, the first notes of the whole index are taken, whatever their category.
    const QStringList pool = others.size() >= statuses + flags ? others : bench.firstPaths(statuses + flags);
    if (statuses > 0) {
        bench.run(QStringLiteral("status Closed, %1 notes").arg(statuses),
                  pool.mid(0, statuses),
                  BulkChanges::setStatus(QStringLiteral("Closed")));
    }
    // Starts where the status row stopped, so the two rows share no note: by default places 0 to
    // 999 get the status and 1,000 to 1,099 the flag.
    if (flags > 0) {
        bench.run(
            QStringLiteral("flag on, %1 notes").arg(flags), pool.mid(statuses, flags), BulkChanges::setFlag(true));
    }
    bench.print();
    return 0;
}
