/*
 * Tests KeyChainManager, which stands between a key store holding the note password and the
 * NoteCipher that it unlocks. ManageKeyChain() takes a mode (store, check or read) and a text,
 * asks the store, updates the cipher and passes a KeyChainResult to a callback. An in-memory store
 * plays the desktop's part and can be locked or told to fail, while scripted dialogs collect the
 * notices a user would see. The last tests look at the Secret Service store without contacting a
 * real one, through the jobs it builds and the way it reads a lock state.
 */
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "platform/keystore/SecretServiceKeyStore.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QTest>
#include <qt6keychain/keychain.h>

#include <optional>

// QTest finds the type of a table column through Qt's meta-type system, so the result status is
// declared before the first addColumn() that names it.
Q_DECLARE_METATYPE(KeyChainResult::Status)
Q_DECLARE_METATYPE(KeyStoreStatus)

namespace {

// The rows of the first table spell this password out again, so a change here has to be made there
// as well.
const QString s_stored = QStringLiteral("Stored password");

} // namespace

class TestKeyChain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modes_data();
    void modes();
    void notFoundIsNoPasswordOnlyFromAnOpenStoreAndAPlainHome_data();
    void notFoundIsNoPasswordOnlyFromAnOpenStoreAndAPlainHome();
    void storeNeverWritesOverAStoredPassword_data();
    void storeNeverWritesOverAStoredPassword();
    void storedPasswordLikeFailureTextIsStillAPassword();
    void storedPasswordOpensFieldsInANewSession();
    void secretServiceJobsNeverFallBackToPlainText();
    void secretServiceLockStateIsReadOnlyFromABoolean_data();
    void secretServiceLockStateIsReadOnlyFromABoolean();

private:
    // One folder for the whole run. Two of the tests use the same salt file path in it, so a salt
    // file written by one row is still there for the next.
    QTemporaryDir m_dir;
};

void TestKeyChain::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasStored");
    QTest::addColumn<int>("storeFailure"); // -1: none, else a KeyStoreStatus
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("startUnlocked");
    QTest::addColumn<KeyChainResult::Status>("status");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<bool>("endUnlocked");
    QTest::addColumn<bool>("notice");

    using S = KeyChainResult::Status;
    const int none = -1;
    // Turns a status into a plain number, so that it can share a column with the -1 for no
    // failure.
    const auto fail = [](KeyStoreStatus status) { return static_cast<int>(status); };
    // clang-format off
    QTest::newRow("store") << 2 << false << none << "New password" << false << S::Ok << "true" << true << false;
    // A missing key store has its own status when storing, and no notice is shown. The same
    // failure during a check, further down, is NotHandled and does show one.
    QTest::newRow("store, no key store") << 2 << false << fail(KeyStoreStatus::NoStore) << "New password" << false << S::NoKeyStore << "false" << false << false;
    QTest::newRow("store, other error") << 2 << false << fail(KeyStoreStatus::OtherError) << "New password" << false << S::NotHandled << "false" << false << true;
    // Starts unlocked, to show that cancelling leaves the cipher as it was and does not lock it.
    QTest::newRow("store, cancelled") << 2 << false << fail(KeyStoreStatus::UserCancelled) << "New password" << true << S::UserCancelled << "User Cancelled" << true << false;
    QTest::newRow("check, right") << 3 << true << none << "Stored password" << false << S::Ok << "true" << true << false;
    // A wrong password locks a cipher that was open, as the change from true to false shows. The
    // two rows after it make sure that the comparison respects letter case and does not trim
    // blanks.
    QTest::newRow("check, wrong") << 3 << true << none << "Other password" << true << S::Mismatch << "false" << false << false;
    QTest::newRow("check, letter case") << 3 << true << none << "stored password" << true << S::Mismatch << "false" << false << false;
    QTest::newRow("check, trailing blank") << 3 << true << none << "Stored password " << false << S::Mismatch << "false" << false << false;
    // Nothing is stored, so nothing was disproved: unlike a wrong password, a missing item leaves
    // the cipher unlocked.
    QTest::newRow("check, missing") << 3 << false << none << "Stored password" << true << S::ItemNotFound << "Key Chain Item Not Found" << true << false;
    QTest::newRow("check, not authorised") << 3 << true << fail(KeyStoreStatus::AuthorizationFailed) << "Stored password" << false << S::AuthorizationFailed << "Key Chain Authorization Failed" << false << false;
    QTest::newRow("check, no key store") << 3 << true << fail(KeyStoreStatus::NoStore) << "Stored password" << true << S::NotHandled << "false" << true << true;
    // Reading leaves the lock state alone, even on success. It only hands the password to the
    // caller.
    QTest::newRow("read, present") << 4 << true << none << "" << false << S::Ok << "true" << false << false;
    QTest::newRow("read, missing, locked") << 4 << false << none << "" << false << S::ItemNotFound << "Key Chain Item Not Found" << false << false;
    QTest::newRow("read, missing, unlocked") << 4 << false << none << "" << true << S::ItemNotFound << "Key Chain Item Not Found" << true << false;
    QTest::newRow("read, cancelled") << 4 << true << fail(KeyStoreStatus::UserCancelled) << "" << true << S::UserCancelled << "User Cancelled" << true << false;
    QTest::newRow("read, other error") << 4 << true << fail(KeyStoreStatus::OtherError) << "" << false << S::NotHandled << "false" << false << true;
    // clang-format on
}

