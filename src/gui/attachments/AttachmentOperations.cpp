/*
 * Turns drops, key presses, double clicks and drags on a window's attachment list into row
 * changes, saves and file actions. AttachmentRules makes the decisions; the code here gathers the
 * facts, asks the questions and applies the answers. What differs between windows sits in the
 * Section hooks, each tested before it is called. Attaching and removing share an order: stop if
 * changes are refused, ask, change the rows, refresh the label, then save or mark the note.
 */
#include "gui/attachments/AttachmentOperations.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/storage/NoteStore.h"
#include "core/storage/TempFolder.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentRules.h"
#include "core/attachments/AttachmentStorer.h"
#include "core/attachments/AttachmentUsers.h"
#include "core/model/NoteItem.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/app/AppMainWindow.h"
#include "gui/attachments/AttachmentDragOut.h"
#include "gui/attachments/AttachmentDropData.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentWindow.h"
#include "platform/desktop/DesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The wait cursor for the length of one command, whichever way it ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore twice for one set and pop a cursor that other code had put on Qt's
    // stack.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

AttachmentOperations::AttachmentOperations(AttachmentWindow& window, App& app, Section section)
    : m_window(window)
    , m_app(app)
    , m_section(std::move(section))
{
}

QString AttachmentOperations::folderQuestion()
{
    return tr("Folders can only be attached as aliases.  Do you want to continue?");
}

void AttachmentOperations::notice(const QString& message, bool beep)
{
    if (beep && m_section.beep) {
        m_section.beep();
    }
    NoticeRequest request;
    request.message = message;
    m_app.dialogs().showNotice(request);
}

void AttachmentOperations::updateLabel()
{
    if (m_section.label && m_section.list) {
        m_section.label->setText(AttachmentRules::countLabel(m_section.list->attachments()->rowCount()));
    }
}

// True means the caller must stop. A note window is never refused here. The main window refuses
// without a message when it shows no stored note, and with two beeps and a question when the note
// has its own window. Show Note only brings that window forward; the change is still refused and
// has to be made there.
bool AttachmentOperations::refusedInMainWindow(bool removing)
{
    if (!m_section.isMainWindow) {
        return false;
    }
    const QString path = m_window.CurrentFilePath();
    if (path.isEmpty()) {
        return true;
    }
    QWidget* other = m_section.noteWindowFor ? m_section.noteWindowFor(path) : nullptr;
    if (!other) {
        return false;
    }
    if (m_section.beep) {
        m_section.beep();
        m_section.beep();
    }
    ChoiceRequest request;
    request.message = tr("This note is already open.");
    request.explanation = removing
        ? tr("You can't remove an attachment in the Main Window when a note is open in it's own Note Window.")
        : tr("You can't add an attachment in the Main Window when the note is open in it's own Note Window.");
    request.buttons = { { Answer::ShowNote, tr("Show Note") }, { Answer::Cancel, tr("Cancel") } };
    request.cancelButton = Answer::Cancel;
    if (m_app.dialogs().choose(request) == Answer::ShowNote) {
        other->show();
        other->raise();
        other->activateWindow();
    }
    return true;
}

