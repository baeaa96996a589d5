/*
 * Drives a borrowed QTimer and passes each timeout to one replaceable handler. Once the timer has
 * been destroyed, start() and stop() do nothing, isActive() is false and period() is 0.
 */
#include "gui/security/TimerCountdown.h"

#include <QTimer>

TimerCountdown::TimerCountdown(QTimer* timer)
    : m_timer(timer)
{
    Q_ASSERT(timer);
    m_timer->setSingleShot(false);
    // The timer is the context object while the lambda captures this, so the connection could
    // outlive this object; the destructor has to cut it.
    m_connection = QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        if (m_handler) {
            m_handler();
        }
    });
}

TimerCountdown::~TimerCountdown()
{
    if (m_timer) {
        m_timer->stop();
        QObject::disconnect(m_connection);
    }
}

void TimerCountdown::start(int periodMs)
{
    if (m_timer) {
        m_timer->start(periodMs);
    }
}

void TimerCountdown::stop()
{
    if (m_timer) {
        m_timer->stop();
    }
}

bool TimerCountdown::isActive() const
{
    return m_timer && m_timer->isActive();
}

int TimerCountdown::period() const
{
    return m_timer ? m_timer->interval() : 0;
}

void TimerCountdown::setExpiryHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}
