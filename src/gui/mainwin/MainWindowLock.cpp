#include "gui/mainwin/MainWindowLock.h"

#include "core/index/IndexObject.h"
#include "core/security/IdleLockCountdown.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/mainwin/CryptionThread.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/security/ActivityWatcher.h"
#include "gui/security/LockableWindow.h"
#include "gui/security/TimerCountdown.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "gui/windows/ControlEventFilter.h"
#include "platform/keystore/KeyChainManager.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

MainWindowLock::MainWindowLock(MainWindow& window, App& app, ControlEventFilter& events)
    : m_window(window)
    , m_app(app)
    , m_cryption(std::make_unique<CryptionThread>(window, app))
    , m_activity(std::make_unique<ActivityWatcher>())
{
    const MainWindowControls& controls = m_window.controls();
    startCountdown(std::make_unique<TimerCountdown>(controls.LockTimer));
    connect(m_cryption.get(), &CryptionThread::finished, this, &MainWindowLock::finish);
    connect(m_activity.get(), &ActivityWatcher::activity, this, [this] {
        if (m_window.state().isUnlocked) {
            m_countdown->activity();
        }
    });
    connect(controls.TopControls, &QuillmarControls::LockChanged, this, &MainWindowLock::TopControls_LockChanged);
    events.on(controls.LockCautionCanvas, ControlEventFilter::Event::Paint, [this](QEvent* event, QPoint) {
        LockCautionCanvas_Paint(static_cast<QPaintEvent*>(event));
        return false;
    });
    // The pane layout moves the canvas with the preview's icons, and the strip
    // moves with the window: the circle keeps beside the padlock.
    controls.TopControls->installEventFilter(this);
    controls.LockCautionCanvas->installEventFilter(this);
}

MainWindowLock::~MainWindowLock() = default;

QString MainWindowLock::loadingMessage()
{
    return tr("You cannot unlock your notes until the index is done loading.  Try again when it's finished.");
}

QString MainWindowLock::keyMessage()
{
    return tr("The password you entered could not generate a valid encryption key.  Try a different one.");
}

QString MainWindowLock::mismatchMessage()
{
    return tr("The password you entered does not match the one stored in the desktop's key store.");
}

QString MainWindowLock::noKeyStoreMessage()
{
    return tr("Your password could not be stored because this computer has no key store to keep it in.  Your "
              "encrypted notes stay locked.");
}

QString MainWindowLock::notGivenMessage()
{
    return tr("The desktop's key store did not give Quillmar the note password: it is locked, or its unlock prompt "
              "was cancelled.  Your encrypted notes stay locked.");
}

QString MainWindowLock::missingForNotesMessage()
{
    return tr("The desktop's key store holds no note password, but this notes folder has encrypted notes.  They "
              "stay locked until you give the password they were encrypted with.");
}

QString MainWindowLock::doesNotOpenMessage()
{
    return tr("The password you entered does not open your encrypted notes.  Nothing was stored; try again with the "
              "password they were encrypted with.");
}

QString MainWindowLock::alreadyStoredMessage()
{
    return tr("The desktop's key store already holds a different note password, which stays as it is.  Lock and "
              "unlock again to enter that one.");
}

void MainWindowLock::replaceTimer(std::unique_ptr<CountdownTimer> timer)
{
    m_countdown.reset();
    startCountdown(std::move(timer));
    ArmLockTimer();
}

void MainWindowLock::startCountdown(std::unique_ptr<CountdownTimer> timer)
{
    m_timer = std::move(timer);
    m_countdown = std::make_unique<IdleLockCountdown>(*m_timer);
    connect(m_countdown.get(), &IdleLockCountdown::stageChanged, this, &MainWindowLock::showStage);
    connect(m_countdown.get(), &IdleLockCountdown::lockDue, this, &MainWindowLock::idleLockDue);
    showStage(IdleLockCountdown::Counting);
}

bool MainWindowLock::ToggleLock(Road road)
{
    if (m_toggling) {
        return false;
    }
    m_toggling = true;
    m_cancelled = false;
    m_road = road;
    m_returnTo = QApplication::activeWindow();
    if (m_window.state().isUnlocked) {
        lockRoad();
    } else {
        unlockRoad();
    }
    return true;
}

void MainWindowLock::TopControls_LockChanged(bool unlocked)
{
    QuillmarControls& strip = *m_window.controls().TopControls;
    if (m_toggling) {
        strip.SetLockState(!unlocked); // the click is taken back: one toggle at a time
        return;
    }
    if (unlocked == m_window.state().isUnlocked) {
        return;
    }
    ToggleLock(Road::Padlock);
}

