#include "core/notewin_base/NoteSaver.h"

#include "core/files/HomeFile.h"
#include "core/app/DialogSeam.h"
#include "core/app/PathResolver.h"
#include "core/attachments/AttachmentNames.h"
#include "core/attachments/AttachmentStorer.h"
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexEntryEdits.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/NoteFiling.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteSearchText.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/storage/GuardedOperation.h"
#include "core/storage/NoteStore.h"
#include "core/text/DisplayNameText.h"
#include "core/todos/CalendarExchange.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(NoteSaver)
};

QByteArray fileBytes(const QString& path, bool* ok)
{
    QByteArray bytes;
    *ok = HomeFile::read(path, &bytes, nullptr);
    return bytes;
}

// Each to-do's "ToDoLastModDate" as the write should keep it: a linked to-do
// the save leaves as its file held it keeps its stamp, so that an edit made
// in its calendar since stays the newer side (ExchangeToDoCheck); any other
// to-do (changed, new, unlinked, or of an encrypted note) takes the save's
// moment (0).
QList<double> keptToDoStamps(const NoteItem& note, const std::optional<NoteItem>& stored)
{
    QList<double> stamps(note.ToDos.size(), 0.0);
    if (!stored || note.Encryption || stored->Encryption) {
        return stamps;
    }
    for (qsizetype i = 0; i < note.ToDos.size(); ++i) {
        const ToDoObject& toDo = note.ToDos.at(i);
        const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(toDo.iCalUID);
        if (!link || link->uid.isEmpty()) {
            continue;
        }
        for (const ToDoObject& before : stored->ToDos) {
            if (before.iCalUID == toDo.iCalUID) {
                const bool unchanged = before.status == toDo.status && before.todoText == toDo.todoText
                    && before.dueDate == toDo.dueDate && before.priority == toDo.priority
                    && before.completedDate == toDo.completedDate;
                stamps[i] = unchanged ? before.lastModDate : 0.0;
                break;
            }
        }
    }
    return stamps;
}

// The index edit of one save, run by the index writer on the file's bytes:
// the stored version's entry out, any entry already at the new path out (an
// edit tried again after a rebuild wrote the note), the new entry in.
IndexEntryEdits indexEditFor(const QString& previousPath, const NoteItem& entry)
{
    IndexEntryEdits edits;
    if (!previousPath.isEmpty()) {
        edits.removeEntry(previousPath);
    }
    // The byte search only: a new note's path is rarely there, and a parse
    // of a large file for nothing would slow every write.
    edits.removeWrittenEntries(entry.Path);
    edits.appendEntry(entry);
    return edits;
}

} // namespace

struct NoteSaver::Run
{
    Request request;
    bool recordBased = false;
    QDateTime now;
    bool fromMainWindow = true;
    QString previousPath;
    std::optional<NoteItem> storedVersion; // as its file holds it
    NoteItem plain;
    NoteFiling::Placement placement;
    QByteArray bytes;
    QList<QStringList> attachmentRows; // window-based: as stored
    QList<AttachmentStorer::Transfer> transfers;
    QList<AttachmentStorer::Failure> attachmentFailures;

    bool deleted = false; // the stored version's file is guarded
    bool oldEntryRemoved = false; // ... and its entry is out of memory
    // The copy of the stored version's file.
    std::unique_ptr<GuardedOperation> guard;
    QString noteCopy;
    // The index writer's ticket for this save's edit; 0: none queued.
    quint64 indexTicket = 0;

    bool targetExisted = false;
    bool writeTried = false;
    // The note's folder was made by this save: a failed save takes it away
    // again, with its empty "Attachments" folder.
    bool madeNoteFolder = false;
    std::optional<NoteItem> readBack;
    bool newEntryInMemory = false;
};

NoteSaver::NoteSaver(NoteStore& store, DialogSeam& dialogs, const NoteCipher* cipher, IndexObject* index)
    : m_store(store)
    , m_dialogs(dialogs)
    , m_cipher(cipher)
    , m_index(index)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

NoteSaver::~NoteSaver() = default;

QString NoteSaver::failureMessage()
{
    return Messages::tr(
        "An error was encountered when attempting to save this note.  No changes were saved.  You should try "
        "saving again.");
}

QString NoteSaver::readOnlyMessage()
{
    return Messages::tr("This note could not be saved, because its notes folder cannot be changed.  No changes were "
                        "saved.");
}

QString NoteSaver::partlyPutBackMessage()
{
    return Messages::tr(
        "An error was encountered when attempting to save this note, and not everything could be put back as it "
        "was.  The next start of Quillmar finishes or takes back this save.");
}

QString NoteSaver::lockedMessage()
{
    QString message;
    NoteItem encrypted;
    encrypted.Encryption = true;
    SaveScrambling::canSave(encrypted, nullptr, &message);
    return message;
}

