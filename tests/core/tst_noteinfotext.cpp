/*
 * Tests the text that lists a note's properties, one per line. One table checks how a version
 * number becomes dotted text; the other builds the whole text for a sample note and compares it
 * line by line, with the flag, encryption and version varying by row.
 */
#include "core/model/NoteItem.h"
#include "core/notewin/NoteInfoText.h"

#include <QTest>

// The facts the note info window lists.
class TestNoteInfoText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionText_data();
    void versionText();
    void lines_data();
    void lines();
};

void TestNoteInfoText::versionText_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");

    QTest::newRow("three digits") << 152 << "1.5.2";
    QTest::newRow("two digits") << 55 << "0.5.5";
    QTest::newRow("four digits") << 1203 << "12.0.3";
    // The last two digits become the second and third parts and whatever precedes them the first,
    // so 1203 gives 12.0.3. Shorter numbers are filled up with zeros on the left: 7 counts as 007.
    QTest::newRow("one digit is padded") << 7 << "0.0.7";
    QTest::newRow("zero is padded") << 0 << "0.0.0";
    QTest::newRow("this program's own") << 200 << "2.0.0";
}

void TestNoteInfoText::versionText()
{
    QFETCH(int, version);
    QFETCH(QString, text);

    QCOMPARE(NoteInfoText::versionText(version), text);
}

void TestNoteInfoText::lines_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("flagLine");
    QTest::addColumn<QString>("encryptionLine");
    QTest::addColumn<QString>("versionLine");

    // clang-format off
    QTest::newRow("flagged, plain") << true << false << 152 << "Flag is: ON" << "Encryption is: OFF"
                                    << "App Save Version: 1.5.2";
    QTest::newRow("unflagged, encrypted, old") << false << true << 7 << "Flag is: OFF" << "Encryption is: ON"
                                               << "App Save Version: 0.0.7";
    // clang-format on
}

void TestNoteInfoText::lines()
{
    QFETCH(bool, flag);
    QFETCH(bool, encrypted);
    QFETCH(int, version);
    QFETCH(QString, flagLine);
    QFETCH(QString, encryptionLine);
    QFETCH(QString, versionLine);

    // Fields that no row varies are set here, and the expected list below repeats their values, so
    // the two must be changed together.
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Budget \u00e9t\u00e9");
    note.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
    note.ModDateNum = QStringLiteral("2009-01-02 03:04:05");
    note.Keyword = QStringLiteral("plans");
    note.Flag = flag;
    note.Encryption = encrypted;
    note.Path = QStringLiteral(":Work:Budget:budget.Quillmo");
    note.SaveCtr = 3;
    note.Version = version;

    const QString text = NoteInfoText::build(note);
    // Lines are separated by CR, not ended by it. A closing CR would add an empty last entry to
    // the split below.
    QVERIFY(!text.endsWith(QLatin1Char('\r')));
    QVERIFY(!text.contains(QLatin1Char('\n')));
    const QStringList expected = {
        QStringLiteral("Category: Work"),
        QStringLiteral("Title: Budget \u00e9t\u00e9"),
        QStringLiteral("Date Created: 2008-03-05 14:07:09"),
        QStringLiteral("Last Modified: 2009-01-02 03:04:05"),
        QStringLiteral("Keyword: plans"),
        flagLine,
        encryptionLine,
        QStringLiteral("Path: :Work:Budget:budget.Quillmo"),
        QStringLiteral("Save Number: 3"),
        versionLine,
    };
    // Comparing whole lists also catches a missing, extra or misplaced line.
    QCOMPARE(text.split(QLatin1Char('\r')), expected);
}

QTEST_GUILESS_MAIN(TestNoteInfoText)
#include "tst_noteinfotext.moc"