void MainWindowLock::requestToggle(Road road)
{
    if (m_toggling) {
        return;
    }
    m_window.controls().TopControls->SetLockState(!m_window.state().isUnlocked);
    ToggleLock(road);
}

void MainWindowLock::unlockOnStartup(std::function<void()> done)
{
    if (m_toggling || m_window.state().isUnlocked) {
        done();
        return;
    }
    connect(
        this,
        &MainWindowLock::lockToggleFinished,
        this,
        [done = std::move(done)](bool) { done(); },
        Qt::SingleShotConnection);
    m_window.controls().TopControls->SetLockState(true);
    ToggleLock(Road::Startup);
}

void MainWindowLock::ArmLockTimer()
{
    if (m_window.state().isUnlocked && m_app.MinutesToLock > 0) {
        m_countdown->arm(m_app.MinutesToLock);
    } else {
        m_countdown->stop();
    }
}

bool MainWindowLock::refusedWhileLoading()
{
    if (!m_window.state().isIndexLoading && !m_window.loading().isRebuilding()) {
        return false;
    }
    QApplication::beep();
    NoticeRequest refusal;
    refusal.message = loadingMessage();
    refusal.icon = DialogIcon::Caution;
    m_app.dialogs().showNotice(refusal);
    return true;
}

// The steps both roads take before anything is asked: the flag filter off and
// the preview's edits flushed, then the pane blanked. With unattended set
// nobody is asked: edits are saved as Save saves them.
bool MainWindowLock::prepareLock(bool unattended)
{
    if (m_window.state().Flagged) {
        // Refilling the lists sets the padlock to the present state; it
        // must go on showing the state wanted.
        QuillmarControls& strip = *m_window.controls().TopControls;
        const bool wanted = strip.GetLockState();
        m_window.searchPart()->ToggleFlag();
        strip.SetLockState(wanted);
    }
    if (m_window.state().ToDoFlag) {
        QuillmarControls& strip = *m_window.controls().TopControls;
        const bool wanted = strip.GetLockState();
        m_window.searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::Toggle);
        strip.SetLockState(wanted);
    }
    if (unattended) {
        const ShownNoteState* shown = m_window.shownNote();
        if (shown && shown->isNoteDirty && !PreviewSink::mayProceed(saveWithoutAsking())) {
            return false;
        }
    } else if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return false;
    }
    blankPreview();
    return true;
}

void MainWindowLock::blankPreview()
{
    if (PreviewPane* pane = m_window.previewPane()) {
        pane->NewNote();
    } else {
        m_window.preview().clearToNoNote();
    }
}

PreviewSink::FlushResult MainWindowLock::saveWithoutAsking()
{
    // The pane's own flush is the Save command's save.
    return m_window.preview().flushPendingEdits(PreviewSink::FlushMode::SaveNow);
}

void MainWindowLock::lockRoad()
{
    const bool unattended = m_road == Road::IdleTimer;
    bool ready = prepareLock(unattended);
    if (ready) {
        QList<QWidget*> windows = m_app.windowRegistry().windows();
        std::reverse(windows.begin(), windows.end());
        for (QWidget* window : std::as_const(windows)) {
            auto* lockable = dynamic_cast<LockableWindow*>(window);
            if (window != &m_window && lockable && !lockable->prepareForLock(unattended)) {
                ready = false;
                break;
            }
        }
    }
    if (!ready) {
        if (unattended) {
            ArmLockTimer(); // another full period, and then it tries again
        }
        reached();
        return;
    }
    // A note window's save shows its note in the preview again when the
    // preview shows that note: blanked once more, after every save.
    blankPreview();
    m_window.state().isUnlocked = false;
    m_app.noteCipher().lock();
    reached();
}

void MainWindowLock::unlockRoad()
{
    // The load asks itself once the index is whole, before it clears its flag.
    const bool refused = m_road != Road::Startup && refusedWhileLoading();
    if (refused || !prepareLock(false)) {
        reached();
        return;
    }
    QPointer<MainWindowLock> self(this);
    m_app.keyChain().ManageKeyChain(KeyChainManager::Read, QString(), [self](const KeyChainResult& read) {
        if (self) {
            self->afterRead(read);
        }
    });
}

void MainWindowLock::afterRead(const KeyChainResult& read)
{
    switch (read.status) {
    case KeyChainResult::Status::Ok:
        askStoredPassword();
        return;
    case KeyChainResult::Status::ItemNotFound:
        askNewPassword();
        return;
    case KeyChainResult::Status::StoreLocked:
    case KeyChainResult::Status::MissingForNotes:
        passwordNotGiven(read.status);
        return;
    case KeyChainResult::Status::UserCancelled:
    case KeyChainResult::Status::AuthorizationFailed:
        // Cancelled or refused at the key store's own request: nothing more.
        m_cancelled = true;
        reached();
        return;
    default:
        // Any other error has had its one message; a prompt now could only
        // end in a false "does not match".
        reached();
        return;
    }
}

