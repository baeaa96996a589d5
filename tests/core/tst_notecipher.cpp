/*
 * Tests NoteCipher from unlocking with a password and a salt file, through sealing and opening
 * fields, to locking, along with the salt file, the index's view of the cipher, the password rule
 * and the search text format. unlocked() and sealed() do the usual setup; both report trouble as a
 * warning and a null or empty result, so callers check what they get. Salt files live in named
 * folders under one temporary directory kept for the whole run, so tests using the default name
 * share a salt. Where a call must be refused, the output often starts as "untouched" to show that
 * failure leaves it alone.
 */
#include "core/security/EncryptedSearchText.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/security/SecretBytes.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <atomic>
#include <numeric>

#include <sodium.h>

// Lets failure codes travel through Qt's meta-type system, which the QList<SecurityFailure> column
// of damagedFieldsAreRefused_data() relies on.
Q_DECLARE_METATYPE(SecurityFailure)

namespace {

// The smallest Argon2id limits keep the tests quick; the stored limits travel
// with every field, so nothing else changes.
const KdfParams s_fast { 1, 8 };
// Several rows use "Correct horse battery" as a near miss, so a change here has to keep the two
// one capital letter apart.
const QString s_password = QStringLiteral("correct horse battery");

// Limits and salt path are set before unlock(), because that call reads the salt file or creates
// it with these limits. A null return means the unlock failed. A password that does not match
// earlier notes is no such failure: wrongPasswordIsRefused() gets a working cipher for it.
std::unique_ptr<NoteCipher> unlocked(const QString& saltPath, const QString& password = s_password)
{
    auto cipher = std::make_unique<NoteCipher>();
    cipher->setNewSaltLimits(s_fast);
    cipher->setSaltFilePath(saltPath);
    SecurityError error;
    if (!cipher->unlock(password, &error)) {
        qWarning() << error.message;
        return nullptr;
    }
    return cipher;
}

// An empty return always means failure here, since even empty text seals to a field that starts
// with "QM1.".
QString sealed(const NoteCipher& cipher, const QString& text)
{
    QString result;
    SecurityError error;
    if (!cipher.Encryption(text, NoteCipher::Seal, &result, &error)) {
        qWarning() << error.message;
    }
    return result;
}

// Keeps everything up to and including the last dot: "a.b.c" with "x" gives "a.b.x". With no dot,
// lastIndexOf() is -1, left(0) is empty and the part replaces the whole string. An empty part
// leaves the trailing dot, so the number of parts stays the same.
QString replaceLastPart(const QString& field, const QString& part)
{
    return field.left(field.lastIndexOf(QLatin1Char('.')) + 1) + part;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name.
class TestNoteCipher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void sameTextSealsDifferently();
    void sealedTextIsPlainAscii();
    void emptyStoredFieldOpensEmpty();
    void damagedFieldsAreRefused_data();
    void damagedFieldsAreRefused();
    void wrongPasswordIsRefused();
    void aTypedPasswordIsCheckedAgainstSealedFields_data();
    void aTypedPasswordIsCheckedAgainstSealedFields();
    void lockedCipherRefusesAndKeepsResult();
    void lockWipesKeys();
    void fieldsOpenOnManyThreadsWhileLocking();
    void indexSeesTheSameCipher();
    void anotherMachineReadsWithPassword();
    void saltFileIsKeptAndRepaired();
    void interactiveLimitsByDefault();
    void secretBytesWipe();
    void passwordNeverReachesFiles();
    void generateKey_data();
    void generateKey();
    void searchTextPrefixCountsCharacters();
    void searchTextSealsOnlyTheWords();
    void searchTextWithoutPrefixIsRefused();

private:
    // Lives as long as the test object, so a salt file written by one test or row is still there
    // for the next one that asks for the same name.
    QTemporaryDir m_dir;
    QString saltPath(const QString& name = QStringLiteral("home")) const;
};

// Makes the folder but not the file, so the first unlock under a new name finds no salt and has to
// create one. Different names stand for different home folders.
QString TestNoteCipher::saltPath(const QString& name) const
{
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name + QLatin1Char('/') + SaltFile::fileName());
}

