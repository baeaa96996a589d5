/*
 * Checks at which minute an idle countdown warns, locks or starts over. Each test builds a Watch,
 * which ties the countdown to a manual timer and notes its signals with the minute they came in.
 * arm() starts the countdown, runUntil() moves time on, and the test compares the notes with the
 * expected ones. Before arming and after stop(), neither timer firings nor activity may have an
 * effect.
 */
#include "core/security/IdleLockCountdown.h"
#include "support/ManualCountdownTimer.h"

#include <QTest>

// The idle lock on a clock moved by hand, half a minute at a time.
class TestIdleLockCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locksAfterIdleMinutes_data();
    void locksAfterIdleMinutes();
    void activityRestartsTheFullFirstPeriod_data();
    void activityRestartsTheFullFirstPeriod();
    void stoppedCountdownIgnoresActivity();
    void firingsBeforeArmingChangeNothing();
};

namespace {

struct Watch
{
    // Declared before the countdown, whose initializer takes it: members are built in this order
    // and destroyed in reverse.
    ManualCountdownTimer timer;
    IdleLockCountdown countdown { timer };
    // Stays -1 until the lock, which is what runUntil() tests for and what the "never" rows
    // expect.
    double lockedAt = -1; // minutes since the start of the watch
    double now = 0;
    QStringList stages; // "minute:stage"

    Watch()
    {
        QObject::connect(&countdown, &IdleLockCountdown::lockDue, &countdown, [this] { lockedAt = now; });
        // arg() writes 8.0 as "8" and 9.5 as "9.5". The return to stage 0 is noted too, also when
        // the lock causes it.
        QObject::connect(&countdown, &IdleLockCountdown::stageChanged, &countdown, [this](int stage) {
            stages << QStringLiteral("%1:%2").arg(now).arg(stage);
        });
    }

    // Half-minute steps until the lock or the limit.
    void runUntil(double limit)
    {
        // The limit counts from the start of the watch, so a second call goes on from where the
        // first one ended.
        while (lockedAt < 0 && now < limit) {
            // The clock moves first because the timer fires inside advanceMinutes() and the slots
            // read now; otherwise each note would be half a minute early.
            now += 0.5;
            timer.advanceMinutes(0.5);
        }
    }
};

} // namespace

void TestIdleLockCountdown::locksAfterIdleMinutes_data()
{
    QTest::addColumn<int>("minutesToLock");
    QTest::addColumn<double>("lockedAt");
    QTest::addColumn<QStringList>("stages");

    // Each warning lasts one minute. A setting of 10 or 3 includes both (8 + 1 + 1); at 2 or 1 the
    // whole setting is the first period and the warnings come on top, so 2 locks at 4.
    QTest::newRow("10 minutes: 8, then two warnings") << 10 << 10.0 << QStringList { "8:1", "9:2", "10:0" };
    QTest::newRow("2 minutes: a 2-minute period, then two warnings") << 2 << 4.0 << QStringList { "2:1", "3:2", "4:0" };
    QTest::newRow("1 minute: a 1-minute period, then two warnings") << 1 << 3.0 << QStringList { "1:1", "2:2", "3:0" };
    QTest::newRow("3 minutes: 1, then two warnings") << 3 << 3.0 << QStringList { "1:1", "2:2", "3:0" };
    QTest::newRow("0: never") << 0 << -1.0 << QStringList {};
    QTest::newRow("below 0: never") << -5 << -1.0 << QStringList {};
}

void TestIdleLockCountdown::locksAfterIdleMinutes()
{
    QFETCH(int, minutesToLock);
    QFETCH(double, lockedAt);
    QFETCH(QStringList, stages);

    Watch watch;
    watch.countdown.arm(minutesToLock);
    QCOMPARE(watch.countdown.isRunning(), minutesToLock > 0);
    watch.runUntil(60);
    QCOMPARE(watch.lockedAt, lockedAt);
    QCOMPARE(watch.stages, stages);
    // The real wait, not the setting: 4 for a setting of 2. The -1 of a row that never locks
    // becomes 0.
    QCOMPARE(IdleLockCountdown::minutesUntilLock(minutesToLock), qMax(0, int(lockedAt)));
    // After its lock the countdown waits for the next arming.
    QVERIFY(!watch.countdown.isRunning());
    QCOMPARE(watch.countdown.stage(), int(IdleLockCountdown::Counting));
}

void TestIdleLockCountdown::activityRestartsTheFullFirstPeriod_data()
{
    QTest::addColumn<int>("minutesToLock");
    QTest::addColumn<double>("activityAt");
    QTest::addColumn<double>("lockedAt");
    QTest::addColumn<QStringList>("stages");

    QTest::newRow("key in the red minute: 8 more minutes, then the warnings")
        << 10 << 9.5 << 19.5 << QStringList { "8:1", "9:2", "9.5:0", "17.5:1", "18.5:2", "19.5:0" };
    QTest::newRow("key in the yellow minute")
        << 10 << 8.5 << 18.5 << QStringList { "8:1", "8.5:0", "16.5:1", "17.5:2", "18.5:0" };
    // Nothing is noted at minute 4, since the stage is already 0 and does not change.
    QTest::newRow("mouse while counting") << 10 << 4.0 << 14.0 << QStringList { "12:1", "13:2", "14:0" };
    QTest::newRow("1 minute, key in the red minute: 3 more minutes")
        << 1 << 2.5 << 5.5 << QStringList { "1:1", "2:2", "2.5:0", "3.5:1", "4.5:2", "5.5:0" };
}

void TestIdleLockCountdown::activityRestartsTheFullFirstPeriod()
{
    QFETCH(int, minutesToLock);
    QFETCH(double, activityAt);
    QFETCH(double, lockedAt);
    QFETCH(QStringList, stages);

    Watch watch;
    watch.countdown.arm(minutesToLock);
    watch.runUntil(activityAt);
    watch.countdown.activity();
    QCOMPARE(watch.countdown.stage(), int(IdleLockCountdown::Counting));
    // The warnings run a minute each, so activity must also give the timer back its longer first
    // period: 8 minutes for a setting of 10.
    QCOMPARE(qint64(watch.timer.period()), IdleLockCountdown::firstPeriodMs(minutesToLock));
    watch.runUntil(60);
    QCOMPARE(watch.lockedAt, lockedAt);
    QCOMPARE(watch.stages, stages);
}

void TestIdleLockCountdown::stoppedCountdownIgnoresActivity()
{
    Watch watch;
    watch.countdown.arm(10);
    watch.runUntil(8.5);
    QCOMPARE(watch.countdown.stage(), int(IdleLockCountdown::FirstWarning));
    watch.countdown.stop();
    QCOMPARE(watch.countdown.stage(), int(IdleLockCountdown::Counting));
    watch.countdown.activity();
    QVERIFY(!watch.countdown.isRunning());
    watch.runUntil(60);
    QCOMPARE(watch.lockedAt, -1.0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(watch.stages, (QStringList { "8:1", "8.5:0" }));
}

void TestIdleLockCountdown::firingsBeforeArmingChangeNothing()
{
    Watch watch;
    // The window's timer runs with its design period until the window opens.
    watch.timer.start(1000);
    watch.runUntil(5);
    QVERIFY(watch.stages.isEmpty());
    QCOMPARE(watch.lockedAt, -1.0);
    QVERIFY(!watch.countdown.isRunning());
    // Activity may only restart a countdown that is armed, never start one.
    watch.countdown.activity();
    QVERIFY(!watch.countdown.isRunning());
}

QTEST_GUILESS_MAIN(TestIdleLockCountdown)
#include "tst_idlelockcountdown.moc"
