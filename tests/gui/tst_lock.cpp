/*
 * Drives the padlock, the startup unlock and the idle lock of a real main window and checks that
 * its parts agree on the outcome. An unlock reads the key store, asks for the password, unlocks
 * the cipher and fills the lists again, then emits lockToggleFinished; a lock first deals with
 * unsaved edits, then wipes the keys and hides the encrypted notes. LockFixture puts scripted
 * dialogs and a memory key store in place, so a test must queue its answers and key store failures
 * before the click. Outcomes are compared across places such as the cipher, the strip and the
 * details list.
 */
#include "core/index/IndexObject.h"
#include "core/security/EncryptedFields.h"
#include "core/security/IdleLockCountdown.h"
#include "core/security/NoteCipher.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/IndexTestNotes.h"
#include "support/ManualCountdownTimer.h"
#include "support/PreviewEditingFixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTreeView>

namespace {

// Long enough to be accepted for a key, unlike the "abc" and "pw1234" used for refusals.
const QString s_password = QStringLiteral("correct horse");
const QString s_secretName = QStringLiteral("Secret plans");
// Means the Cancel button in the test tables; the test turns it into an empty optional, so it is
// not passed on as a password.
const QString s_cancel = QStringLiteral("<cancel>");

// Scripted answers that also note which password prompt was asked.
class PasswordDialogs : public ScriptedDialogs
{
public:
    QStringList prompts; // "new: message" or "stored: message"

    std::optional<QString> promptPassword(const PasswordRequest& request) override
    {
        // Noted before the answer is fetched, so a prompt that ends in Cancel is on the list too.
        // The confirm flag tells choosing a new password from asking for a known one.
        prompts << (request.confirm ? QStringLiteral("new: ") : QStringLiteral("stored: ")) + request.message;
        return ScriptedDialogs::promptPassword(request);
    }
};

// The editing fixture's window over an index of two plain notes and one
// encrypted note sealed with s_password, the notes locked, the key store in
// memory and MinutesToLock 10. A fresh home has neither the encrypted note
// nor a salt file: nothing in it was ever encrypted.
enum class Home
{
    Encrypted,
    Fresh,
};

struct LockFixture : PreviewEditingFixture
{
    // The app owns both objects once the constructor has handed them over, so these pointers are
    // good only while it keeps them.
    PasswordDialogs* passwords = nullptr;
    MemoryKeyStore* keys = nullptr;
    std::shared_ptr<IndexObject> index;

    explicit LockFixture(Home home = Home::Encrypted)
    {
        auto scripted = std::make_unique<PasswordDialogs>();
        passwords = scripted.get();
        // The base fixture's pointer must move to the new dialogs as well, or answers queued
        // through it would not reach the ones the app asks.
        dialogs = scripted.get();
        app.setDialogs(std::move(scripted));
        auto store = std::make_unique<MemoryKeyStore>();
        keys = store.get();
        app.setKeyStore(std::move(store));
        // The idle tests count on this 10: the first warning comes at 8 minutes, the lock at 10.
        app.MinutesToLock = 10;
        NoteCipher& cipher = app.noteCipher();
        cipher.setNewSaltLimits({ 1, 8 });
        // Set before the cipher's first unlock below, so that the salt file is the one under the
        // fixture's own folder.
        cipher.setSaltFilePath(root.filePath(QStringLiteral("salt")));

        QList<NoteItem> notes {
            IndexTestNotes::note(0, QStringLiteral("Work"), QStringLiteral("Plans"), s_path),
            IndexTestNotes::note(
                1, QStringLiteral("Work"), QStringLiteral("Old"), QStringLiteral(":Work:Old:Old.Quillmo")),
        };
        if (home == Home::Encrypted) {
            NoteItem secret = IndexTestNotes::note(
                0, QStringLiteral("Home"), QStringLiteral("Diary"), QStringLiteral(":Home:Diary:Secret.Quillmo"));
            // The name the tests look for in the details list: absent while locked, there after
            // the unlock.
            secret.DisplayName = s_secretName;
            secret.Encryption = true;
            SecurityError error;
            // The cipher must be unlocked before the fields can be sealed. If either step fails
            // the program ends at once, as the tests would mean nothing without a note that
            // s_password opens.
            if (!cipher.unlock(s_password, &error) || !EncryptedFields::EncodeEncryptedFields(secret, cipher, &error)) {
                qFatal("no seal: %s", qPrintable(error.message));
            }
            secret.isEncoded = false; // as read from a file
            // Locked again, so each test starts without a key and must get one from the password.
            cipher.lock();
            notes.append(secret);
        }

        // The index gets the app's own cipher, the same one that the padlock unlocks.
        index = std::make_shared<IndexObject>(&cipher);
        QStringList errors;
        index->IndexNotes(notes, &errors);
        if (!errors.isEmpty()) {
            qFatal("index: %s", qPrintable(errors.join(QLatin1Char('\n'))));
        }
        // The function reads the member through this, so the fixture must stay where it was built.
        // It is set before the lists are filled on the next line.
        main->browserPane()->setIndexSource([this] { return index.get(); });
        main->loading().PopulateInitialState();
        // The main window is its Qt parent and deletes it, so the fixture does not.
        main->CurrentProgressBarWindow = new ProgressBarWindow(main.get());
    }

