/*
 * Turns a menu command that changes many notes into one BulkJob and clears up after it. run() asks
 * answers() again, then hands the command to a dialog, a worker object or startJob(). startJob()
 * pauses the index writer, holds the note book's announcements and gives the job a step that edits
 * one note. finishJob(), queued from the job's finished signal, undoes both holds, calls the
 * starter's callback and shows the notices. m_job marks the object as busy: canStart() refuses
 * while it is set, so two jobs never share the held state.
 */
#include "gui/mainwin/MainWindowBulk.h"

#include "core/history/KeywordRemoval.h"
#include "core/index/IndexObject.h"
#include "core/notebook/NoteBook.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/ChangeStatusThread.h"
#include "gui/mainwin/GlobalChangeThread.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/ui/dialogs/GlobalCatTitleChange.h"

#include <QAction>
#include <QGuiApplication>
#include <QSet>

namespace {

// The status word a Change Status To item sets; empty for other commands.
QString statusWordOf(MenuCommand command)
{
    switch (command) {
    case MenuCommand::ChangeStatusToOpen:
        return QStringLiteral("Open");
    case MenuCommand::ChangeStatusToClosed:
        return QStringLiteral("Closed");
    case MenuCommand::ChangeStatusToOther:
        return QStringLiteral("Other");
    // handles() takes an empty word to mean that the command is no status change, so a status
    // added above must return a non-empty word.
    default:
        return QString();
    }
}

} // namespace

MainWindowBulk::MainWindowBulk(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

MainWindowBulk::~MainWindowBulk()
{
    // A job never outlives the window it reports to.
    if (m_job) {
        // Cut before the cancel, so a finish signal given off by cancelling cannot reach an object
        // that is being destroyed.
        m_job->disconnect(this);
        m_job->cancel();
    }
}

bool MainWindowBulk::handles(MenuCommand command) const
{
    return command == MenuCommand::EditCategoryTitleChange || command == MenuCommand::EditToggleFlag
        || !statusWordOf(command).isEmpty();
}

bool MainWindowBulk::canStart() const
{
    const MainWindowState& state = m_window.state();
    // startJob() asks this again, because the state can change between enabling a menu item and
    // starting its job, for instance while the title change dialog is open.
    return !m_job && m_window.loading().store() && m_window.loading().thisIndex() && !state.isIndexLoading
        && !state.isIndexRebuilding && !m_window.loading().indexNeedsRebuild();
}

bool MainWindowBulk::answers(MenuCommand command) const
{
    if (!handles(command) || !canStart()) {
        return false;
    }
    // An empty index too: the dialog then has no names to offer.
    if (command == MenuCommand::EditCategoryTitleChange) {
        BrowserPane* browser = m_window.browserPane();
        // Refused only when a browser exists and its strip is in the to-do state; without a
        // browser the command stays available.
        return !(browser && browser->strip().GetToDoState());
    }
    // Without a browser the list is empty, so the flag and status commands are refused then too.
    return !selectedPaths().isEmpty();
}

bool MainWindowBulk::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    if (command == MenuCommand::EditCategoryTitleChange) {
        EditCategoryTitleChange();
    } else if (command == MenuCommand::EditToggleFlag) {
        ToggleFlags();
    } else {
        // Only the status commands are left here, since answers() has already turned away whatever
        // handles() does not list.
        ChangeStatus(statusWordOf(command));
    }
    return true;
}

QStringList MainWindowBulk::selectedPaths() const
{
    // A to-do view's date group rows name no note; a note with several
    // to-dos is changed once.
    const BrowserPane* browser = m_window.browserPane();
    return browser ? browser->shownNotes().rowNotes() : QStringList();
}

