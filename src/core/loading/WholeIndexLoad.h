#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class CancelToken;
class IndexObject;

// Fills an index with every entry of the index file in one pass, status after
// status, reporting progress with an estimate of the time left. For callers
// that hold no index yet (the browser's first fill) and for the rebuild when
// the documents folder is gone.
class WholeIndexLoad
{
    Q_DECLARE_TR_FUNCTIONS(WholeIndexLoad)

public:
    // loaded, total, and the estimate text.
    using Progress = std::function<void(int, int, const QString&)>;

    // A missing or empty file gives an empty index. A damaged file gives false
    // and a message, and leaves the index as it was. A cancel stops between
    // steps, with every note added so far kept whole.
    static bool LoadOldIndex(IndexObject& index,
                             const QString& indexPath,
                             const Progress& progress,
                             const CancelToken* token,
                             QString* error);

    // "n minutes remaining..." from two minutes on, "About a minute
    // remaining...", "Less than a minute remaining..." from 11 seconds, else
    // "n seconds remaining...".
    static QString estimateText(int secondsLeft);
    // Seconds left when loaded of total took elapsedSeconds.
    static int secondsLeft(double elapsedSeconds, int loaded, int total);
};