void NoteSaver::report(const Run& run, const QString& message, const QString& explanation)
{
    if (run.request.quiet) {
        return;
    }
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = explanation;
    m_dialogs.showNotice(notice);
}

void NoteSaver::tellMended(const Run& run)
{
    if (run.request.quiet) {
        return;
    }
    const QStringList mended = m_store.takeNotices();
    if (mended.isEmpty()) {
        return;
    }
    NoticeRequest notice;
    notice.message = Messages::tr("Quillmar found something other than its own folder where it keeps temporary files "
                                  "in the notes folder, and put it right.");
    notice.explanation = mended.join(QLatin1Char('\n'));
    notice.icon = DialogIcon::Caution;
    m_dialogs.showNotice(notice);
}

std::optional<NoteItem> NoteSaver::SaveNote(const Request& request)
{
    m_error.clear();
    m_attachmentProblems.clear();
    m_storedAttachmentRows.clear();
    m_allAttachmentsStored = false;
    Run run;
    run.request = request;
    if (!prepare(request, run)) {
        return std::nullopt;
    }
    if (m_beforeWrite && !m_beforeWrite(run.plain, &m_error)) {
        report(run, failureMessage(), m_error);
        return std::nullopt;
    }
    // The whole save is one logged operation: a crash anywhere below is
    // finished or taken back at the next start.
    if (!m_store.beginOperation(run.request.updateExisting ? OperationLog::Kind::Update : OperationLog::Kind::Save,
                                &m_error)) {
        // Saving again cannot help on a disk that takes no changes.
        report(run, m_store.isReadOnly() ? readOnlyMessage() : failureMessage(), m_error);
        return std::nullopt;
    }
    if (!takeOutStoredVersion(run)) {
        m_store.abandonOperation(false);
        return std::nullopt;
    }
    QString why;
    QString nativeFolder;
    run.madeNoteFolder = resolveStoredPath(m_store.docsPath(), run.placement.noteFolder, &nativeFolder, nullptr)
        && !QFileInfo::exists(nativeFolder);
    if (!m_store.makeFolder(run.placement.noteFolder, &why)
        || !m_store.makeFolder(run.placement.attachmentsFolder, &why)) {
        const QString quote = QStringLiteral("\"");
        m_error = why;
        report(run,
               Messages::tr("The sub folders of %1%2%1 and %1%3%1 could not be created.  The saving of this note is "
                            "being stopped.")
                   .arg(quote, run.plain.Category, run.plain.Title),
               why);
        failurePath(run, false);
        return std::nullopt;
    }
    storeAttachments(run);
    if (!buildDocument(run) || !writeAndVerify(run) || !enterInIndex(run)) {
        failurePath(run, true);
        return std::nullopt;
    }
    finish(run);
    return run.readBack;
}

// Everything that can be decided without touching a file: a refusal here
// leaves the notes folder and the index exactly as they were.
bool NoteSaver::prepare(const Request& request, Run& run)
{
    run.recordBased = request.sourceNote.has_value();
    const std::optional<NoteFields>& window = request.window;
    if (!run.recordBased && !window) {
        m_error = Messages::tr("This window cannot save a note.");
        report(run, failureMessage(), m_error);
        return false;
    }
    run.fromMainWindow = !window || window->fromMainWindow();
    run.previousPath = run.recordBased ? request.sourceNote->Path : window->path;
    QString nativePrevious;
    if (!run.previousPath.isEmpty()
        && !resolveStoredPath(m_store.docsPath(), run.previousPath, &nativePrevious, &m_error)) {
        report(run, failureMessage(), m_error);
        return false;
    }
    // A note without a file yet is saved as a new one in every mode.
    if (run.previousPath.isEmpty() || !QFileInfo(nativePrevious).isFile()) {
        run.request.updateExisting = false;
    }

    const QDateTime now = m_clock();
    if (run.recordBased) {
        NoteItem source = *request.sourceNote;
        if (!SaveScrambling::openGivenRecord(source, m_cipher, &m_error)) {
            report(run, failureMessage(), m_error);
            return false;
        }
        run.plain = NoteRecordBuilder::fromRecord(source, request.previousSaveCtr, request.saveAsNewFromMenu);
    } else {
        run.plain = NoteRecordBuilder::fromWindow(*window, request.createdText, request.previousSaveCtr, now);
    }
    if (request.saveAsNewFromMenu) {
        // A copy carries no to-dos, and says so.
        run.plain.ToDos.clear();
        run.plain.ToDoState = NoteRecordBuilder::toDoStateOf(run.plain.ToDos);
    }
    if (!SaveScrambling::canSave(run.plain, m_cipher, &m_error)) {
        report(run, m_error, QString());
        return false;
    }

    if (!run.previousPath.isEmpty()) {
        run.storedVersion = NoteFileReader(m_store.docsPath(), m_dialogs).MakeNoteItemFromXML(run.previousPath, true);
    }
    NoteFiling::Input filing;
    filing.docsPath = m_store.docsPath();
    filing.previousPath = run.request.updateExisting ? run.previousPath : QString();
    filing.fromMainWindow = run.fromMainWindow;
    filing.recordBased = run.recordBased;
    if (!NoteFiling::place(run.plain, filing, &run.placement, &m_error)) {
        report(run, failureMessage(), m_error);
        return false;
    }
    run.plain.Path = run.placement.targetPath;
    run.plain.FileName = run.placement.fileName;
    run.now = now;
    return true;
}

