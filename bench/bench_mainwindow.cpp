// Measures the main window on a corpus made by bench_corpus, started as the
// program starts on a throwaway desktop whose Documents/Quillmar is the
// corpus (a symbolic link; the preferences go to the throwaway folder):
//  - start-up: from the Open event to the window shown and to the end of the
//    index load, and the longest event-loop pause after the window is shown
//    (each run in a fresh process);
//  - browser: the fill at All, a category click, the date heading's sort flip
//    and one type-ahead step in the title list;
//  - preview: a details row selected until its note is the current note, for
//    corpus notes and for a 20 KB note with ten attachments added for the run
//    (and taken away again; the index file is not touched);
//  - save: an edit of the shown note saved as File > Save saves it, with the
//    refresh of the browser that follows (the note keeps its text: runs add
//    a word and take it away again);
//  - search: a word typed into the search field and the refill when the
//    deferred search's timer fires, the status slider moved from Open to All
//    and back, and a note file from outside the notes folder opened (a save:
//    the new notes and their index entries are taken away again, and the
//    index file is put back as it was);
//  - slider: the status slider's moves alone (also part of search), which
//    write nothing, so they may run on a corpus that must stay untouched;
//  - themes: a theme chosen on the Themes page with five note windows open,
//    until the main window, the preview and every note window show its
//    colours and have repainted (the two themes live in memory only);
//  - quit: File > Quit (Ctrl+Q) with nothing left to save or write, from the
//    main window hidden to the end of its process (each run a fresh process,
//    torn down as the program's entry tears it down);
//  - memory: the process's resident memory, its peak and what the allocator
//    holds, once the load has ended with the list filled, again after one
//    search and after a rebuild of the index (each run a fresh process,
//    started as the program starts), beside the index file's size and the
//    memory of the index loaded alone. The rebuild writes the corpus's index
//    file anew, as bench_index's does.
// Prints one Markdown table of medians beside their targets, then the memory
// table. Every step is checked (the row really changed, the note really
// shown); a failed check or any dialog ends with exit code 1.
//
//   bench_mainwindow <home folder> [--runs=N]
//   [--only=startup|browser|preview|save|prefs|themes|search|slider|quit|memory]
// (run with QT_QPA_PLATFORM=offscreen; --startup-once, --quit-once, --memory-once and --index-memory-once
// are the child runs.)
#include "BenchDesktop.h"
#include "BenchEventLoop.h"
#include "BenchIndexLoad.h"
#include "BenchCorpus.h"
#include "SilentDialogs.h"
#include "core/app/FilePaths.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexSlabs.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/loading/HeapRelease.h"
#include "core/loading/IndexUpkeep.h"
#include "core/loading/IndexLoader.h"
#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/NoteFiling.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteSearchText.h"
#include "core/prefs/PrefsLocations.h"
#include "core/prefs/PrefsPages.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/NoteStore.h"
#include "core/text/TextAbstract.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/help/SplashWindow.h"
#include "gui/mainwin/BrowserKeys.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/NoteFileOpener.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/startup/Startup.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using BenchEventLoop::settle;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

double msSince(const QElapsedTimer& clock, qint64 startNs)
{
    return (clock.nsecsElapsed() - startNs) / 1e6;
}

QString ms(double value)
{
    if (value < 0) {
        return QStringLiteral("—");
    }
    return QString::number(value, 'f', value < 10 ? 2 : value < 100 ? 1 : 0) + QStringLiteral(" ms");
}

struct Samples
{
    QList<double> values;
    void add(double v) { values.append(v); }
    double median() const
    {
        if (values.isEmpty()) {
            return -1;
        }
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
    double slowest() const { return values.isEmpty() ? -1 : *std::max_element(values.begin(), values.end()); }
};

// Lets the posted work of a change run: the views' delayed layout and the
// window's repaint, as the next turns of the event loop would.
// A throwaway desktop whose Documents/Quillmar is the corpus, and the
// program's start-up chain on it, ready for the Open event.
class Desktop
{
public:
    explicit Desktop(const QString& corpus)
    {
        const std::optional<PrefsLocations> places = corpusDesktop(m_dir.path(), corpus);
        m_linked = places.has_value();
        if (places) {
            m_places = *places;
        }
        m_chain._Startup();
        app()->prefsLocations = m_places;
        auto dialogs = std::make_unique<SilentDialogs>();
        m_dialogs = dialogs.get();
        app()->setDialogs(std::move(dialogs));
    }

    bool linked() const { return m_linked; }
    QString folder() const { return m_dir.path(); }
    // Left for the caller to remove: a process timed to its end must not
    // spend that end removing it.
    void keepFolder() { m_dir.setAutoRemove(false); }
    App* app() const { return m_chain.app(); }
    MainWindow* window() const { return m_chain.mainWindow(); }
    const SilentDialogs& dialogs() const { return *m_dialogs; }

private:
    QTemporaryDir m_dir;
    PrefsLocations m_places;
    StartupChain m_chain;
    SilentDialogs* m_dialogs = nullptr;
    bool m_linked = false;
};

// The monotonic clock, which two processes read alike.
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Notes the moment the window hides.
class HideWatch : public QObject
{
public:
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && hiddenAt < 0) {
            hiddenAt = monotonicNs();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Sees the window's first Show event.
class ShowWatch : public QObject
{
public:
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && onShow) {
            onShow();
            onShow = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct StartupTimes
{
    double shown = -1;
    double loaded = -1;
    double pauseAfterShown = -1;
    double pauseBeforeShown = -1;
    int rows = 0;
    bool ok = false;
};

// Runs the Open event as the program's entry does and waits for the end of
// the load and a short tail after it. A 0-ms timer fires once per turn of the
// event loop; the widest gap between two firings is the longest the window
// would not have answered.
StartupTimes startUp(Desktop& desktop)
{
    StartupTimes times;
    MainWindow* window = desktop.window();
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    qint64 shownAt = -1;
    qint64 loadedAt = -1;
    qint64 pauseBefore = 0;
    qint64 pauseAfter = 0;
    QEventLoop loop;
    ShowWatch watch;
    // QUILLMAR_BENCH_TRACE=1 prints each pause over 100 ms, to find it in a
    // profile; a larger value is the threshold in milliseconds.
    const int traceMs = qEnvironmentVariableIntValue("QUILLMAR_BENCH_TRACE");
    const bool trace = traceMs != 0;
    const qint64 traceGap = qint64(traceMs > 1 ? traceMs : 100) * 1000000;
    watch.onShow = [&] { shownAt = clock.nsecsElapsed(); };
    window->installEventFilter(&watch);
    const auto turn = [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - lastTurn;
        if (trace && gap > traceGap) {
            err() << "pause of " << gap / 1e6 << " ms ending at " << now / 1e6 << " ms\n";
            err().flush();
        }
        // A pause that ends with the window shown belongs to the time before it.
        if (shownAt >= 0 && lastTurn >= shownAt) {
            pauseAfter = std::max(pauseAfter, gap);
        } else {
            pauseBefore = std::max(pauseBefore, gap);
        }
        lastTurn = now;
    };
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, turn);
    QTimer tail;
    tail.setSingleShot(true);
    tail.setInterval(300);
    QObject::connect(&tail, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&] {
        err() << "start-up did not end within 10 minutes\n";
        loop.quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        turns.start();
        giveUp.start(600000);
        // As the program opens: the rest once the splash is drawn.
        const bool opening = desktop.app()->Event_Open([&] {
            const qint64 appOpened = clock.nsecsElapsed();
            window->Event_Open();
            if (trace) {
                err() << "Open event: the application's part " << appOpened / 1e6 << " ms, the window's part "
                      << (clock.nsecsElapsed() - appOpened) / 1e6 << " ms\n";
            }
            IndexLoader* loader = window->loading().loader();
            if (!loader) {
                loop.quit();
                return;
            }
            if (trace) {
                // The splash's bar fills once the first entries have been read
                // and their Open notes filed.
                if (SplashWindow* splash = desktop.app()->SplashW) {
                    QObject::connect(splash->pBar(), &QProgressBar::valueChanged, &loop, [&, splash](int value) {
                        if (value == splash->pBar()->maximum()) {
                            err() << "first Open notes in the index at " << clock.nsecsElapsed() / 1e6 << " ms\n";
                        }
                    });
                }
                QObject::connect(window->browserPane()->detailsModel(), &QAbstractItemModel::modelReset, &loop, [&] {
                    err() << "details table filled at " << clock.nsecsElapsed() / 1e6 << " ms\n";
                });
            }
            QObject::connect(loader, &IndexLoader::finished, &loop, [&](IndexLoader::Outcome) {
                loadedAt = clock.nsecsElapsed();
                turn();
                tail.start();
            });
        });
        if (!opening) {
            loop.quit();
        }
    });
    loop.exec();
    turns.stop();
    window->removeEventFilter(&watch);
    times.shown = shownAt < 0 ? -1 : shownAt / 1e6;
    times.loaded = loadedAt < 0 ? -1 : loadedAt / 1e6;
    times.pauseAfterShown = pauseAfter / 1e6;
    times.pauseBeforeShown = pauseBefore / 1e6;
    times.rows = window->browserPane()->detailsModel()->rowCount();
    // The notes that came after the window showed are in its lists too.
    int openNotes = -1;
    if (const IndexObject* index = window->loading().thisIndex()) {
        const auto [first, last] = index->arrays().statusRange(0);
        openNotes = first < 0 ? 0 : last - first + 1;
    }
    if (times.rows != openNotes) {
        err() << "the details list shows " << times.rows << " rows of " << openNotes << " Open notes\n";
    }
    times.ok = shownAt >= 0 && loadedAt >= 0 && window->state().MainWindowOpen && desktop.dialogs().notices.isEmpty()
        && times.rows == openNotes;
    if (!desktop.dialogs().notices.isEmpty()) {
        err() << "dialogs during start-up: " << desktop.dialogs().notices.join(QStringLiteral(" | ")) << '\n';
    }
    return times;
}

// What the kernel and the allocator say of this process, in bytes.
struct ProcessMemory
{
    qint64 resident = 0; // VmRSS
    qint64 anonymous = 0; // RssAnon: the heap, the stacks and anonymous mappings
    qint64 files = 0; // RssFile: libraries, fonts and mapped files
    qint64 peak = 0; // VmHWM: the highest resident size so far
    qint64 inUse = 0; // malloc: the blocks handed out, small and mapped alone
    qint64 freeHeld = 0; // malloc: the free blocks its arenas keep
    qint64 slabs = 0; // the index's slabs: their resident pages (IndexSlabs)

