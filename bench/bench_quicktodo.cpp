// Measures the main window's quick to-do on a corpus made by bench_corpus,
// started as the program starts on a throwaway desktop whose
// Documents/Quillmar is the corpus (a symbolic link):
//  - shown: File > New To-Do on the selected note until its window is shown
//    and drawn;
//  - save: Save in that window until the note is saved, the browser
//    refreshed and the note shown again from its file.
// Each run adds one to-do to the first note of the details table, so run it
// on a copy of the corpus. Prints one Markdown table of medians beside their
// targets. A failed check or any dialog ends with exit code 1.
//
//   bench_quicktodo <corpus copy> [--runs=N]
// (run with QT_QPA_PLATFORM=offscreen.)
#include "BenchDesktop.h"
#include "BenchEventLoop.h"
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/mainwin/MainWindowState.h"
#include "core/prefs/PrefsLocations.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

using BenchEventLoop::median;
using BenchEventLoop::settle;
using BenchEventLoop::waitFor;

using BenchOutput::out;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        err() << "usage: bench_quicktodo <corpus copy> [--runs=N]\n";
        return 2;
    }
    const int runs = std::max(2, BenchOutput::option(args, QStringLiteral("runs"), 5));
    const QString corpus = QDir(args.at(1)).absolutePath();

    QTemporaryDir desktop;
    const std::optional<PrefsLocations> places = corpusDesktop(desktop.path(), corpus);
    if (!places) {
        err() << "cannot link the corpus " << corpus << '\n';
        return 1;
    }
    StartupChain chain;
    chain._Startup();
    App* app = chain.app();
    app->prefsLocations = *places;
    auto silent = std::make_unique<SilentDialogs>();
    SilentDialogs* dialogs = silent.get();
    app->setDialogs(std::move(silent));

    bool opened = false;
    app->Event_Open([&] {
        chain.mainWindow()->Event_Open();
        opened = true;
    });
    MainWindow* window = chain.mainWindow();
    if (!waitFor([&] { return opened && window->state().MainWindowOpen && !window->loading().isLoading(); }, 600000)) {
        err() << "the window did not open with its index loaded\n";
        return 1;
    }
    QTreeView* details = window->browserPane()->detailsTable();
    BrowserViews::selectOnly(details, 0);
    settle();
    if (!window->shownNote()->CurrentNoteItem) {
        err() << "no note shown\n";
        return 1;
    }
    const int rows = details->model()->rowCount();

    MainWindowQuickToDo& command = window->quickToDo();
    QList<double> shown;
    QList<double> saved;
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        const int before = int(window->shownNote()->CurrentNoteItem->ToDos.size());
        QElapsedTimer clock;
        clock.start();
        const bool started = window->handleMenuCommand(MenuCommand::FileNewToDo);
        ExpressToDoWindow* quick = command.shownWindow();
        settle();
        const double shownMs = clock.nsecsElapsed() / 1e6;
        if (!started || !quick || !quick->isVisible()) {
            err() << "run " << run << ": the window did not show\n";
            failed = true;
            break;
        }
        quick->findChild<QPlainTextEdit*>(QStringLiteral("ToDoString"))->setPlainText(QStringLiteral("bench to-do"));
        bool ended = false;
        bool wasSaved = false;
        const QMetaObject::Connection done
            = QObject::connect(&command, &MainWindowQuickToDo::finished, [&](bool savedNow) {
                  ended = true;
                  wasSaved = savedNow;
              });
        clock.restart();
        quick->findChild<QPushButton*>(QStringLiteral("BevelButton1"))->click();
        const bool finishedInTime = waitFor([&] { return ended; }, 60000);
        const double savedMs = clock.nsecsElapsed() / 1e6;
        QObject::disconnect(done);
        const std::optional<NoteItem>& current = window->shownNote()->CurrentNoteItem;
        if (!finishedInTime || !wasSaved || !current || current->ToDos.size() != before + 1) {
            err() << "run " << run << ": the to-do was not saved and shown again\n";
            failed = true;
            break;
        }
        // The first run warms the caches.
        if (run > 0) {
            shown.append(shownMs);
            saved.append(savedMs);
        }
    }
    if (!dialogs->notices.isEmpty()) {
        err() << "dialogs: " << dialogs->notices.join(QStringLiteral(" | ")) << '\n';
        failed = true;
    }
    out() << "| Step (" << rows << " rows listed) | Median | Target |\n|---|---:|---|\n";
    out() << "| File > New To-Do until the window is shown | " << QString::number(median(shown), 'f', 2)
          << " ms | <= 50 ms |\n";
    out() << "| Save until the note is saved and shown again | " << QString::number(median(saved), 'f', 1)
          << " ms | <= 150 ms |\n";
    out().flush();
    return failed ? 1 : 0;
}
