#pragma once

#include "core/security/CountdownTimer.h"

#include <QtGlobal>

// A countdown timer on a clock the test moves by hand: advance() fires each
// expiry that falls within the time passed, in order.
class ManualCountdownTimer final : public CountdownTimer
{
public:
    void start(int periodMs) override
    {
        m_period = periodMs;
        m_remaining = periodMs;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int period() const override { return m_period; }
    void setExpiryHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    void advance(qint64 ms)
    {
        while (m_active && m_period > 0 && ms >= m_remaining) {
            ms -= m_remaining;
            m_remaining = m_period; // a repeating timer; the handler may restart it
            if (m_handler) {
                m_handler();
            }
        }
        if (m_active) {
            m_remaining -= ms;
        }
    }
    void advanceMinutes(double minutes) { advance(qint64(minutes * 60 * 1000)); }

private:
    std::function<void()> m_handler;
    qint64 m_period = 0;
    qint64 m_remaining = 0;
    bool m_active = false;
};