void AttachmentOperations::AttachFile(const QString& file, bool alias, bool move)
{
    AttachmentListView* list = m_section.list;
    if (!list || changesRefused()) {
        return;
    }
    const WaitCursor wait;
    // A package is attached as one file.
    if (!file.isEmpty() && QFileInfo(file).isDir() && !IsBundle(file)) {
        // Once the user says yes, AttachmentRules::attach must get an alias even if the caller
        // asked for a copy or a move.
        alias = true;
        ChoiceRequest request;
        request.title = tr("Folders Attach as Aliases");
        request.message = folderQuestion();
        request.buttons = { { Answer::Yes, tr("Yes") }, { Answer::No, tr("No") } };
        request.cancelButton = Answer::No;
        if (m_app.dialogs().choose(request) != Answer::Yes) {
            return;
        }
    }
    // Comes before the file dialog, so nobody picks a file that would then be refused.
    if (refusedInMainWindow()) {
        return;
    }
    QString path = file;
    if (path.isEmpty()) {
        FileRequest request;
        request.caption = tr("Attach a File");
        request.prompt = tr("Select the file you wish to attach.");
        request.acceptCaption = AttachmentRules::attachCaption(alias);
        if (m_window.CurrentFilePath().isEmpty()) {
            request.directory = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        }
        const std::optional<QString> chosen = m_app.dialogs().openFile(request);
        if (!chosen || chosen->isEmpty()) {
            return;
        }
        path = *chosen;
    }

    const QFileInfo info(path);
    AttachmentRules::Item item;
    item.path = info.absoluteFilePath();
    item.exists = info.exists();
    // A package is a directory on disk but counts as a regular file: a plain folder gives isFolder
    // true and isRegularFile false, a package the reverse. A path that does not exist gives false
    // for both.
    item.isFolder = info.isDir() && !IsBundle(item.path);
    item.isRegularFile = info.isFile() || (info.isDir() && !item.isFolder);
    item.isNoteDocument = isQuillmoDoc(item.path);
    if (item.isNoteDocument && item.isRegularFile) {
        // Only the encryption flag is wanted: a note that cannot be read is
        // reported once, below, as not attached.
        NoteRead::Mode mode;
        mode.place = NoteRead::Place::Anywhere;
        mode.quiet = true;
        mode.silent = true;
        const NoteRead::Outcome read = NoteBook::readAsItStands(
            m_app.QuillmarDocsPath, m_app.dialogs(), &m_app.noteCipher(), nullptr, item.path, mode);
        if (read.note) {
            item.noteEncrypted = read.note->Encryption;
        }
    }
    AttachmentListModel* rows = list->attachments();
    const AttachmentRules::Attach made
        = AttachmentRules::attach(item, alias, move, rows->rows(), m_app.QuillmarFolderPath);
    switch (made.result) {
    case AttachmentRules::AttachResult::Row:
        rows->appendRow(made.row);
        updateLabel();
        if (m_section.markChanged) {
            m_section.markChanged(m_window.CurrentNoteItem() ? DirtyComparison::MarkDirty : DirtyComparison::Check);
        }
        break;
    case AttachmentRules::AttachResult::Duplicate:
        notice(made.message, true);
        break;
    case AttachmentRules::AttachResult::NotAttachable:
    case AttachmentRules::AttachResult::UnreadableNote:
        notice(made.message);
        // Returns where the other cases break: no row was added, so the save below must not run.
        return;
    }
    // The preview keeps no unsaved attachments: a duplicate saves too.
    if (m_section.isMainWindow && m_window.CurrentNoteItem()) {
        saveOrMark(true);
    }
}

// Files go first, then notes, each through its own AttachFile call, so refusals, folder questions
// and duplicate notices come per item. beforeDrop runs once for the whole drop, and only when the
// drag carries something to attach.
void AttachmentOperations::DropAction(const QMimeData& drag, bool alias, bool mayMove)
{
    if (!m_section.list || changesRefused()) {
        return;
    }
    const QStringList files = AttachmentDropData::localFiles(drag);
    const QList<int> notes = AttachmentDropData::noteIdentifiers(drag);
    if (files.isEmpty() && notes.isEmpty()) {
        return;
    }
    if (m_section.beforeDrop && !m_section.beforeDrop()) {
        return;
    }
    for (const QString& file : files) {
        // A move needs both permissions. With mayMove true but DefaultAttachACopy on, move is
        // false and the file is not moved.
        AttachFile(file, alias, mayMove && !m_app.DefaultAttachACopy);
    }
    if (!files.isEmpty()) {
        openSectionWhenFilled();
    }
    for (const int identifier : notes) {
        // A note the index no longer holds is not attached: its number is no row.
        const AppMainWindow* main = m_app.mainWindow();
        const QString note
            = AttachmentDropData::notePathOf(identifier, main ? main->shownIndex() : nullptr, m_app.QuillmarDocsPath);
        if (!note.isEmpty()) {
            AttachFile(note, alias, false);
        }
    }
    if (!notes.isEmpty()) {
        openSectionWhenFilled();
    }
}

void AttachmentOperations::openSectionWhenFilled()
{
    if (m_section.list->attachments()->rowCount() == 0) {
        return;
    }
    // Both hooks are needed; with only one set, the code falls back to the window's own triangle,
    // which may be absent.
    if (m_section.isSectionOpen && m_section.openSection) {
        if (!m_section.isSectionOpen()) {
            m_section.openSection();
        }
        return;
    }
    auto* triangle = m_window.attachmentWidget()->findChild<QAbstractButton*>(QStringLiteral("AttDisclosure"));
    // Setting the triangle opens the section, as a click on it does.
    if (triangle && !triangle->isChecked()) {
        triangle->setChecked(true);
    }
}

