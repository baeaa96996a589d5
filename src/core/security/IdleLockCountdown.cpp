/*
 * Counts idle time down to a lock in three stages on one borrowed timer: the first period, then
 * two warnings, then lockDue. Each expiry restarts the timer for the next stage, and activity
 * starts the whole count again from whichever stage it has reached.
 */
#include "core/security/IdleLockCountdown.h"

#include "core/security/CountdownTimer.h"

#include <QtGlobal>

#include <limits>

IdleLockCountdown::IdleLockCountdown(CountdownTimer& timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
{
    m_timer.setExpiryHandler([this] { expired(); });
}

IdleLockCountdown::~IdleLockCountdown()
{
    // The handler captures this, and the timer is only referenced, so it may outlive the
    // countdown.
    m_timer.setExpiryHandler({});
}

qint64 IdleLockCountdown::firstPeriodMs(int minutesToLock)
{
    if (minutesToLock <= 0) {
        return 0;
    }
    // Above 2 minutes, two are held back for the warnings: 10 gives 8 minutes, 480000 ms. A
    // setting of 2 keeps its full 120000 ms, and minutesUntilLock then reports 4.
    const qint64 minutes = minutesToLock > 2 ? minutesToLock - 2 : minutesToLock;
    return minutes * 60 * 1000;
}

int IdleLockCountdown::minutesUntilLock(int minutesToLock)
{
    if (minutesToLock <= 0) {
        return 0;
    }
    return minutesToLock > 2 ? minutesToLock : minutesToLock + 2;
}

void IdleLockCountdown::arm(int minutesToLock)
{
    m_minutes = qMax(0, minutesToLock);
    if (m_minutes == 0) {
        stop();
        return;
    }
    // A timer period is an int of milliseconds: about 24 days at most.
    const qint64 period = qMin<qint64>(firstPeriodMs(m_minutes), std::numeric_limits<int>::max());
    m_armed = true;
    m_timer.start(static_cast<int>(period));
    setStage(Counting);
}

void IdleLockCountdown::stop()
{
    m_armed = false;
    m_timer.stop();
    setStage(Counting);
}

void IdleLockCountdown::activity()
{
    if (isRunning()) {
        arm(m_minutes);
    }
}

bool IdleLockCountdown::isRunning() const
{
    return m_armed && m_timer.isActive();
}

void IdleLockCountdown::expired()
{
    if (!m_armed) {
        return; // a firing before any arming changes nothing
    }
    switch (m_stage) {
    case Counting:
        // The timer is restarted before the stage is announced, so a slot that stops or rearms the
        // countdown has the last word.
        m_timer.start(WarningMs);
        setStage(FirstWarning);
        return;
    case FirstWarning:
        m_timer.start(WarningMs);
        setStage(SecondWarning);
        return;
    default:
        // Stopped before the signal, so that a slot of lockDue can arm the countdown again without
        // this undoing it.
        stop();
        Q_EMIT lockDue();
        return;
    }
}

void IdleLockCountdown::setStage(int stage)
{
    if (m_stage == stage) {
        return;
    }
    m_stage = stage;
    Q_EMIT stageChanged(stage);
}
