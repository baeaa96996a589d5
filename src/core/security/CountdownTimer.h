#pragma once

#include <functional>

// The one timer a countdown runs on. The window hands in its timer control;
// tests hand in a clock they move by hand. start() (re)starts the timer: the
// next expiry comes one full period later, and then every period until stop().
class CountdownTimer
{
public:
    virtual ~CountdownTimer() = default;

    virtual void start(int periodMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int period() const = 0;
    // Called at each expiry.
    virtual void setExpiryHandler(std::function<void()> handler) = 0;
};