    MainWindowLock& lock() const { return main->lock(); }
    QuillmarControls* strip() const { return find<QuillmarControls>("TopControls"); }
    QWidget* caution() const { return find<QWidget>("LockCautionCanvas"); }

    // Whether a details row shows this text in any column.
    bool listed(const QString& text) const
    {
        const QAbstractItemModel* model = find<QTreeView>("DetailsTable")->model();
        // Without a model the loop ends at once and nothing counts as listed.
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // The whole text must match; part of a name is not enough.
                if (model->index(row, column).data().toString() == text) {
                    return true;
                }
            }
        }
        return false;
    }

    // A click on the padlock, and the end of the toggle it starts.
    bool clickPadlock()
    {
        // The spy must be there before the click, since a toggle can end, and emit, inside the
        // click itself.
        QSignalSpy finished(&lock(), &MainWindowLock::lockToggleFinished);
        const bool before = strip()->GetLockState();
        strip()->CallEvent_LockBtnClicked();
        // True if the signal came at once or within five seconds. Failing that, a strip unchanged
        // since the click also counts, so a refused or cancelled toggle passes here. True
        // therefore does not say that the state changed; callers check that themselves.
        return finished.size() == 1 || finished.wait(5000) || strip()->GetLockState() == before;
    }

    // Stores a password and answers with the same one, so the two agree. Needs the encrypted home:
    // a fresh one has no secret note to list, and the result would be false.
    bool unlock()
    {
        keys->setStoredPassword(s_password);
        dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
        return clickPadlock() && app.noteCipher().isUnlocked() && listed(s_secretName);
    }
    bool previewEmpty() const
    {
        // Both the text and the path must be gone: a path left behind would still tell which note
        // was shown.
        return notes()->toPlainText().isEmpty() && find<QLabel>("previewPanePath")->text().isEmpty();
    }
    // Forgets the notices so far, so that a later check counts just those that follow.
    void noNotices() const { dialogs->notices.clear(); }
    QStringList noticeTexts() const
    {
        // Messages only, in the order they were recorded; the explanations are left out.
        QStringList texts;
        for (const NoticeRequest& notice : std::as_const(dialogs->notices)) {
            texts << notice.message;
        }
        return texts;
    }
};

} // namespace

// Lets Home be a column type in the test tables. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Home)

class TestLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unlockByPadlock_data();
    void unlockByPadlock();
    void aKeyStoreErrorIsSaidPlainly_data();
    void aKeyStoreErrorIsSaidPlainly();
    void aSecondPasswordAfterATooShortOne();
    void aRefusedPasswordSaysWhatItNeeds();
    void aSecondRequestMeanwhileIsIgnored();
    void lockWipesKeyAndHidesNotes_data();
    void lockWipesKeyAndHidesNotes();
    void unlockAtStartup_data();
    void unlockAtStartup();
    void idleLock_data();
    void idleLock();
    void activityClearsTheCautionCircle();
    void screenshotOfTheRedCircle();
};