// Opens the topmost selected row, since the numbers are ascending. AttachmentRules::open picks the
// outcome: nothing, a notice, a note shown through openNote, or a path for the desktop. Only the
// last goes on past the switch.
void AttachmentOperations::DoubleClickAttachment()
{
    AttachmentListView* list = m_section.list;
    const QList<int> selected = list ? list->selectedRowNumbers() : QList<int>();
    if (selected.isEmpty()) {
        return;
    }
    const WaitCursor wait;
    const AttachmentRules::Open decided = AttachmentRules::open(list->attachments()->row(selected.first()),
                                                                m_app.QuillmarDocsPath,
                                                                m_app.QuillmarFolderPath,
                                                                m_app.noteCipher().isUnlocked());
    DesktopServices& desktop = m_app.desktopServices();
    QString error;
    switch (decided.action) {
    case AttachmentRules::OpenAction::Nothing:
        return;
    case AttachmentRules::OpenAction::Notice:
        notice(decided.message, decided.beep);
        return;
    case AttachmentRules::OpenAction::OpenNote:
        if (m_section.openNote) {
            m_section.openNote(decided.path);
        }
        return;
    case AttachmentRules::OpenAction::OpenPath:
        break;
    }
    // A program starts only after the answer Run; any other answer ends here. Other files go to
    // openPath without a question.
    if (DesktopServices::isLaunchable(decided.path)) {
        ChoiceRequest request;
        request.message = tr("\"%1\" is a program. Do you want to run it?").arg(QFileInfo(decided.path).fileName());
        request.explanation = tr("Programs can change your files. Run only programs you trust.");
        request.buttons = { { Answer::Run, tr("Run") }, { Answer::Cancel, tr("Cancel") } };
        request.cancelButton = Answer::Cancel;
        if (m_app.dialogs().choose(request) != Answer::Run) {
            return;
        }
        if (!desktop.launchPath(decided.path, &error)) {
            notice(error);
        }
        return;
    }
    if (!desktop.openPath(decided.path, &error)) {
        notice(error);
    }
}

// The first reason that applies wins, so later checks do not add a second message: the index is
// still loading, the note is encrypted and the cipher locked, or the main window refuses. In a
// note window the last check is false at once.
bool AttachmentOperations::saveRefused()
{
    if (m_section.isIndexLoading && m_section.isIndexLoading()) {
        notice(SaveInteraction::loadingMessage());
        return true;
    }
    const NoteItem* note = m_window.CurrentNoteItem();
    if (note && note->Encryption && !m_app.noteCipher().isUnlocked()) {
        notice(SaveInteraction::lockedMessage());
        return true;
    }
    return refusedInMainWindow(true);
}

void AttachmentOperations::saveOrMark(bool save)
{
    if (save && m_section.save) {
        // A save that did not happen leaves the note changed; it has said why.
        if (m_section.save()) {
            return;
        }
    }
    if (m_section.markChanged) {
        m_section.markChanged(DirtyComparison::Check);
    }
}

