/*
 * Checks how a note's protected fields are sealed and opened, and how the search text is built
 * from them. Apart from createSearchString, the tests start from the plain record of plainNote,
 * pass it through EncodeEncryptedFields or ToggleEncryptionToDos, and compare records or strings
 * before and after. One shared cipher is unlocked in initTestCase and stays unlocked for the whole
 * run; a test that needs a missing or different key makes its own. Sealed text is recognised by
 * its QM1. prefix. Where a call is refused, the tests also check that its record or output string
 * stays as it was.
 */
#include "core/model/NoteItem.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString s_password = QStringLiteral("field password");

// Members beside the text and status get fixed values, so that a comparison notices when sealing
// or opening alters one of them.
ToDoObject toDo(const QString& text, bool done = false)
{
    ToDoObject item;
    item.todoText = text;
    item.status = done;
    item.dueDate = QStringLiteral("2026-12-24 00:00:00");
    item.priority = QStringLiteral("High");
    item.iCalUID = QStringLiteral("uid-1");
    item.lastModDate = 123.0;
    return item;
}

// Builds the record in its plain state: marked for encryption but not yet encoded. Title and text
// hold Japanese characters, an emoji and bare \r line ends, so a round trip that damaged any of
// these would fail. The version and the attachment names are parameters because they decide
// whether the attachment fields are protected.
NoteItem plainNote(qint32 version, const QString& attachmentNames)
{
    NoteItem note;
    note.Encryption = true;
    note.Version = version;
    note.Category = QStringLiteral("Travel");
    note.Title = QStringLiteral("Trip to Kyōto 京都");
    note.DisplayName = QStringLiteral("Travel: Trip");
    note.Note = QStringLiteral("Hello, World.\rSecond line 😀\r");
    note.Keyword = QStringLiteral("holiday");
    note.AttachmentNames = attachmentNames;
    note.AttachmentPaths
        = { QStringLiteral("Travel:Trip:Attachments:map.pdf"), QStringLiteral("Travel:Trip:ticket.txt") };
    note.ToDos = { toDo(QStringLiteral("Book hotel")), toDo(QStringLiteral("Pack"), true) };
    // A fixed sample, not what CreateSearchString would return for this note, whose text goes on
    // after "Hello, World.". What matters is its shape: a bracketed count followed by text.
    note.SearchString = QStringLiteral("[11]hello world  trip to kyōto 京都");
    note.Path = QStringLiteral("Encrypted Notes:Travel:Trip");
    return note;
}

} // namespace

// Qt Test runs the slots in the order declared here; one ending in _data supplies the rows for the
// slot of the same name.
class TestEncryptedFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodeOpensEveryField_data();
    void decodeOpensEveryField();
    void failuresLeaveTheRecordUntouched_data();
    void failuresLeaveTheRecordUntouched();
    void storedSearchTextKeepsPlainPrefix();
    void toggleToDosBothDirections();
    void toggleToDosWithoutKeyChangesNothing();
    void createSearchString_data();
    void createSearchString();
    void createSearchStringFromSealedRecord();

private:
    QTemporaryDir m_dir;
    NoteCipher m_cipher;
};

void TestEncryptedFields::initTestCase()
{
    m_cipher.setNewSaltLimits({ 1, 8 });
    // The salt file lives in the temporary folder, which is deleted together with the test object.
    m_cipher.setSaltFilePath(m_dir.filePath(QStringLiteral("salt")));
    SecurityError error;
    QVERIFY2(m_cipher.unlock(s_password, &error), qPrintable(error.message));
}

void TestEncryptedFields::decodeOpensEveryField_data()
{
    QTest::addColumn<qint32>("version");
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("attachmentsProtected");
    QTest::newRow("version 200 with attachments") << 200 << QStringLiteral("map.pdf:ticket.txt") << true;
    // Versions 152 and 151 pin both sides of the boundary: from these rows, 152 protects
    // attachments and 151 does not.
    QTest::newRow("version 152 with attachments") << 152 << QStringLiteral("map.pdf:ticket.txt") << true;
    QTest::newRow("version 151 keeps attachments as stored") << 151 << QStringLiteral("map.pdf:ticket.txt") << false;
    // The version alone would protect the paths here; the empty name list is what makes decoding
    // pass them through as stored.
    QTest::newRow("no attachment names keeps paths") << 200 << QString() << false;
}