void TestLock::unlockByPadlock_data()
{
    // The first six columns, from the home to the loading flag, set the scene; the last four are
    // what must come out of one click on the padlock.
    QTest::addColumn<Home>("home");
    QTest::addColumn<QString>("stored"); // empty: none
    QTest::addColumn<QString>("question"); // the button pressed at the key store's question; empty: none asked
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<int>>("keyStoreFailures"); // KeyStoreStatus, in call order
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("storedAfter");

    const QString asked = QStringLiteral("Please enter your password.");
    // Both prompts carry the same message and differ in the confirm flag: a new password is chosen
    // where nothing was ever encrypted, a known one is asked for where notes are sealed already.
    const QStringList asNew { QStringLiteral("new: ") + asked };
    const QStringList asStored { QStringLiteral("stored: ") + asked };
    const int cancelled = int(KeyStoreStatus::UserCancelled);
    const QString enter = QStringLiteral("Enter Password");
    const Home fresh = Home::Fresh;
    const Home encrypted = Home::Encrypted;
    // clang-format off
    QTest::newRow("first use, a password too short for a key")
        << fresh << "" << "" << QStringList { "abc" } << QList<int> {} << false << false << asNew
        << QStringList { MainWindowLock::keyMessage() } << "";
    // Thirteen characters pass where the "abc" above does not, and the password is then stored.
    QTest::newRow("first use")
        << fresh << "" << "" << QStringList { s_password } << QList<int> {} << false << true << asNew << QStringList {} << s_password;
    QTest::newRow("first use, Cancel")
        << fresh << "" << "" << QStringList { s_cancel } << QList<int> {} << false << false << asNew << QStringList {} << "";
    // There is no stored password to compare with, so the sealed note is the test: s_password
    // opens it and only then goes into the key store.
    QTest::newRow("none stored for encrypted notes: the password that opens them is stored")
        << encrypted << "" << enter << QStringList { s_password } << QList<int> {} << false << true << asStored
        << QStringList {} << s_password;
    // Storing this one would leave an entry that does not fit the notes, so storedAfter stays
    // empty.
    QTest::newRow("none stored for encrypted notes: a password that opens none is not stored")
        << encrypted << "" << enter << QStringList { "another horse" } << QList<int> {} << false << false << asStored
        << QStringList { MainWindowLock::doesNotOpenMessage() } << "";
    // Cancel comes before the password prompt, so the prompts column is empty.
    QTest::newRow("none stored for encrypted notes: Cancel at the question")
        << encrypted << "" << s_cancel << QStringList {} << QList<int> {} << false << false << QStringList {}
        << QStringList {} << "";
    QTest::newRow("stored, right password")
        << encrypted << s_password << "" << QStringList { s_password } << QList<int> {} << false << true << asStored << QStringList {}
        << s_password;
    // The entry is compared with the stored password, which must survive the mismatch unchanged.
    QTest::newRow("wrong password")
        << encrypted << s_password << "" << QStringList { "wrong horse" } << QList<int> {} << false << false << asStored
        << QStringList { MainWindowLock::mismatchMessage() } << s_password;
    QTest::newRow("Cancel at the prompt")
        << encrypted << s_password << "" << QStringList { s_cancel } << QList<int> {} << false << false << asStored << QStringList {}
        << s_password;
    // The failure hits the first call, the read, so no password is asked for.
    QTest::newRow("User Cancelled at the key store, silently")
        << encrypted << s_password << "" << QStringList {} << QList<int> { cancelled } << false << false << QStringList {}
        << QStringList {} << s_password;
    QTest::newRow("key store refuses access, silently")
        << encrypted << s_password << "" << QStringList {} << QList<int> { int(KeyStoreStatus::AuthorizationFailed) } << false << false
        << QStringList {} << QStringList {} << s_password;
    // 7 and "bus down" are the code and text that the test passes to failNext(), and they must
    // come back in the notice.
    QTest::newRow("unexpected key store error: its one message ends the unlock")
        << encrypted << s_password << "" << QStringList {} << QList<int> { int(KeyStoreStatus::OtherError) } << false << false
        << QStringList {}
        << QStringList { KeyChainManager::notHandledNotice(7, QStringLiteral("bus down")).message }
        << s_password;
    // Two calls are scripted: the read finds nothing, which leads to the new password prompt, then
    // the write has no store. The password is long enough, yet the notes stay locked because it
    // could not be kept.
    QTest::newRow("no key store to keep a new password")
        << fresh << "" << "" << QStringList { s_password } << QList<int> { int(KeyStoreStatus::NotFound), int(KeyStoreStatus::NoStore) }
        << false << false << asNew << QStringList { MainWindowLock::noKeyStoreMessage() } << "";
    // Refused without a prompt, although the right password is stored.
    QTest::newRow("while the index loads")
        << encrypted << s_password << "" << QStringList {} << QList<int> {} << true << false << QStringList {}
        << QStringList { MainWindowLock::loadingMessage() } << s_password;
    // clang-format on
}

