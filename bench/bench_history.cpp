// Measures the navigation history, the bookmarks and the keyword removal on a
// corpus made by bench_corpus, with the main window started as the program
// starts it on a throwaway desktop whose Documents/Quillmar is the corpus:
//  - Back: a step back to the note visited before, from the call until the
//    browser shows it selected (Back and Forward alternate);
//  - bookmark: "Add Bookmark..." on a bookmarks file of 1,000 bookmarks, the
//    new file written (the corpus's own bookmarks file is put back after);
//  - keyword: the keyword "Bench" given to 1,000 notes (not timed), then
//    removed from them as "Manage Lists" removes it, until the job ends.
// The keyword row saves 2,000 notes: run it on a copy of the corpus.
// Prints one Markdown table of medians beside their targets; a failed check
// ends with exit code 1.
//
//   bench_history <home folder copy> [--runs=N] [--keyword-notes=N]
// (run with QT_QPA_PLATFORM=offscreen)
#include "BenchDesktop.h"
#include "BenchEventLoop.h"
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/browser/DetailsColumn.h"
#include "core/history/BookmarksFile.h"
#include "core/index/IndexObject.h"
#include "core/prefs/PrefsLocations.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBookmarks.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowHistory.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

using BenchEventLoop::median;
using BenchEventLoop::settle;

using BenchOutput::option;
using BenchOutput::out;

// Every bookmark prompt is answered with a name.
class NamingDialogs : public SilentDialogs
{
public:
    std::optional<QString> promptText(const TextRequest&) override { return QStringLiteral("Bench"); }
};

// Holds one started program and measures on it. open must succeed before any of the measurements,
// which use its window and index without testing for them. Each measurement adds lines to m_rows,
// and a failed check sets m_failed, which stays set until print turns it into the result.
class Bench
{
public:
    Bench(const QString& corpus, int runs)
        : m_corpus(corpus)
        , m_runs(runs)
    {
    }