void TestNoteCipher::initTestCase()
{
    // sodium_init() returns 0 on first use, 1 when the library is already initialised and -1 on
    // failure, so both non-negative values are fine.
    QVERIFY(sodium_init() >= 0);
    QVERIFY(m_dir.isValid());
}

void TestNoteCipher::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    for (int length = 1; length <= 9; ++length) {
        // The letter moves with the length, so length 1 gives "b" and length 3 gives "ddd".
        QTest::addRow("%d characters", length) << QString(length, QLatin1Char('a' + length));
    }
    QTest::newRow("64 characters") << QString(64, QLatin1Char('x'));
    QString longText;
    for (int i = 0; i < 10000; ++i) {
        // Repeats the alphabet; the last character, at i = 9999, is 'p' because 9999 % 26 is 15.
        longText.append(QChar(u'a' + i % 26));
    }
    QTest::newRow("10000 characters") << longText;
    QTest::newRow("emoji") << QStringLiteral("Party 🎉 tonight 😀");
    QTest::newRow("CJK") << QStringLiteral("会议记录 日本語のメモ");
    QTest::newRow("CR line ends") << QStringLiteral("first\rsecond\r\rthird\r");
    // Plain text that itself has the version tag and seven dotted parts. Sealing must treat it as
    // text and not as a field that is sealed already.
    QTest::newRow("looks sealed") << QStringLiteral("QM1.1.8.a.b.c.d");
}

void TestNoteCipher::roundTrip()
{
    QFETCH(QString, text);
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    const QString stored = sealed(*cipher, text);
    QVERIFY(stored.startsWith(QLatin1String("QM1.")));
    // The preset value matters most for the empty row: opening must write an empty result, and a
    // call that reported success without writing would be caught.
    QString opened = QStringLiteral("untouched");
    SecurityError error;
    QVERIFY2(cipher->Encryption(stored, NoteCipher::Open, &opened, &error), qPrintable(error.message));
    QCOMPARE(opened, text);
}

void TestNoteCipher::sameTextSealsDifferently()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    // Sealing the same text under the same key has to give a new field each time, as repeated
    // fields would show which notes are alike. Two failed seals would both be empty and so fail
    // here as well.
    QVERIFY(sealed(*cipher, QStringLiteral("secret")) != sealed(*cipher, QStringLiteral("secret")));
}

void TestNoteCipher::sealedTextIsPlainAscii()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    // Combines accented letters, an equals sign, a carriage return and an emoji, all of which
    // quoted-printable would have to escape if they showed through.
    const QString stored = sealed(*cipher, QStringLiteral("Ünïcödé = text\r😀"));
    // Only characters that quoted-printable leaves alone.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    QVERIFY2(allowed.match(stored).hasMatch(), qPrintable(stored));
}

void TestNoteCipher::emptyStoredFieldOpensEmpty()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    QString opened = QStringLiteral("untouched");
    // An empty stored field counts as empty text, not as damage, although sealing empty text gives
    // a full field. The null error pointer is part of the check: callers may leave it out.
    QVERIFY(cipher->Encryption(QString(), NoteCipher::Open, &opened, nullptr));
    QCOMPARE(opened, QString());
}

void TestNoteCipher::damagedFieldsAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<SecurityFailure>>("expected");
    const QList<SecurityFailure> tampered { SecurityFailure::Tampered };
    const QList<SecurityFailure> corrupt { SecurityFailure::Corrupt };
    // A shortened ciphertext may stop decoding or may decode and then fail authentication, so
    // these rows accept both failures.
    const QList<SecurityFailure> either { SecurityFailure::Tampered, SecurityFailure::Corrupt };
    QTest::newRow("flipped ciphertext character") << "flip-ciphertext" << tampered;
    QTest::newRow("flipped nonce character") << "flip-nonce" << tampered;
    QTest::newRow("ciphertext cut by 4 characters") << "cut-4" << either;
    QTest::newRow("ciphertext cut by 1 character") << "cut-1" << either;
    QTest::newRow("ciphertext removed") << "cut-ciphertext" << corrupt;
    QTest::newRow("cut inside the header") << "cut-header" << corrupt;
    QTest::newRow("unknown version tag") << "version" << corrupt;
    QTest::newRow("plain text") << "plain" << corrupt;
    QTest::newRow("non-ASCII garbage") << "garbage" << corrupt;
    // The limits are read from the field itself, so an absurd one has to be turned down as
    // malformed instead of being used to derive a key.
    QTest::newRow("huge memory limit") << "memory" << corrupt;
    QTest::newRow("padding added") << "padding" << corrupt;
    QTest::newRow("leading zero in a number") << "leading-zero" << corrupt;
}