void TestLock::unlockByPadlock()
{
    QFETCH(Home, home);
    QFETCH(QString, stored);
    QFETCH(QString, question);
    QFETCH(QStringList, answers);
    QFETCH(QList<int>, keyStoreFailures);
    QFETCH(bool, loading);
    QFETCH(bool, unlocked);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, notices);
    QFETCH(QString, storedAfter);

    LockFixture f(home);
    if (!stored.isEmpty()) {
        f.keys->setStoredPassword(stored);
    }
    // An empty question queues nothing here, and the check on choices below then expects that none
    // was asked.
    if (question == s_cancel) {
        f.dialogs->answerChoice(std::nullopt);
    } else if (!question.isEmpty()) {
        f.dialogs->pressCaption(question);
    }
    for (int status : std::as_const(keyStoreFailures)) {
        // Failures are used up in call order, so a row's second one falls on the second key store
        // call. The code and text are the same for all of them.
        f.keys->failNext(KeyStoreStatus(status), 7, QStringLiteral("bus down"));
    }
    for (const QString& answer : std::as_const(answers)) {
        f.dialogs->answer(ScriptedDialogs::Kind::Password,
                          answer == s_cancel ? std::nullopt : std::optional<QString>(answer));
    }
    // Only the flag is set; the lists are already filled and no load runs.
    f.main->state().isIndexLoading = loading;
    // The starting point: the secret note hidden and the plain one shown, so that a listed secret
    // note after the click is a real change.
    QVERIFY(!f.listed(s_secretName));
    QVERIFY(f.listed(QStringLiteral("Plans")));

    QVERIFY(f.clickPadlock());
    // An answer left over means that an expected prompt never came.
    QVERIFY(f.dialogs->allAnswersUsed());
    QCOMPARE(f.passwords->prompts, prompts);
    QCOMPARE(f.noticeTexts(), notices);
    QCOMPARE(f.app.noteCipher().isUnlocked(), unlocked);
    QCOMPARE(f.main->state().isUnlocked, unlocked);
    QCOMPARE(f.strip()->GetLockState(), unlocked);
    // Being unlocked is not enough in a fresh home, which has no secret note to list.
    QCOMPARE(f.listed(s_secretName), unlocked && home == Home::Encrypted);
    QVERIFY(f.listed(QStringLiteral("Plans")));
    QCOMPARE(f.keys->storedPassword().value_or(QString()), storedAfter);
    QCOMPARE(f.dialogs->choices.size(), question.isEmpty() ? 0 : 1);
    // The idle countdown starts with a successful unlock and stays off after a refused or
    // cancelled one.
    QCOMPARE(f.lock().countdown().isRunning(), unlocked);
    QVERIFY(!f.main->CurrentProgressBarWindow->isVisible());
}

void TestLock::aKeyStoreErrorIsSaidPlainly_data()
{
    QTest::addColumn<bool>("stored"); // false: a first password is kept (in a fresh home), so the write fails
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("detail");
    const QString path
        = QStringLiteral("Object does not exist at path \u201c/org/freedesktop/secrets/collection/login\u201d");
    const QString session = QStringLiteral("The session wrapping the secret does not exist");
    // clang-format off
    QTest::newRow("reading, the keyring gone") << true << path << "The key store said: 7 - " + path;
    // The expected detail is a fixed opening, the code 7 given to failNext(), and the raw words
    // unchanged.
    QTest::newRow("reading, the session gone") << true << session << "The key store said: 7 - " + session;
    QTest::newRow("keeping a first password, the session gone") << false << session << "The key store said: 7 - " + session;
    // clang-format on
}