// Nothing changes until the user has decided. removalPlan splits the selection into rows that
// leave quietly and rows that need a question; the answer settles the second group, then files are
// trashed and rows removed. Cancel keeps the quiet rows too.
void AttachmentOperations::KeyDownAttachment(int key)
{
    AttachmentListView* list = m_section.list;
    if (!list || key != Qt::Key_Backspace || changesRefused()) {
        return;
    }
    AttachmentListModel* model = list->attachments();
    const AttachmentRules::RemovalPlan plan = AttachmentRules::removalPlan(model->rows(), list->selectedRowNumbers());
    if (plan.quiet.isEmpty() && !plan.asks()) {
        return;
    }
    const WaitCursor wait;
    // The preview saves after every removal: its refusals come before anything changes.
    if (m_section.isMainWindow && saveRefused()) {
        return;
    }
    // Only row numbers are collected here. The model stays untouched until the end, so the numbers
    // in plan and copies remain valid.
    QList<int> leaving = plan.quiet;
    bool trashed = false;
    // What "Remove + Trash" would do with each stored copy, known before the
    // question so that it can say which files stay.
    struct StoredCopy
    {
        int index;
        QString native;
        AttachmentRules::TrashStep step;
    };
    QList<StoredCopy> copies;
    if (plan.asks()) {
        const QString docs = m_app.QuillmarDocsPath;
        const QString notePath = m_window.CurrentFilePath();
        QString folder;
        // A note without a stored path has no attachments folder. folder then stays empty, and so
        // does each native path given to trashStep.
        if (!notePath.isEmpty()) {
            resolveStoredPath(docs, GetParentFolderPath(notePath) + QStringLiteral("Attachments"), &folder, nullptr);
        }
        AttachmentUsers users(docs, &m_app.noteCipher(), { notePath });
        // From the bottom up, as the user reads the question's answer applied.
        for (auto it = plan.stored.crbegin(); it != plan.stored.crend(); ++it) {
            const QStringList row = model->row(*it);
            const QString native = folder.isEmpty() ? QString() : AttachmentRules::copyFile(row, docs);
            const QString stored
                = AttachmentStorer::storedPathOf(docs, AttachmentColumns::cell(row, AttachmentColumns::Path));
            const bool shared = !native.isEmpty() && users.othersUse(stored);
            copies.append({ *it, native, AttachmentRules::trashStep(native, folder, shared) });
        }
        ChoiceRequest request;
        request.message = tr("Remove from the list or delete it?");
        request.explanation = AttachmentRules::removeExplanation();
        // copies was filled from the back of plan.stored, so walking it backwards restores that
        // order: stored rows 1 and 4 sit as 4, 1 and are named as 1, 4.
        for (auto it = copies.crbegin(); it != copies.crend(); ++it) {
            if (it->step == AttachmentRules::TrashStep::KeepShared) {
                request.explanation
                    += QStringLiteral("  ") + AttachmentRules::sharedCopyExplanation(QFileInfo(it->native).fileName());
            }
        }
        request.buttons = { { Answer::RemoveFromList, tr("Remove from List") },
                            { Answer::RemoveAndTrash, tr("Remove + Trash") },
                            { Answer::Cancel, tr("Cancel") } };
        request.cancelButton = Answer::Cancel;
        request.icon = DialogIcon::Caution;
        const Answer answer = m_app.dialogs().choose(request);
        if (answer == Answer::RemoveAndTrash) {
            // In a note window only trashing leads to a save, so its refusals are checked now; the
            // main window's came before the question. Trashing first and being refused the save
            // afterwards would leave the stored note listing a file that is gone.
            if (!m_section.isMainWindow && saveRefused()) {
                return;
            }
            trashed = true;
        } else if (answer != Answer::RemoveFromList) {
            updateLabel();
            return;
        }
    }
    if (trashed) {
        for (const StoredCopy& copy : std::as_const(copies)) {
            switch (copy.step) {
            case AttachmentRules::TrashStep::Trash: {
                QString error;
                if (!m_app.desktopServices().moveToTrash(copy.native, &error)) {
                    notice(tr("An error has occured in trying to trash the file.   The file was not trashed (%1)")
                               .arg(copy.native));
                    // Goes to the next copy and skips the append below, so a row whose file could
                    // not be trashed stays in the list. The breaks leave just the switch and let
                    // their row go.
                    continue;
                }
                break;
            }
            case AttachmentRules::TrashStep::KeepShared:
                notice(tr("\"%1\" was removed from this note but not moved to the Trash: another note still lists it.")
                           .arg(QFileInfo(copy.native).fileName()));
                break;
            case AttachmentRules::TrashStep::KeepMissing:
                break;
            }
            leaving.append(copy.index);
        }
    } else {
        leaving.append(plan.stored);
    }
    // Rows go from the highest number down, because each removal shifts those after it. For rows 1
    // and 3, removing 3 first leaves 1 in place; the other way round, old row 3 would have become
    // row 2 and the wrong row would go.
    std::sort(leaving.begin(), leaving.end(), std::greater<int>());
    for (const int index : leaving) {
        model->removeRows(index, 1);
    }
    updateLabel();
    // After Remove + Trash the note is saved at once, so that its stored version stops listing
    // trashed files. Rows merely taken off the list in a note window only mark the change.
    saveOrMark(m_section.isMainWindow || trashed);
}

bool AttachmentOperations::startDrag(QMimeData* rowData)
{
    AttachmentListView* list = m_section.list;
    const QList<int> selected = list ? list->selectedRowNumbers() : QList<int>();
    if (selected.isEmpty()) {
        // rowData belongs to this method from the call on, so with nothing to drag it is deleted
        // here; otherwise makeDrag receives it.
        delete rowData;
        return false;
    }
    const QList<QUrl> urls = AttachmentDragOut::copyOut(list->attachments()->rows(),
                                                        selected,
                                                        m_app.QuillmarDocsPath,
                                                        m_app.QuillmarFolderPath,
                                                        m_app.noteStore().fileOps());
    QDrag* drag = AttachmentDragOut::makeDrag(list, urls, rowData);
    // Qt disposes of a QDrag after exec. The hook replaces exec, so the drag is deleted here and
    // the hook must not keep the reference.
    if (dragExec) {
        dragExec(*drag);
        delete drag;
    } else {
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    return true;
}