void TestNoteCipher::damagedFieldsAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(QList<SecurityFailure>, expected);
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    const QString stored = sealed(*cipher, QStringLiteral("The quick brown fox jumps over the lazy dog"));
    QStringList parts = stored.split(QLatin1Char('.'));
    // The tests together show the layout by index: 0 is the version tag, 1 and 2 are the
    // operations and memory limits, 3 is the same for ciphers sharing a salt file, 5 is the nonce
    // and 6 the ciphertext.
    QCOMPARE(parts.size(), 7);
    // 'A' becomes 'B' and anything else becomes 'A', so the character differs in every case yet
    // stays within the field's alphabet. The damage therefore has to be found by authentication,
    // which is why these rows expect Tampered alone.
    auto flip = [](QString part) {
        part[2] = part[2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        return part;
    };
    // Stays empty if a row's name matches no branch below. An empty field opens successfully, so a
    // misspelt row fails the refusal check instead of passing unnoticed.
    QString damaged;
    if (damage == QLatin1String("flip-ciphertext")) {
        parts[6] = flip(parts[6]);
        damaged = parts.join(QLatin1Char('.'));
    } else if (damage == QLatin1String("flip-nonce")) {
        parts[5] = flip(parts[5]);
        damaged = parts.join(QLatin1Char('.'));
    } else if (damage == QLatin1String("cut-4")) {
        damaged = stored.chopped(4);
    } else if (damage == QLatin1String("cut-1")) {
        damaged = stored.chopped(1);
    } else if (damage == QLatin1String("cut-ciphertext")) {
        // The trailing dot remains, giving seven parts of which the last is empty.
        damaged = replaceLastPart(stored, QString());
    } else if (damage == QLatin1String("cut-header")) {
        // With the fast limits "QM1.1.8." takes 8 characters, leaving 22 characters of the parts
        // that follow.
        damaged = stored.left(30);
    } else if (damage == QLatin1String("version")) {
        parts[0] = QStringLiteral("QM9");
        damaged = parts.join(QLatin1Char('.'));
    } else if (damage == QLatin1String("plain")) {
        damaged = QStringLiteral("Just a plain note");
    } else if (damage == QLatin1String("garbage")) {
        damaged = QStringLiteral("QM1.ü.😀");
    } else if (damage == QLatin1String("memory")) {
        // The memory limit is written in KiB, so this asks for roughly 95 GiB.
        parts[2] = QStringLiteral("99999999");
        damaged = parts.join(QLatin1Char('.'));
    } else if (damage == QLatin1String("padding")) {
        damaged = stored + QStringLiteral("==");
    } else if (damage == QLatin1String("leading-zero")) {
        // "1" becomes "01", the same value in another spelling. Only one written form of a number
        // is accepted.
        parts[1] = QLatin1Char('0') + parts[1];
        damaged = parts.join(QLatin1Char('.'));
    }
    QString opened = QStringLiteral("untouched");
    SecurityError error;
    QVERIFY(!cipher->Encryption(damaged, NoteCipher::Open, &opened, &error));
    QVERIFY2(expected.contains(error.failure), qPrintable(error.message));
    QVERIFY(!error.message.isEmpty());
    QCOMPARE(opened, QStringLiteral("untouched"));
}

