// Measures the linked-pages export on a corpus made by bench_corpus: every
// note read, opened (the cipher is unlocked), built into pages and written
// into a fresh folder, then the same export again into that folder (an
// update: unchanged pages are left as they are), each beside the index
// rebuild from the same note files, and the longest pause of the GUI thread
// while the export runs (a user expects none over 50 ms). Results are checked
// against the facts the generator recorded; a mismatch ends with exit code 1.
// The rebuild writes the index file again, so run it on a copy.
//
//   QT_QPA_PLATFORM=offscreen bench_page_export <home folder>
#include "BenchCorpus.h"
#include "BenchOutput.h"
#include "BenchRebuild.h"
#include "SilentDialogs.h"
#include "core/app/FilePaths.h"
#include "core/files/FileOps.h"
#include "core/loading/IndexLoadReader.h"
#include "core/output/PageTree.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/IndexFileName.h"
#include "core/ui/CancelToken.h"
#include "gui/output/PageExportJob.h"
#include "platform/keystore/MemoryKeyStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {

using BenchOutput::out;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Run
{
    double ms = 0;
    double longestPauseMs = 0;
    PageExportJob::Outcome outcome;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err() << "usage: bench_page_export <home folder>\n";
        return 2;
    }
    const QString home = QDir(args.at(1)).absolutePath();
    const QString docs = home + QLatin1Char('/') + QString(kDocumentsFolderName);
    const QString indexPath = home + QLatin1Char('/') + indexFileName();
    QHash<QString, int> facts;
    {
        QFile file(home + QLatin1Char('/') + BenchCorpus::factsFileName());
        if (!file.open(QIODevice::ReadOnly)) {
            err() << "no corpus at " << home << " (run bench_corpus first)\n";
            return 2;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) {
                facts.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).toInt());
            }
        }
    }
    NoteCipher cipher;
    cipher.setSaltFilePath(home + QLatin1Char('/') + SaltFile::fileName());
    SecurityError unlockError;
    if (!cipher.unlock(BenchCorpus::password(), &unlockError)) {
        err() << "could not unlock the test cipher\n";
        return 2;
    }
    bool failed = false;
    auto check = [&failed](bool ok, const QString& what) {
        if (!ok) {
            err() << "result check failed: " << what << '\n';
            failed = true;
        }
    };

    // The paths as the index lists them.
    IndexLoadReader::Outcome loaded;
    const QStringList paths = BenchRebuild::indexedPaths(indexPath, docs, &loaded);
    const int notes = facts.value(QStringLiteral("notes"));
    check(!loaded.rebuildNeeded && paths.size() == notes, QStringLiteral("index load"));

    // The reference: the rebuild reads the same files.
    FileOps files;
    SilentDialogs dialogs;
    bool replaced = false;
    const double rebuildMs = BenchRebuild::timeRebuild(files, home, docs, indexPath, dialogs, cipher, &replaced);
    check(replaced, QStringLiteral("rebuild"));

    QTemporaryDir target(home + QStringLiteral("/pages-XXXXXX"));
    PageExportJob job({ dialogs, files, cipher, nullptr });
    auto exportOnce = [&]() {
        Run run;
        BenchRebuild::LongestPause pause(2);
        QEventLoop loop;
        QObject::connect(&job, &PageExportJob::finished, &loop, &QEventLoop::quit);
        PageExportJob::Request request;
        request.docsPath = docs;
        request.paths = paths;
        request.iPodSyncStatus = QStringLiteral("All");
        request.folder = target.path();
        QElapsedTimer timer;
        timer.start();
        if (job.start(request)) {
            // The start itself runs on the GUI thread.
            pause.include(double(timer.nsecsElapsed()) / 1e6);
            pause.start();
            loop.exec();
        }
        pause.stop();
        run.ms = double(timer.nsecsElapsed()) / 1e6;
        run.longestPauseMs = pause.longestMs();
        run.outcome = job.outcome();
        return run;
    };
    const Run fresh = exportOnce();
    const Run update = exportOnce();

    for (const Run* run : { &fresh, &update }) {
        const PageExportJob::Outcome& o = run->outcome;
        check(o.started && !o.canceled && o.saved.ok, QStringLiteral("export: ") + o.problems.join(u' '));
        check(o.notes == notes && o.encryptedLeftOut == 0 && o.unreadable == 0,
              QStringLiteral("export notes: %1 of %2").arg(o.notes).arg(notes));
    }
    const QDir content(target.filePath(PageTree::contentFolderName()));
    check(content.entryList(QDir::Files).size() == fresh.outcome.pages - 1, QStringLiteral("pages on disk"));
    check(QFile::exists(content.filePath(QStringLiteral("note_%1.html").arg(notes - 1)))
              && !QFile::exists(content.filePath(QStringLiteral("note_%1.html").arg(notes))),
          QStringLiteral("note pages"));
    check(update.outcome.saved.written == 0 && update.outcome.saved.removed == 0, QStringLiteral("update rewrote"));

    auto ms = [](double value) { return QStringLiteral("%1 ms").arg(value, 0, 'f', 0); };
    out() << "| Step (" << notes << " notes, " << fresh.outcome.pages << " pages) | Ours | Index rebuild | Ratio |"
          << " Longest GUI pause |\n|---|---|---|---|---|\n";
    out() << "| Export into a new folder | " << ms(fresh.ms) << " | " << ms(rebuildMs) << " | "
          << QString::number(fresh.ms / rebuildMs, 'f', 2) << "× | " << ms(fresh.longestPauseMs) << " |\n";
    out() << "| Export again (unchanged pages kept) | " << ms(update.ms) << " | " << ms(rebuildMs) << " | "
          << QString::number(update.ms / rebuildMs, 'f', 2) << "× | " << ms(update.longestPauseMs) << " |\n";
    out().flush();
    return failed ? 1 : 0;
}