// The key store's own words are kept as the detail below one plain sentence
// that says what happened and what to do.
void TestLock::aKeyStoreErrorIsSaidPlainly()
{
    QFETCH(bool, stored);
    QFETCH(QString, raw);
    QFETCH(QString, detail);
    LockFixture f(stored ? Home::Encrypted : Home::Fresh);
    if (stored) {
        f.keys->setStoredPassword(s_password);
    } else {
        // The read comes first and must find nothing, so that the failure queued below falls on
        // the write that follows the prompt.
        f.keys->failNext(KeyStoreStatus::NotFound);
        f.dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
    }
    // With a stored password this is the only failure queued, so it hits the read, before any
    // prompt.
    f.keys->failNext(KeyStoreStatus::OtherError, 7, raw);

    QVERIFY(f.clickPadlock());

    QVERIFY(f.dialogs->allAnswersUsed());
    QCOMPARE(f.dialogs->notices.size(), 1);
    const NoticeRequest& told = f.dialogs->notices.first();
    QCOMPARE(told.message,
             QStringLiteral("The desktop's key store is locked, missing or no longer running, so Quillmar could not "
                            "use the note password; unlock your keyring (or sign out and in again to restart it) "
                            "and try again."));
    QCOMPARE(told.explanation, detail);
    // The raw words belong in the explanation only; the message has to be readable without them.
    QVERIFY(!told.message.contains(raw));
    QVERIFY(!f.app.noteCipher().isUnlocked());
    QVERIFY(!f.strip()->GetLockState());
}

// A refusal must leave nothing behind, neither a stored password nor an unlocked strip, so that
// the next click in the same window can succeed.
void TestLock::aSecondPasswordAfterATooShortOne()
{
    LockFixture f(Home::Fresh);
    f.dialogs->answer(ScriptedDialogs::Kind::Password, QStringLiteral("abc"));
    QVERIFY(f.clickPadlock());
    QVERIFY(!f.keys->storedPassword());
    QVERIFY(!f.strip()->GetLockState());

    f.dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
    QVERIFY(f.clickPadlock());
    QCOMPARE(f.keys->storedPassword(), std::optional<QString>(s_password));
    QVERIFY(f.app.noteCipher().isUnlocked());
    QVERIFY(f.strip()->GetLockState());
    // The one notice is from the first attempt; the second adds none.
    QCOMPARE(f.noticeTexts(), QStringList { MainWindowLock::keyMessage() });
}

void TestLock::aRefusedPasswordSaysWhatItNeeds()
{
    LockFixture f(Home::Fresh);
    // Six characters, under the minimum. The expected explanation takes the limit from the
    // cipher's own constant, so the two cannot drift apart.
    f.dialogs->answer(ScriptedDialogs::Kind::Password, QStringLiteral("pw1234"));
    QVERIFY(f.clickPadlock());
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.first().message, MainWindowLock::keyMessage());
    QCOMPARE(f.dialogs->notices.first().explanation,
             QStringLiteral("The password must have at least %1 characters.").arg(NoteCipher::MinimumPasswordLength));
    QVERIFY(!f.keys->storedPassword());
}

void TestLock::aSecondRequestMeanwhileIsIgnored()
{
    LockFixture f;
    f.keys->setStoredPassword(s_password);
    f.dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
    QSignalSpy finished(&f.lock(), &MainWindowLock::lockToggleFinished);
    // clickPadlock() would wait for the end. This test has to look while the toggle is still
    // running, so it clicks directly.
    f.strip()->CallEvent_LockBtnClicked();
    // The key is made; the lists are being filled again behind the progress window.
    QVERIFY(f.lock().isToggling());
    QVERIFY(f.main->CurrentProgressBarWindow->isVisible());
    QCOMPARE(f.main->CurrentProgressBarWindow->MessageText()->text(), QStringLiteral("Showing Encrypted Notes"));
    // Both ways in are tried: the direct call returns false, and the second click changes nothing,
    // where a real toggle would have turned the strip back to locked.
    QVERIFY(!f.lock().ToggleLock());
    f.strip()->CallEvent_LockBtnClicked();
    QVERIFY(f.strip()->GetLockState());
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QVERIFY(!f.lock().isToggling());
    QVERIFY(f.listed(s_secretName));
    QVERIFY(!f.main->CurrentProgressBarWindow->isVisible());
}