void TestNoteCipher::indexSeesTheSameCipher()
{
    auto cipher = unlocked(saltPath(QStringLiteral("index")));
    QVERIFY(cipher);
    // Uses the cipher through its IndexCipher interface, where errors are plain text. Nothing is
    // unlocked a second time: both names refer to one object, so lock() below takes effect for the
    // index at once.
    const IndexCipher& index = *cipher;
    const QString stored = sealed(*cipher, QStringLiteral("Kitchen plans"));
    QString plain;
    QString error;
    QVERIFY(index.isUnlocked());
    QVERIFY(index.decryptField(stored, &plain, &error));
    QCOMPARE(plain, QStringLiteral("Kitchen plans"));

    cipher->lock();
    // The successful call above filled this, so it is reset before checking that a refused call
    // does not write to it.
    plain = QStringLiteral("untouched");
    QVERIFY(!index.isUnlocked());
    QVERIFY(!index.decryptField(stored, &plain, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(plain, QStringLiteral("untouched"));
}

void TestNoteCipher::wrongPasswordIsRefused()
{
    const QString path = saltPath(QStringLiteral("shared"));
    auto writer = unlocked(path);
    QVERIFY(writer);
    const QString stored = sealed(*writer, QStringLiteral("private"));
    // Unlocking succeeds with the wrong password, because nothing sealed is at hand to compare it
    // with. The mismatch comes out only when a field is opened, and is reported as WrongPassword
    // and not as tampering.
    auto reader = unlocked(path, QStringLiteral("Correct horse battery"));
    QVERIFY(reader);
    QString opened;
    SecurityError error;
    QVERIFY(!reader->Encryption(stored, NoteCipher::Open, &opened, &error));
    QCOMPARE(error.failure, SecurityFailure::WrongPassword);
    QVERIFY(opened.isEmpty());
}

void TestNoteCipher::aTypedPasswordIsCheckedAgainstSealedFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    // Has to match the password literal of the later cipher in the test body, or its row would
    // expect a match that cannot happen.
    const QString other = QStringLiteral("a later password");
    QTest::newRow("the password of the notes") << s_password << true;
    QTest::newRow("one letter's case off") << QStringLiteral("Correct horse battery") << false;
    // Two passwords sealed fields under one home salt: the later one opens its own.
    QTest::newRow("the password of later notes under the same salt") << other << true;
    QTest::newRow("neither") << QStringLiteral("nothing like it") << false;
}

void TestNoteCipher::aTypedPasswordIsCheckedAgainstSealedFields()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    const QString path = saltPath(QStringLiteral("checked"));
    auto first = unlocked(path);
    auto later = unlocked(path, QStringLiteral("a later password"));
    QVERIFY(first && later);
    // The order is deliberate. The unsealed first entry must be skipped and not end the search,
    // and the later password fails on two sealed fields before it reaches its own, so one mismatch
    // must not settle the answer.
    const QStringList fields { QStringLiteral("not a sealed field"),
                               sealed(*first, QStringLiteral("Diary")),
                               sealed(*first, QStringLiteral("Recipes")),
                               sealed(*later, QStringLiteral("Letters")) };
    SecurityError error;
    // Called on the class, so a typed password can be checked without touching the state of an
    // unlocked cipher.
    QCOMPARE(NoteCipher::passwordOpens(typed, fields, &error), opens);
    QCOMPARE(error.failure, opens ? SecurityFailure::None : SecurityFailure::WrongPassword);
    // With no fields to try, nothing confirms a password, so even the right one gets false.
    QVERIFY(!NoteCipher::passwordOpens(typed, {}, &error));
}

void TestNoteCipher::lockedCipherRefusesAndKeepsResult()
{
    NoteCipher cipher;
    QString result = QStringLiteral("untouched");
    SecurityError error;
    QVERIFY(!cipher.Encryption(QStringLiteral("text"), NoteCipher::Seal, &result, &error));
    QCOMPARE(error.failure, SecurityFailure::NoPassword);
    // Only the refusal and the kept result are checked here, since this text is also too short to
    // be a real field.
    QVERIFY(!cipher.Encryption(QStringLiteral("QM1.x"), NoteCipher::Open, &result, &error));
    QCOMPARE(result, QStringLiteral("untouched"));
    // No salt path is set either, but interactiveLimitsByDefault() unlocks without one, so the
    // empty password is what gets refused.
    QVERIFY(!cipher.unlock(QString(), &error));
    QCOMPARE(error.failure, SecurityFailure::NoPassword);
    QVERIFY(!cipher.isUnlocked());
}

