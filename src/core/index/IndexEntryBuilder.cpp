#include "core/index/IndexEntryBuilder.h"

#include "core/index/EntryTextPool.h"
#include "core/index/IndexSlabs.h"

#include "core/security/IndexCipher.h"
#include "core/model/NoteItem.h"
#include "core/security/SealedField.h"
#include "core/text/ApostropheMarker.h"
#include "core/text/CodePoints.h"
#include "core/text/DisplayNameText.h"

#include <QObject>

namespace {

constexpr int kVersionWithSealedAttachments = 152;

// The values every entry holds alike, shared without counting.
const IndexText& flagText(bool value)
{
    static const IndexText yes = IndexText::lasting("true");
    static const IndexText no = IndexText::lasting("false");
    return value ? yes : no;
}

const IndexText& lastingOne()
{
    static const IndexText one = IndexText::lasting("1");
    return one;
}

// A note without a method of its own reads "1" (see the note readers).
IndexText methodText(const QString& method)
{
    return method == QLatin1StringView("1") ? lastingOne() : IndexText(method);
}

const IndexText& toDoStateText(bool anyOpen)
{
    static const IndexText done = IndexText::lasting("2");
    return anyOpen ? lastingOne() : done;
}

// A text that the arrays share among entries when they file this one
// (category, title, a to-do's priority and due day): the build's pool's, or
// without one the entry's own, with malloc, since most such blocks are let
// go of when the entry is filed and malloc uses their room again.
IndexText sharedText(const QString& text, EntryTextPool* pool)
{
    if (pool) {
        return pool->share(text);
    }
    const IndexSlabs::Scope onHeap(false);
    return IndexText(text);
}

// Decrypts one stored field; an empty field stays empty.
bool open(const IndexCipher& cipher, const QString& stored, QString* plain, QString* error)
{
    if (stored.isEmpty()) {
        plain->clear();
        return true;
    }
    return cipher.decryptField(stored, plain, error);
}

// Whether an encrypted note's attachment names are sealed. A note file
// names its version; an index file entry names none, so its names count as
// sealed when they have the sealed field's form (older notes kept them plain).
bool attachmentNamesSealed(const NoteItem& note)
{
    if (note.GetVersionNumner() > 0) {
        return note.GetVersionNumner() >= kVersionWithSealedAttachments;
    }
    SealedField field;
    SecurityError why;
    return !note.AttachmentNames.isEmpty() && SealedField::parse(note.AttachmentNames, &field, &why);
}

// Where the words after a "[n]" prefix start, and n; -1 without the prefix.
qsizetype lengthPrefixEnd(QStringView text, int* noteLen)
{
    if (!text.startsWith(QLatin1Char('['))) {
        return -1;
    }
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 2) {
        return -1;
    }
    const QStringView digits = text.mid(1, close - 1);
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok) {
        return -1;
    }
    *noteLen = n;
    return close + 1;
}

} // namespace

bool IndexEntryBuilder::splitLengthPrefix(const QString& text, int* noteLen, QString* words)
{
    const qsizetype from = lengthPrefixEnd(text, noteLen);
    if (from < 0) {
        return false;
    }
    *words = text.mid(from);
    return true;
}

void IndexEntryBuilder::renumber(Built& built, int serial)
{
    built.entry->ID = serial; // the record reads its entry's
}

