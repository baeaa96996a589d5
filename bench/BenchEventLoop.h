#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>

#include <algorithm>
#include <functional>

// What the benchmarks that run real windows share: letting a change's posted
// work run, waiting on the event loop, and the median of their runs.
namespace BenchEventLoop {

// Lets the posted work of a change run: layouts and repaints.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Waits for a condition on the event loop; false after the limit.
inline bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The middle value of the runs; -1 when there are none.
inline double median(QList<double> values)
{
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace BenchEventLoop
