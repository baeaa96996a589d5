/*
 * Reads the note index from disk and sorts its notes into one batch per status, or reports that a
 * rebuild is needed. The path is checked before anything is parsed, then the stored version
 * decides whether the parsed notes are used. A caller may take the first notes early through a
 * handler, which applies the same version test as the final result.
 */
#include "core/loading/IndexLoadReader.h"

#include "core/files/HomeFile.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool IndexLoadReader::versionNeedsRebuild(const QString& lastRebuild)
{
    // Only the leading number counts and what follows it is ignored: "200" gives 200 and passes,
    // "55" still asks for a rebuild, and "2.0.0" reads as 2.0 and does too. Text without a leading
    // number becomes 0, so a missing version also means a rebuild.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch match = number.match(lastRebuild);
    const double value = match.hasMatch() ? match.captured(1).toDouble() : 0.0;
    return value <= 55.0;
}

bool IndexLoadReader::folderHoldsItems(const QString& path)
{
    const QDir folder(path);
    return !path.isEmpty() && folder.exists()
        && !folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

namespace {

// Each status's notes in file order; an entry of another status belongs to no
// batch, as no view shows it.
std::array<QList<NoteItem>, 3> intoBatches(QList<NoteItem>& notes)
{
    std::array<QList<NoteItem>, 3> batches;
    // Counting first lets each batch reserve its exact size, so the appends below never
    // reallocate.
    std::array<qsizetype, 3> counts {};
    for (const NoteItem& note : std::as_const(notes)) {
        if (note.Status >= 0 && note.Status <= 2) {
            ++counts[note.Status];
        }
    }
    for (int status = 0; status <= 2; ++status) {
        batches[status].reserve(counts[status]);
    }
    for (NoteItem& note : notes) {
        if (note.Status >= 0 && note.Status <= 2) {
            // Moves the note out, so the caller's list must not be read for its contents
            // afterwards.
            batches[note.Status].append(std::move(note));
        }
    }
    return batches;
}

} // namespace

IndexLoadReader::Outcome
IndexLoadReader::read(const QString& indexPath, const QString& docsPath, std::shared_ptr<const CancelToken> token)
{
    return read(indexPath, docsPath, std::move(token), 0, {});
}

IndexLoadReader::Outcome IndexLoadReader::read(const QString& indexPath,
                                               const QString& docsPath,
                                               std::shared_ptr<const CancelToken> token,
                                               qsizetype firstCount,
                                               const FirstHandler& first,
                                               IndexFileReader::EntrySink* rest)
{
    Outcome outcome;
    if (indexPath.isEmpty()) {
        outcome.rebuildNeeded = true;
        return outcome;
    }
    const QFileInfo file(indexPath);
    HomeFile::Facts facts;
    // exists() follows links, so a dangling link looks absent; isSymLink() sends it on to the
    // refusal below.
    if (!file.exists() && !file.isSymLink()) {
        outcome.rebuildNeeded = folderHoldsItems(docsPath);
        return outcome;
    }
    if (!HomeFile::isRegularFile(indexPath, &facts)) {
        // A link, a pipe or a folder is no index of this home's: never read,
        // and a rebuild writes a file of its own in its place.
        outcome.problem = HomeFile::refusalMessage(indexPath, HomeFile::refusalOf(indexPath));
        outcome.rebuildNeeded = true;
        return outcome;
    }
    if (facts.size == 0) {
        // An empty index is treated like an absent one: a rebuild is worthwhile only if the notes
        // folder holds something.
        outcome.rebuildNeeded = folderHoldsItems(docsPath);
        return outcome;
    }
    IndexFileReader::Contents contents;
    IndexFileReader::FirstEntries early;
    if (first) {
        early = [&](const QString& lastRebuild, QList<NoteItem> notes, qsizetype total) {
            if (versionNeedsRebuild(lastRebuild) || (token && token->isCanceled())) {
                return;
            }
            first(FirstEntries { intoBatches(notes), total });
        };
    }
    if (!IndexFileReader::readFile(indexPath, &contents, &outcome.problem, firstCount, early, rest)) {
        outcome.rebuildNeeded = true;
        return outcome;
    }
    // The token isn't handed to readFile, so a cancel during parsing takes effect here, and a
    // failed read is reported before it.
    if (token && token->isCanceled()) {
        outcome.canceled = true;
        return outcome;
    }
    if (versionNeedsRebuild(contents.lastRebuild)) {
        outcome.rebuildNeeded = true;
        return outcome;
    }
    outcome.batches = intoBatches(contents.notes);
    return outcome;
}