bool IndexEntryBuilder::build(
    const NoteItem& note, int serial, const IndexCipher* cipher, Built* out, QString* error, EntryTextPool* pool)
{
    const bool unlocked = cipher && cipher->isUnlocked();
    const IndexText& encrypted = flagText(note.Encryption);
    auto toDoLists = note.ToDos.isEmpty() ? IndexToDoLists::sharedEmpty() : IndexSlabs::makeShared<IndexToDoLists>();
    const auto [entry, record] = IndexEntryBlock::make(toDoLists);

    // Each text becomes the entry's own UTF-8 block (none shares the note
    // record's strings); the display name waits until it is flattened.
    entry->cName = sharedText(note.Category, pool);
    entry->tName = sharedText(note.Title, pool);
    QString displayName = note.DisplayName;
    entry->Keyword = note.Keyword;
    entry->Flag = note.Flag;
    record->Flag = note.Flag;
    QString attNames = note.AttachmentNames;
    attNames.replace(QLatin1Char(':'), QLatin1Char(' '));
    record->attNames = attNames;

    QString searchText = note.SearchString;
    if (!note.AttachmentNames.isEmpty() && !unlocked && !note.Encryption) {
        searchText += attNames;
    }
    int noteLen = 0;
    const qsizetype wordsFrom = lengthPrefixEnd(searchText, &noteLen);
    const bool hasPrefix = wordsFrom >= 0;
    if (hasPrefix) {
        record->SearchString.assign(QStringView(searchText).sliced(wordsFrom)); // no copy of a long text
        record->noteLen = noteLen;
    } else {
        record->SearchString = searchText;
        record->noteLen = CodePoints::length(searchText);
    }

    entry->ID = serial;
    entry->Path = ApostropheMarker::plain(note.Path);
    entry->CreationDateNum = note.CreationDateNum;
    entry->ModDateNum = note.ModDateNum;
    entry->Encrypted = encrypted;
    entry->eState = encrypted;
    entry->eMethod = methodText(note.eMethod);
    entry->Status = note.Status;
    entry->hasAttachments = !note.AttachmentNames.isEmpty();

    IndexToDoLists& toDos = *toDoLists;
    bool anyOpen = false;
    if (!note.ToDos.isEmpty()) { // never into the shared empty lists
        const qsizetype count = note.ToDos.size();
        toDos.toDoStatuses.reserve(count);
        toDos.toDoExternalUIDs.reserve(count);
        toDos.ToDoLastModDates.reserve(count);
        toDos.toDoPriorities.reserve(count);
        toDos.toDoDueDates.reserve(count);
        toDos.toDoStrings.reserve(count);
    }
    // Each text is made the entry's own UTF-8 block; the arrays share the
    // priorities and due days among entries when they file this one.
    for (const ToDoObject& toDo : note.ToDos) {
        toDos.toDoStatuses.append(toDo.status);
        toDos.toDoExternalUIDs.append(IndexText(toDo.iCalUID));
        toDos.ToDoLastModDates.append(toDo.lastModDate);
        toDos.toDoPriorities.append(sharedText(toDo.priority, pool));
        toDos.toDoDueDates.append(sharedText(toDo.dueDate, pool));
        toDos.toDoStrings.append(IndexText(toDo.todoText));
        anyOpen = anyOpen || !toDo.status;
    }
    if (!note.ToDos.isEmpty()) {
        entry->toDoState = toDoStateText(anyOpen);
    }

    out->entry = entry;
    out->record = record;
    out->shown = !note.Encryption;

    if (note.Encryption && unlocked) {
        // Decrypt everything into copies first, so that a failure leaves the
        // entry whole in its stored form instead of half decrypted or blank.
        const QExplicitlySharedDataPointer<SealedTexts> sealed(new SealedTexts);
        sealed->cName = entry->cName;
        sealed->tName = entry->tName;
        sealed->DisplayName = displayName;
        sealed->Keyword = entry->Keyword;
        sealed->toDoStrings = toDos.toDoStrings;
        sealed->SearchString = record->SearchString.toString();

        QString cName, tName, keyword, searchWords;
        displayName.clear();
        attNames.clear();
        IndexTextList toDoTexts;
        QString why;
        bool ok = open(*cipher, sealed->cName, &cName, &why) && open(*cipher, sealed->tName, &tName, &why)
            && open(*cipher, sealed->DisplayName, &displayName, &why) && open(*cipher, sealed->Keyword, &keyword, &why)
            && open(*cipher, sealed->SearchString, &searchWords, &why);
        if (ok && attachmentNamesSealed(note)) {
            ok = open(*cipher, note.AttachmentNames, &attNames, &why);
        } else {
            attNames = note.AttachmentNames;
        }
        for (qsizetype i = 0; ok && i < sealed->toDoStrings.size(); ++i) {
            QString plain;
            ok = open(*cipher, sealed->toDoStrings.at(i), &plain, &why);
            toDoTexts.append(IndexText(plain));
        }
        if (!ok) {
            if (error) {
                *error
                    = tr("The encrypted note \"%1\" could not be decrypted and stays hidden: %2").arg(entry->Path, why);
            }
            entry->DisplayName = sealed->DisplayName; // stays in its stored form
            return false;
        }
        entry->cName = sharedText(cName, pool);
        entry->tName = sharedText(tName, pool);
        entry->Keyword = keyword;
        if (!toDoTexts.isEmpty()) { // never into the shared empty lists
            toDos.toDoStrings = std::move(toDoTexts);
        }
        record->attNames = attNames;
        if (!hasPrefix) {
            record->noteLen = CodePoints::length(searchWords); // no prefix: the words are all of it
        }
        record->SearchString = searchWords;
        entry->sealed = sealed;
        out->shown = true;
    }

    entry->DisplayName = DisplayNameText::flattened(displayName);
    const IndexSlabs::Scope onHeap(false); // the folded names are shared among records too
    record->foldSearchText(pool);
    return true;
}
