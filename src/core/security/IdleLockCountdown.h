#pragma once

#include <QObject>

class CountdownTimer;

// The idle lock: while the notes are unlocked, a first period of idleness,
// then two warning minutes, then the lock. The first period is MinutesToLock
// less the two warning minutes when that is above 2, else MinutesToLock
// itself; 0 turns the idle lock off. Any activity starts again from the full
// first period, whatever stage was reached.
class IdleLockCountdown : public QObject
{
    Q_OBJECT

public:
    enum Stage
    {
        Counting = 0,
        FirstWarning = 1, // the yellow minute
        SecondWarning = 2, // the red minute
    };
    static constexpr int WarningMs = 60 * 1000;

    // The timer is not owned and must outlive the countdown.
    explicit IdleLockCountdown(CountdownTimer& timer, QObject* parent = nullptr);
    ~IdleLockCountdown() override;

    // The first period in milliseconds; 0 when the idle lock is off.
    static qint64 firstPeriodMs(int minutesToLock);
    // The whole idle time before the lock, in minutes; 0 when off.
    static int minutesUntilLock(int minutesToLock);

    // Starts counting from stage 0 with the first period, or stops for 0 minutes.
    void arm(int minutesToLock);
    // Stops the countdown; the stage goes back to 0.
    void stop();
    // User activity: while the countdown runs, it starts again from the full
    // first period. A stopped countdown stays stopped.
    void activity();

    bool isRunning() const;
    int stage() const { return m_stage; }
    int minutesToLock() const { return m_minutes; }

Q_SIGNALS:
    // Entering a stage (0 also after activity or a stop cleared a warning).
    void stageChanged(int stage);
    // The second warning minute is over. The countdown has stopped: the
    // window locks, or arms it again when the lock cannot be done now.
    void lockDue();

private:
    void expired();
    void setStage(int stage);

    CountdownTimer& m_timer;
    bool m_armed = false; // the timer may run with its design period before the first arming
    int m_minutes = 0;
    int m_stage = Counting;
};