void TestKeyChain::modes()
{
    QFETCH(int, mode);
    QFETCH(bool, hasStored);
    QFETCH(int, storeFailure);
    QFETCH(QString, text);
    QFETCH(bool, startUnlocked);
    QFETCH(KeyChainResult::Status, status);
    QFETCH(QString, resultText);
    QFETCH(bool, endUnlocked);
    QFETCH(bool, notice);

    MemoryKeyStore store;
    if (hasStored) {
        store.setStoredPassword(s_stored);
    }
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(m_dir.filePath(SaltFile::fileName()));
    if (startUnlocked) {
        // Unlocked directly with an unrelated password, so the cipher's starting state owes
        // nothing to the key store.
        QVERIFY(cipher.unlock(QStringLiteral("earlier password"), nullptr));
    }
    if (storeFailure >= 0) {
        // The number 7 and the word "broken" are the store's own details, which the notice has to
        // repeat at the end of this test.
        store.failNext(static_cast<KeyStoreStatus>(storeFailure), 7, QStringLiteral("broken"));
    }
    ScriptedDialogs dialogs;
    KeyChainManager manager(store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });

    std::optional<KeyChainResult> result;
    manager.ManageKeyChain(mode, text, [&result](const KeyChainResult& r) { result = r; });
    // Checked without running an event loop, because with the in-memory store the callback has
    // already been called when ManageKeyChain() returns.
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QCOMPARE(result->text(), resultText);
    QCOMPARE(cipher.isUnlocked(), endUnlocked);
    QCOMPARE(result->ok(), status == KeyChainResult::Status::Ok);
    QCOMPARE(result->securityFailure() == SecurityFailure::None, result->ok());
    // The password leaves the manager in one case only, a successful read. A successful store or
    // check must keep the field empty.
    if (mode == KeyChainManager::Read && result->ok()) {
        QCOMPARE(result->password, s_stored);
    } else {
        QVERIFY(result->password.isEmpty());
    }
    if (mode == KeyChainManager::Store && result->ok()) {
        QCOMPARE(store.storedPassword(), std::optional<QString>(text));
    }
    QCOMPARE(dialogs.notices.size(), notice ? 1 : 0);
    if (notice) {
        // One plain sentence; the key store's own words are the detail.
        QCOMPARE(dialogs.notices.first().message,
                 QStringLiteral("The desktop's key store is locked, missing or no longer running, so Quillmar could "
                                "not use the note password; unlock your keyring (or sign out and in again to restart "
                                "it) and try again."));
        QCOMPARE(dialogs.notices.first().actionCaption, QStringLiteral("OK"));
        QVERIFY(!dialogs.notices.first().showCancel);
        QCOMPARE(dialogs.notices.first().icon, DialogIcon::Stop);
        QCOMPARE(dialogs.notices.first().explanation, QStringLiteral("The key store said: 7 - broken"));
    }
}

namespace {

// What the store lets the manager know when it hands over no password. The same "not found" can
// mean that none was ever set or that the store would not look, and the manager must not mistake
// the second for the first.
enum class StoreState
{
    Open, // unlocked, says so
    Locked, // as the Secret Service answers once its unlock prompt is dismissed
    CannotTell, // "not found" without a lock state
};

} // namespace

// The macro specialises a template of Qt's and has to stand at global scope, hence after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(StoreState)