void TestLock::lockWipesKeyAndHidesNotes_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("filters"); // the flag filter and the to-do view on
    QTest::addColumn<int>("flush");
    QTest::addColumn<bool>("locked");

    // The flush results travel as int, a type the table can hold without declaring the enum as a
    // metatype, and are cast back in the test.
    const int nothing = int(PreviewSink::FlushResult::NothingToSave);
    QTest::newRow("padlock") << false << false << nothing << true;
    // Unlike an unlock, which is refused during a load.
    QTest::newRow("while the index loads, locking still runs") << true << false << nothing << true;
    QTest::newRow("the flag filter and the to-do view go off") << false << true << nothing << true;
    QTest::newRow("edits saved") << false << false << int(PreviewSink::FlushResult::Saved) << true;
    QTest::newRow("edits dropped") << false << false << int(PreviewSink::FlushResult::Discarded) << true;
    // NothingToSave, Saved and Discarded let the lock go on. Cancelled and Failed stop it, since
    // locking empties the preview and the edits would be lost.
    QTest::newRow("Cancel keeps the edits and the notes unlocked")
        << false << false << int(PreviewSink::FlushResult::Cancelled) << false;
    QTest::newRow("a failed save keeps the notes unlocked")
        << false << false << int(PreviewSink::FlushResult::Failed) << false;
}

void TestLock::lockWipesKeyAndHidesNotes()
{
    QFETCH(bool, loading);
    QFETCH(bool, filters);
    QFETCH(int, flush);
    QFETCH(bool, locked);

    LockFixture f;
    QVERIFY(f.unlock());
    // Shows that there are keys to wipe; without this the zero expected later would prove nothing.
    QVERIFY(f.app.noteCipher().derivedKeyCount() > 0);
    QVERIFY(f.showNote());
    if (filters) {
        // Both are switched on, and checked to be on, before the click, so that finding them off
        // afterwards is the lock's doing.
        f.main->searchPart()->ToggleFlag();
        QVERIFY(f.main->state().Flagged);
        f.main->searchPart()->toDoView().ToggleToDos(ToDoViewSwitch::Mode::On);
        QVERIFY(f.main->state().ToDoFlag);
    }
    // Whatever mode the lock asks for, the row's result comes back, so no real save or question
    // takes place.
    f.saving.flush = [flush](PreviewSink::FlushMode) { return PreviewSink::FlushResult(flush); };
    f.main->state().isIndexLoading = loading;
    // From here on no notice may appear, even when the lock is stopped.
    f.noNotices();

    // Also true when the lock was stopped, as the strip then still shows its old state.
    QVERIFY(f.clickPadlock());
    QVERIFY(f.dialogs->notices.isEmpty());
    QCOMPARE(f.main->state().isUnlocked, !locked);
    QCOMPARE(f.strip()->GetLockState(), !locked);
    QCOMPARE(f.app.noteCipher().isUnlocked(), !locked);
    if (locked) {
        // The derived keys themselves must be gone; a cleared unlocked flag alone would not be
        // enough.
        QCOMPARE(f.app.noteCipher().derivedKeyCount(), 0);
        QVERIFY(!f.listed(s_secretName));
        QVERIFY(f.previewEmpty());
        QVERIFY(!f.lock().countdown().isRunning());
        QVERIFY(!f.main->state().Flagged);
        QVERIFY(!f.main->state().ToDoFlag);
        // The strip has a to-do state of its own, which must go off together with the window's.
        QVERIFY(!f.strip()->GetToDoState());
    } else {
        // A stopped lock must not be a partial one: the names, the preview's text, the key and the
        // countdown all stay.
        QVERIFY(f.listed(s_secretName));
        QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
        QVERIFY(f.lock().countdown().isRunning());
    }
    QVERIFY(f.listed(QStringLiteral("Plans")));
}

void TestLock::unlockAtStartup_data()
{
    QTest::addColumn<bool>("unlockOnStartup");
    QTest::newRow("UnlockOnStartup set: the prompt opens once loaded") << true;
    QTest::newRow("UnlockOnStartup off: nothing is asked") << false;
}