void MainWindowBulk::EditCategoryTitleChange()
{
    BrowserPane* browser = m_window.browserPane();
    const IndexObject* index = m_window.loading().thisIndex();
    GlobalCatTitleChange::Setup setup;
    setup.index = index;
    if (browser) {
        setup.selectedCategory = browser->selectedName(browser->categoryTable());
        setup.selectedTitle = browser->selectedName(browser->titleTable());
    }
    // Entries in eDItems are taken as the sign that encrypted notes are hidden; RemoveKeywords()
    // uses the same test.
    setup.encryptedNotesHidden = index && !index->eDItems().isEmpty();
    auto* dialog = new GlobalCatTitleChange(setup, m_app.dialogs(), &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog,
            &GlobalCatTitleChange::changesConfirmed,
            this,
            [this](const QString& oldCat, const QString& oldTitle, const QString& newCat, const QString& newTitle) {
                auto worker = std::make_unique<GlobalChangeThread>(*this, m_window, m_app);
                worker->oldCat = oldCat;
                worker->oldTitle = oldTitle;
                worker->newCat = newCat;
                worker->newTitle = newTitle;
                // A worker whose Run() returns false is deleted on leaving this lambda. Otherwise
                // m_runner keeps it alive until finishJob() takes it.
                if (worker->Run()) {
                    m_runner = std::move(worker);
                }
            });
    // Closed by Cancel and by a confirmed Replace alike.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // open() returns at once, so the answer comes only through the signal connected above.
    dialog->open();
}

void MainWindowBulk::ChangeStatus(const QString& word)
{
    auto worker = std::make_unique<ChangeStatusThread>(*this, m_window);
    // The selection is read once, here; rows selected later do not join the job.
    worker->pathList = selectedPaths();
    worker->item = word;
    if (worker->Run()) {
        m_runner = std::move(worker);
    }
}

