#pragma once

#include "core/mainwin/PreviewSink.h"
#include "platform/keystore/KeyChainResult.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ActivityWatcher;
class App;
class ControlEventFilter;
class CountdownTimer;
class CryptionThread;
class IdleLockCountdown;
class MainWindow;
class QPaintEvent;
class QWidget;

// The lock state of the encrypted notes, held by the main window: the toggle
// with its password questions, the roads that call it (the padlock, the
// start-up unlock, the idle lock), the idle countdown with its caution circle
// beside the padlock, and the one protocol every lock runs before the key is
// wiped (flag filter off, the preview's edits flushed and the pane blanked,
// then each lockable window, rearmost first; see LockableWindow).
class MainWindowLock : public QObject
{
    Q_OBJECT

public:
    // Where a request comes from. The idle lock asks nothing: the preview's
    // edits are saved as Save saves them, and a lock that cannot be done
    // waits another full period.
    enum class Road
    {
        Padlock,
        Command, // the Lock/Unlock menu items
        NoteWindow, // a note window's command or Encrypted box
        IdleTimer,
        Startup,
    };

    MainWindowLock(MainWindow& window, App& app, ControlEventFilter& events);
    ~MainWindowLock() override;

    // Locks when unlocked, else asks for the password and unlocks. The strip's
    // padlock must already show the state wanted: the index is re-filed only
    // when the state reached is that one. Returns at once; the outcome comes
    // with lockToggleFinished. False (and no signal) while a toggle runs.
    bool ToggleLock(Road road = Road::Command);
    bool isToggling() const { return m_toggling; }
    // Whether the last toggle ended because a password prompt, or the key
    // store's own, was cancelled or refused (no message of its own was shown).
    bool lastToggleCancelled() const { return m_cancelled; }

    // The roads. Each sets the padlock to the state it wants and toggles.
    void TopControls_LockChanged(bool unlocked);
    void requestToggle(Road road); // menu items: to the opposite of the present state
    // The load's own unlock, asked while the index is still flagged as
    // loading; done runs when the toggle has ended (at once when none starts).
    void unlockOnStartup(std::function<void()> done);

    // Arms the idle lock from MinutesToLock while unlocked, else stops it
    // (after an unlock and when the preferences window closes).
    void ArmLockTimer();
    IdleLockCountdown& countdown() const { return *m_countdown; }
    // Tests drive the countdown on a timer of their own.
    void replaceTimer(std::unique_ptr<CountdownTimer> timer);

    // The refusal while the index loads.
    static QString loadingMessage();
    static QString keyMessage();
    static QString mismatchMessage();
    static QString noKeyStoreMessage();
    // The key store did not give the password (locked, its prompt cancelled).
    static QString notGivenMessage();
    // The key store is open and holds none, but the home has encrypted notes.
    static QString missingForNotesMessage();
    // A password typed for the existing notes that opens none of them.
    static QString doesNotOpenMessage();
    static QString alreadyStoredMessage();

Q_SIGNALS:
    // The end of every toggle that started, with the state reached.
    void lockToggleFinished(bool unlocked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startCountdown(std::unique_ptr<CountdownTimer> timer);
    bool refusedWhileLoading();
    bool prepareLock(bool unattended);
    void blankPreview();
    PreviewSink::FlushResult saveWithoutAsking();
    void lockRoad();
    void unlockRoad();
    void afterRead(const KeyChainResult& read);
    std::optional<QString> typedPassword(bool confirm);
    void askNewPassword();
    void askStoredPassword();
    void passwordNotGiven(KeyChainResult::Status status);
    void afterStoreOrCheck(const KeyChainResult& result);
    void reached();
    void finish();
    void giveFocusBack();
    void idleLockDue();
    void showStage(int stage);
    void placeCautionCanvas();
    void LockCautionCanvas_Paint(QPaintEvent* event);
    void notice(const QString& message, const QString& explanation = QString());

    MainWindow& m_window;
    App& m_app;
    std::unique_ptr<CountdownTimer> m_timer;
    std::unique_ptr<IdleLockCountdown> m_countdown;
    std::unique_ptr<CryptionThread> m_cryption;
    std::unique_ptr<ActivityWatcher> m_activity;
    bool m_toggling = false;
    bool m_cancelled = false;
    Road m_road = Road::Command;
    QPointer<QWidget> m_returnTo; // the window active when the toggle began
};
