// Measures File > Export on a corpus made by bench_corpus: every note as one
// CSV file with all fourteen fields, through the export job as the user runs
// it (the export window and the save chooser answered at once), timed until
// the job has finished; beside it a rebuild of the index from the same note
// files, which reads them the same way. While the export runs, a timer on the
// GUI thread records the longest pause of the event loop (a user notices any
// over 50 ms). Results are checked (every note a record, none left out, the
// header and the columns); a wrong result ends with exit code 1, slowness
// never does.
//
//   QT_QPA_PLATFORM=offscreen bench_export <home folder> [--runs=3]
#include "BenchCorpus.h"
#include "BenchEventLoop.h"
#include "BenchOutput.h"
#include "BenchRebuild.h"
#include "SilentDialogs.h"
#include "core/app/FilePaths.h"
#include "core/files/FileOps.h"
#include "core/loading/IndexLoadReader.h"
#include "core/output/ExportFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/IndexFileName.h"
#include "core/ui/CancelToken.h"
#include "gui/app/ExportDialogs.h"
#include "gui/output/ExportJob.h"
#include "gui/output/ExportWindow.h"
#include "support/Rfc4180Reader.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using BenchOutput::option;
using BenchOutput::out;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The user's choice: comma-separated, every field ("<<"), Export.
class AllFieldsWindow : public ExportDialogs
{
public:
    bool showExportWindow(QDialog& dialog) override
    {
        dialog.findChild<QComboBox*>(QStringLiteral("FileTypePopup"))->setCurrentText(ExportWindow::csvEntry());
        dialog.findChild<QPushButton*>(QStringLiteral("BevelButton4"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        return dialog.result() == QDialog::Accepted;
    }
};

// The save chooser answers the file; everything else is a failure.
class SaveTo : public SilentDialogs
{
public:
    QString file;
    std::optional<QString> saveFile(const FileRequest&) override { return file; }
};

struct Run
{
    double ms = 0;
    double longestPauseMs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err() << "usage: bench_export <home folder> [--runs=3]\n";
        return 2;
    }
    const QString home = args.at(1);
    const int runs = std::max(1, option(args, QStringLiteral("runs"), 3));
    const QString docs = home + QLatin1Char('/') + QString(kDocumentsFolderName);
    const QString indexPath = home + QLatin1Char('/') + indexFileName();

    NoteCipher cipher;
    cipher.setSaltFilePath(home + QLatin1Char('/') + SaltFile::fileName());
    SecurityError unlockError;
    if (!cipher.unlock(BenchCorpus::password(), &unlockError)) {
        err() << "could not unlock the corpus (run bench_corpus first)\n";
        return 1;
    }
    const QStringList paths = BenchRebuild::indexedPaths(indexPath, docs);
    if (paths.isEmpty()) {
        err() << "no notes in the index at " << indexPath << '\n';
        return 1;
    }

    QTemporaryDir out_dir;
    FileOps ops;
    SaveTo dialogs;
    dialogs.file = out_dir.filePath(QStringLiteral("Quillmar Export.csv"));
    AllFieldsWindow window;
    bool wrong = false;
    QList<double> times;
    QList<double> pauses;
    ExportRun::Outcome last;
    for (int i = 0; i < runs; ++i) {
        ExportJob::Setup setup;
        setup.paths = paths;
        setup.docsPath = docs;
        ExportJob job({ dialogs, window, cipher, ops }, setup);
        Run run;
        BenchRebuild::LongestPause pause(1);
        QEventLoop loop;
        QObject::connect(&job, &ExportJob::finished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        pause.start();
        if (job.start()) {
            loop.exec();
        } else {
            wrong = true;
        }
        pause.stop();
        run.ms = clock.nsecsElapsed() / 1e6;
        run.longestPauseMs = pause.longestMs();
        times.append(run.ms);
        pauses.append(run.longestPauseMs);
        last = job.outcome();
        err() << "export run " << i + 1 << ": " << qRound(run.ms) << " ms, longest pause "
              << QString::number(run.longestPauseMs, 'f', 1) << " ms\n";
    }

    // Every note one record of all the columns, none left out.
    QList<QStringList> records;
    const QByteArray bytes = [&] {
        QFile file(dialogs.file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QStringList header = ExportFields::headerCells(ExportFields::names());
    const bool parsed = Rfc4180Reader::read(bytes, &records);
    bool columns = parsed && !records.isEmpty() && records.first() == header;
    for (const QStringList& record : std::as_const(records)) {
        columns = columns && record.size() == header.size();
    }
    if (!parsed || !columns || records.size() != paths.size() + 1 || last.written != paths.size() || last.locked != 0
        || last.unreadable != 0 || !last.error.isEmpty() || !dialogs.notices.isEmpty()) {
        err() << "result check failed: " << records.size() - 1 << " records of " << paths.size() << " notes, "
              << last.locked << " locked, " << last.unreadable << " unreadable, columns " << (columns ? "ok" : "wrong")
              << ' ' << last.error << ' ' << dialogs.notices.join(u' ') << '\n';
        wrong = true;
    }

    // The rebuild reads the same note files, parsing each in full.
    SilentDialogs rebuildDialogs;
    bool replaced = false;
    const double rebuildMs = BenchRebuild::timeRebuild(ops, home, docs, indexPath, rebuildDialogs, cipher, &replaced);
    if (!replaced) {
        err() << "result check failed: the rebuild did not finish: " << rebuildDialogs.notices.join(u' ') << '\n';
        wrong = true;
    }

    const double exportMs = BenchEventLoop::median(times);
    const double pauseMs = *std::max_element(pauses.cbegin(), pauses.cend());
    out() << "| export | notes | ms (median of " << runs << ") | beside the rebuild | longest GUI pause ms |\n"
          << "|---|---|---|---|---|\n";
    out() << "| CSV, all fields | " << paths.size() << " | " << qRound(exportMs) << " | "
          << QString::number(exportMs / rebuildMs, 'f', 2) << "× (rebuild " << qRound(rebuildMs) << " ms) | "
          << QString::number(pauseMs, 'f', 1) << " (users expect none over 50) |\n";
    out() << "| file written | " << bytes.size() / (1024 * 1024) << " MiB | | | |\n";
    out().flush();
    return wrong ? 1 : 0;
}
