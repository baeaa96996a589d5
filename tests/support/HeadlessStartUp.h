#pragma once

#include "UnattendedDialogs.h"
#include "UnavailableIndexRebuild.h"
#include "core/app/FilePaths.h"
#include "core/storage/TempFolder.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoader.h"
#include "core/loading/IndexLoaderView.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/NoteStore.h"
#include "support/NextStart.h"
#include "core/storage/IndexFileName.h"

#include <QDir>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

// Whether start-up finishes or rolls back interrupted operations from the
// operation log. It does: every check fails the test (the loaded index equals
// a rebuild of the folder, every note exactly once, start-up asks nothing, no
// failure reported as success). Set to false, the checks that only the log
// can make hold are counted and printed instead; the check that no bytes are
// lost always fails the test.
constexpr bool kRecoveryByLog = true;

// What a start-up without windows came to.
struct HeadlessStart
{
    bool finished = false; // false: the load never ended
    IndexLoader::Outcome outcome = IndexLoader::Outcome::Canceled;
    std::shared_ptr<IndexObject> index; // the index the main window would show
    bool needsRebuild = false; // saves would be refused until a rebuild
    QStringList questions; // every question start-up asked (all got "Cancel")
    QStringList notices;
    QStringList indexErrors;
};

namespace HeadlessStartUpDetail {

// The main window as the loader sees it: it keeps the installed index.
class View : public IndexLoaderView
{
public:
    std::shared_ptr<IndexObject> index;
    bool needsRebuild = false;

    void setIndexLoading(bool) override { }
    void setSplashProgress(const QString&, int, int) override { }
    void installIndex(std::shared_ptr<IndexObject> installed) override { index = std::move(installed); }
    void populateInitialState() override { }
    void closeSplash() override { }
    void showMainWindow() override { }
    void showLoadBar(int) override { }
    void setLoadBarValue(int) override { }
    void hideLoadBar() override { }
    void refillKeepingPlace() override { }
    void runStartupFollowUps(std::function<void()> done) override { done(); }
    void setIndexNeedsRebuild(bool needed) override { needsRebuild = needed; }
    void openDocument(const QString&) override { }
};

} // namespace HeadlessStartUpDetail

// What start-up does with the notes home folder before the index is shown,
// without a window: the housekeeping of the main window's opening, then the
// index load through the core loader, which ends with the recovery offer.
// Nobody answers: a question (the rebuild question, the recovery offer) gets
// its cancel answer, which leaves every file as it is, and is recorded.
// ops, given, are the file operations of that start (a folder that refuses
// changes); the system's otherwise. calendar, given, is the user's
// calendars, which the start finishes the sends to that a run left.
inline HeadlessStart headlessStartUp(const QString& homePath,
                                     const IndexCipher* cipher,
                                     FileOps* ops = nullptr,
                                     CalendarExchange* calendar = nullptr)
{
    const QString docsPath = QDir(homePath).filePath(kDocumentsFolderName);
    // A new process: its own store on the folder.
    NextProcessFileOps system;
    FileOps& files = ops ? *ops : system;
    NoteStore store(files, docsPath, homePath);

    // As the main window's opening does: loose temporary files go, and so does
    // the temporary file of an index write that a crash interrupted.
    ClearTempFolder(files, homePath, docsPath, 1, false);
    removeWriteLeftovers(files, homePath);

    // ===== OPERATION LOG RECOVERY =====
    // The operation log's start-up recovery runs here, before anything reads
    // the index file: it rolls each unfinished operation forward or back and
    // brings the index file in step with the files the operation touched.
    // The program runs it as the first step of IndexLoader::start (given the
    // store), so the loader below runs it exactly as the program does,
    // once; calling it here as well would hide a loader that stopped doing so.
    // ==================================

    HeadlessStartUpDetail::View view;
    UnattendedDialogs dialogs;
    UnavailableIndexRebuild rebuild;
    IndexLoader loader(view, dialogs, rebuild);
    IndexLoader::Setup setup;
    setup.indexPath = QDir(homePath).filePath(indexFileName());
    setup.docsPath = docsPath;
    setup.store = &store;
    setup.cipher = cipher;
    setup.calendar = calendar;
    if (calendar) {
        // As the main window's loading hands it over.
        setup.takeIntoNote = NoteRewrite::calendarTakeIn(store, dialogs, *calendar);
    }

    HeadlessStart start;
    QSignalSpy finished(&loader, &IndexLoader::finished);
    if (loader.start(setup) && (!finished.isEmpty() || finished.wait(20000))) {
        start.finished = true;
        start.outcome = finished.first().first().value<IndexLoader::Outcome>();
    }
    loader.waitForWorkers();
    start.index = view.index;
    start.needsRebuild = view.needsRebuild;
    start.questions = dialogs.questions;
    start.notices = dialogs.notices;
    start.indexErrors = loader.indexErrors();
    return start;
}