    static constexpr int kFields = 7;
    QList<qint64> fields() const { return { resident, anonymous, files, peak, inUse, freeHeld, slabs }; }
    static ProcessMemory fromFields(const QList<qint64>& values)
    {
        ProcessMemory memory;
        if (values.size() == kFields) {
            memory = { values[0], values[1], values[2], values[3], values[4], values[5], values[6] };
        }
        return memory;
    }
};

ProcessMemory processMemory()
{
    ProcessMemory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon);
            const qint64 bytes = line.mid(colon + 1).trimmed().split(' ').first().toLongLong() * 1024;
            if (name == "VmRSS") {
                memory.resident = bytes;
            } else if (name == "RssAnon") {
                memory.anonymous = bytes;
            } else if (name == "RssFile") {
                memory.files = bytes;
            } else if (name == "VmHWM") {
                memory.peak = bytes;
            }
        }
    }
    const struct mallinfo2 info = mallinfo2();
    memory.inUse = qint64(info.uordblks + info.hblkhd);
    memory.freeHeld = qint64(info.fordblks);
    memory.slabs = qint64(IndexSlabs::residentBytes());
    return memory;
}

// Presses keys in a widget as typing does.
void press(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &up);
}

// A lower-case word typed into the search field; false when the field or its timer is missing.
bool typeSearch(MainWindow* window, const QString& word)
{
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    if (!field || !window->findChild<QTimer*>(QStringLiteral("SearchTimer"))) {
        return false;
    }
    field->setFocus();
    for (const QChar c : word) {
        press(field, Qt::Key_A + (c.unicode() - 'a'), QString(c));
    }
    return true;
}

// The deferred search run now, as its timer would run it.
void runDeferredSearch(MainWindow* window)
{
    auto* timer = window->findChild<QTimer*>(QStringLiteral("SearchTimer"));
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
}

class Bench
{
public:
    Bench(const QString& corpus, int runs, const QString& only)
        : m_corpus(corpus)
        , m_runs(runs)
        , m_only(only)
    {
    }

    bool runs(const char* part) const { return m_only.isEmpty() || m_only == QLatin1String(part); }

    void check(bool ok, const QString& what)
    {
        if (!ok) {
            err() << "check failed: " << what << '\n';
            m_failed = true;
        }
    }

    void row(const QString& figure, const Samples& samples, const Samples& drawn, const QString& target)
    {
        m_rows.append(QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
                          .arg(figure,
                               ms(samples.median()),
                               ms(samples.slowest()),
                               drawn.values.isEmpty() ? QStringLiteral("—") : ms(drawn.median()),
                               target));
    }