void TestKeyChain::notFoundIsNoPasswordOnlyFromAnOpenStoreAndAPlainHome_data()
{
    QTest::addColumn<StoreState>("state");
    QTest::addColumn<bool>("encryptedHome");
    QTest::addColumn<KeyChainResult::Status>("status");
    using S = KeyChainResult::Status;
    // clang-format off
    QTest::newRow("open store, plain home: no password yet") << StoreState::Open << false << S::ItemNotFound;
    // An open store can be believed when it finds nothing. With encrypted notes present, though, a
    // password must have existed, so the result says that it is missing and not that none was set
    // yet.
    QTest::newRow("open store, encrypted notes: missing for them") << StoreState::Open << true << S::MissingForNotes;
    QTest::newRow("locked store, plain home") << StoreState::Locked << false << S::StoreLocked;
    QTest::newRow("locked store, encrypted notes") << StoreState::Locked << true << S::StoreLocked;
    QTest::newRow("store cannot tell, plain home") << StoreState::CannotTell << false << S::ItemNotFound;
    // Here the notes settle the doubt. Without a lock state, "not found" passes for a fresh start
    // in a plain home, but beside encrypted notes it is treated as a locked store.
    QTest::newRow("store cannot tell, encrypted notes") << StoreState::CannotTell << true << S::StoreLocked;
    // clang-format on
}

void TestKeyChain::notFoundIsNoPasswordOnlyFromAnOpenStoreAndAPlainHome()
{
    QFETCH(StoreState, state);
    QFETCH(bool, encryptedHome);
    QFETCH(KeyChainResult::Status, status);
    MemoryKeyStore store;
    if (state == StoreState::Locked) {
        // A password really is stored behind the lock, so reporting it as not found would be
        // untrue.
        store.setStoredPassword(s_stored);
        store.setLocked(true);
    } else if (state == StoreState::CannotTell) {
        store.failNext(KeyStoreStatus::NotFound);
    }
    NoteCipher cipher;
    ScriptedDialogs dialogs;
    KeyChainManager manager(store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });
    // The manager learns through this function whether encrypted notes exist, so the test needs no
    // notes on disk.
    manager.setEncryptedHomeProbe([encryptedHome] { return encryptedHome; });

    std::optional<KeyChainResult> result;
    manager.ManageKeyChain(KeyChainManager::Read, QString(), [&result](const KeyChainResult& r) { result = r; });
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QVERIFY(!result->ok());
    QVERIFY(!cipher.isUnlocked());
    QVERIFY(dialogs.notices.isEmpty());
    // A failed read must not write anything to the store either.
    QCOMPARE(store.writeCount(), 0);
}

void TestKeyChain::storeNeverWritesOverAStoredPassword_data()
{
    QTest::addColumn<QString>("stored"); // empty: none
    QTest::addColumn<bool>("locked");
    QTest::addColumn<KeyChainResult::Status>("status");
    QTest::addColumn<int>("writes");
    using S = KeyChainResult::Status;
    // clang-format off
    QTest::newRow("none stored: added") << "" << false << S::Ok << 1;
    QTest::newRow("another stored: kept") << "Stored password" << false << S::AlreadyStored << 0;
    // Storing the password that is already there counts as success and unlocks the cipher, yet the
    // write count stays 0.
    QTest::newRow("the same stored: unlocks, nothing written") << "New password" << false << S::Ok << 0;
    QTest::newRow("locked, one stored: nothing written") << "Stored password" << true << S::StoreLocked << 0;
    // While locked, the store cannot show whether it holds a password, so nothing is written even
    // when there is none to lose.
    QTest::newRow("locked, none stored: nothing written") << "" << true << S::StoreLocked << 0;
    // clang-format on
}

void TestKeyChain::storeNeverWritesOverAStoredPassword()
{
    QFETCH(QString, stored);
    QFETCH(bool, locked);
    QFETCH(KeyChainResult::Status, status);
    QFETCH(int, writes);
    MemoryKeyStore store;
    if (!stored.isEmpty()) {
        store.setStoredPassword(stored);
    }
    store.setLocked(locked);
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(m_dir.filePath(SaltFile::fileName()));
    ScriptedDialogs dialogs;
    KeyChainManager manager(store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });

    std::optional<KeyChainResult> result;
    manager.ManageKeyChain(
        KeyChainManager::Store, QStringLiteral("New password"), [&result](const KeyChainResult& r) { result = r; });
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QCOMPARE(cipher.isUnlocked(), status == KeyChainResult::Status::Ok);
    QCOMPARE(store.writeCount(), writes);
    // What the store must hold at the end: the new password if a write took place, otherwise what
    // was there before. A store without a password is compared as an empty string.
    const QString after = writes ? QStringLiteral("New password") : stored;
    QCOMPARE(store.storedPassword().value_or(QString()), after);
    QVERIFY(dialogs.notices.isEmpty());
}

