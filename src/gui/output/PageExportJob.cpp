/*
 * Runs the export as questions, a worker and a closing report. start() asks through the dialog
 * seam, sets up two cancel tokens and hands a copy of the request to work() on another thread. The
 * worker reports through post(), which queues onProgress() on the job's thread, and its result
 * comes back through the future watcher to end(). m_token stops the collecting and building,
 * m_quit the saving. m_outcome is reset in start(), partly filled by ask() and completed in end().
 */
#include "gui/output/PageExportJob.h"

#include "core/app/DialogSeam.h"
#include "core/output/PageTree.h"
#include "core/security/NoteCipher.h"
#include "core/ui/CancelToken.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// cleanPath drops a trailing slash; without that, fileName() of "/a/pages/" would be empty.
QString folderName(const QString& folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

} // namespace

PageExportJob::PageExportJob(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    connect(&m_watcher, &QFutureWatcher<Worked>::finished, this, &PageExportJob::onFinished);
}

PageExportJob::~PageExportJob()
{
    // The worker uses this object and its services, so it must have returned before the members
    // go. Both tokens are set because m_token is no longer read once the saving has begun.
    if (m_running) {
        m_token->cancel();
        m_quit->cancel();
        m_watcher.waitForFinished();
    }
    // The window belongs to the main window, not to the job. If it has already been deleted there,
    // the QPointer is null and this delete does nothing.
    delete m_progress;
}

ProgressBarWindow* PageExportJob::progressWindow() const
{
    return m_progress;
}

QString PageExportJob::scopeQuestion()
{
    return tr("Do you want to export All or just the Open notes?");
}

QString PageExportJob::plainTextExplanation(int encrypted, int encryptedOpen)
{
    // A single encrypted note needs its own wording: with encryptedOpen 1 both scopes write it,
    // with 0 just All does. Other counts go into the text as numbers, such as 5 and 2.
    if (encrypted == 1) {
        return encryptedOpen == 1
            ? tr("Your notes are unlocked: All and Open Only write 1 encrypted note in plain text, with category and "
                 "title in the names of the pages' files. Lock your notes first to leave it out.")
            : tr("Your notes are unlocked: All writes 1 encrypted note in plain text, with category and title in the "
                 "names of the pages' files; Open Only leaves it out. Lock your notes first to leave it out of All "
                 "too.");
    }
    return tr("Your notes are unlocked: All writes %1 encrypted notes in plain text, with category and title in the "
              "names of the pages' files, and Open Only writes %2 of them. Lock your notes first to leave encrypted "
              "notes out.")
        .arg(encrypted)
        .arg(encryptedOpen);
}