    // Start-up, each run a fresh process.
    void startup()
    {
        Samples shown, loaded, pause, pauseBefore;
        int rows = 0;
        for (int run = 0; run < m_runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), { m_corpus, QStringLiteral("--startup-once") });
            child.waitForFinished(-1);
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || fields.size() != 5) {
                check(false, QStringLiteral("start-up run %1 (exit %2)").arg(run).arg(child.exitCode()));
                continue;
            }
            shown.add(fields.at(0).toDouble());
            loaded.add(fields.at(1).toDouble());
            pause.add(fields.at(2).toDouble());
            pauseBefore.add(fields.at(3).toDouble());
            rows = fields.at(4).toInt();
        }
        row(QStringLiteral("Start-up: Open event to the window shown"),
            shown,
            {},
            QStringLiteral("≤ 1,000 ms at 100,000 notes"));
        row(QStringLiteral("Start-up: Open event to the end of the load (%1 Open rows)").arg(rows),
            loaded,
            {},
            QStringLiteral("≤ 1.5× the index load alone"));
        row(QStringLiteral("Start-up: longest event-loop pause after the window is shown"),
            pause,
            {},
            QStringLiteral("≤ 50 ms"));
        row(QStringLiteral("Start-up: longest event-loop pause before the window is shown"),
            pauseBefore,
            {},
            QStringLiteral("≤ 100 ms"));
    }

    // Quitting, each run a fresh process: the child prints when its window
    // hid; its end is when this process sees it gone.
    void quit()
    {
        Samples closedToEnd;
        for (int run = 0; run < m_runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), { m_corpus, QStringLiteral("--quit-once") });
            child.waitForFinished(-1);
            const qint64 endedAt = monotonicNs();
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() == 2) {
                QDir(QString::fromLocal8Bit(fields.at(1))).removeRecursively();
            }
            const qint64 hiddenAt = fields.value(0).toLongLong();
            if (child.exitCode() != 0 || fields.size() != 2 || hiddenAt <= 0) {
                check(false, QStringLiteral("quit run %1 (exit %2)").arg(run).arg(child.exitCode()));
                continue;
            }
            closedToEnd.add((endedAt - hiddenAt) / 1e6);
        }
        row(QStringLiteral("Quit: window closed to process end (nothing to save or write)"),
            closedToEnd,
            {},
            QStringLiteral("≤ 300 ms"));
    }

    // The program's memory, each run a fresh process started as the program
    // starts: once the load has ended with the list filled, and after one
    // search. Printed as a table of its own.
    void memory()
    {
        constexpr int steps = 3; // after the load, after one search, after a rebuild
        constexpr int fields = ProcessMemory::kFields;
        const auto runChild = [&](const char* mode) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), { m_corpus, QString::fromLatin1(mode) });
            child.waitForFinished(-1);
            QList<qint64> values;
            for (const QByteArray& field : child.readAllStandardOutput().trimmed().split(' ')) {
                values.append(field.toLongLong());
            }
            return child.exitCode() == 0 ? values : QList<qint64>();
        };
        QList<QList<qint64>> runs;
        for (int run = 0; run < std::min(m_runs, 3); ++run) {
            QList<qint64> values = runChild("--memory-once");
            const QList<qint64> alone = runChild("--index-memory-once");
            if (values.size() != steps * fields + 1 || alone.size() != 3) {
                check(false, QStringLiteral("memory run %1").arg(run));
                continue;
            }
            err() << "memory run " << run << ": resident " << values.at(0) / 1048576.0 << " MiB, peak "
                  << values.at(3) / 1048576.0 << " MiB, in use " << values.at(4) / 1048576.0 << " MiB\n";
            runs.append(values + alone);
        }
        if (runs.isEmpty()) {
            return;
        }
        // The median of the runs, value by value.
        const auto median = [&](int at) {
            QList<qint64> values;
            for (const QList<qint64>& one : std::as_const(runs)) {
                values.append(one.at(at));
            }
            std::sort(values.begin(), values.end());
            return values.at(values.size() / 2);
        };
        const qint64 rows = median(steps * fields);
        const qint64 indexAllocated = median(steps * fields + 1);
        const qint64 indexResident = median(steps * fields + 2);
        const qint64 fileBytes = median(steps * fields + 3);
        const auto mib
            = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MiB"); };
        const auto ofFile = [&](qint64 bytes) {
            return fileBytes > 0 ? QString::number(double(bytes) / double(fileBytes), 'f', 2) + QStringLiteral("×")
                                 : QStringLiteral("—");
        };
        QTextStream out(&m_memoryTable);
        out << "| The program's memory, " << rows << " rows listed (a fresh process each run, median of " << runs.size()
            << ") | After the load | After one search | After a rebuild | ÷ index file, after the load | Target |\n"
               "|---|---:|---:|---:|---:|---|\n";
        const QStringList names = {
            QStringLiteral("Resident (`VmRSS`)"),
            QStringLiteral("… of it anonymous (`RssAnon`: heap, stacks)"),
            QStringLiteral("… of it mapped files (`RssFile`: libraries, fonts)"),
            QStringLiteral("Peak resident so far (`VmHWM`)"),
            QStringLiteral("malloc: in use (`mallinfo2` `uordblks` + `hblkhd`)"),
            QStringLiteral("malloc: free, kept in its arenas (`fordblks`)"),
            QStringLiteral("the index's slabs, resident (`IndexSlabs`: entries, note texts, names, to-do lists)"),
        };
        const QStringList targets = {
            QStringLiteral("≤ 1.0× the index file; ≤ 69 MiB at 10,000 notes"),
            QString(),
            QString(),
            QStringLiteral("≤ 1.5× the index file"),
            QString(),
            QString(),
            QString(),
        };
        for (int field = 0; field < fields; ++field) {
            out << "| " << names.at(field);
            for (int step = 0; step < steps; ++step) {
                out << " | " << mib(median(step * fields + field));
            }
            out << " | " << ofFile(median(field)) << " | " << targets.at(field) << " |\n";
        }
        out << "| The index loaded alone (a process of its own, notes locked): allocated, resident | "
            << mib(indexAllocated) << ", " << mib(indexResident) << " | — | — | " << ofFile(indexAllocated) << ", "
            << ofFile(indexResident) << " | |\n";
        out << "| The index file | " << mib(fileBytes) << " | — | — | 1.00× | |\n";
    }

    bool openWindow()
    {
        m_desktop = std::make_unique<Desktop>(m_corpus);
        const StartupTimes times = startUp(*m_desktop);
        check(times.ok, QStringLiteral("the window opened with its index loaded"));
        m_pane = m_desktop->window()->browserPane();
        return times.ok;
    }

    static void select(QTreeView* view, int row)
    {
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Times work that must refill the details table; the second figure adds
    // the redraw that follows on the next turns of the loop.
    // Returns how many fills and sorts the work made.
    int timeFill(Samples* filled, Samples* drawn, const std::function<void()>& work, const QString& what)
    {
        int resets = 0;
        // A fill resets the model; a sort rearranges it in place.
        const QMetaObject::Connection counting
            = QObject::connect(m_pane->detailsModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        const QMetaObject::Connection sorting
            = QObject::connect(m_pane->detailsModel(), &QAbstractItemModel::layoutChanged, [&] { ++resets; });
        QElapsedTimer clock;
        clock.start();
        work();
        filled->add(msSince(clock, 0));
        settle();
        drawn->add(msSince(clock, 0));
        QObject::disconnect(counting);
        QObject::disconnect(sorting);
        check(resets > 0, what + QStringLiteral(": the details table was not filled"));
        return resets;
    }

    // Where the fill at All spends its time, for the report: the lists from
    // the index, then each model filled as PopulateInitialState fills it.
    void fillSteps()
    {
        const IndexObject* index = m_desktop->window()->loading().thisIndex();
        Samples lists, details, names;
        IndexQryResult all;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            all = IndexLists::GetIndexList(
                *index, QStringLiteral("details"), m_pane->strip().GetStatus(), m_pane->state().isUnlocked, false);
            lists.add(msSince(clock, 0));
            const qint64 namesAt = clock.nsecsElapsed();
            m_pane->categoryModel()->setNames(all.cNames);
            m_pane->titleModel()->setNames(all.tNames);
            names.add(msSince(clock, namesAt));
            const qint64 detailsAt = clock.nsecsElapsed();
            m_pane->detailsModel()->fill(all.dItemList, -1, DetailsColumn::DateKey);
            details.add(msSince(clock, detailsAt));
        }
        err() << "fill steps (median): lists from the index " << lists.median() << " ms; category and title models "
              << names.median() << " ms (" << all.cNames.size() << " + " << all.tNames.size()
              << " names); details model with its date sort " << details.median() << " ms (" << all.dItemList.size()
              << " rows)\n";
        detailsMemory(all.dItemList);
        m_pane->PopulateInitialState(true);
        settle();
    }

    // What the details table keeps for its rows, filled at All on the date
    // key, then with the path and ID look-ups a selection builds (the first
    // two path look-ups of a fill scan the rows instead).
    void detailsMemory(const QList<dObjectPtr>& entries)
    {
        const auto inUse = [] {
            malloc_trim(0);
            const struct mallinfo2 info = mallinfo2();
            return qint64(info.uordblks + info.hblkhd);
        };
        const qint64 before = inUse();
        DetailsTableModel model;
        model.fill(entries, -1, DetailsColumn::DateKey);
        const qint64 filled = inUse();
        for (int i = 0; i < 3 && !entries.isEmpty(); ++i) {
            model.rowOfPath(entries.first()->Path);
        }
        const qint64 looked = inUse();
        const double rows = double(std::max<qsizetype>(1, entries.size()));
        err() << "details table memory (" << entries.size() << " rows): the rows "
              << QString::number(double(filled - before) / rows, 'f', 0) << " bytes a row; the path and ID look-ups "
              << QString::number(double(looked - filled) / rows, 'f', 0) << " bytes a row more\n";
    }

    void browser()
    {
        QTreeView* categories = m_pane->categoryTable();
        QTreeView* titles = m_pane->titleTable();
        QTreeView* details = m_pane->detailsTable();
        const int samples = std::max(5, m_runs * 2 + 1);

        Samples fill, fillDrawn;
        for (int i = 0; i < samples; ++i) {
            timeFill(
                &fill, &fillDrawn, [&] { m_pane->PopulateInitialState(true); }, QStringLiteral("fill at All"));
        }
        const int allRows = m_pane->detailsModel()->rowCount();
        fillSteps();
        row(QStringLiteral("Browser: fill at All (`PopulateInitialState`, %1 rows)").arg(allRows),
            fill,
            fillDrawn,
            QStringLiteral("< 100 ms"));

        // Category clicks, one after another down the list (row 0 is "All").
        Samples click, clickDrawn;
        const int categoryCount = m_pane->categoryModel()->rowCount();
        int largestRows = 0;
        int smallestRows = std::numeric_limits<int>::max();
        int largestRow = -1;
        int smallestRow = -1;
        for (int r = 1; r < categoryCount; ++r) {
            timeFill(
                &click, &clickDrawn, [&] { select(categories, r); }, QStringLiteral("category click"));
            check(BrowserViews::ListIndex(categories) == r, QStringLiteral("category row %1 selected").arg(r));
            const int shown = m_pane->detailsModel()->rowCount();
            if (shown > largestRows) {
                largestRows = shown;
                largestRow = r;
            }
            if (shown < smallestRows) {
                smallestRows = shown;
                smallestRow = r;
            }
        }
        const QString largest = m_pane->categoryModel()->nameAt(largestRow);
        row(QStringLiteral("Browser: category click (median of %1 categories)").arg(categoryCount - 1),
            click,
            clickDrawn,
            QStringLiteral("< 100 ms"));
        // The largest category, each time from a small one.
        Samples big, bigDrawn;
        for (int i = 0; i < samples; ++i) {
            select(categories, smallestRow);
            settle();
            timeFill(
                &big, &bigDrawn, [&] { select(categories, largestRow); }, QStringLiteral("largest category"));
        }
        row(QStringLiteral("Browser: click on the largest category (\"%1\", %2 rows)").arg(largest).arg(largestRows),
            big,
            bigDrawn,
            QStringLiteral("< 100 ms"));

        // The date heading at All: every click flips the order.
        m_pane->PopulateInitialState(true);
        settle();
        Samples flip, flipDrawn;
        for (int i = 0; i < samples; ++i) {
            const int before = m_pane->detailsModel()->sortDirection();
            timeFill(
                &flip,
                &flipDrawn,
                [&] { Q_EMIT details->header()->sectionClicked(DetailsColumn::Date); },
                QStringLiteral("date sort"));
            check(m_pane->detailsModel()->sortDirection() == -before, QStringLiteral("the date sort flipped"));
        }
        row(QStringLiteral("Browser: date heading sort flip at All (%1 rows)").arg(allRows),
            flip,
            flipDrawn,
            QStringLiteral("< 100 ms"));

        // One type-ahead key in the title list at All, each a first letter
        // (as after the type-ahead's pause), each to another title.
        // "All" in row 0 would take its own first letter.
        QStringList letters { m_pane->titleModel()->nameAt(0).left(1).toLower() };
        for (int r = 1; r < m_pane->titleModel()->rowCount(); ++r) {
            const QString first = m_pane->titleModel()->nameAt(r).left(1).toLower();
            if (!first.isEmpty() && first.at(0) >= QLatin1Char('a') && first.at(0) <= QLatin1Char('z')
                && !letters.contains(first)) {
                letters.append(first);
            }
        }
        letters.removeFirst();
        // The parts before may have left another window active.
        m_desktop->window()->activateWindow();
        titles->setFocus();
        settle();
        check(QApplication::focusWidget() == titles, QStringLiteral("the title list has the focus"));
        Samples key, keyDrawn;
        for (int i = 0; i < std::max(samples, int(letters.size())); ++i) {
            const QString letter = letters.at(i % letters.size());
            m_pane->keys().TableNavTimerClear_Action();
            const int before = BrowserViews::ListIndex(titles);
            timeFill(
                &key,
                &keyDrawn,
                [&] {
                    QKeyEvent press(
                        QEvent::KeyPress, Qt::Key_A + (letter.at(0).unicode() - 'a'), Qt::NoModifier, letter);
                    QCoreApplication::sendEvent(titles, &press);
                },
                QStringLiteral("type-ahead"));
            const int now = BrowserViews::ListIndex(titles);
            check(now != before && m_pane->titleModel()->nameAt(now).startsWith(letter, Qt::CaseInsensitive),
                  QStringLiteral("type-ahead \"%1\" selected a title").arg(letter));
        }
        row(QStringLiteral("Browser: one type-ahead key in the title list at All"),
            key,
            keyDrawn,
            QStringLiteral("< 100 ms"));
    }

    // Selects the details row and waits until its note is the current note.
    bool showRow(int row, Samples* shown, Samples* drawn)
    {
        MainWindow* window = m_desktop->window();
        const QString path = m_pane->detailsModel()->cellText(row, DetailsColumn::Path);
        QElapsedTimer clock;
        clock.start();
        select(m_pane->detailsTable(), row);
        while (window->CurrentFilePath().compare(path, Qt::CaseInsensitive) != 0 && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const double at = msSince(clock, 0);
        settle();
        const bool ok = window->CurrentFilePath().compare(path, Qt::CaseInsensitive) == 0;
        check(ok, QStringLiteral("row %1 shown (%2)").arg(row).arg(path));
        if (ok && shown) {
            shown->add(at);
            drawn->add(msSince(clock, 0));
        }
        return ok;
    }

    QString nativePath(const QString& stored) const
    {
        return m_desktop->app()->QuillmarDocsPath + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    void preview()
    {
        m_pane->PopulateInitialState(true);
        settle();
        DetailsTableModel* model = m_pane->detailsModel();
        const int rows = model->rowCount();
        // Rows spread over the table, one after another.
        Samples note, noteDrawn;
        const int steps = std::min(rows, 61);
        for (int i = 0; i < steps; ++i) {
            showRow(steps < 2 ? 0 : int(qint64(i) * (rows - 1) / (steps - 1)), &note, &noteDrawn);
        }
        row(QStringLiteral("Preview: row selected to note shown (median of %1 notes)").arg(note.values.size()),
            note,
            noteDrawn,
            QStringLiteral("≤ 50 ms"));

        // The largest note file among the notes with attachments.
        int largestRow = -1;
        qint64 largestBytes = 0;
        for (int r = 0; r < rows; ++r) {
            const dObjectPtr entry = model->entryAt(r);
            if (entry && entry->hasAttachments) {
                const qint64 bytes = QFileInfo(nativePath(entry->Path)).size();
                if (bytes > largestBytes) {
                    largestBytes = bytes;
                    largestRow = r;
                }
            }
        }
        if (largestRow >= 0) {
            const int other = largestRow == 0 ? 1 : 0;
            Samples big, bigDrawn;
            for (int i = 0; i < std::max(5, m_runs * 2 + 1); ++i) {
                showRow(other, nullptr, nullptr);
                showRow(largestRow, &big, &bigDrawn);
            }
            const NoteItem* shown = m_desktop->window()->CurrentNoteItem();
            row(QStringLiteral("Preview: the corpus's largest note with attachments (%1 KB text, %2 attachments)")
                    .arg(shown ? shown->Note.toUtf8().size() / 1024.0 : 0, 0, 'f', 1)
                    .arg(shown ? shown->AttachmentPaths.size() : 0),
                big,
                bigDrawn,
                QStringLiteral("≤ 150 ms"));
        }
        heavyNote();
    }

    // The shown note's text with " bench" added at its end, or taken away
    // again, saved as File > Save saves it; true when the save went through
    // and the note stayed the shown one.
    bool saveShown(bool add, Samples* saved, Samples* drawn)
    {
        MainWindow* window = m_desktop->window();
        const QString path = window->CurrentFilePath();
        QTextCursor caret(window->controls().theNotes->document());
        caret.movePosition(QTextCursor::End);
        if (add) {
            caret.insertText(QStringLiteral(" bench"));
        } else {
            caret.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 6);
            caret.removeSelectedText();
        }
        // As the key handler marks a typed edit.
        window->shownNote()->isNoteDirty = true;
        window->shownNote()->KeyDownByUser = true;
        QElapsedTimer clock;
        clock.start();
        const PreviewSink::FlushResult result = window->previewPane()->editing().saveEdits();
        const double at = msSince(clock, 0);
        settle();
        const bool ok = result == PreviewSink::FlushResult::Saved && !window->shownNote()->isNoteDirty
            && window->CurrentFilePath().compare(path, Qt::CaseInsensitive) == 0;
        check(ok, QStringLiteral("save of %1").arg(path));
        if (ok && saved) {
            saved->add(at);
            drawn->add(msSince(clock, 0));
        }
        return ok;
    }

    // The preview's whole save: an edit of the shown note saved as File > Save
    // saves it, from the command to the note shown again (the note file
    // written and read back, the index changed in memory and handed to its
    // background writer, the lists brought up to date), and with the redraw
    // that follows. Runs add a word and take it away again in turn.
    void saves()
    {
        m_pane->PopulateInitialState(true);
        settle();
        if (!showRow(0, nullptr, nullptr)) {
            return;
        }
        Samples save, saveDrawn;
        for (int run = 0; run < std::max(4, m_runs * 2); ++run) {
            if (!saveShown(run % 2 == 0, &save, &saveDrawn)) {
                return;
            }
        }
        row(QStringLiteral("Save: an edited preview note saved, the lists refilled and the note shown again"),
            save,
            saveDrawn,
            QStringLiteral("the preview's whole save ≤ 25 ms, redraw included"));

        // Notes further down: the saved note's row moves to the top. The
        // second save, untimed, takes the word away again.
        Samples moved, movedDrawn;
        const int rows = m_pane->detailsModel()->rowCount();
        for (int run = 0; run < std::max(3, m_runs) && rows > 1; ++run) {
            const int shown = 1 + int(qint64(run + 1) * (rows - 1) / (std::max(3, m_runs) + 1));
            if (!showRow(shown, nullptr, nullptr) || !saveShown(true, &moved, &movedDrawn)
                || !saveShown(false, nullptr, nullptr)) {
                return;
            }
        }
        row(QStringLiteral("Save: a preview note further down saved, its row moving to the top"),
            moved,
            movedDrawn,
            QStringLiteral("the preview's whole save ≤ 25 ms, redraw included"));

        // The same with a persistent index on every cell of the table, as a
        // screen reader holds them once it has read the whole table. They are
        // made once (not timed) and checked after each save: each still on
        // its cell.
        Samples held, heldDrawn;
        QAbstractItemModel* shownModel = m_pane->detailsTable()->model();
        const int columns = shownModel->columnCount();
        std::vector<QPersistentModelIndex> cells;
        cells.reserve(std::size_t(rows) * std::size_t(columns));
        for (int r = 0; r < shownModel->rowCount(); ++r) {
            for (int c = 0; c < columns; ++c) {
                cells.emplace_back(shownModel->index(r, c));
            }
        }
        settle();
        for (int run = 0; run < std::max(3, m_runs) && rows > 1; ++run) {
            const int shown = 1 + int(qint64(run + 1) * (rows - 1) / (std::max(3, m_runs) + 1));
            if (!showRow(shown, nullptr, nullptr)) {
                return;
            }
            const bool saved = saveShown(true, &held, &heldDrawn);
            bool inPlace = true;
            for (std::size_t i = 0; i < cells.size() && inPlace; ++i) {
                inPlace = cells[i].row() == int(i / std::size_t(columns));
            }
            check(inPlace, QStringLiteral("every held cell on its row after the save"));
            if (!saved || !inPlace || !saveShown(false, nullptr, nullptr)) {
                return;
            }
        }
        cells.clear();
        row(QStringLiteral(
                "Save: a preview note further down saved, its row moving to the top, with %L1 × %2 persistent "
                "indexes held")
                .arg(rows)
                .arg(columns),
            held,
            heldDrawn,
            QStringLiteral("≤ 25 ms, as without them"));
    }

    // A 20 KB note with ten attachments, written beside the corpus's notes for
    // the run and put into the window's index only; all of it goes again.
    void heavyNote()
    {
        App& app = *m_desktop->app();
        IndexObject* index = m_desktop->window()->loading().thisIndex();
        const QString docs = app.QuillmarDocsPath;
        NoteItem source;
        source.Category = m_pane->categoryModel()->nameAt(1);
        source.Title = QStringLiteral("Benchmark preview note");
        source.Kind = QStringLiteral("Quillmar");
        source.CreationDateNum = QStringLiteral("2026-05-02 09:00:00");
        source.ModDateNum = source.CreationDateNum;
        QString text;
        for (int line = 0; text.size() < 20 * 1024; ++line) {
            text += QStringLiteral("Line %1 of the benchmark's large note, written to fill twenty kilobytes of text.\r")
                        .arg(line);
        }
        source.Note = text.left(20 * 1024);
        source.DisplayName = NoteRecordBuilder::displayNameOf(source.Note);
        NoteItem plain = NoteRecordBuilder::fromRecord(source, 0, false);
        plain.SearchString = Abstract(plain.Note);
        NoteFiling::Placement placement;
        QString error;
        if (!NoteFiling::place(plain, { docs, QString(), true, true }, &placement, &error)) {
            check(false, QStringLiteral("heavy note placed: ") + error);
            return;
        }
        const QString titleFolder = nativePath(placement.noteFolder);
        check(!QFileInfo::exists(titleFolder), QStringLiteral("the heavy note's folder is new"));
        plain.Path = placement.targetPath;
        plain.FileName = placement.fileName;
        QStringList names;
        for (int a = 0; a < 10; ++a) {
            const QString name = QStringLiteral("attachment-%1.pdf").arg(a);
            const QString stored = placement.attachmentsFolder + QLatin1Char(':') + name;
            names.append(name);
            plain.AttachmentPaths.append(stored);
            plain.AttachmentPathKinds.append(QStringLiteral("0"));
            plain.AttachmentFlags.append(QString());
            QDir().mkpath(QFileInfo(nativePath(stored)).absolutePath());
            QFile file(nativePath(stored));
            check(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096,
                  QStringLiteral("attachment written"));
        }
        plain.AttachmentNames = names.join(QLatin1Char(':'));
        plain.SearchString = NoteSearchText::build(plain);
        NoteFileWriter::Options options;
        options.writtenAt = QDateTime(QDate(2026, 5, 2), QTime(9, 0));
        {
            QDir().mkpath(QFileInfo(nativePath(plain.Path)).absolutePath());
            QFile file(nativePath(plain.Path));
            const QByteArray bytes = NoteFileWriter::document(plain, options);
            check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                  QStringLiteral("heavy note written"));
        }
        const std::optional<NoteItem> stored = m_pane->MakeNoteItemFromXML(plain.Path, true);
        check(stored.has_value(), QStringLiteral("heavy note read back"));
        if (stored) {
            NoteItem indexed = *stored;
            indexed.Path = plain.Path;
            check(index->IndexNote(indexed, &error), QStringLiteral("heavy note indexed: ") + error);
            m_pane->PopulateInitialState(true);
            settle();
            const int heavyRow = m_pane->detailsModel()->rowOfPath(plain.Path);
            check(heavyRow >= 0, QStringLiteral("heavy note listed"));
            if (heavyRow >= 0) {
                const int other = heavyRow == 0 ? 1 : 0;
                Samples heavy, heavyDrawn;
                for (int i = 0; i < std::max(5, m_runs * 2 + 1); ++i) {
                    showRow(other, nullptr, nullptr);
                    showRow(heavyRow, &heavy, &heavyDrawn);
                }
                const NoteItem* shown = m_desktop->window()->CurrentNoteItem();
                check(shown && shown->AttachmentPaths.size() == 10, QStringLiteral("ten attachments shown"));
                row(QStringLiteral("Preview: a 20 KB note with ten attachments"),
                    heavy,
                    heavyDrawn,
                    QStringLiteral("≤ 150 ms"));
                showRow(other, nullptr, nullptr);
            }
            index->RemoveNote(plain.Path, &error);
        }
        QDir(titleFolder).removeRecursively();
        check(!QFileInfo::exists(titleFolder), QStringLiteral("the heavy note went again"));
    }

    // A word typed into the search field, key by key as the user types it,
    // and the deferred search run as its timer fires; then the field emptied
    // again (not timed).
    void search()
    {
        MainWindow* window = m_desktop->window();
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("SearchField"));
        auto* timer = window->findChild<QTimer*>(QStringLiteral("SearchTimer"));
        check(field && timer, QStringLiteral("the search field and its timer"));
        if (!field || !timer) {
            return;
        }
        const int samples = std::max(5, m_runs * 2 + 1);
        m_pane->PopulateInitialState(true);
        settle();
        const QString word = BenchCorpus::markerOne();
        Samples typed, searched, searchedDrawn;
        int found = 0;
        for (int i = 0; i < samples; ++i) {
            field->setFocus();
            settle();
            QElapsedTimer clock;
            clock.start();
            typeSearch(window, word);
            typed.add(msSince(clock, 0));
            check(timer->isActive(), QStringLiteral("typing scheduled the search"));
            timeFill(
                &searched, &searchedDrawn, [&] { runDeferredSearch(window); }, QStringLiteral("search"));
            found = m_pane->detailsModel()->rowCount();
            check(found > 0 && field->text() == word, QStringLiteral("the search found notes"));
            // Typing time joins the refill for the figure.
            searched.values.last() += typed.values.last();
            searchedDrawn.values.last() += typed.values.last();
            field->selectAll();
            press(field, Qt::Key_Backspace, QString());
            timer->stop();
            settle();
            check(field->text().isEmpty(), QStringLiteral("the search field emptied"));
        }
        err() << "search: typing \"" << word << "\" (" << word.size() << " keys) " << typed.median()
              << " ms (median)\n";
        row(QStringLiteral("Search: \"%1\" typed and the deferred search's refill (%2 rows)").arg(word).arg(found),
            searched,
            searchedDrawn,
            QStringLiteral("< 100 ms"));

        slider();
        openNoteFile();
    }

    // The status slider, Open to All and back. Writes nothing.
    void slider()
    {
        QuillmarControls* strip = m_desktop->window()->controls().TopControls;
        const int samples = std::max(5, m_runs * 2 + 1);
        m_pane->PopulateInitialState(true);
        settle();
        check(strip->GetStatus() == 0, QStringLiteral("the browser shows Open notes"));
        Samples toAll, toAllDrawn, toOpen, toOpenDrawn;
        int allRows = 0;
        int openRows = 0;
        int fills = 0;
        for (int i = 0; i < samples; ++i) {
            fills = timeFill(
                &toAll, &toAllDrawn, [&] { strip->CallEvent_StatusSliderChanged(3 + 1); }, QStringLiteral("to All"));
            allRows = m_pane->detailsModel()->rowCount();
            check(strip->GetStatus() == 3, QStringLiteral("the slider at All"));
            timeFill(
                &toOpen, &toOpenDrawn, [&] { strip->CallEvent_StatusSliderChanged(0 + 1); }, QStringLiteral("to Open"));
            openRows = m_pane->detailsModel()->rowCount();
            check(strip->GetStatus() == 0 && openRows < allRows, QStringLiteral("the slider back at Open"));
        }
        err() << "status slider: " << fills << " fills or sorts of the details table for one move to All\n";
        row(QStringLiteral("Status slider: Open to All (%1 rows)").arg(allRows),
            toAll,
            toAllDrawn,
            QStringLiteral("< 100 ms"));
        row(QStringLiteral("Status slider: All to Open (%1 rows)").arg(openRows),
            toOpen,
            toOpenDrawn,
            QStringLiteral("< 100 ms"));
    }

    // A note file from outside the notes folder, opened: it is filed as a new
    // note (written, and its entry added to the index file), then shown and
    // selected.
    void openNoteFile()
    {
        MainWindow* window = m_desktop->window();
        IndexObject* index = window->loading().thisIndex();
        auto* opener = window->findChild<NoteFileOpener*>(QStringLiteral("NoteFileOpener"));
        check(opener, QStringLiteral("the window's note file opener"));
        if (!opener) {
            return;
        }
        const QString indexPath = window->loading().store()->indexFilePath();
        QFile indexFile(indexPath);
        const QByteArray indexBefore = indexFile.open(QIODevice::ReadOnly) ? indexFile.readAll() : QByteArray();
        indexFile.close();
        check(!indexBefore.isEmpty(), QStringLiteral("the index file read"));
        QTemporaryDir outside;
        const QString category = m_pane->categoryModel()->nameAt(1);
        QStringList filed;
        QStringList folders;
        Samples opened, openedDrawn;
        const int samples = std::max(5, m_runs * 2 + 1);
        for (int i = 0; i < samples; ++i) {
            NoteItem source;
            source.Category = category;
            source.Title = QStringLiteral("Benchmark opened note %1").arg(i);
            source.Kind = QStringLiteral("Quillmar");
            source.CreationDateNum = QStringLiteral("2026-05-02 09:00:00");
            source.ModDateNum = source.CreationDateNum;
            source.Note = QStringLiteral("A note handed over from outside the notes folder.\rSecond line.");
            source.DisplayName = NoteRecordBuilder::displayNameOf(source.Note);
            NoteItem plain = NoteRecordBuilder::fromRecord(source, 0, false);
            plain.SearchString = NoteSearchText::build(plain);
            plain.Path = QStringLiteral(":%1:%2:Opened.Quillmo").arg(category, source.Title);
            const QString file = outside.filePath(QStringLiteral("Opened %1.Quillmo").arg(i));
            {
                QFile out(file);
                const QByteArray bytes = NoteFileWriter::document(plain, {});
                check(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size(),
                      QStringLiteral("outside note written"));
            }
            const QString titleFolder = nativePath(QStringLiteral(":%1:%2").arg(category, source.Title));
            check(!QFileInfo::exists(titleFolder), QStringLiteral("the opened note's folder is new"));
            folders.append(titleFolder);
            m_pane->PopulateInitialState(true);
            settle();
            const int before = index->pathsList().size();
            QElapsedTimer clock;
            clock.start();
            opener->OpenThisFile(file);
            opened.add(msSince(clock, 0));
            settle();
            openedDrawn.add(msSince(clock, 0));
            const QString shown = window->CurrentFilePath();
            const bool ok = index->pathsList().size() == before + 1
                && shown.startsWith(plain.Path.section(QLatin1Char(':'), 0, 2));
            check(ok, QStringLiteral("note file %1 opened as a new note (%2)").arg(i).arg(shown));
            if (ok) {
                filed.append(shown);
            }
        }
        row(QStringLiteral("Opening a note file from outside (filed as a new note, shown and selected)"),
            opened,
            openedDrawn,
            QString());
        // Everything the openings added goes again.
        m_pane->PopulateInitialState(true);
        settle();
        QString error;
        for (const QString& path : filed) {
            index->RemoveNote(path, &error);
        }
        for (const QString& folder : folders) {
            QDir(folder).removeRecursively();
        }
        // The openings' index writes run in the background: they land first.
        if (NoteStore* store = m_desktop->window()->loading().store()) {
            store->waitForIndexWrites();
        }
        QSaveFile restore(indexPath);
        check(restore.open(QIODevice::WriteOnly) && restore.write(indexBefore) == indexBefore.size()
                  && restore.commit(),
              QStringLiteral("the index file put back"));
        m_pane->PopulateInitialState(true);
        settle();
    }

    void run()
    {
        if (runs("startup")) {
            startup();
        }
        if (runs("quit")) {
            quit();
        }
        if (runs("memory")) {
            memory();
        }
        if (runs("search")) {
            if (!openWindow()) {
                return;
            }
            search();
            check(m_desktop->dialogs().notices.isEmpty(),
                  QStringLiteral("dialogs: ") + m_desktop->dialogs().notices.join(QStringLiteral(" | ")));
            m_desktop.reset();
        }
        if (m_only == QLatin1String("slider")) {
            if (!openWindow()) {
                return;
            }
            slider();
            check(m_desktop->dialogs().notices.isEmpty(),
                  QStringLiteral("dialogs: ") + m_desktop->dialogs().notices.join(QStringLiteral(" | ")));
            m_desktop.reset();
        }
        if (runs("browser") || runs("preview") || runs("save") || runs("prefs") || runs("themes")) {
            if (!openWindow()) {
                return;
            }
            if (runs("prefs")) {
                preferences();
            }
            if (runs("themes")) {
                themes();
            }
            if (runs("browser")) {
                browser();
            }
            if (runs("preview")) {
                preview();
            }
            if (runs("save")) {
                saves();
            }
            check(m_desktop->dialogs().notices.isEmpty(),
                  QStringLiteral("dialogs: ") + m_desktop->dialogs().notices.join(QStringLiteral(" | ")));
        }
    }

    // Edit > Preferences... to its window shown, over the whole index: the
    // window reads only the settings, so the notes' number should not count.
    void preferences()
    {
        Samples shown, drawn;
        MainWindow* window = m_desktop->window();
        QAction* item = m_desktop->app()->menuBar()->findItem(MenuCommand::EditPreferences);
        for (int run = 0; run < m_runs; ++run) {
            window->activateWindow();
            settle();
            QElapsedTimer clock;
            clock.start();
            item->trigger();
            const QList<PrefsWindow*> open = window->preferences().openWindows();
            const bool ok = open.size() == 1 && open.first()->isVisible();
            shown.add(msSince(clock, 0));
            settle();
            drawn.add(msSince(clock, 0));
            check(ok, QStringLiteral("Preferences... showed one window"));
            for (PrefsWindow* prefs : open) {
                prefs->close();
            }
            settle();
        }
        row(QStringLiteral("Edit > Preferences... to the window shown"), shown, drawn, QStringLiteral("at once"));
    }

    // Whether the main window and every note window show the theme's colours.
    static bool showsTheme(MainWindow* window, const QList<NoteWindow*>& notes, const WindowThemeObject& theme)
    {
        if (window->centralWidget()->palette().color(QPalette::Window) != theme.WindowBackColor
            || window->controls().theCategoryDisplay->palette().color(QPalette::Base) != theme.WindowBackColor) {
            return false;
        }
        for (NoteWindow* note : notes) {
            if (note->centralWidget()->palette().color(QPalette::Window) != theme.WindowBackColor
                || note->controls().theNotes->palette().color(QPalette::Base) != theme.NoteFieldBackColor) {
                return false;
            }
        }
        return true;
    }

    // A theme chosen in the Themes page's pop-up with five note windows open,
    // until every window shows it; "With redraw" adds their repaint. Two user
    // themes of their own colours take turns; they live in memory only.
    void themes()
    {
        Samples chosen, drawn;
        MainWindow* window = m_desktop->window();
        App& app = *m_desktop->app();
        const QString before = app.WindowTheme;
        const QStringList names = { QStringLiteral("Bench Dusk"), QStringLiteral("Bench Dawn") };
        for (int i = 0; i < names.size(); ++i) {
            WindowThemeObject* theme = WindowThemeObject::DuplicateTheme(app, names.at(i));
            check(theme != nullptr, QStringLiteral("the theme %1 was made").arg(names.at(i)));
            if (!theme) {
                return;
            }
            theme->WindowBackColor = QColor(40 + 100 * i, 60, 80);
            theme->NoteFieldBackColor = QColor(200, 180 - 100 * i, 160);
        }
        QList<NoteWindow*> notes;
        for (int i = 0; i < 5; ++i) {
            NoteWindow* note = window->noteWindows().NewNote_Preface();
            note->show();
            notes.append(note);
        }
        settle();
        check(app.GetAllOpenNoteWindodws().size() == 5, QStringLiteral("five note windows open"));
        PrefsWindow* prefs = window->preferences()._EditPreferences_Action();
        prefs->GoToPage(PrefsPages::Themes);
        settle();
        auto* chooser = prefs->findChild<QComboBox*>(QStringLiteral("ThemeName"));
        for (int run = 0; run < m_runs * 2; ++run) {
            const QString name = names.at(run % 2);
            const int row = chooser->findText(name);
            QElapsedTimer clock;
            clock.start();
            chooser->setCurrentIndex(row);
            chosen.add(msSince(clock, 0));
            settle();
            drawn.add(msSince(clock, 0));
            const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(app), name);
            check(row >= 0 && app.WindowTheme == name && theme && showsTheme(window, notes, *theme),
                  QStringLiteral("every window shows %1").arg(name));
        }
        prefs->close();
        for (NoteWindow* note : notes) {
            note->close();
        }
        for (const QString& name : names) {
            WindowThemeObject::DeleteTheme(app, name);
        }
        app.WindowTheme = before;
        window->previewPane()->ManagePreviewPaneAndColors(false, false);
        settle();
        row(QStringLiteral("Preferences: a theme chosen, the main window and five note windows recoloured"),
            chosen,
            drawn,
            QStringLiteral("at once"));
    }

    void print() const
    {
        QTextStream out(stdout);
        out << "| Figure | Median | Slowest | With redraw | Target |\n|---|---:|---:|---:|---|\n";
        for (const QString& line : m_rows) {
            out << line << '\n';
        }
        if (!m_memoryTable.isEmpty()) {
            out << '\n' << m_memoryTable;
        }
    }

    bool failed() const { return m_failed; }