void TestNoteCipher::lockWipesKeys()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    // Attached after the first unlock, so the counts below start with the lock: one signal for it,
    // and a second for the new unlock.
    QSignalSpy changed(cipher.get(), &NoteCipher::unlockedChanged);
    QVERIFY(cipher->isUnlocked());
    QCOMPARE(cipher->derivedKeyCount(), 1);
    const QString stored = sealed(*cipher, QStringLiteral("kept"));

    cipher->lock();
    QVERIFY(!cipher->isUnlocked());
    QCOMPARE(cipher->derivedKeyCount(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QString opened;
    SecurityError error;
    QVERIFY(!cipher->Encryption(stored, NoteCipher::Open, &opened, &error));
    QCOMPARE(error.failure, SecurityFailure::NoPassword);

    // The same object unlocks again without being given its salt path or limits anew, and must
    // arrive at the same key, or the field sealed before the lock would not open.
    QVERIFY(cipher->unlock(s_password, &error));
    QCOMPARE(changed.size(), 2);
    QVERIFY(cipher->Encryption(stored, NoteCipher::Open, &opened, &error));
    QCOMPARE(opened, QStringLiteral("kept"));
}

// The index's workers open fields side by side while the user may lock the
// notes: each field opens whole or is refused for want of the password, and
// no worker reads a key the lock has wiped.
void TestNoteCipher::fieldsOpenOnManyThreadsWhileLocking()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    QStringList plain;
    QStringList stored;
    for (int i = 0; i < 64; ++i) {
        // Each text has its own number and length, from "field 0 " once to "field 63 " 64 times
        // (576 characters), so a field opened with another one's content is noticed.
        plain.append(QStringLiteral("field %1 ").arg(i).repeated(i + 1));
        stored.append(sealed(*cipher, plain.last()));
    }
    std::atomic<int> opened = 0;
    std::atomic<int> wrong = 0;
    // 400 rounds over 64 fields open each field at least 6 times, and the first 16 fields 7 times,
    // as 400 = 6 * 64 + 16.
    QList<int> rounds(400);
    std::iota(rounds.begin(), rounds.end(), 0);
    QFuture<void> openers = QtConcurrent::map(rounds, [&](int round) {
        const int i = round % int(stored.size());
        QString result;
        SecurityError error;
        if (cipher->Encryption(stored.at(i), NoteCipher::Open, &result, &error)) {
            opened += result == plain.at(i) ? 1 : 0;
            wrong += result == plain.at(i) ? 0 : 1;
        } else if (error.failure != SecurityFailure::NoPassword) {
            // Being locked is the one accepted reason for refusal. Tampered or WrongPassword here
            // would mean that a worker used a key while it was being wiped or replaced.
            ++wrong;
        }
    });
    SecurityError error;
    for (int i = 0; i < 5; ++i) {
        // Every pass ends unlocked, so rounds still waiting after the loop can succeed.
        cipher->lock();
        QVERIFY(cipher->unlock(s_password, &error));
    }
    openers.waitForFinished();
    QCOMPARE(wrong.load(), 0);
    // Without this the test would also pass if every single round had been refused.
    QVERIFY(opened.load() > 0);
}

void TestNoteCipher::anotherMachineReadsWithPassword()
{
    auto here = unlocked(saltPath(QStringLiteral("machine-a")));
    QVERIFY(here);
    const QString stored = sealed(*here, QStringLiteral("Moved with the notes folder"));
    // The first cipher goes before the second exists, leaving the field text and the password as
    // all that is carried over.
    here.reset();

    // A new session, another home folder with a salt of its own.
    auto there = unlocked(saltPath(QStringLiteral("machine-b")));
    QVERIFY(there);
    QString opened;
    SecurityError error;
    QVERIFY2(there->Encryption(stored, NoteCipher::Open, &opened, &error), qPrintable(error.message));
    QCOMPARE(opened, QStringLiteral("Moved with the notes folder"));
    // One key belongs to this home's own salt, derived on unlock, and one to the salt named in the
    // foreign field, derived on first use.
    QCOMPARE(there->derivedKeyCount(), 2);
    // The foreign key is derived once, not per field.
    QVERIFY(there->Encryption(stored, NoteCipher::Open, &opened, &error));
    QCOMPARE(there->derivedKeyCount(), 2);
}