// The password typed at the prompt (twice with confirm). None when the prompt
// was cancelled or left empty: the toggle has then ended, cancelled.
std::optional<QString> MainWindowLock::typedPassword(bool confirm)
{
    PasswordRequest request;
    request.message = tr("Please enter your password.");
    request.confirm = confirm;
    std::optional<QString> typed = m_app.dialogs().promptPassword(request);
    if (!typed || typed->isEmpty()) {
        m_cancelled = true;
        reached();
        return std::nullopt;
    }
    return typed;
}

void MainWindowLock::askNewPassword()
{
    const std::optional<QString> typed = typedPassword(true);
    if (!typed) {
        return;
    }
    QString why;
    if (!NoteCipher::GenerateKey(*typed, &why)) {
        // What a password needs, so that the next one is taken.
        notice(keyMessage(), why);
        reached();
        return;
    }
    QPointer<MainWindowLock> self(this);
    m_app.keyChain().ManageKeyChain(KeyChainManager::Store, *typed, [self](const KeyChainResult& stored) {
        if (self) {
            self->afterStoreOrCheck(stored);
        }
    });
}

void MainWindowLock::askStoredPassword()
{
    const std::optional<QString> typed = typedPassword(false);
    if (!typed) {
        return;
    }
    QPointer<MainWindowLock> self(this);
    m_app.keyChain().ManageKeyChain(KeyChainManager::Check, *typed, [self](const KeyChainResult& checked) {
        if (self) {
            self->afterStoreOrCheck(checked);
        }
    });
}

// The key store gave no password, yet one may exist (locked store) or the
// notes need one (encrypted notes, empty store): nothing new is asked for.
// The password typed is taken only when it opens an encrypted note, and kept
// only in a store known to hold none.
void MainWindowLock::passwordNotGiven(KeyChainResult::Status status)
{
    const bool storeOpen = status == KeyChainResult::Status::MissingForNotes;
    const IndexObject* index = m_window.listedIndex();
    const QStringList sealed = index ? index->hiddenSealedTexts() : QStringList();
    if (sealed.isEmpty()) {
        if (storeOpen) {
            askNewPassword(); // no encrypted note to lose, none to check against
            return;
        }
        notice(notGivenMessage(), tr("Unlock your keyring in the desktop's password manager, then try again."));
        reached();
        return;
    }
    ChoiceRequest question;
    question.message = storeOpen ? missingForNotesMessage() : notGivenMessage();
    question.explanation = storeOpen
        ? tr("Choose Enter Password and type the password your encrypted notes were saved with.  It is checked "
             "against them before it is stored.")
        : tr("Unlock your keyring and try again, or choose Enter Password and type the password your encrypted notes "
             "were saved with.  It is checked against them, and the key store is left as it is.");
    question.buttons = { { Answer::EnterPassword, tr("Enter Password") }, { Answer::Cancel, tr("Cancel") } };
    question.icon = DialogIcon::Caution;
    if (m_app.dialogs().choose(question) != Answer::EnterPassword) {
        m_cancelled = true;
        reached();
        return;
    }
    const std::optional<QString> typed = typedPassword(false);
    if (!typed) {
        return;
    }
    SecurityError why;
    if (!NoteCipher::passwordOpens(*typed, sealed, &why)) {
        notice(why.failure == SecurityFailure::WrongPassword ? doesNotOpenMessage() : why.message);
        reached();
        return;
    }
    QPointer<MainWindowLock> self(this);
    m_app.keyChain().unlockWithChecked(*typed, storeOpen, [self](const KeyChainResult& unlocked) {
        if (self) {
            self->afterStoreOrCheck(unlocked);
        }
    });
}

void MainWindowLock::afterStoreOrCheck(const KeyChainResult& result)
{
    switch (result.status) {
    case KeyChainResult::Status::Mismatch:
        notice(mismatchMessage());
        break;
    case KeyChainResult::Status::NoKeyStore:
        notice(noKeyStoreMessage());
        break;
    case KeyChainResult::Status::UnlockFailed:
        notice(result.unlockError.message);
        break;
    case KeyChainResult::Status::AlreadyStored:
        notice(alreadyStoredMessage());
        break;
    case KeyChainResult::Status::StoreLocked:
    case KeyChainResult::Status::MissingForNotes:
        notice(notGivenMessage());
        break;
    case KeyChainResult::Status::UserCancelled:
    case KeyChainResult::Status::AuthorizationFailed:
        m_cancelled = true;
        break;
    default:
        break; // done, cancelled, or already reported by the key store
    }
    m_window.state().isUnlocked = m_app.noteCipher().isUnlocked();
    reached();
}