private:
    QString m_corpus;
    int m_runs;
    QString m_only;
    std::unique_ptr<Desktop> m_desktop;
    BrowserPane* m_pane = nullptr;
    QStringList m_rows;
    QString m_memoryTable;
    bool m_failed = false;
};

// One quit as the program's entry runs it: the window opened on the corpus
// with the single-instance socket listening, then File > Quit, the event
// loop left through the application's quitting, and everything torn down in
// the entry's order. Prints when the window hid and the throwaway folder.
int quitOnce(const QString& corpus)
{
    qint64 hiddenAt = -1;
    QString folder;
    {
        Desktop desktop(corpus);
        desktop.keepFolder();
        folder = desktop.folder();
        SingleInstance instance(QDir(folder).filePath(QStringLiteral("quillmar-bench")));
        QString error;
        if (!desktop.linked() || !instance.listen(&error) || !startUp(desktop).ok) {
            err() << "the window did not open on the corpus " << error << '\n';
            return 1;
        }
        App* app = desktop.app();
        HideWatch watch;
        desktop.window()->installEventFilter(&watch);
        QObject::connect(app, &App::quitting, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QTimer::singleShot(0, app, [app] { app->menuBar()->findItem(QStringLiteral("FileQuit"))->trigger(); });
        QCoreApplication::exec();
        hiddenAt = watch.hiddenAt;
        desktop.window()->removeEventFilter(&watch);
        QTextStream(stdout) << hiddenAt << ' ' << folder << Qt::endl;
    }
    return hiddenAt > 0 ? 0 : 1;
}

// The process at rest after a step: the posted work run, the pool's work
// (the heap handed back, lists let go of) done, the idle pool threads gone
// and the heap handed back once more, as a user's program sits after it.
ProcessMemory restingMemory()
{
    settle();
    QThreadPool::globalInstance()->waitForDone(60000);
    QEventLoop idle;
    QTimer::singleShot(HeapRelease::kIdleThreadMs + HeapRelease::kAfterLeaving + 500, &idle, &QEventLoop::quit);
    idle.exec();
    QThreadPool::globalInstance()->waitForDone(60000);
    settle();
    return processMemory();
}

// One start as the program's entry runs it, measured when the load has
// ended with the list filled, then after one search, then after a rebuild of
// the index (which writes the corpus's index file anew, as bench_index's
// does). Prints the figures.
int memoryOnce(const QString& corpus)
{
    Desktop desktop(corpus);
    if (!desktop.linked() || !startUp(desktop).ok) {
        err() << "the window did not open on the corpus\n";
        return 1;
    }
    MainWindow* window = desktop.window();
    const int rows = window->browserPane()->detailsModel()->rowCount();
    const ProcessMemory loaded = restingMemory();
    // QUILLMAR_BENCH_HEAP_PROFILE=1 ends the process here, nothing torn down,
    // so that a heap profiler's memory not freed is what the program holds
    // now; =2 prints the allocator's own account on stderr first, =3 the
    // kernel's account of every mapping (/proc/self/smaps).
    if (const int profile = qEnvironmentVariableIntValue("QUILLMAR_BENCH_HEAP_PROFILE")) {
        if (profile == 2) {
            malloc_info(0, stderr);
        } else if (profile == 3) {
            QFile maps(QStringLiteral("/proc/self/smaps"));
            if (maps.open(QIODevice::ReadOnly)) {
                const QByteArray all = maps.readAll();
                std::fwrite(all.constData(), 1, std::size_t(all.size()), stderr);
            }
        }
        QTextStream(stdout) << loaded.resident << Qt::endl;
        std::_Exit(0);
    }
    if (!typeSearch(window, BenchCorpus::markerOne())) {
        err() << "no search field\n";
        return 1;
    }
    runDeferredSearch(window);
    if (window->browserPane()->detailsModel()->rowCount() <= 0) {
        err() << "the search found nothing\n";
        return 1;
    }
    const ProcessMemory searched = restingMemory();

    IndexUpkeep* upkeep = window->loading().upkeep();
    QEventLoop rebuilt;
    bool replaced = false;
    QObject::connect(upkeep, &IndexUpkeep::rebuildFinished, &rebuilt, [&](bool done) {
        replaced = done;
        rebuilt.quit();
    });
    if (!upkeep->RebuildIndexFile(false)) {
        err() << "the rebuild did not start\n";
        return 1;
    }
    if (upkeep->isIndexRebuilding()) {
        rebuilt.exec();
    }
    if (!replaced) {
        err() << "the rebuild did not replace the index\n";
        return 1;
    }
    const ProcessMemory afterRebuild = restingMemory();

    QTextStream out(stdout);
    for (const qint64 value : loaded.fields() + searched.fields() + afterRebuild.fields()) {
        out << value << ' ';
    }
    out << rows << Qt::endl;
    return 0;
}

// The index file loaded alone in a fresh process, as bench_index measures
// it but with the notes locked, as the window holds them: what the allocator
// and the resident size grew by, and the file's size.
int indexMemoryOnce(const QString& corpus)
{
    const QString indexPath = corpus + QLatin1Char('/') + indexFileName();
    malloc_trim(0);
    const ProcessMemory before = processMemory();
    const BenchIndexLoad::Loaded alone
        = BenchIndexLoad::load(indexPath, corpus + QLatin1Char('/') + QString(kDocumentsFolderName), nullptr);
    malloc_trim(0);
    const ProcessMemory after = processMemory();
    QTextStream(stdout) << (after.inUse + after.slabs - before.inUse - before.slabs) << ' '
                        << (after.resident - before.resident) << ' ' << QFileInfo(indexPath).size() << Qt::endl;
    return alone.ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's entry starts.
    HeapRelease::configure();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmar"));
    QApplication::setOrganizationName(QStringLiteral("Quillmar"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        err() << "usage: bench_mainwindow <home folder> [--runs=N]"
                 " [--only=startup|browser|preview|save|prefs|themes|search|slider|quit|memory]\n";
        return 2;
    }
    const QString corpus = QDir(args.at(1)).absolutePath();
    if (!QFileInfo::exists(corpus + QLatin1Char('/') + QString(kDocumentsFolderName))) {
        err() << "no corpus at " << corpus << " (run bench_corpus first)\n";
        return 1;
    }
    if (args.contains(QStringLiteral("--startup-once"))) {
        Desktop desktop(corpus);
        if (!desktop.linked()) {
            err() << "could not link the corpus into the throwaway desktop\n";
            return 1;
        }
        const StartupTimes times = startUp(desktop);
        QTextStream(stdout) << times.shown << ' ' << times.loaded << ' ' << times.pauseAfterShown << ' '
                            << times.pauseBeforeShown << ' ' << times.rows << '\n';
        return times.ok ? 0 : 1;
    }
    if (args.contains(QStringLiteral("--quit-once"))) {
        return quitOnce(corpus);
    }
    if (args.contains(QStringLiteral("--memory-once"))) {
        return memoryOnce(corpus);
    }
    if (args.contains(QStringLiteral("--index-memory-once"))) {
        return indexMemoryOnce(corpus);
    }
    int runs = 5;
    QString only;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--runs="))) {
            runs = std::max(1, arg.mid(7).toInt());
        } else if (arg.startsWith(QLatin1String("--only="))) {
            only = arg.mid(7);
        }
    }
    Bench bench(corpus, runs, only);
    bench.run();
    bench.print();
    return bench.failed() ? 1 : 0;
}
