/*
 * Reads a list of note files in parallel and returns the usable notes in page order, with counts
 * of those left out. Each path gets a slot that a single pool task fills, so the tasks share only
 * the read-only input. The calling thread looks at the slots' results after all chunks are done,
 * which keeps the counting free of locks.
 */
#include "core/output/PageCollection.h"

#include "core/files/HomeFile.h"
#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileScanner.h"
#include "core/output/PageTree.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/ui/CancelToken.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

#include <optional>
#include <vector>

namespace {

enum class Kind
{
    Missing,
    Unreadable,
    Skipped, // not in scope
    Locked,
    Note,
};

struct Slot
{
    QString storedPath;
    Kind kind = Kind::Missing;
    std::optional<NoteItem> note;
};

std::optional<NoteItem> parsed(const QByteArray& bytes)
{
    // The scanner gets the first try; the parser runs only when the scanner returns nothing.
    if (std::optional<NoteItem> scanned = NoteFileScanner::scan(bytes)) {
        return scanned;
    }
    return NoteFileParser::parseNoteFile(bytes).item;
}

void readSlot(Slot& slot, const PageCollection::Input& input)
{
    QString native;
    if (!resolveStoredPath(input.docsPath, slot.storedPath, &native, nullptr)) {
        slot.kind = Kind::Unreadable;
        return;
    }
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(native, &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, &failure)) {
        slot.kind = failure.refusal == HomeFile::Refusal::Missing ? Kind::Missing : Kind::Unreadable;
        return;
    }
    std::optional<NoteItem> note = parsed(bytes);
    if (!note) {
        slot.kind = Kind::Unreadable;
        return;
    }
    // Only an open note is taken for the open-only pages, whatever its file says of it otherwise.
    if (input.openOnly && note->Status != 0) {
        slot.kind = Kind::Skipped;
        return;
    }
    // The note carries the stored path, not the native one it was read from.
    note->Path = slot.storedPath;
    if (note->Encryption) {
        // A record read from its file holds its protected fields sealed; the
        // note goes in opened as a whole, or not at all.
        note->isEncoded = true;
        SecurityError error;
        // No cipher, locked notes and a failed decoding all end as Locked. The local note is then
        // dropped, so a partly opened one never reaches the slot.
        if (!input.cipher || !input.cipher->isUnlocked()
            || !EncryptedFields::DecodeEncryptedFields(*note, *input.cipher, &error)) {
            slot.kind = Kind::Locked;
            return;
        }
    }
    slot.kind = Kind::Note;
    slot.note = std::move(note);
}

} // namespace

PageCollection::Result PageCollection::collect(const Input& input)
{
    Result result;
    // The vector gets its full size here and never grows, so the iterators handed to the pool stay
    // valid.
    std::vector<Slot> slots(std::size_t(input.paths.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].storedPath = input.paths.at(qsizetype(i));
    }
    for (std::size_t start = 0; start < slots.size(); start += kChunk) {
        if (input.token && input.token->isCanceled()) {
            result.canceled = true;
            return result;
        }
        const auto first = slots.begin() + qsizetype(start);
        // The last chunk may be short: 1200 paths give chunks ending at 512, 1024 and 1200, and
        // those are the numbers progress reports.
        const auto last = slots.begin() + qsizetype(std::min(slots.size(), start + kChunk));
        QtConcurrent::blockingMap(first, last, [&input](Slot& slot) { readSlot(slot, input); });
        if (input.progress) {
            input.progress(int(last - slots.begin()));
        }
    }
    // A canceled run returns before this point, with no notes and all counts at zero.
    for (Slot& slot : slots) {
        switch (slot.kind) {
        case Kind::Missing:
            ++result.missing;
            break;
        case Kind::Unreadable:
            ++result.unreadable;
            break;
        case Kind::Locked:
            ++result.encryptedLeftOut;
            break;
        // Notes out of scope raise no count, so the notes and counts together can come to less
        // than the number of paths. An encrypted note that is not open also ends here, as its
        // status is checked before its encryption.
        case Kind::Skipped:
            break;
        case Kind::Note:
            result.notes.append(std::move(*slot.note));
            break;
        }
    }
    PageTree::sortNotes(result.notes);
    return result;
}