void TestKeyChain::storedPasswordLikeFailureTextIsStillAPassword()
{
    MemoryKeyStore store;
    // The same words that the result's text() gives for a missing item. Success has to be read
    // from the status, or this password would be taken for a failure.
    store.setStoredPassword(QStringLiteral("Key Chain Item Not Found"));
    NoteCipher cipher;
    ScriptedDialogs dialogs;
    KeyChainManager manager(store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });
    std::optional<KeyChainResult> result;
    manager.ManageKeyChain(KeyChainManager::Read, QString(), [&result](const KeyChainResult& r) { result = r; });
    QVERIFY(result);
    QVERIFY(result->ok());
    QCOMPARE(result->password, QStringLiteral("Key Chain Item Not Found"));

    store.setStoredPassword(QStringLiteral("  padded  "));
    manager.ManageKeyChain(KeyChainManager::Read, QString(), [&result](const KeyChainResult& r) { result = r; });
    // The blanks on both sides belong to the password and must come back unchanged.
    QCOMPARE(result->password, QStringLiteral("  padded  "));
}

// Plays two sessions of the program. The inner block ends the first by destroying its cipher and
// manager, while the key store and the sealed text carry over to the second.
void TestKeyChain::storedPasswordOpensFieldsInANewSession()
{
    MemoryKeyStore store;
    ScriptedDialogs dialogs;
    QString stored;
    {
        NoteCipher cipher;
        cipher.setNewSaltLimits({ 1, 8 });
        cipher.setSaltFilePath(m_dir.filePath(QStringLiteral("first-salt")));
        KeyChainManager manager(store, cipher, [&dialogs]() -> DialogSeam& { return dialogs; });
        manager.ManageKeyChain(KeyChainManager::Store, QStringLiteral("Brand new pass"), [](const KeyChainResult&) {});
        QVERIFY(cipher.isUnlocked());
        QVERIFY(cipher.Encryption(QStringLiteral("Diary"), NoteCipher::Seal, &stored, nullptr));
    }
    NoteCipher later;
    // A different salt file from the first session's, so the field has to open with the password
    // and the sealed text, without the file the first cipher used.
    later.setSaltFilePath(m_dir.filePath(QStringLiteral("second-salt")));
    KeyChainManager manager(store, later, [&dialogs]() -> DialogSeam& { return dialogs; });
    std::optional<KeyChainResult> result;
    manager.ManageKeyChain(
        KeyChainManager::Check, QStringLiteral("Brand new pass"), [&result](const KeyChainResult& r) { result = r; });
    // The check does more than compare: its success is what unlocks the second cipher, so the
    // opening below depends on it.
    QVERIFY(result && result->ok());
    QString opened;
    SecurityError error;
    QVERIFY2(later.Encryption(stored, NoteCipher::Open, &opened, &error), qPrintable(error.message));
    QCOMPARE(opened, QStringLiteral("Diary"));
}

void TestKeyChain::secretServiceJobsNeverFallBackToPlainText()
{
    const auto read = SecretServiceKeyStore::makeReadJob();
    const auto write = SecretServiceKeyStore::makeWriteJob();
    // The read and write jobs are of different classes, and the braced list needs one common type,
    // hence the casts to the base class.
    for (const QKeychain::Job* job :
         { static_cast<const QKeychain::Job*>(read.get()), static_cast<const QKeychain::Job*>(write.get()) }) {
        // With the fallback on, QtKeychain may keep the password unencrypted in a settings file
        // when it finds no key store.
        QVERIFY(!job->insecureFallback());
        QCOMPARE(job->service(), QStringLiteral("Quillmar"));
        QCOMPARE(job->key(), KeyStore::accountName());
        // A job that deletes itself once finished would be deleted again by the smart pointer
        // holding it, so this has to be off.
        QVERIFY(!job->autoDelete());
    }
}

Q_DECLARE_METATYPE(KeyStoreLock)

void TestKeyChain::secretServiceLockStateIsReadOnlyFromABoolean_data()
{
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<KeyStoreLock>("lock");
    QTest::newRow("locked") << QVariant(true) << KeyStoreLock::Locked;
    QTest::newRow("unlocked") << QVariant(false) << KeyStoreLock::Unlocked;
    // An unread property would turn into false if it were simply converted, and the store would
    // then pass for unlocked. It has to be reported as unknown.
    QTest::newRow("not read") << QVariant() << KeyStoreLock::Unknown;
    // QVariant would convert this text, and the number in the next row, to true. Only a value
    // whose type is already boolean may be believed.
    QTest::newRow("a text") << QVariant(QStringLiteral("true")) << KeyStoreLock::Unknown;
    QTest::newRow("a number") << QVariant(1) << KeyStoreLock::Unknown;
}

void TestKeyChain::secretServiceLockStateIsReadOnlyFromABoolean()
{
    QFETCH(QVariant, property);
    QFETCH(KeyStoreLock, lock);
    QCOMPARE(SecretServiceKeyStore::lockOf(property), lock);
}

QTEST_GUILESS_MAIN(TestKeyChain)
#include "tst_keychain.moc"