// The state reached: the index is re-filed when it is the one the padlock
// asked for, and the padlock shows the state reached in every case.
void MainWindowLock::reached()
{
    QuillmarControls& strip = *m_window.controls().TopControls;
    const bool unlocked = m_window.state().isUnlocked;
    bool refiling = false;
    if (unlocked && strip.GetLockState()) {
        refiling = m_cryption->Run();
        strip.SetLockState(true);
        ArmLockTimer();
    } else if (!unlocked && !strip.GetLockState()) {
        refiling = m_cryption->Run();
        strip.SetLockState(false);
        m_countdown->stop();
    }
    if (strip.GetLockState() != unlocked) {
        strip.SetLockState(unlocked);
    }
    if (!refiling) {
        finish();
    }
}

void MainWindowLock::finish()
{
    m_toggling = false;
    giveFocusBack();
    // The menus follow the state reached at once, not at the next click.
    if (MenuBar1* bar = m_app.menuBar()) {
        bar->refreshEnabling();
    }
    Q_EMIT lockToggleFinished(m_window.state().isUnlocked);
}

// The password questions and the progress sheet took the keyboard, and a
// window system need not give it back when they close: the window the
// toggle started in gets it again (the main window when that one is gone).
// When none of the program's windows had it (an idle lock while the user
// works elsewhere), none takes it.
void MainWindowLock::giveFocusBack()
{
    const bool hadFocus = m_returnTo != nullptr;
    QWidget* back = m_returnTo && m_returnTo->isVisible() ? m_returnTo.data() : &m_window;
    m_returnTo = nullptr;
    if (!hadFocus || !back->isVisible() || QApplication::activeWindow() == back) {
        return;
    }
    back->raise();
    back->activateWindow();
}

void MainWindowLock::idleLockDue()
{
    if (!m_window.state().isUnlocked) {
        return;
    }
    if (m_toggling) {
        ArmLockTimer();
        return;
    }
    m_window.controls().TopControls->SetLockState(false);
    ToggleLock(Road::IdleTimer);
}

void MainWindowLock::showStage(int stage)
{
    m_window.state().LockCautionCanvasControl = stage;
    QWidget* canvas = m_window.controls().LockCautionCanvas;
    if (stage == IdleLockCountdown::Counting) {
        canvas->hide();
        return;
    }
    placeCautionCanvas();
    canvas->show();
    canvas->raise();
    canvas->update();
}

void MainWindowLock::placeCautionCanvas()
{
    QWidget* canvas = m_window.controls().LockCautionCanvas;
    QuillmarControls* strip = m_window.controls().TopControls;
    const QRect lock = strip->elementRect(QuillmarControls::Element::Lock);
    if (!lock.isValid() || !canvas->parentWidget()) {
        return; // the strip has not been drawn yet
    }
    const QPoint at = strip->mapTo(canvas->parentWidget(), lock.topLeft());
    // Centred over the padlock, in the strip's free band above its buttons:
    // beside it the circle would sit on the flag button.
    const QPoint wanted(at.x() + (lock.width() - canvas->width()) / 2, at.y() - canvas->height() - 2);
    if (canvas->pos() != wanted) {
        canvas->move(wanted);
    }
}

bool MainWindowLock::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && m_window.state().LockCautionCanvasControl != IdleLockCountdown::Counting) {
        placeCautionCanvas();
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowLock::LockCautionCanvas_Paint(QPaintEvent*)
{
    const int stage = m_window.state().LockCautionCanvasControl;
    if (stage == IdleLockCountdown::Counting) {
        return;
    }
    QWidget* canvas = m_window.controls().LockCautionCanvas;
    const QString name
        = stage == IdleLockCountdown::FirstWarning ? QStringLiteral("yellowCircle") : QStringLiteral("redCircle");
    const QSize size = InterfacePictures::sizeOf(name);
    QPainter painter(canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint corner((canvas->width() - size.width()) / 2, (canvas->height() - size.height()) / 2);
    painter.drawPixmap(QRect(corner, size), InterfacePictures::picture(name));
}

void MainWindowLock::notice(const QString& message, const QString& explanation)
{
    NoticeRequest request;
    request.message = message;
    request.explanation = explanation;
    request.icon = DialogIcon::Stop;
    m_app.dialogs().showNotice(request);
}