void TestLock::unlockAtStartup()
{
    QFETCH(bool, unlockOnStartup);

    LockFixture f;
    f.app.UnlockOnStartup = unlockOnStartup;
    f.keys->setStoredPassword(s_password);
    if (unlockOnStartup) {
        f.dialogs->answer(ScriptedDialogs::Kind::Password, s_password);
    }
    QSignalSpy finished(&f.lock(), &MainWindowLock::lockToggleFinished);
    // The load runs its follow-ups before it clears its flag.
    f.main->state().isIndexLoading = true;
    bool followedUp = false;
    // The unlock must work here although the loading flag is set, where a padlock click would be
    // refused. The callback has to run with the option off as well.
    f.main->loading().runStartupFollowUps([&followedUp] { followedUp = true; });
    // With the option off no toggle is expected, so there is nothing to wait for.
    QVERIFY(!unlockOnStartup || finished.size() == 1 || finished.wait(5000));
    QTRY_VERIFY(followedUp);
    f.main->state().isIndexLoading = false;
    QVERIFY(f.dialogs->allAnswersUsed());
    QVERIFY(f.dialogs->notices.isEmpty());
    QCOMPARE(f.passwords->prompts.size(), unlockOnStartup ? 1 : 0);
    QCOMPARE(f.app.noteCipher().isUnlocked(), unlockOnStartup);
    QCOMPARE(f.strip()->GetLockState(), unlockOnStartup);
    QCOMPARE(f.listed(s_secretName), unlockOnStartup);
}

void TestLock::idleLock_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("saveAnswer");
    QTest::addColumn<bool>("locked");

    // The save answer plays no part in this row, as a clean preview calls for no save.
    QTest::newRow("clean preview") << false << int(PreviewSink::FlushResult::Saved) << true;
    QTest::newRow("a dirty preview is saved, then locked") << true << int(PreviewSink::FlushResult::Saved) << true;
    QTest::newRow("a failing save keeps the notes unlocked") << true << int(PreviewSink::FlushResult::Failed) << false;
}

void TestLock::idleLock()
{
    QFETCH(bool, dirty);
    QFETCH(int, saveAnswer);
    QFETCH(bool, locked);

    LockFixture f;
    QVERIFY(f.unlock());
    if (dirty) {
        QVERIFY(f.showAndType(QStringLiteral("x")));
        QVERIFY(f.dirty());
    }
    // The result of the save that the idle lock starts. The recorded calls are cleared next, so
    // that the search for saveNow below finds no earlier one.
    f.saveNowAnswer = PreviewSink::FlushResult(saveAnswer);
    f.calls.clear();
    auto owned = std::make_unique<ManualCountdownTimer>();
    ManualCountdownTimer* timer = owned.get();
    // The lock takes ownership, so the raw pointer is fetched first. The swap comes after the
    // unlock, and the countdown must still be running on the new timer.
    f.lock().replaceTimer(std::move(owned));
    QVERIFY(f.lock().countdown().isRunning());

    // Past 8 of the 10 minutes the first warning shows as 1. At 9.5 minutes it is 2, and the notes
    // are still unlocked.
    timer->advanceMinutes(8.5);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 1);
    QVERIFY(f.caution()->isVisible());
    timer->advanceMinutes(1);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 2);
    QVERIFY(f.app.noteCipher().isUnlocked());

    QSignalSpy finished(&f.lock(), &MainWindowLock::lockToggleFinished);
    // 8.5 + 1 + 0.5 = 10 minutes, the full MinutesToLock.
    timer->advanceMinutes(0.5);
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    // Nothing was asked: a dirty preview took the Save command's save.
    QCOMPARE(!f.calls.filter(QStringLiteral("saveNow")).isEmpty(), dirty);
    // No notice appears, even in the row where the save fails.
    QVERIFY(f.dialogs->notices.isEmpty());
    QCOMPARE(f.app.noteCipher().isUnlocked(), !locked);
    QCOMPARE(f.listed(s_secretName), !locked);
    QCOMPARE(f.strip()->GetLockState(), !locked);
    // The warning goes away in both cases: after a lock, and after a failed save that starts the
    // period again.
    QCOMPARE(f.main->state().LockCautionCanvasControl, 0);
    QVERIFY(f.caution()->isHidden());
    if (locked) {
        QVERIFY(f.previewEmpty());
        QVERIFY(!f.lock().countdown().isRunning());
        return;
    }
    // Another full period, then it tries again; this time the save goes through.
    QVERIFY(f.lock().countdown().isRunning());
    // The timer is back on the long first period, not on the short steps between the warnings.
    QCOMPARE(qint64(timer->period()), IdleLockCountdown::firstPeriodMs(10));
    f.saveNowAnswer = PreviewSink::FlushResult::Saved;
    // 9.5 minutes are not enough and half a minute more is, so the failed attempt started the ten
    // minutes from zero.
    timer->advanceMinutes(9.5);
    QVERIFY(f.app.noteCipher().isUnlocked());
    timer->advanceMinutes(0.5);
    // The spy already holds the failed attempt's signal, so this waits for a further one and does
    // not look at the count.
    QVERIFY(finished.wait(5000));
    QVERIFY(!f.app.noteCipher().isUnlocked());
    QVERIFY(!f.listed(s_secretName));
}

