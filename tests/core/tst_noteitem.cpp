/*
 * Pins down how a note record behaves when its fields are reached by text keys, as well as its
 * defaults and its clean-up of control characters. Values set under a key are converted to the
 * field's type and read back through the same key. The last table covers a separate function that
 * reduces text to a lower-case form without certain punctuation.
 */
#include "core/model/NoteItem.h"
#include "core/text/TextAbstract.h"

#include <QTest>

class TestNoteItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecord();
    void keysIgnoreCase();
    void setValue_data();
    void setValue();
    void listKeysRoundTrip();
    void unknownKeys();
    void scrubRemovesControlCharacters();
    void abstract_data();
    void abstract();
};

// Callers may rely on a fresh record having zero numbers, false flags and empty lists without
// setting them.
void TestNoteItem::newRecord()
{
    const NoteItem item;
    QVERIFY(item.AttachmentPaths.isEmpty());
    QVERIFY(item.AttachmentPathKinds.isEmpty());
    QVERIFY(item.AttachmentFlags.isEmpty());
    QVERIFY(item.ToDos.isEmpty());
    QCOMPARE(item.Status, 0);
    QCOMPARE(item.GetVersionNumner(), 0);
    QVERIFY(!item.Encryption && !item.Flag && !item.isEncoded && !item.SaveImmediate);
}

void TestNoteItem::keysIgnoreCase()
{
    NoteItem item;
    item.Category = QStringLiteral("Work");
    for (const char* key : { "Category", "CATEGORY", "category" }) {
        QCOMPARE(item.GetValue(QString::fromLatin1(key)).toString(), QStringLiteral("Work"));
    }
}

void TestNoteItem::setValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("encryption TRUE") << "encryption" << QVariant(QStringLiteral("TRUE")) << QVariant(true);
    QTest::newRow("encryption bool") << "Encryption" << QVariant(true) << QVariant(true);
    // Text other than "true", in either case shown here, does not count as true; "yes" gives false
    // rather than an error.
    QTest::newRow("encryption yes") << "encryption" << QVariant(QStringLiteral("yes")) << QVariant(false);
    QTest::newRow("flag true") << "flag" << QVariant(QStringLiteral("true")) << QVariant(true);
    QTest::newRow("version 1.5.2") << "version" << QVariant(QStringLiteral("1.5.2")) << QVariant(152);
    QTest::newRow("version 2.0") << "version" << QVariant(QStringLiteral("2.0")) << QVariant(20);
    // The first three parts are joined as digits and the fourth is dropped: 2, 0 and 10 give 2010.
    // Nothing is padded, so "2.0" gives 20, not 200.
    QTest::newRow("version 2.0.10.4") << "version" << QVariant(QStringLiteral("2.0.10.4")) << QVariant(2010);
    QTest::newRow("version empty") << "version" << QVariant(QString()) << QVariant(0);
    QTest::newRow("status leading number") << "status" << QVariant(QStringLiteral("1x")) << QVariant(1);
    // Text with no leading number gives 0, while "1x" above keeps its 1.
    QTest::newRow("save counter no number") << "savectr" << QVariant(QStringLiteral("x")) << QVariant(0);
    QTest::newRow("save counter number") << "SaveCtr" << QVariant(41) << QVariant(41);
    QTest::newRow("text of a number") << "keyword" << QVariant(12) << QVariant(QStringLiteral("12"));
}

void TestNoteItem::setValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    NoteItem item;
    // Writing and reading use the same key, so a row checks both the conversion on the way in and
    // the lookup on the way out.
    item.SetValue(key, value);
    QCOMPARE(item.GetValue(key), expected);
}

void TestNoteItem::listKeysRoundTrip()
{
    NoteItem item;
    // Through a key, a list is one string joined by colons, so an entry cannot itself contain a
    // colon and come back as one entry.
    item.SetValue(QStringLiteral("attachmentpathkinds"), QStringLiteral("0:1:2"));
    QCOMPARE(item.AttachmentPathKinds, (QStringList { "0", "1", "2" }));
    QCOMPARE(item.GetValue(QStringLiteral("attachmentpathkinds")).toString(), QStringLiteral("0:1:2"));
}

void TestNoteItem::unknownKeys()
{
    NoteItem item;
    const NoteItem before = item;
    // To-dos exist as a member but cannot be reached by key. Setting them, or a key that does not
    // exist, changes nothing and reports nothing; reading gives an invalid QVariant.
    item.SetValue(QStringLiteral("todos"), QStringLiteral("x"));
    item.SetValue(QStringLiteral("nothing"), QStringLiteral("x"));
    QVERIFY(item == before);
    QVERIFY(!item.GetValue(QStringLiteral("todos")).isValid());
}

void TestNoteItem::scrubRemovesControlCharacters()
{
    NoteItem item;
    // The pieces are separate literals because b and c are hex digits and would otherwise be taken
    // into the escape before them.
    item.Note = QStringLiteral("a\x0c"
                               "b\x1b"
                               "c\td\ne\rf");
    item.Title = QStringLiteral("T\x01itle");
    item.Path = QStringLiteral(":A\x01:B");
    item.Kind = QStringLiteral("K\x02");
    NoteItem::ScrubProperties(item);
    // Tab, LF and CR survive while 0C and 1B go. Path and Kind keep their control characters, so
    // the clean-up covers chosen fields, not the whole record.
    QCOMPARE(item.Note, QStringLiteral("abc\td\ne\rf"));
    QCOMPARE(item.Title, QStringLiteral("Title"));
    QCOMPARE(item.Path, QStringLiteral(":A\x01:B"));
    QCOMPARE(item.Kind, QStringLiteral("K\x02"));
}

void TestNoteItem::abstract_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    // Full stops, commas and double quotes vanish without leaving a blank.
    QTest::newRow("only removed marks") << ".,\"..,"
                                        << "";
    QTest::newRow("case, digits, question mark") << "Buy 3 APPLES?"
                                                 << "buy 3 apples?";
    // CR and LF each become a blank of their own, so a CRLF gives two; runs of blanks are not
    // merged.
    QTest::newRow("CRLF gives two blanks") << "one\r\ntwo"
                                           << "one  two";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("repeats stay") << "go go go"
                                  << "go go go";
    QTest::newRow("other punctuation stays") << "a;b:c!(d)-e'f"
                                             << "a;b:c!(d)-e'f";
    QTest::newRow("non-ASCII lower-cased") << "ÉCOLE"
                                           << "école";
}

void TestNoteItem::abstract()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Abstract(text), expected);
}

QTEST_GUILESS_MAIN(TestNoteItem)
#include "tst_noteitem.moc"