// Brings the attachments into the note's attachments folder and fills the
// record's lists and names from what was stored.
void NoteSaver::storeAttachments(Run& run)
{
    AttachmentStorer storer(m_store, m_cipher);
    AttachmentStorer::Input input;
    input.attachmentsFolder = run.placement.attachmentsFolder;
    input.excludedNotes = QStringList { run.previousPath, run.placement.targetPath };
    if (run.recordBased) {
        input.refile = run.placement.refileAttachments;
        storer.storeEntries(run.plain, input);
    } else {
        input.refile = !run.placement.oldFolder.isEmpty();
        run.attachmentRows = run.request.window->attachmentRows;
        storer.storeRows(run.attachmentRows, input, run.plain);
    }
    AttachmentNames::fill(run.plain, m_store.homePath());
    run.transfers = storer.transfers();
    run.attachmentFailures = storer.failures();
}

bool NoteSaver::buildDocument(Run& run)
{
    run.plain.SearchString = NoteSearchText::build(run.plain);
    NoteItem fileNote;
    if (!SaveScrambling::sealForFile(run.plain, m_cipher, &fileNote, &m_error)) {
        return false;
    }
    NoteFileWriter::Options options;
    options.withToDos = !run.request.saveAsNewFromMenu;
    options.writtenAt = run.now;
    options.toDoStamps = keptToDoStamps(run.plain, run.storedVersion);
    run.bytes = NoteFileWriter::document(fileNote, options);
    return true;
}

bool NoteSaver::takeOutStoredVersion(Run& run)
{
    if (!run.request.updateExisting) {
        return true;
    }
    // A log that cannot record the intent is a disk fault worth another try.
    const auto refuse = [&](bool unrecorded = false) {
        report(run,
               unrecorded ? failureMessage()
                          : Messages::tr(
                              "An error was encountered when attempting to save this note.  No changes were saved."),
               m_error);
        return false;
    };
    // The index file is not touched here: the writer takes the old entry out
    // in the same rewrite that puts the new one in, after the save returned.
    const QString plainPath = IndexFileEntryRemover::plainForm(run.previousPath);
    QString notePath;
    if (!resolveStoredPath(m_store.docsPath(), plainPath, &notePath, &m_error)) {
        return refuse();
    }
    run.guard = std::make_unique<GuardedOperation>(m_store);
    if (!run.guard->guard(notePath, RecoveryCopies::Kind::Note, &m_error)) {
        const bool unrecorded = run.guard->intentUnrecorded();
        run.guard.reset();
        return refuse(unrecorded);
    }
    run.noteCopy = run.guard->copyOf(notePath);
    run.deleted = true;
    QString warning;
    run.oldEntryRemoved = m_index && m_index->RemoveNote(plainPath, &warning);
    return true;
}

bool NoteSaver::writeAndVerify(Run& run)
{
    QString nativeTarget;
    if (!resolveStoredPath(m_store.docsPath(), run.placement.targetPath, &nativeTarget, &m_error)) {
        return false;
    }
    run.targetExisted = QFileInfo::exists(nativeTarget);
    run.writeTried = true;
    const QString previous = run.request.updateExisting ? run.previousPath : QString();
    if (!writeNoteFile(previous, run.placement.targetPath, run.bytes, &m_error)) {
        return false;
    }
    run.readBack = NoteFileReader(m_store.docsPath(), m_dialogs).MakeNoteItemFromXML(run.placement.targetPath, false);
    if (!run.readBack) {
        m_error = Messages::tr("The note file did not read back as a note.");
        return false;
    }
    return true;
}

