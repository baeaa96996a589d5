#include "core/notebook/NoteBook.h"

#include "core/app/DialogSeam.h"
#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/IndexNoteRebuild.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/storage/NoteStore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

using NoteRead::Mode;
using NoteRead::Outcome;
using NoteRead::Result;

// The note for the empty file's "Rebuild" answer; unset: not offered.
using Rebuild = std::function<std::optional<NoteItem>(const QString& storedPath)>;

Outcome readFile(const QString& docsPath,
                 DialogSeam& dialogs,
                 const NoteCipher* cipher,
                 const IndexObject* index,
                 const Rebuild& rebuild,
                 const QString& path,
                 const Mode& mode)
{
    Outcome outcome;
    bool rebuilt = false;
    NoteFileReader::Hooks hooks;
    hooks.isListedInIndex
        = [index](const QString& storedPath) { return index && index->GetPathIndex(storedPath) >= 0; };
    hooks.isSilent = [silent = mode.silent] { return silent; };
    if (mode.offersRebuild && rebuild) {
        hooks.RebuildNoteItemFromIndex = [&](const QString& storedPath) {
            rebuilt = true;
            return rebuild(storedPath);
        };
    }
    if (mode.offersDelete) {
        // The deletion runs once the read is over, never inside it.
        hooks.deleteNote = [&outcome](const QString&) { outcome.result = Result::DeleteAsked; };
    }
    NoteFileReader reader(docsPath, dialogs, std::move(hooks));

    const bool stored = mode.place == NoteRead::Place::Folder;
    const QString asked = stored && !path.startsWith(kStoredPathSeparator) ? kStoredPathSeparator + path : path;
    outcome.nativePath = reader.adjustedPath(asked);
    if (!outcome.nativePath.isEmpty()) {
        outcome.storedPath = GetRelPath(docsPath, outcome.nativePath);
    }
    // The reader tells the user of a path that names no note file.
    outcome.note = reader.MakeNoteItemFromXML(asked, mode.quiet);
    if (outcome.note) {
        if (!rebuilt) {
            outcome.result = Result::Read;
        } else {
            outcome.result = outcome.note->SaveImmediate ? Result::RebuiltUnsaved : Result::Rebuilt;
        }
        outcome.locked = outcome.note->Encryption && !(cipher && cipher->isUnlocked());
        // The reader leaves an encrypted note's fields sealed without marking them so.
        if (mode.opened && outcome.note->Encryption) {
            outcome.note->isEncoded = true;
            if (!NoteBook::openFields(*outcome.note, cipher, &outcome.openFailure)) {
                outcome.note.reset();
                outcome.result = Result::NotOpened;
            }
        }
    } else if (outcome.nativePath.isEmpty() && stored) {
        outcome.result = Result::Refused;
    }
    return outcome;
}

} // namespace

NoteRead::Outcome NoteBook::read(const QString& path, const NoteRead::Mode& mode)
{
    NoteRead::Outcome outcome = readFile(
        docsPath(),
        dialogs(),
        cipher(),
        index(),
        [this](const QString& storedPath) { return rebuildFromIndex(storedPath); },
        path,
        mode);
    // The empty file's "Delete" answer is the Delete command on that note alone.
    if (outcome.result == Result::DeleteAsked && !outcome.storedPath.isEmpty()) {
        outcome.removal = remove({ outcome.storedPath }, mode.removal ? mode.removal() : NoteRemove::Context());
    }
    return outcome;
}

bool NoteBook::openFields(NoteItem& note, const NoteCipher* cipher, SecurityError* error)
{
    if (!note.isEncoded) {
        return true;
    }
    if (!cipher || !cipher->isUnlocked()) {
        return setSecurityError(error, SecurityFailure::NoPassword);
    }
    return EncryptedFields::DecodeEncryptedFields(note, *cipher, error);
}

NoteRead::Outcome NoteBook::readAsItStands(const QString& docsPath,
                                           DialogSeam& dialogs,
                                           const NoteCipher* cipher,
                                           const IndexObject* index,
                                           const QString& path,
                                           const NoteRead::Mode& mode)
{
    // Without the folder's store a rebuilt note could not be written nor a
    // note deleted: those answers give nothing.
    NoteRead::Mode asItStands = mode;
    asItStands.offersDelete = false;
    return readFile(
        docsPath, dialogs, cipher, index, [](const QString&) { return std::nullopt; }, path, asItStands);
}