void TestEncryptedFields::decodeOpensEveryField()
{
    QFETCH(qint32, version);
    QFETCH(QString, names);
    QFETCH(bool, attachmentsProtected);
    const NoteItem plain = plainNote(version, names);

    NoteItem stored = plain;
    QVERIFY(EncryptedFields::EncodeEncryptedFields(stored, m_cipher, nullptr));
    QVERIFY(stored.isEncoded);
    if (!attachmentsProtected) {
        // What an older writer left: attachment names and paths in the clear.
        stored.AttachmentNames = plain.AttachmentNames;
        stored.AttachmentPaths = plain.AttachmentPaths;
    }
    // Pointers let the loop inspect the fields in place, and a failure prints the field that was
    // not sealed.
    for (const QString* field : { &stored.Category,
                                  &stored.Title,
                                  &stored.DisplayName,
                                  &stored.Note,
                                  &stored.Keyword,
                                  &stored.ToDos.first().todoText }) {
        QVERIFY2(field->startsWith(QLatin1String("QM1.")), qPrintable(*field));
    }
    QCOMPARE(stored.AttachmentPaths.first().startsWith(QLatin1String("QM1.")), attachmentsProtected);

    NoteItem decoded = stored;
    SecurityError error;
    QVERIFY2(EncryptedFields::DecodeEncryptedFields(decoded, m_cipher, &error), qPrintable(error.message));
    NoteItem expected = plain;
    expected.isEncoded = false;
    // The single comparisons come first because they show the differing values; the comparison of
    // whole records at the end covers the remaining members.
    QCOMPARE(decoded.Category, expected.Category);
    QCOMPARE(decoded.Note, expected.Note);
    QCOMPARE(decoded.AttachmentNames, expected.AttachmentNames);
    QCOMPARE(decoded.AttachmentPaths, expected.AttachmentPaths);
    QCOMPARE(decoded.SearchString, expected.SearchString);
    QVERIFY(decoded == expected);
}

void TestEncryptedFields::failuresLeaveTheRecordUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<SecurityFailure>("failure");
    // The first value selects a branch in the test, the second is the failure that decoding must
    // report.
    QTest::newRow("locked") << "locked" << SecurityFailure::NoPassword;
    QTest::newRow("wrong password") << "wrong" << SecurityFailure::WrongPassword;
    QTest::newRow("tampered to-do") << "todo" << SecurityFailure::Tampered;
    // A protected field without the sealed form counts as Corrupt, whereas a changed character
    // inside sealed text counts as Tampered.
    QTest::newRow("plain text in a protected field") << "plain" << SecurityFailure::Corrupt;
    QTest::newRow("search text without prefix") << "search" << SecurityFailure::Corrupt;
}

