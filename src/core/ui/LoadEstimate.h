#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <optional>

// The time a long load has left, in the words its progress text uses. The
// pace so far gives the rest: the seconds taken per entry times the entries
// still to go. A load shorter than a second shows no estimate at all.
class LoadEstimate
{
    Q_DECLARE_TR_FUNCTIONS(LoadEstimate)

public:
    static constexpr qint64 kShownAfterMs = 1000;

    // Whether a load that has run this long shows its estimate.
    static bool worthShowing(qint64 runningMs) { return runningMs >= kShownAfterMs; }
    // Seconds left, fraction dropped, after done of total entries in
    // elapsedMs; none before the first entry. Never below 0.
    static std::optional<int> secondsLeft(qint64 elapsedMs, qint64 done, qint64 total);
    // "3 minutes remaining...", "About a minute remaining...", "Less than a
    // minute remaining...", "10 seconds remaining...". Two minutes and more
    // read in whole minutes, the fraction dropped.
    static QString text(int secondsLeft);
};