void MainWindowBulk::ToggleFlags()
{
    BrowserPane* browser = m_window.browserPane();
    if (!browser) {
        return;
    }
    // Each note's flag is inverted, not all set alike.
    QHash<QString, bool> wanted;
    QStringList paths;
    const IndexObject* index = m_window.loading().thisIndex();
    // The new values are worked out from the index before the job starts. With A flagged and B
    // not, wanted holds A false and B true, and the job's step only looks them up.
    for (const QString& path : selectedPaths()) {
        const int at = index ? index->GetPathIndex(path) : -1;
        const dObjectPtr entry = at >= 0 ? index->dList().value(at) : dObjectPtr();
        // Both wanted and paths use the entry's own path, so each lookup by the job finds its key;
        // a missing key would read as false and clear the flag. A second row for the same note is
        // dropped.
        if (entry && !entry->Path.isEmpty() && !wanted.contains(entry->Path)) {
            wanted.insert(entry->Path, !entry->Flag);
            paths.append(entry->Path);
        }
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    BulkJob* job = startJob(
        paths,
        [wanted](const QString& path) { return NoteEdit::SetFlag { wanted.value(path) }; },
        [](const BulkJob::Outcome&) { QGuiApplication::restoreOverrideCursor(); });
    // The override cursor is a stack, so each set needs exactly one restore: the callback does it
    // for a started job, this branch for a refused one.
    if (!job) {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool MainWindowBulk::SetFlag(const QString& path, bool flag)
{
    // True means that the job started, not that the flag is saved. The empty callback is allowed,
    // as finishJob() tests for it.
    return startJob({ path }, [flag](const QString&) { return NoteEdit::SetFlag { flag }; }, {}) != nullptr;
}

BulkJob* MainWindowBulk::RemoveKeywords(const QStringList& keywords)
{
    const IndexObject* index = m_window.loading().thisIndex();
    if (!index) {
        return nullptr;
    }
    const KeywordRemoval removal = KeywordRemoval::plan(index->dList(), keywords);
    // Read before the job starts, so the closing notice matches the index the plan was made from,
    // even if that changes meanwhile.
    const bool encryptedHidden = !index->eDItems().isEmpty();
    return startJob(
        removal.paths,
        [keywordOf = removal.keywordOf](const QString& path) {
            return NoteEdit::RemoveKeyword { keywordOf.value(path) };
        },
        [this, encryptedHidden](const BulkJob::Outcome&) {
            if (encryptedHidden) {
                NoticeRequest notice;
                notice.message = encryptedKeptKeywordMessage();
                notice.icon = DialogIcon::Note;
                m_app.dialogs().showNotice(notice);
            }
        });
}

QString MainWindowBulk::encryptedKeptKeywordMessage()
{
    return tr("Encrypted notes were left unchanged: they are hidden while Quillmar is locked. Unlock Quillmar and "
              "remove the keyword again to clear it from them too.");
}

// Both refusals come before anything is paused or held, so a null return leaves nothing to undo.
// Everything finishJob() reads is in place before the job starts.
BulkJob* MainWindowBulk::startJob(const QStringList& paths, ChangeFor changeFor, WhenDone whenDone)
{
    if (!canStart()) {
        return nullptr;
    }
    // The preview's pending edits are saved or dropped first, so the job's
    // save of the shown note cannot overwrite them, nor they the job's.
    if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return nullptr;
    }
    MainWindowLoading& loading = m_window.loading();
    // The pointer is kept so that finishJob() resumes the very writer paused here.
    m_heldWriter = &loading.store()->indexWriter();
    m_heldWriter->setPaused(true);
    // The browser follows the job's notes once, when it has ended.
    m_heldAnnouncements = std::make_unique<NoteBook::Hold>(loading.noteBook());
    m_calendarNotice.reset();
    // Cleared at the start of a job rather than at its end, so pathAfterJob() can still answer for
    // the last job.
    m_moved.clear();
    // Each note is one edit of the book; a note a window holds is left
    // alone, so the window's edits and the file cannot part.
    auto step = [this, changeFor = std::move(changeFor)](const QString& path) {
        BulkNoteChange::Outcome outcome;
        // Looked up for each note, because the book may be gone by the time a later step runs.
        NoteBook* book = m_window.loading().noteBook();
        if (m_app.CheckForThisNoteWindow(path)) {
            outcome.why = BulkNoteChange::openInWindowReason();
            return outcome;
        }
        if (!book) {
            outcome.why = BulkNoteChange::unreadableReason();
            return outcome;
        }
        NoteEdit::Outcome edited = book->edit(path, changeFor(path));
        // A changed to-do its calendar did not take: said once, at the end.
        if (edited.notice && !m_calendarNotice) {
            m_calendarNotice = edited.notice;
        }
        outcome.changed = edited.isSaved();
        outcome.why = edited.why;
        outcome.displayName = edited.displayName;
        outcome.saved = std::move(edited.saved);
        // Tests outcome.saved, as edited.saved has just been moved from. A note given as A and
        // saved as B is recorded as A to B.
        if (outcome.saved && outcome.saved->Path != path) {
            m_moved.insert(path, outcome.saved->Path);
        }
        return outcome;
    };
    m_whenDone = std::move(whenDone);
    m_job = std::make_unique<BulkJob>(paths, std::move(step));
    // Queued because finishJob() destroys the job, which must not happen inside the job's own
    // signal. It also lets startJob() return its pointer first.
    connect(m_job.get(), &BulkJob::finished, this, &MainWindowBulk::finishJob, Qt::QueuedConnection);
    m_job->start();
    return m_job.get();
}

void MainWindowBulk::finishJob()
{
    if (!m_job) {
        return;
    }
    // Moving the job out makes canStart() possible again before the callback and the listeners
    // run, while the local keeps the job alive to the end of this method.
    const std::unique_ptr<BulkJob> job = std::move(m_job);
    const std::unique_ptr<QObject> runner = std::move(m_runner);
    const BulkJob::Outcome outcome = job->outcome();
    if (m_heldWriter) {
        std::exchange(m_heldWriter, nullptr)->setPaused(false);
    }
    m_heldAnnouncements.reset();
    if (m_whenDone) {
        const WhenDone whenDone = std::move(m_whenDone);
        // Emptied before the call, since a callback may start a new job that sets its own
        // m_whenDone.
        m_whenDone = nullptr;
        whenDone(outcome);
    }
    if (!outcome.skipped.isEmpty()) {
        NoticeRequest notice;
        notice.message = BulkJob::skippedMessage(outcome);
        notice.explanation = BulkJob::skippedDetails(outcome);
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
    }
    if (const std::optional<NoticeRequest> calendar = std::exchange(m_calendarNotice, std::nullopt)) {
        m_app.dialogs().showNotice(*calendar);
    }
    // Sent last, when the holds are released and the notices have been handed over.
    Q_EMIT jobFinished();
}

void MainWindowBulk::stopForQuit()
{
    if (m_job) {
        // Only asks the job to stop; m_job stays set, and releasing the holds is left to
        // finishJob().
        m_job->cancel();
    }
}