void TestEncryptedFields::failuresLeaveTheRecordUntouched()
{
    QFETCH(QString, damage);
    QFETCH(SecurityFailure, failure);
    NoteItem stored = plainNote(200, QStringLiteral("map.pdf"));
    QVERIFY(EncryptedFields::EncodeEncryptedFields(stored, m_cipher, nullptr));

    QTemporaryDir otherHome;
    // This cipher has its own salt folder and stays without a key unless the "wrong" row unlocks
    // it, so it serves both as the locked and as the wrongly keyed one.
    NoteCipher other;
    other.setNewSaltLimits({ 1, 8 });
    other.setSaltFilePath(otherHome.filePath(QStringLiteral("salt")));
    const NoteCipher* cipher = &m_cipher;
    if (damage == QLatin1String("locked")) {
        cipher = &other;
    } else if (damage == QLatin1String("wrong")) {
        QVERIFY(other.unlock(QStringLiteral("another password"), nullptr));
        cipher = &other;
    } else if (damage == QLatin1String("todo")) {
        // The last to-do is damaged, so the record still holds other fields that could be opened;
        // none of them may show up opened after the failure.
        QString& text = stored.ToDos.last().todoText;
        // Swapping in 'B' for an 'A' and 'A' for anything else guarantees that the character
        // really changes.
        text[text.size() - 3] = text.at(text.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    } else if (damage == QLatin1String("plain")) {
        stored.Keyword = QStringLiteral("holiday");
    } else if (damage == QLatin1String("search")) {
        // Cuts the four characters of "[11]", so that the text begins directly with its sealed
        // part.
        stored.SearchString = stored.SearchString.mid(4);
    }
    // Decoding works on a copy, which leaves the damaged record as the reference for the final
    // comparison.
    NoteItem note = stored;
    SecurityError error;
    QVERIFY(!EncryptedFields::DecodeEncryptedFields(note, *cipher, &error));
    QCOMPARE(error.failure, failure);
    QVERIFY(!error.message.isEmpty());
    QVERIFY(note == stored);
}

void TestEncryptedFields::storedSearchTextKeepsPlainPrefix()
{
    NoteItem note = plainNote(200, QString());
    QVERIFY(EncryptedFields::EncodeEncryptedFields(note, m_cipher, nullptr));
    // The count stays readable in front of the sealed text, and decoding relies on it: without it
    // the record is refused as Corrupt.
    QVERIFY(note.SearchString.startsWith(QLatin1String("[11]QM1.")));
    QVERIFY(!note.SearchString.contains(QLatin1String("hello")));
}

void TestEncryptedFields::toggleToDosBothDirections()
{
    const NoteItem plain = plainNote(200, QString());
    NoteItem note = plain;
    QVERIFY(EncryptedFields::ToggleEncryptionToDos(NoteCipher::Seal, note, m_cipher, nullptr));
    QCOMPARE(note.ToDos.size(), 2);
    for (int i = 0; i < note.ToDos.size(); ++i) {
        QVERIFY(note.ToDos.at(i).todoText.startsWith(QLatin1String("QM1.")));
        // With the plain text put back into the sealed to-do, any remaining difference must come
        // from another member.
        ToDoObject sameOtherwise = note.ToDos.at(i);
        sameOtherwise.todoText = plain.ToDos.at(i).todoText;
        QVERIFY(sameOtherwise == plain.ToDos.at(i));
    }
    // Toggling is limited to the to-dos; the note text stays plain although the record is marked
    // for encryption.
    QCOMPARE(note.Note, plain.Note);
    QVERIFY(EncryptedFields::ToggleEncryptionToDos(NoteCipher::Open, note, m_cipher, nullptr));
    QVERIFY(note == plain);

    // A record without to-dos is a success, not an error.
    NoteItem empty;
    QVERIFY(EncryptedFields::ToggleEncryptionToDos(NoteCipher::Seal, empty, m_cipher, nullptr));
    QVERIFY(empty.ToDos.isEmpty());
}

void TestEncryptedFields::toggleToDosWithoutKeyChangesNothing()
{
    NoteItem note = plainNote(200, QString());
    QVERIFY(EncryptedFields::ToggleEncryptionToDos(NoteCipher::Seal, note, m_cipher, nullptr));
    const NoteItem sealed = note;
    // Never unlocked, so it has no key to open the to-dos with.
    NoteCipher locked;
    SecurityError error;
    QVERIFY(!EncryptedFields::ToggleEncryptionToDos(NoteCipher::Open, note, locked, &error));
    QCOMPARE(error.failure, SecurityFailure::NoPassword);
    QVERIFY(note == sealed);
}

void TestEncryptedFields::createSearchString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("toDos");
    QTest::addColumn<QString>("expected");
    // "Hello, World." loses its punctuation and capitals and counts 11 characters, while the title
    // keeps its capital. Empty parts still keep their separators, hence the three trailing spaces.
    QTest::newRow("text and title") << "Hello, World."
                                    << "Trip" << QStringList() << "[11]hello world Trip   ";
    QTest::newRow("two to-dos") << ""
                                << "" << QStringList { "Buy", "Call" } << "[0]    Buy Call";
    // An empty first to-do adds no separator of its own: the same four spaces precede "Call" as
    // precede "Buy" above.
    QTest::newRow("first to-do empty") << ""
                                       << "" << QStringList { "", "Call" } << "[0]    Call";
    // The emoji takes two UTF-16 units in a QString but counts once: four letters, a space and the
    // emoji make 6, where size() would give 7.
    QTest::newRow("count in characters") << "Fête 😀"
                                         << "" << QStringList() << "[6]fête 😀    ";
}

void TestEncryptedFields::createSearchString()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, toDos);
    QFETCH(QString, expected);
    NoteItem note;
    note.Note = text;
    note.Title = title;
    for (const QString& item : toDos) {
        note.ToDos.append(toDo(item));
    }
    QString result;
    QVERIFY(EncryptedFields::CreateSearchString(note, m_cipher, &result, nullptr));
    QCOMPARE(result, expected);
}

void TestEncryptedFields::createSearchStringFromSealedRecord()
{
    const NoteItem plain = plainNote(200, QStringLiteral("map.pdf"));
    QString fromPlain;
    QVERIFY(EncryptedFields::CreateSearchString(plain, m_cipher, &fromPlain, nullptr));
    NoteItem sealed = plain;
    QVERIFY(EncryptedFields::EncodeEncryptedFields(sealed, m_cipher, nullptr));
    QString fromSealed;
    QVERIFY(EncryptedFields::CreateSearchString(sealed, m_cipher, &fromSealed, nullptr));
    // Equal results show that sealed fields are opened before the text is built; otherwise sealed
    // text would end up in the search string.
    QCOMPARE(fromSealed, fromPlain);

    NoteCipher locked;
    // A known value in the output string shows whether a failed call wrote to it.
    QString untouched = QStringLiteral("untouched");
    SecurityError error;
    QVERIFY(!EncryptedFields::CreateSearchString(sealed, locked, &untouched, &error));
    QCOMPARE(error.failure, SecurityFailure::NoPassword);
    QCOMPARE(untouched, QStringLiteral("untouched"));
}

// No test needs a GUI, so a core application is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEncryptedFields)
#include "tst_encryptedfields.moc"