bool NoteBook::takesSaves() const
{
    return !isIndexLoading() && !isIndexRebuilding();
}

std::optional<NoteItem> NoteBook::rebuildFromIndex(const QString& storedPath)
{
    IndexObject* index = this->index();
    if (!index) {
        return std::nullopt;
    }
    std::optional<NoteItem> rebuilt = IndexNoteRebuild::RebuildNoteItemFromIndex(*index, storedPath);
    // While the index takes no save the note comes back marked SaveImmediate
    // for the window that shows it.
    if (!rebuilt || !takesSaves()) {
        return rebuilt;
    }
    return writeBack(*rebuilt);
}

std::optional<NoteItem> NoteBook::writeBack(const NoteItem& rebuilt)
{
    IndexObject* index = this->index();
    if (!index) {
        return std::nullopt;
    }
    NoteSaver saver(store(), dialogs(), cipher(), index);
    return IndexNoteRebuild::writeBack(saver, index, cipher(), rebuilt, docsPath(), dialogs());
}

void NoteBook::holdWriteBack(const NoteItem& rebuilt)
{
    m_writeBacks.removeIf([&](const NoteItem& held) { return held.Path == rebuilt.Path; });
    m_writeBacks.append(rebuilt);
}

QList<NoteRead::WrittenBack> NoteBook::writeHeldBacks()
{
    QList<NoteRead::WrittenBack> written;
    if (m_writeBacks.isEmpty() || !takesSaves() || indexNeedsRebuild()) {
        return written;
    }
    const QList<NoteItem> held = std::exchange(m_writeBacks, {});
    for (const NoteItem& rebuilt : held) {
        // A file given content meanwhile (a note window wrote it) is the note now.
        QString native;
        if (!resolveStoredPath(docsPath(), rebuilt.Path, &native, nullptr)) {
            continue;
        }
        const QFileInfo file(native);
        if (file.exists() && file.size() > 0) {
            continue;
        }
        if (std::optional<NoteItem> note = writeBack(rebuilt)) {
            written.append({ rebuilt.Path, std::move(*note) });
        }
    }
    return written;
}

std::optional<NoteItem> NoteBook::fileAsNewNote(NoteItem plain, const QString& ownPlace)
{
    // The path the file records belongs to another file (or to none): the new
    // note must not update, exclude or borrow anything of the note filed there.
    const qint32 saveCtr = plain.SaveCtr;
    plain.Path.clear();
    NoteSaver saver(store(), dialogs(), cipher(), index());
    NoteSaver::Request request;
    request.sourceNote = std::move(plain);
    request.previousSaveCtr = saveCtr;
    std::optional<NoteItem> filed = saver.SaveNote(request);
    // A file at its own place that the index does not list (a recovered copy
    // put back, a file copied in by hand): left there, the next index rebuild
    // would list the note twice.
    if (filed && !ownPlace.isEmpty() && filed->Path.compare(ownPlace, Qt::CaseInsensitive) != 0) {
        QString why;
        if (!store().deleteNote(ownPlace, &why)) {
            // The note is safe in its new file; the user should know the old
            // one stays, or a rebuild shows the note twice.
            NoticeRequest notice;
            notice.message = QCoreApplication::translate("NoteBook",
                                                         "The note was filed as a new note, but its old file \"%1\" "
                                                         "could not be removed (%2).  Until it is removed, an index "
                                                         "rebuild lists the note twice.")
                                 .arg(ownPlace, why);
            notice.icon = DialogIcon::Caution;
            dialogs().showNotice(notice);
        }
    }
    if (!filed) {
        return std::nullopt;
    }
    BookChange added;
    added.kind = BookChange::Kind::Added;
    added.path = filed->Path;
    added.record = filed;
    announce(std::move(added));
    // As a window holds it; one that does not open is shown nowhere.
    SecurityError why;
    if (filed->Encryption && !openFields(*filed, cipher(), &why)) {
        return std::nullopt;
    }
    return filed;
}
