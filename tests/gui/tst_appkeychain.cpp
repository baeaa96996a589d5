/*
 * Tests how the App joins its key store, note cipher, home folder and dialogs when
 * ManageKeyChain() is called. Two tests swap in a MemoryKeyStore, run one operation and read the
 * result that its callback leaves in an optional, which stays empty if the callback never ran. The
 * store, folder and dialogs have to be set before the call that uses them.
 */
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "gui/app/App.h"
#include "platform/keystore/KeyChainManager.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "platform/keystore/SecretServiceKeyStore.h"
#include "support/ScriptedDialogs.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestAppKeyChain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void usesTheDesktopKeyStoreByDefault();
    void storeUnlocksWithSaltInHomeFolder();
    void notHandledErrorReachesTheCurrentSeam();
};

void TestAppKeyChain::usesTheDesktopKeyStoreByDefault()
{
    App app;
    // The cast gives null for any other store class, so this checks the type of the store itself.
    QVERIFY(dynamic_cast<SecretServiceKeyStore*>(&app.keyStore()));
    QVERIFY(!app.noteCipher().isUnlocked());
}

void TestAppKeyChain::storeUnlocksWithSaltInHomeFolder()
{
    QTemporaryDir home;
    App app;
    app.QuillmarFolderPath = home.path();
    // This has to come before Store, which creates the salt file.
    app.noteCipher().setNewSaltLimits({ 1, 8 });
    auto store = std::make_unique<MemoryKeyStore>();
    // Fetched before the move, since the App owns the store from then on.
    MemoryKeyStore* fake = store.get();
    app.setKeyStore(std::move(store));

    std::optional<KeyChainResult> result;
    app.keyChain().ManageKeyChain(
        KeyChainManager::Store, QStringLiteral("home password"), [&result](const KeyChainResult& r) { result = r; });
    QVERIFY(result && result->ok());
    QVERIFY(app.noteCipher().isUnlocked());
    QCOMPARE(fake->storedPassword(), std::optional<QString>(QStringLiteral("home password")));
    QVERIFY(QFile::exists(home.filePath(SaltFile::fileName())));

    // Sealed fields written under the home folder: the password is in no file.
    QString sealed;
    QVERIFY(app.noteCipher().Encryption(QStringLiteral("home password"), NoteCipher::Seal, &sealed, nullptr));
    QFile note(home.filePath(QStringLiteral("note.Quillmo")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write(sealed.toLatin1());
    note.close();
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("home password"));
        ++seen;
    }
    // The two files are the salt file and the note. The count also proves that the search above
    // did read files, hidden ones included.
    QCOMPARE(seen, 2);
}

void TestAppKeyChain::notHandledErrorReachesTheCurrentSeam()
{
    App app;
    auto store = std::make_unique<MemoryKeyStore>();
    // The failure is armed while the test still holds the store and hits the Read below, whose
    // result text is then "false".
    store->failNext(KeyStoreStatus::OtherError, 7, QStringLiteral("broken"));
    app.setKeyStore(std::move(store));
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* dialogs = scripted.get();
    app.setDialogs(std::move(scripted));

    std::optional<KeyChainResult> result;
    app.keyChain().ManageKeyChain(KeyChainManager::Read, QString(), [&result](const KeyChainResult& r) { result = r; });
    QVERIFY(result);
    QCOMPARE(result->text(), QStringLiteral("false"));
    QCOMPARE(dialogs->notices.size(), 1);
}

QTEST_MAIN(TestAppKeyChain)
#include "tst_appkeychain.moc"