void TestNoteCipher::saltFileIsKeptAndRepaired()
{
    const QString path = saltPath(QStringLiteral("salted"));
    auto first = unlocked(path);
    QVERIFY(first);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    SaltRecord record;
    QVERIFY(SaltFile::parse(saved, &record));
    QCOMPARE(record.kdf, s_fast);

    auto second = unlocked(path);
    QVERIFY(second);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A second unlock must reuse the file byte for byte. A salt rewritten each time would cost
    // every older field an extra key derivation.
    QCOMPARE(file.readAll(), saved);
    file.close();
    const QString a = sealed(*first, QStringLiteral("x"));
    const QString b = sealed(*second, QStringLiteral("x"));
    // section(3, 3) takes the fourth dotted part, so "QM1.1.8.a.b.c.d" would give "a". It is equal
    // for both ciphers because they read one salt file.
    QCOMPARE(a.section(QLatin1Char('.'), 3, 3), b.section(QLatin1Char('.'), 3, 3));

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("damaged");
    file.close();
    auto third = unlocked(path);
    QVERIFY(third);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(SaltFile::parse(file.readAll(), &record));
    QString opened;
    // The field was sealed before the file was damaged and replaced. It still opens because it
    // carries what is needed to derive its own key.
    QVERIFY(third->Encryption(a, NoteCipher::Open, &opened, nullptr));
    QCOMPARE(opened, QStringLiteral("x"));

    // A salt file that cannot be written is a reported failure, not a silent unlock.
    NoteCipher blocked;
    // A path below a regular file cannot be created by any user, so this fails even where file
    // permissions would not stop the write.
    blocked.setSaltFilePath(path + QStringLiteral("/below-a-file"));
    SecurityError error;
    QVERIFY(!blocked.unlock(s_password, &error));
    QCOMPARE(error.failure, SecurityFailure::StorageError);
    QVERIFY(!blocked.isUnlocked());
}

void TestNoteCipher::interactiveLimitsByDefault()
{
    NoteCipher cipher;
    SecurityError error;
    QVERIFY(cipher.unlock(s_password, &error));
    const QString stored = sealed(cipher, QStringLiteral("default"));
    // The memory limit is given in bytes but stored in KiB: 67108864 bytes would be written as
    // 65536.
    QVERIFY2(stored.startsWith(QStringLiteral("QM1.%1.%2.")
                                   .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)
                                   .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)),
             qPrintable(stored));
}

void TestNoteCipher::secretBytesWipe()
{
    SecretBytes bytes(32);
    QVERIFY(bytes.isValid());
    // Filling with a non-zero value first makes sure the zeros found afterwards come from wipe()
    // and not from a fresh buffer. The loop also relies on wipe() clearing the bytes in place
    // without giving up the buffer.
    std::memset(bytes.data(), 0xAB, bytes.size());
    bytes.wipe();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        QCOMPARE(bytes.data()[i], static_cast<unsigned char>(0));
    }
}

void TestNoteCipher::passwordNeverReachesFiles()
{
    // A directory of its own keeps the files of other tests out of the count at the end.
    QTemporaryDir home;
    const QString password = QStringLiteral("Sesame-Öffne-Dich-7");
    const QString path = home.filePath(SaltFile::fileName());
    auto cipher = unlocked(path, password);
    QVERIFY(cipher);
    QFile note(home.filePath(QStringLiteral("note.txt")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write(sealed(*cipher, QStringLiteral("body mentioning nothing")).toLatin1());
    note.write(sealed(*cipher, QString()).toLatin1());
    note.close();

    QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(password.toUtf8()));
        QVERIFY(!bytes.contains(password.toUtf8().toBase64()));
        ++seen;
    }
    // Exactly the salt file and note.txt. Without the count, a search that found no files would
    // pass.
    QCOMPARE(seen, 2);
}

