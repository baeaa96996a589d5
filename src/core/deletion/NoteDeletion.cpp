#include "core/deletion/NoteDeletion.h"

#include "core/app/PathResolver.h"
#include "core/indexfile/IndexEntryEdits.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/storage/GuardedOperation.h"
#include "core/storage/NoteStore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(NoteDeletion)
};

} // namespace

NoteDeletion::NoteDeletion(NoteStore& store)
    : m_store(store)
{
}

NoteDeletion::~NoteDeletion() = default;

QString NoteDeletion::notInIndexMessage()
{
    return IndexFileEntryRemover::notInIndexMessage();
}

NoteDeletion::Result NoteDeletion::DeleteNote(const QString& path, const Options& options)
{
    Result result;
    const QString plainPath = IndexFileEntryRemover::plainForm(path);

    QString notePath;
    if (!resolveStoredPath(m_store.docsPath(), plainPath, &notePath, &result.error)) {
        return result;
    }

    // A note the index does not know is not touched. The in-memory index
    // answers: it is the running program's truth, and the file may still wait
    // for the writer. Only a note it does not hold (or no loaded index) has
    // the file asked, once the writer has put in what earlier saves queued:
    // an index out of step still lets a note the file holds go.
    const std::optional<bool> held = options.indexRebuilding ? std::optional<bool>(true) : memoryIndexHolds(plainPath);
    if (!held || !*held) {
        m_store.waitForIndexWrites();
        QByteArray indexWithoutEntry;
        bool notInIndex = false;
        if (!IndexFileEntryRemover::fileWithoutEntry(
                m_store.indexFilePath(), plainPath, &indexWithoutEntry, &result.error, &notInIndex)) {
            if (notInIndex) {
                result.outcome = Outcome::NotInIndex;
            }
            return result;
        }
    }

    const QFileInfo noteInfo(notePath);
    const bool noteExists = noteInfo.exists();
    if (noteInfo.isDir()) {
        result.error = Messages::tr("\"%1\" is a folder, not a note file.").arg(notePath);
        return result;
    }
    GuardedOperation operation(m_store, OperationLog::Kind::Delete);
    if (noteExists && !operation.guard(notePath, RecoveryCopies::Kind::Note, &result.error)) {
        return result;
    }

    const auto rollBack = [&](const QString& error) {
        Result failed;
        failed.error = error;
        QStringList problems;
        // The index file is changed only after the note file went.
        if (!operation.rollBack(&problems)) {
            // The copy stays where it is; the next start offers it back.
            failed.error += QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
        }
        return failed;
    };

    const QStringList calendarUids = noteExists ? calendarToDosOf(notePath) : QStringList();
    if (noteExists) {
        QString why;
        m_store.noteRemoved(plainPath);
        if (!m_store.removeFile(notePath, &why)) {
            return rollBack(Messages::tr("Could not delete the note file \"%1\": %2").arg(notePath, why));
        }
    }
    // The writer takes the entry out in the background; the deletion counts
    // as finished in the log once the written file has been read back, and a
    // crash before that takes the entry out at the next start.
    quint64 indexTicket = 0;
    if (!options.indexRebuilding) {
        // No entry in the file: nothing to take out.
        IndexEntryEdits edits;
        edits.removeEntry(plainPath);
        indexTicket = m_store.queueIndexEdit(edits);
    }

    // Nothing below can fail the deletion, so the in-memory index changes
    // only now and never needs to be put back.
    if (!calendarUids.isEmpty()) {
        removeCalendarToDos(calendarUids);
    }
    m_store.removeEmptiedFoldersAt(noteInfo.absolutePath());
    if (!removeFromMemoryIndex(plainPath, &result.warning) && result.warning.isEmpty()) {
        result.warning = Messages::tr("The note was not in the loaded index.");
    }
    result.outcome = Outcome::Deleted;
    result.error.clear();
    if (indexTicket != 0) {
        operation.commitWhenIndexWritten(indexTicket);
        return result;
    }
    QString why;
    if (!operation.commit(&why)) {
        // Deleted, but the disk failed as that was recorded: said, not hidden.
        result.error = Messages::tr("The note was deleted, but the disk reported an error as that was recorded; the "
                                    "next start of Quillmar checks it.\n%1")
                           .arg(why);
        result.warning = result.warning.isEmpty() ? result.error : result.warning + QLatin1Char('\n') + result.error;
    }
    return result;
}

std::optional<bool> NoteDeletion::memoryIndexHolds(const QString&) const
{
    return std::nullopt;
}

QStringList NoteDeletion::calendarToDosOf(const QString&)
{
    return QStringList();
}

void NoteDeletion::removeCalendarToDos(const QStringList&) { }