void TestLock::activityClearsTheCautionCircle()
{
    LockFixture f;
    QVERIFY(f.unlock());
    auto owned = std::make_unique<ManualCountdownTimer>();
    ManualCountdownTimer* timer = owned.get();
    f.lock().replaceTimer(std::move(owned));
    timer->advanceMinutes(9.5);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 2);

    // Shift alone types nothing, yet it is activity. It goes to the details list, so keys outside
    // the preview count too.
    QTest::keyClick(f.find<QTreeView>("DetailsTable"), Qt::Key_Shift);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 0);
    QVERIFY(f.caution()->isHidden());
    // The full first period again: the next warning comes 8 minutes later.
    timer->advanceMinutes(7.5);
    // This is 7.5 minutes after the key but 17 in all: without the restart the notes would have
    // been locked by now.
    QCOMPARE(f.main->state().LockCautionCanvasControl, 0);
    timer->advanceMinutes(0.5);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 1);
    QVERIFY(f.app.noteCipher().isUnlocked());
}

void TestLock::screenshotOfTheRedCircle()
{
    LockFixture f;
    QVERIFY(f.unlock());
    auto owned = std::make_unique<ManualCountdownTimer>();
    ManualCountdownTimer* timer = owned.get();
    f.lock().replaceTimer(std::move(owned));
    timer->advanceMinutes(9.5);
    QCOMPARE(f.main->state().LockCautionCanvasControl, 2);
    QVERIFY(f.caution()->isVisible());
    // The circle sits just above the padlock, centred on it, inside the strip.
    QuillmarControls* strip = f.strip();
    const QRect padlock = strip->elementRect(QuillmarControls::Element::Lock);
    QVERIFY(padlock.isValid());
    // elementRect() is in the strip's coordinates and geometry() in those of the circle's parent,
    // so the padlock is mapped before the two are compared.
    const QRect lockAt(strip->mapTo(f.caution()->parentWidget(), padlock.topLeft()), padlock.size());
    const QRect circle = f.caution()->geometry();
    // bottom() is the last row inside, so two empty rows lie between the two. A padlock top of 40
    // means a circle ending at row 37, as 37 + 1 = 40 - 2.
    QCOMPARE(circle.bottom() + 1, lockAt.top() - 2);
    // One pixel of play, because QRect::center() rounds to whole pixels.
    QVERIFY(qAbs(circle.center().x() - lockAt.center().x()) <= 1);
    QVERIFY(strip->geometry().contains(circle));

    const QImage window = f.main->grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(window.save(QDir(dir).filePath(QStringLiteral("lock-red-circle.png"))));
    // Four pixels more on each side, then enlarged three times, so that the small circle can be
    // judged by eye.
    const QRect around = strip->geometry().adjusted(-4, -4, 4, 4);
    const QImage close = f.main->centralWidget()->grab(around).toImage().scaled(around.size() * 3);
    QVERIFY(close.save(QDir(dir).filePath(QStringLiteral("lock-red-circle-close.png"))));
    // The red of the circle is drawn.
    const QImage canvas = f.caution()->grab().toImage();
    // The middle is taken from the image's own size, which can differ from the widget's on a
    // scaled display.
    const QColor middle = canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
    // The low green tells red from yellow or white; on failure the colour found is printed.
    QVERIFY2(middle.red() > 150 && middle.green() < 100, qPrintable(middle.name()));
}

QTEST_MAIN(TestLock)
#include "tst_lock.moc"