void TestNoteCipher::generateKey_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("seven characters") << QStringLiteral("1234567") << false;
    QTest::newRow("eight characters") << QStringLiteral("12345678") << true;
    QTest::newRow("one repeated digit") << QStringLiteral("00000000") << true;
    // Characters are counted as code points. Seven emoji take 14 UTF-16 units, so a check on
    // QString::size() would wrongly let them through. The rule is length alone: eight equal digits
    // pass.
    QTest::newRow("seven emoji") << QStringLiteral("😀😀😀😀😀😀😀") << false;
    QTest::newRow("eight emoji") << QStringLiteral("😀😀😀😀😀😀😀😀") << true;
}

void TestNoteCipher::generateKey()
{
    QFETCH(QString, password);
    QFETCH(bool, usable);
    QString error;
    QCOMPARE(NoteCipher::GenerateKey(password, &error), usable);
    // The message is filled exactly when the password is refused.
    QCOMPARE(error.isEmpty(), usable);
}

void TestNoteCipher::searchTextPrefixCountsCharacters()
{
    QCOMPARE(EncryptedSearchText::prefix(QStringLiteral("hello world")), QStringLiteral("[11]"));
    // Six characters of "party " and one emoji make 7, though the string holds 8 UTF-16 units.
    QCOMPARE(EncryptedSearchText::prefix(QStringLiteral("party 🎉")), QStringLiteral("[7]"));
    QCOMPARE(EncryptedSearchText::prefix(QString()), QStringLiteral("[0]"));
}

void TestNoteCipher::searchTextSealsOnlyTheWords()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    // The words are 19 characters with the three trailing spaces, while the prefix says 11. Both
    // the spaces and the prefix must come back unchanged.
    const QString plain = QStringLiteral("[11]hello world Trip   ");
    QString stored;
    SecurityError error;
    QVERIFY(EncryptedSearchText::seal(plain, *cipher, &stored, &error));
    QVERIFY(stored.startsWith(QLatin1String("[11]QM1.")));
    QVERIFY(!stored.contains(QLatin1String("hello")));
    QString opened;
    QVERIFY(EncryptedSearchText::open(stored, *cipher, &opened, &error));
    QCOMPARE(opened, plain);

    // The count is not checked against the words.
    QString sealedWords;
    QVERIFY(cipher->Encryption(QStringLiteral("ab"), NoteCipher::Seal, &sealedWords, &error));
    QVERIFY(EncryptedSearchText::open(QStringLiteral("[5]") + sealedWords, *cipher, &opened, &error));
    QCOMPARE(opened, QStringLiteral("[5]ab"));
}

void TestNoteCipher::searchTextWithoutPrefixIsRefused()
{
    auto cipher = unlocked(saltPath());
    QVERIFY(cipher);
    // One row per way to break the prefix: none at all, no digits, a letter among the digits,
    // something before the bracket, and no closing bracket. The cipher is unlocked, so Corrupt can
    // only come from the format.
    const QStringList bad { QStringLiteral("words only"),
                            QStringLiteral("[]x"),
                            QStringLiteral("[1a]x"),
                            QStringLiteral(" [3]abc"),
                            QStringLiteral("[12") };
    for (const QString& text : bad) {
        QString result = QStringLiteral("untouched");
        SecurityError error;
        QVERIFY2(!EncryptedSearchText::open(text, *cipher, &result, &error), qPrintable(text));
        QCOMPARE(error.failure, SecurityFailure::Corrupt);
        QCOMPARE(result, QStringLiteral("untouched"));
    }
    QString stored;
    SecurityError error;
    // A prefix with no words after it is still valid and must survive the round trip.
    QVERIFY(EncryptedSearchText::seal(QStringLiteral("[0]"), *cipher, &stored, &error));
    QString opened;
    QVERIFY(EncryptedSearchText::open(stored, *cipher, &opened, &error));
    QCOMPARE(opened, QStringLiteral("[0]"));
}

QTEST_GUILESS_MAIN(TestNoteCipher)
#include "tst_notecipher.moc"