QString PageExportJob::replaceQuestion(const QString& folder)
{
    return tr("The folder \"%1\" already holds linked pages. Do you want to replace them?")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

QString PageExportJob::lockedMessage(int count)
{
    return tr("%n encrypted note(s) left out: unlock the notes to export them.", nullptr, count);
}

QString PageExportJob::unreadableMessage(int count)
{
    return tr("%n note(s) could not be read and were left out.", nullptr, count);
}

// Settles the folder in request and the scope in m_outcome.openOnly. False means a question was
// cancelled or the folder is not a directory, and start() then launches nothing.
bool PageExportJob::ask(Request& request)
{
    DialogSeam& dialogs = m_services.dialogs;
    // A given scope word skips the questions, the replace question included. Every word other than
    // "Open" means all notes.
    if (!request.iPodSyncStatus.isEmpty()) {
        m_outcome.openOnly = request.iPodSyncStatus == QLatin1String("Open");
        return QFileInfo(request.folder).isDir();
    }
    FileRequest chooser;
    chooser.caption = tr("Export to HTML");
    chooser.acceptCaption = tr("Choose");
    chooser.directory = request.folder;
    const std::optional<QString> folder = dialogs.chooseFolder(chooser);
    if (!folder || folder->isEmpty() || !QFileInfo(*folder).isDir()) {
        return false;
    }
    request.folder = *folder;
    if (PageFolder::holdsPages(request.folder)) {
        ChoiceRequest replace;
        replace.message = replaceQuestion(request.folder);
        replace.explanation = tr("Pages of notes that are not exported again are removed; other files in the "
                                 "folder stay.");
        replace.buttons = { { Answer::Replace, tr("Replace") }, { Answer::Cancel, tr("Cancel") } };
        replace.cancelButton = Answer::Cancel;
        if (dialogs.choose(replace) != Answer::Replace) {
            return false;
        }
    }
    ChoiceRequest scope;
    scope.icon = DialogIcon::Question;
    scope.message = scopeQuestion();
    // The pages are plain text: encrypted notes opened for them are readable to anyone with the folder.
    scope.explanation = m_services.cipher.isUnlocked() && request.encryptedNotes > 0
        ? plainTextExplanation(request.encryptedNotes, request.encryptedOpenNotes)
        : QStringLiteral(" ");
    scope.buttons
        = { { Answer::All, tr("All") }, { Answer::OpenOnly, tr("Open Only") }, { Answer::Cancel, tr("Cancel") } };
    scope.cancelButton = Answer::Cancel;
    const Answer chosen = dialogs.choose(scope);
    if (chosen == Answer::Cancel) {
        return false;
    }
    m_outcome.openOnly = chosen == Answer::OpenOnly;
    return true;
}

bool PageExportJob::start(const Request& given)
{
    if (m_running) {
        return false;
    }
    // Cleared before ask(), which already writes openOnly into it.
    m_outcome = {};
    Request request = given;
    if (!ask(request)) {
        return false;
    }
    m_outcome.started = true;
    m_outcome.folder = request.folder;
    m_named = !request.iPodSyncStatus.isEmpty();
    // Fresh tokens: a Cancel of an earlier run never stops this one.
    m_token = std::make_shared<CancelToken>();
    m_quit = std::make_shared<CancelToken>();
    m_running = true;
    showProgress(request);
    // The lambda holds its own copy of request. openOnly is settled before the launch and does not
    // change while the worker reads it.
    m_watcher.setFuture(QtConcurrent::run([this, request] { return work(request); }));
    return true;
}

void PageExportJob::showProgress(const Request& request)
{
    if (!m_progress) {
        m_progress = new ProgressBarWindow(m_services.mainWindow, m_services.mainWindow);
        m_progress->setObjectName(QStringLiteral("PageExportProgress"));
    }
    m_progress->setCancelToken(m_token);
    // The saving phase of an earlier run leaves the button disabled, and the window is reused.
    if (QPushButton* cancel = m_progress->findChild<QPushButton*>(QStringLiteral("PushButton1"))) {
        cancel->setEnabled(true);
    }
    m_progress->show();
    const QString message
        = m_named ? tr("Loading \"%1\"").arg(folderName(request.folder)) : tr("Building HTML index...");
    onProgress(Phase::Collecting, 0, int(request.paths.size()));
    // Later onProgress() calls read the message back from this label, so it is set once per run.
    m_progress->MessageText()->setText(message);
}

void PageExportJob::onProgress(Phase phase, int value, int maximum)
{
    // The window can be deleted with the main window while reports are still queued.
    if (!m_progress) {
        return;
    }
    QString subMessage;
    switch (phase) {
    case Phase::Collecting:
        subMessage = !m_named    ? tr("Part 1 of 2")
            : m_outcome.openOnly ? tr("Collecting open notes (part 1 of 2)")
                                 : tr("Collecting all notes (part 1 of 2)");
        break;
    case Phase::Building:
        subMessage = m_named ? tr("Building the contents (part 2 of 2)") : tr("Part 2 of 2");
        break;
    case Phase::Saving:
        subMessage = tr("Saving...");
        // Cancel no longer applies: every page is written from here on.
        m_progress->setCancelToken(nullptr);
        if (QPushButton* cancel = m_progress->findChild<QPushButton*>(QStringLiteral("PushButton1"))) {
            cancel->setEnabled(false);
        }
        break;
    }
    m_progress->UpdateProgressBar(m_progress->MessageText()->text(), subMessage, value, maximum);
}

// Called on the worker thread. The call is queued, not blocking: the GUI thread may be sitting in
// waitForFinished(), and a worker waiting for it would deadlock.
void PageExportJob::post(Phase phase, int value, int maximum)
{
    QMetaObject::invokeMethod(
        this, [this, phase, value, maximum] { onProgress(phase, value, maximum); }, Qt::QueuedConnection);
}

PageExportJob::Worked PageExportJob::work(const Request& request)
{
    Worked worked;
    const int total = int(request.paths.size());
    PageCollection::Input input;
    input.docsPath = request.docsPath;
    input.paths = request.paths;
    input.openOnly = m_outcome.openOnly;
    input.cipher = &m_services.cipher;
    // A raw pointer is enough: start() refuses while a run is on, so m_token is not replaced under
    // the worker.
    input.token = m_token.get();
    input.progress = [this, total](int done) { post(Phase::Collecting, done, total); };
    worked.collected = PageCollection::collect(input);
    if (worked.collected.canceled) {
        worked.canceled = true;
        return worked;
    }
    const int notes = int(worked.collected.notes.size());
    const int last = qMax(0, notes - 1);
    // Limits the reports to about a hundred: 2500 notes report at every 25th place. For 40 notes
    // the division gives 0, and qMax lifts it to 1 so that the modulo below does not divide by
    // zero.
    const int every = qMax(1, notes / 100);
    post(Phase::Building, 0, last);
    PageTree::Result tree = PageTree::build(worked.collected.notes, [this, every, last](int place) {
        if (m_token->isCanceled()) {
            return false;
        }
        if (place % every == 0) {
            post(Phase::Building, place, last);
        }
        return true;
    });
    // The last look at m_token. A Cancel arriving later, even before the queued Saving report has
    // disabled the button, changes nothing, as write() gets m_quit alone.
    if (tree.canceled || m_token->isCanceled()) {
        worked.canceled = true;
        return worked;
    }
    // The notes are in the pages now; only their count is kept.
    worked.notes = notes;
    // Just the notes are dropped; end() still needs encryptedLeftOut and unreadable from
    // collected.
    worked.collected.notes.clear();
    worked.pages = int(tree.pages.size());
    post(Phase::Saving, 0, 0);
    worked.saved = PageFolder::write(m_services.ops, request.folder, tree.pages, {}, m_quit.get());
    return worked;
}

void PageExportJob::onFinished()
{
    end(false);
}

void PageExportJob::end(bool quiet)
{
    // stopAndWait() ends the run itself, and the watcher's queued finished signal can still arrive
    // afterwards; this check keeps that late call from emitting finished() again.
    if (!m_running) {
        return;
    }
    m_running = false;
    const Worked worked = m_watcher.result();
    m_outcome.canceled = worked.canceled;
    m_outcome.notes = worked.notes;
    m_outcome.pages = worked.pages;
    m_outcome.encryptedLeftOut = worked.collected.encryptedLeftOut;
    m_outcome.unreadable = worked.collected.unreadable;
    m_outcome.saved = worked.saved;
    if (m_progress) {
        m_progress->setCancelToken(nullptr);
        const bool wasActive = m_progress->isActiveWindow();
        m_progress->Reset();
        // The menus follow the active window: it goes back to the main window.
        if (wasActive && m_services.mainWindow) {
            m_services.mainWindow->activateWindow();
        }
    }
    // A cancelled run reports no problems, even if notes had been left out by then.
    if (!worked.canceled) {
        if (!worked.saved.ok && !worked.saved.error.isEmpty()) {
            m_outcome.problems.append(worked.saved.error);
        }
        if (!worked.saved.notRemoved.isEmpty()) {
            m_outcome.problems.append(worked.saved.notRemoved);
        }
        if (m_outcome.encryptedLeftOut > 0) {
            m_outcome.problems.append(lockedMessage(m_outcome.encryptedLeftOut));
        }
        if (m_outcome.unreadable > 0) {
            m_outcome.problems.append(unreadableMessage(m_outcome.unreadable));
        }
    }
    if (!quiet && !m_outcome.problems.isEmpty()) {
        NoticeRequest notice;
        // The first problem is the headline and the rest become lines below it: a write error with
        // 3 locked notes shows the error on top and the locked message as explanation.
        notice.message = m_outcome.problems.first();
        notice.explanation = m_outcome.problems.mid(1).join(QLatin1Char('\n'));
        notice.icon = worked.saved.ok ? DialogIcon::Caution : DialogIcon::Stop;
        m_services.dialogs.showNotice(notice);
    }
    Q_EMIT finished();
}

void PageExportJob::cancel()
{
    if (m_running) {
        // Sets a flag and returns; the run ends later, when the worker has returned and the
        // watcher calls onFinished().
        m_token->cancel();
    }
}

void PageExportJob::stopAndWait()
{
    if (!m_running) {
        return;
    }
    // Both tokens, since the worker may be in either part. The wait blocks the calling thread, and
    // finished() is emitted before this method returns.
    m_token->cancel();
    m_quit->cancel();
    m_watcher.waitForFinished();
    end(true);
}
