#include "core/notebook/NoteBook.h"

#include "core/deletion/CalendarNoteDeletion.h"
#include "core/deletion/DeleteNotesCommand.h"
#include "core/index/IndexObject.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/security/NoteCipher.h"
#include "core/todos/CalendarExchange.h"

#include <memory>

namespace {

bool samePath(const QString& a, const QString& b)
{
    const auto bare = [](const QString& path) { return path.startsWith(QLatin1Char(':')) ? path.mid(1) : path; };
    return bare(a).compare(bare(b), Qt::CaseInsensitive) == 0;
}

// The note's index entry, which names it in the question; null when the
// index does not list it.
dObjectPtr entryOf(const IndexObject* index, const QString& storedPath)
{
    if (!index) {
        return nullptr;
    }
    int at = index->GetPathIndex(storedPath);
    if (at < 0) {
        at = index->GetPathIndex(IndexFileEntryRemover::plainForm(storedPath));
    }
    return at >= 0 ? index->dList().value(at) : nullptr;
}

} // namespace

NoteRemove::Outcome NoteBook::remove(const QStringList& paths, const NoteRemove::Context& context)
{
    QStringList stored;
    for (const QString& path : paths) {
        stored.append(path.startsWith(QLatin1Char(':')) ? path : QLatin1Char(':') + path);
    }
    // Over the index in use: a rebuild can replace it between two calls.
    IndexObject* listing = index();
    CalendarExchange* exchange = calendar();
    const std::unique_ptr<IndexedNoteDeletion> deletion = exchange
        ? std::make_unique<CalendarNoteDeletion>(store(), listing, *exchange)
        : std::make_unique<IndexedNoteDeletion>(store(), listing);
    // A note the index no longer knows that a row still lists goes with its row.
    DeleteNotesCommand command(dialogs(), *deletion, [&context](const QString& path) {
        return std::any_of(context.listed.cbegin(), context.listed.cend(), [&path](const QString& listed) {
            return samePath(listed, path);
        });
    });
    DeleteNotesCommand::Request request;
    request.paths = stored;
    // An encrypted note's file is "Encrypted Note 1": the question names it
    // as the lists do, which they do only while unlocked.
    if (cipher() && cipher()->isUnlocked()) {
        for (const QString& path : std::as_const(stored)) {
            if (const dObjectPtr entry = entryOf(listing, path); entry && entry->isEncrypted()) {
                request.shownTitles.insert(path, DeleteNotesCommand::shownTitleOf(*entry));
            }
        }
    }
    request.indexLoading = isIndexLoading();
    request.indexRebuilding = isIndexRebuilding();
    request.previewOpenInWindow = context.previewOpenInWindow;
    const DeleteNotesCommand::Outcome done = command.perform(request);

    NoteRemove::Outcome outcome;
    outcome.lastRemoved = done.lastSucceeded;
    outcome.removed = done.deleted;
    if (!done.deleted.isEmpty() || !done.dropped.isEmpty()) {
        BookChange removed;
        removed.kind = BookChange::Kind::Removed;
        removed.removed = done.deleted;
        removed.dropped = done.dropped;
        announce(std::move(removed));
    }
    return outcome;
}