bool NoteSaver::enterInIndex(Run& run)
{
    if (m_indexRebuilding) {
        return true; // the rebuild reads the file itself
    }
    NoteItem entry = *run.readBack;
    entry.DisplayName = DisplayNameText::flattened(entry.DisplayName);
    // The writer rewrites the file in the background; the save counts as
    // finished in the log once the file holding it has been read back, and a
    // crash before that is entered from the note file at the next start.
    const QString previous
        = run.request.updateExisting ? IndexFileEntryRemover::plainForm(run.previousPath) : QString();
    run.indexTicket = m_store.queueIndexEdit(indexEditFor(previous, entry));
    if (m_index) {
        // A note whose fields cannot be opened waits among the hidden
        // entries; its file and index entry are sound, so the save stands.
        QString hidden;
        m_index->IndexNote(entry, &hidden);
        run.newEntryInMemory = true;
    }
    return true;
}

void NoteSaver::finish(Run& run)
{
    for (const AttachmentStorer::Failure& failure : run.attachmentFailures) {
        const QString line = Messages::tr("The attachment \"%1\" was not stored: %2").arg(failure.name, failure.reason);
        m_attachmentProblems.append(line);
        report(run, line, failure.explanation);
    }
    m_storedAttachmentRows = run.attachmentRows;
    m_allAttachmentsStored = run.attachmentFailures.isEmpty();
    if (run.guard) {
        run.guard->commit();
    }
    // Only now, with the new file and the index in place, does what the
    // note left behind go (a moved note's old file, moved attachments).
    QString why;
    if (!m_store.endOperation(&why, run.indexTicket)) {
        m_attachmentProblems.append(why);
        report(run, why, QString());
    }
    if (!run.placement.oldFolder.isEmpty()) {
        m_store.removeEmptiedFolders(run.placement.oldFolder);
    }
    SaveScrambling::plainForCaller(*run.readBack, m_cipher, &why);
    tellMended(run);
}

// Puts back what the save changed: the previous file's bytes, no stray new
// file, the index file and the in-memory entries. Copies that could not be
// put back stay for the recovery offer at the next start.
void NoteSaver::failurePath(Run& run, bool showMessage)
{
    QStringList problems;
    takeBackAttachments(run, &problems);
    const QString target = run.placement.targetPath;
    const bool sameFile = run.request.updateExisting && target == run.previousPath;
    if (run.writeTried && !run.targetExisted && !sameFile) {
        QString native;
        QString why;
        // Only this save made the file, and the log says so: no copy needed.
        if (resolveStoredPath(m_store.docsPath(), target, &native, nullptr) && QFileInfo::exists(native)
            && !m_store.removeFile(native, &why)) {
            problems.append(why);
        }
    }
    if (run.deleted && !run.noteCopy.isEmpty()) {
        bool ok = false;
        const QByteArray original = fileBytes(run.noteCopy, &ok);
        QByteArray now;
        QString why;
        if (!ok) {
            problems.append(Messages::tr("The recovery copy \"%1\" could not be read.").arg(run.noteCopy));
        } else if (!m_store.readNote(run.previousPath, &now, nullptr) || now != original) {
            // Put back from the copy itself, which needs no free space.
            QString native;
            if (!resolveStoredPath(m_store.docsPath(), run.previousPath, &native, &why)
                || !m_store.recovery().restore(run.noteCopy, native, &why)) {
                problems.append(why);
            }
        }
    }
    if (m_index) {
        if (run.newEntryInMemory) {
            m_index->RemoveNote(run.readBack->Path, nullptr);
        }
        if (run.oldEntryRemoved && run.storedVersion) {
            m_index->IndexNote(*run.storedVersion, nullptr);
        }
    }
    if (run.guard) {
        if (problems.isEmpty()) {
            run.guard->commit();
        } else {
            run.guard->keepCopies();
        }
    }
    m_store.abandonOperation(!problems.isEmpty());
    // What the save made for the note and left empty goes with it: the new
    // title folder of a moved note, its "Attachments" folder, an emptied
    // category folder above.
    if (run.madeNoteFolder) {
        m_store.removeEmptiedFolders(run.placement.noteFolder);
    }
    if (!problems.isEmpty()) {
        m_error += QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
    }
    if (showMessage) {
        report(run, problems.isEmpty() ? failureMessage() : partlyPutBackMessage(), m_error);
    }
    tellMended(run);
}

// The previous file lists the attachments where they were: moved ones go
// back, copies made for this save go.
void NoteSaver::takeBackAttachments(Run& run, QStringList* problems)
{
    for (auto it = run.transfers.crbegin(); it != run.transfers.crend(); ++it) {
        QString why;
        if (!m_store.takeBackAttachment(it->storedPath, it->originalPath, it->moved, &why)) {
            problems->append(why);
        }
    }
    run.transfers.clear();
}

bool NoteSaver::writeNoteFile(const QString& previousPath,
                              const QString& targetPath,
                              const QByteArray& bytes,
                              QString* error)
{
    return m_store.replaceNote(previousPath, targetPath, bytes, error);
}
