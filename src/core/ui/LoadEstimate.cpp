/*
 * Projects the remaining seconds from the average pace so far and words such a count for display,
 * keeping no state between calls.
 */
#include "core/ui/LoadEstimate.h"

#include <limits>

std::optional<int> LoadEstimate::secondsLeft(qint64 elapsedMs, qint64 done, qint64 total)
{
    // Also keeps zero out of the division below.
    if (done <= 0) {
        return std::nullopt;
    }
    // Multiplied first: whole numbers of seconds come out whole.
    const double left
        = double(qMax<qint64>(0, elapsedMs)) * double(qMax<qint64>(0, total - done)) / double(done) / 1000.0;
    // An absurd pace never overflows the count.
    return int(qMin(left, double(std::numeric_limits<int>::max())));
}

QString LoadEstimate::text(int secondsLeft)
{
    // Tested from the longest down: 150 reads as 2 minutes, 119 as about a minute.
    if (secondsLeft >= 120) {
        return tr("%1 minutes remaining...").arg(secondsLeft / 60);
    }
    if (secondsLeft >= 60) {
        return tr("About a minute remaining...");
    }
    if (secondsLeft >= 11) {
        return tr("Less than a minute remaining...");
    }
    return tr("%1 seconds remaining...").arg(qMax(0, secondsLeft));
}