    bool open()
    {
        // Gives nothing if the corpus could not be set up under the temporary folder; nothing of
        // the program has been started at that point.
        const std::optional<PrefsLocations> places = corpusDesktop(m_dir.path(), m_corpus);
        if (!places) {
            return check(false, QStringLiteral("the corpus could not be linked"));
        }
        m_chain._Startup();
        // The locations and dialogs go in between startup and the open event, so that opening
        // already uses the linked corpus and no prompt waits for a user.
        app()->prefsLocations = *places;
        app()->setDialogs(std::make_unique<NamingDialogs>());
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(50);
        // Loading goes on after the open event returns, so the state is polled every 50 ms until
        // the window is open and its index is loaded.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (window()->state().MainWindowOpen && !window()->loading().isLoading()) {
                loop.quit();
            }
        });
        // Defers the opening until the loop runs. A quit called before exec would have no effect,
        // and a refused opening would then leave the loop waiting.
        QTimer::singleShot(0, &loop, [&] {
            if (!app()->Event_Open([this] { window()->Event_Open(); })) {
                loop.quit();
            }
            poll.start();
        });
        loop.exec();
        settle();
        // The window is tested first, as the rest of the condition reads through it.
        return check(window() && window()->loading().thisIndex() && !window()->loading().isLoading(),
                     QStringLiteral("the window opened with its index loaded"));
    }

    // Visits two notes far apart, then steps between them.
    void back()
    {
        BrowserPane* pane = window()->browserPane();
        pane->PopulateInitialState(true);
        settle();
        QTreeView* details = pane->detailsTable();
        const int rows = pane->detailsModel()->rowCount();
        if (!check(rows > 2, QStringLiteral("the details table lists notes"))) {
            return;
        }
        // With 10,000 rows these are rows 1 and 9998, so a step has to move the selection across
        // nearly the whole table.
        const int first = 1;
        const int second = rows - 2;
        for (int row : { first, second }) {
            // As a click on the row: the user's choice is recorded.
            window()->state().UserActionInDetailsTable = true;
            details->selectionModel()->setCurrentIndex(details->model()->index(row, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // Lets the selection's pending events run before the next row is chosen, so that the
            // two visits stay separate.
            settle();
        }
        // Notes are compared by path, which identifies the note itself whatever row it is shown
        // in.
        const QString firstPath = pane->detailsModel()->cellText(first, DetailsColumn::Path);
        const QString secondPath = pane->detailsModel()->cellText(second, DetailsColumn::Path);
        MainWindowHistory& history = *window()->history();
        QList<double> times;
        // The second note was visited last, so the even steps go back to the first and the odd
        // ones forward again. With 5 runs that makes 10 steps, ending where they began.
        for (int run = 0; run < m_runs * 2; ++run) {
            const bool backward = run % 2 == 0;
            QElapsedTimer clock;
            clock.start();
            backward ? history.HistoryGoBack() : history.HistoryGoFwd();
            // Read before settle and before the check, so only the call itself is timed. The check
            // follows at once and therefore requires that the selection has moved by the time the
            // call returns.
            times.append(clock.nsecsElapsed() / 1e6);
            const int selected = BrowserViews::ListIndex(details);
            // No selection gives an empty path, which the check then reports, instead of asking
            // the model for row -1.
            const QString shown
                = selected < 0 ? QString() : pane->detailsModel()->cellText(selected, DetailsColumn::Path);
            check(shown == (backward ? firstPath : secondPath), QStringLiteral("step %1 shows its note").arg(run));
            settle();
        }
        row(QStringLiteral("Back (or Forward) to an entry, %1 rows listed").arg(rows), times, "≤ 100 ms");
    }

    void bookmark()
    {
        // Works on the corpus's real bookmarks file, so its bytes are kept in memory first and put
        // back at the end.
        const QString file = QDir(m_corpus).filePath(BookmarksFile::fileName());
        QFile original(file);
        const bool existed = original.exists();
        const QByteArray kept = existed && original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
        original.close();
        QList<BookmarkObject> thousand;
        for (int i = 0; i < 1000; ++i) {
            BookmarkObject bookmark;
            bookmark.name = QStringLiteral("Bookmark %1").arg(i);
            bookmark.category = QStringLiteral("Work");
            bookmark.title = QStringLiteral("Plans");
            // The number makes each path different, so the file holds a thousand distinct
            // bookmarks.
            bookmark.path = QStringLiteral(":Work:Plans:note %1.Quillmo").arg(i);
            thousand.append(bookmark);
        }
        const QByteArray start = BookmarksFile::serialise(thousand);
        MainWindowBookmarks& bookmarks = *window()->bookmarks();
        QList<double> times;
        for (int run = 0; run < m_runs; ++run) {
            // Restores the file and reloads it before each run, outside the timing. Otherwise the
            // second run would start from 1,001 bookmarks and the count checked below would be
            // wrong.
            writeFile(file, start);
            bookmarks.load();
            QElapsedTimer clock;
            clock.start();
            bookmarks.addBookmark();
            times.append(clock.nsecsElapsed() / 1e6);
            check(bookmarks.list()->bookmarks().size() == 1001, QStringLiteral("the bookmark was added"));
        }
        // The check in the loop looks at the list in memory; this one parses the file, to show
        // that the last addition also reached the disk.
        check(BookmarksFile::parse(readFile(file)).bookmarks.size() == 1001, QStringLiteral("the file holds it"));
        // A corpus that had no bookmarks file gets none left behind.
        if (existed) {
            writeFile(file, kept);
        } else {
            QFile::remove(file);
        }
        // Brings the window's list back in line with the restored file.
        bookmarks.load();
        row(QStringLiteral("Add Bookmark to a file of 1,000"), times, "≤ 50 ms");
    }

    // Changes the notes themselves and does not restore their earlier keywords. It makes a single
    // measurement, as a second removal would first need the keyword given again.
    void keyword(int notes)
    {
        MainWindowBulk& bulk = window()->bulk();
        // mid stops at the end of the list, so a corpus with fewer notes gives fewer paths. The
        // row below therefore names paths.size() and not the number asked for.
        const QStringList paths = window()->loading().thisIndex()->pathsList().mid(0, notes);
        if (!runJob(bulk.startJob(
                paths,
                [](const QString&) { return NoteEdit::SetKeyword { QStringLiteral("Bench") }; },
                [](const BulkJob::Outcome&) {}))) {
            check(false, QStringLiteral("the keyword was given"));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // Asked for in lower case although the notes carry "Bench", so the check below passes only
        // if the removal ignores case.
        const bool ran = runJob(bulk.RemoveKeywords({ QStringLiteral("bench") }));
        const double ms = clock.nsecsElapsed() / 1e6;
        check(ran, QStringLiteral("the keyword removal ran"));
        int left = 0;
        // Goes through the whole index and not just the chosen paths, so a note that had the
        // keyword from elsewhere would be counted too.
        for (const dObjectPtr& entry : window()->loading().thisIndex()->dList()) {
            left += entry->Keyword == QLatin1String("Bench") ? 1 : 0;
        }
        check(left == 0, QStringLiteral("no note keeps the keyword"));
        row(QStringLiteral("Remove a keyword held by %1 notes").arg(paths.size()), { ms }, "a figure");
    }

    // Returns false if any check failed. The targets are only printed beside the figures, so a
    // slow result does not change the exit code.
    bool print() const
    {
        out() << "| figure | median | slowest | target |\n|---|---|---|---|\n";
        for (const QString& line : m_rows) {
            out() << line << '\n';
        }
        return !m_failed;
    }

private:
    App* app() const { return m_chain.app(); }
    MainWindow* window() const { return m_chain.mainWindow(); }

    // Hands the condition back so that a caller can stop on it. The message is printed at once,
    // ahead of the table.
    bool check(bool ok, const QString& what)
    {
        if (!ok) {
            out() << "check failed: " << what << '\n';
            m_failed = true;
        }
        return ok;
    }

    // The figure is put in first and the later arg calls search the whole result, so it must not
    // contain a marker such as %2. An empty list shows -1 as its slowest time.
    void row(const QString& figure, const QList<double>& times, const char* target)
    {
        const double slowest = times.isEmpty() ? -1 : *std::max_element(times.begin(), times.end());
        m_rows.append(QStringLiteral("| %1 | %2 ms | %3 ms | %4 |")
                          .arg(figure)
                          .arg(median(times), 0, 'f', 1)
                          .arg(slowest, 0, 'f', 1)
                          .arg(QString::fromUtf8(target)));
    }

    // A null job means that none was started. Otherwise it waits for the signal of the bulk
    // object, which is connected only after the start, so the job has to finish from the event
    // loop and not within the starting call.
    bool runJob(BulkJob* job)
    {
        if (!job) {
            return false;
        }
        QEventLoop loop;
        QObject::connect(&window()->bulk(), &MainWindowBulk::jobFinished, &loop, &QEventLoop::quit);
        loop.exec();
        return true;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
        }
    }
    // A file that cannot be opened reads as empty, which the caller's count of bookmarks then
    // catches.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_corpus;
    int m_runs;
    // Declared before m_chain and so destroyed after it: the program is gone before its temporary
    // folder is removed.
    QTemporaryDir m_dir;
    StartupChain m_chain;
    QStringList m_rows;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out() << "usage: bench_history <home folder copy> [--runs=N] [--keyword-notes=N]\n";
        return 2;
    }
    // At least one run, so that each list of times has a value to take the median of.
    Bench bench(QDir(args.at(1)).absolutePath(), std::max(1, option(args, QStringLiteral("runs"), 5)));
    if (!bench.open()) {
        bench.print();
        return 1;
    }
    bench.back();
    bench.bookmark();
    const int notes = option(args, QStringLiteral("keyword-notes"), 1000);
    // --keyword-notes=0 leaves out the part that rewrites notes, and the table then has only its
    // first two rows.
    if (notes > 0) {
        bench.keyword(notes);
    }
    return bench.print() ? 0 : 1;
}
