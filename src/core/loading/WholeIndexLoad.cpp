/*
 * Reads the whole index file first, then feeds its notes to the index in steps, one status after
 * another, and reports after each step. The estimate is worked out anew each time from the average
 * pace so far.
 */
#include "core/loading/WholeIndexLoad.h"

#include "core/indexfile/IndexFileReader.h"
#include "core/index/IndexObject.h"
#include "core/ui/CancelToken.h"

#include <QElapsedTimer>

namespace {

constexpr int kStep = 500;

} // namespace

QString WholeIndexLoad::estimateText(int secondsLeft)
{
    // Whole minutes, fraction dropped: 179 seconds still reads as 2 minutes.
    if (secondsLeft >= 120) {
        return tr("%1 minutes remaining...").arg(secondsLeft / 60);
    }
    if (secondsLeft >= 60) {
        return tr("About a minute remaining...");
    }
    if (secondsLeft >= 11) {
        return tr("Less than a minute remaining...");
    }
    return tr("%1 seconds remaining...").arg(secondsLeft);
}

int WholeIndexLoad::secondsLeft(double elapsedSeconds, int loaded, int total)
{
    if (loaded <= 0) {
        return 0;
    }
    // Average time per note times the notes left, fraction dropped: 5 s for 500 of 1250 gives 7.
    return int(elapsedSeconds / loaded * (total - loaded));
}

bool WholeIndexLoad::LoadOldIndex(
    IndexObject& index, const QString& indexPath, const Progress& progress, const CancelToken* token, QString* error)
{
    IndexFileReader::Contents contents;
    if (!IndexFileReader::readFile(indexPath, &contents, error)) {
        return false;
    }
    // Reached only after a successful read, so a failed one cannot empty the index.
    index.Initialize();
    const int total = int(contents.notes.size());
    QElapsedTimer clock;
    clock.start();
    int loaded = 0;
    for (int status = 0; status <= 2; ++status) {
        QList<NoteItem> batch;
        for (const NoteItem& note : std::as_const(contents.notes)) {
            if (note.Status == status) {
                batch.append(note);
            }
        }
        for (qsizetype from = 0; from < batch.size(); from += kStep) {
            if (token && token->isCanceled()) {
                // A cancel also returns true; callers tell it from a full load by the token.
                return true;
            }
            // mid() stops at the end: 1200 notes go in as 500, 500 and 200.
            const QList<NoteItem> chunk = batch.mid(from, kStep);
            index.IndexNotes(chunk, nullptr);
            loaded += int(chunk.size());
            if (progress) {
                progress(loaded, total, estimateText(secondsLeft(clock.elapsed() / 1000.0, loaded, total)));
            }
        }
    }
    return true;
}
