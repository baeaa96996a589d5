/*
 * Adapts a QTimer that belongs to someone else to the CountdownTimer interface.
 */
#pragma once

#include "core/security/CountdownTimer.h"

#include <QMetaObject>
#include <QPointer>

class QTimer;

// A countdown's timer on a window's timer control, firing repeatedly.
class TimerCountdown final : public CountdownTimer
{
public:
    explicit TimerCountdown(QTimer* timer);
    ~TimerCountdown() override;

    void start(int periodMs) override;
    void stop() override;
    bool isActive() const override;
    int period() const override;
    void setExpiryHandler(std::function<void()> handler) override;

private:
    // Not owned; it turns null by itself when the timer is destroyed first.
    QPointer<QTimer> m_timer;
    std::function<void()> m_handler;
    // Kept so that the destructor can detach the handler from a timer that lives on.
    QMetaObject::Connection m_connection;
};
