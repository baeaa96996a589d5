#pragma once

#include "core/storage/InPlaceIndexWrite.h"
#include "support/FaultyFileOps.h"

#include <QList>
#include <QString>
#include <QStringList>

// What each step of a clean run (FaultyFileOps::log and ::records) is for in
// a logged operation, so that fault tables expect by meaning, not by number:
// a fault while an intent is recorded stops the operation before it touches
// anything; a hard link taken as a recovery copy (with its folder's sync)
// falls back to a real copy; a done mark or the finish (the last record, the
// log's removal and their syncs) comes when the files are in place already,
// so the operation stands. Given the index file's path, the steps of the
// background index write are told apart too: the operation stands without
// them, unfinished until a write succeeds or the next start (an in-place
// update's record among them). Tidying (empty
// folders removed, the temporary folder made where the next step makes it
// anyway) is best done and never fails an operation; nor does letting go of
// the recovery copies at the end, but copies that stay keep the log for the
// next start, which removes them.
namespace OperationPhases {

enum class Phase
{
    Intent,
    LinkCopy,
    DoneMark,
    FinishRecord, // the finish record's write and sync: the disk's error is reported
    Finish,
    IndexWrite, // the background writer's rewrite of the index file
    Tidy,
    Release, // a recovery copy, or its folder, removed once the operation is over
    Change, // any other file step
};

inline QList<Phase> of(const QStringList& log, const QStringList& records, const QString& backgroundIndex = QString())
{
    QList<Phase> phases;
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QString& line = log.at(i);
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString op = line.left(space);
        const QString path = line.mid(space + 1);
        const QString record = records.value(i);
        const auto previousIsSyncOf
            = [&](const QString& kind) { return i > 0 && log.at(i - 1) == kind + QLatin1Char(' ') + path; };
        Phase phase = Phase::Change;
        // An in-place update of the index file writes its record first and
        // removes it, best done, at the end.
        const QString updateRecord = InPlaceIndexWrite::recordPath(backgroundIndex);
        if (!backgroundIndex.isEmpty() && op == QLatin1String("remove") && path == updateRecord) {
            phase = Phase::Tidy;
        } else if (!backgroundIndex.isEmpty()
                   && (FaultyFileOps::concerns(path, backgroundIndex) || FaultyFileOps::concerns(path, updateRecord))) {
            phase = Phase::IndexWrite;
        } else if (record == QLatin1String("begin") || record == QLatin1String("step")) {
            phase = Phase::Intent;
        } else if (record == QLatin1String("done")) {
            phase = Phase::DoneMark;
        } else if (record == QLatin1String("finish")) {
            phase
                = op == QLatin1String("writeAll") || op == QLatin1String("sync") ? Phase::FinishRecord : Phase::Finish;
        } else if (op == QLatin1String("link") && path.contains(QLatin1String("/Temporary Items/"))) {
            phase = Phase::LinkCopy;
        } else if ((op == QLatin1String("remove") || op == QLatin1String("removeFolder"))
                   && (path.contains(QLatin1String("/Quillmar Recovery Files/"))
                       || path.contains(QLatin1String("/Quillmar Index Recovery/")))) {
            phase = Phase::Release;
        } else if (op == QLatin1String("removeFolder")
                   || (op == QLatin1String("makeFolder") && path.endsWith(QLatin1String("/Temporary Items")))) {
            phase = Phase::Tidy;
        } else if (op == QLatin1String("syncFolder") && i > 0) {
            // Makes the step before it last: it belongs to that step.
            phase = phases.at(i - 1);
        } else if (op == QLatin1String("sync") && previousIsSyncOf(QStringLiteral("syncFolder"))) {
            phase = phases.at(i - 1);
        }
        phases.append(phase);
    }
    return phases;
}

// Whether a fault in this phase leaves the operation standing.
inline bool stands(Phase phase)
{
    return phase == Phase::LinkCopy || phase == Phase::DoneMark || phase == Phase::FinishRecord
        || phase == Phase::Finish || phase == Phase::IndexWrite || phase == Phase::Tidy || phase == Phase::Release;
}

// Whether the operation stands but its recovery copies wait for the next
// start: its end is not on record, or the copies could not be removed.
inline bool copiesWait(Phase phase)
{
    return phase == Phase::FinishRecord || phase == Phase::Release;
}

// Whether the operation stands but the disk's failure to record its end is
// reported; its copies then wait for the next start, which finishes it.
inline bool unrecorded(Phase phase)
{
    return phase == Phase::FinishRecord;
}

} // namespace OperationPhases
