/*
 * Tests the text and formatting prepared for printing a note. The table compares the header with
 * exact expected text as status, attachments and creation date vary. The last test builds a whole
 * document and checks that the header borrows the note's font size but is bold, upright and black,
 * while the note below keeps its own style. Locale and current time are passed in, so results do
 * not depend on the machine.
 */
#include "core/output/NotePrintField.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

NoteItem note()
{
    NoteItem n;
    n.Category = QStringLiteral("Work");
    n.Title = QStringLiteral("Plans");
    n.CreationDateNum = QStringLiteral("2006-03-01 14:05:09");
    n.Note = QStringLiteral("Hello\rworld");
    return n;
}

// Used only when a note has no creation date yet; it differs from the sample's date so the two
// cannot be confused.
const QDateTime now(QDate(2010, 5, 6), QTime(7, 8, 9));

} // namespace

class TestNotePrintField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void header_data();
    void header();
    void headerTakesTheTextsFontBoldAndBlack();
};

void TestNotePrintField::header_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("expected");
    // The date is day first, as in the British locale, and the seconds are dropped. Two CRs close
    // the header, leaving an empty line before the note.
    const QString tail = QStringLiteral("Created 01/03/2006 at 14:05\r\r");
    QTest::newRow("open") << 0 << QStringList() << ""
                          << "2006-03-01 14:05:09"
                          << "Category: Work\rTitle: Plans\rStatus: Open\r" + tail;
    QTest::newRow("status 3") << 3 << QStringList() << ""
                              << "2006-03-01 14:05:09"
                              << "Category: Work\rTitle: Plans\rStatus: None\r" + tail;
    // An unknown status loses its label too, but its line break stays, so the header keeps its
    // line count.
    QTest::newRow("status 7: empty line") << 7 << QStringList() << ""
                                          << "2006-03-01 14:05:09"
                                          << "Category: Work\rTitle: Plans\r\r" + tail;
    // The list of paths decides whether there is an attachment line; names alone do not produce
    // one.
    QTest::newRow("names without paths") << 0 << QStringList() << "a"
                                         << "2006-03-01 14:05:09"
                                         << "Category: Work\rTitle: Plans\rStatus: Open\r" + tail;
    QTest::newRow("one attachment") << 0 << QStringList { "p" } << "a"
                                    << "2006-03-01 14:05:09"
                                    << "Category: Work\rTitle: Plans\rStatus: Open\rAttachment: a\r" + tail;
    // Only a colon with blanks around it separates names, so "a : b:c" is two names and the second
    // keeps its colon. Two paths also make the label plural.
    QTest::newRow("spaced colons become commas")
        << 0 << QStringList { "p", "q" } << "a : b:c"
        << "2006-03-01 14:05:09"
        << "Category: Work\rTitle: Plans\rStatus: Open\rAttachments: a, b:c\r" + tail;
    // The text "theCreationDate" stands for a date not yet set and gives the current time. Other
    // unreadable text, as in the next row, leaves the date blank.
    QTest::newRow("never saved") << 0 << QStringList() << ""
                                 << "theCreationDate"
                                 << "Category: Work\rTitle: Plans\rStatus: Open\rCreated 06/05/2010 at 07:08\r\r";
    QTest::newRow("no date") << 0 << QStringList() << ""
                             << "soon"
                             << "Category: Work\rTitle: Plans\rStatus: Open\rCreated \r\r";
}

void TestNotePrintField::header()
{
    QFETCH(int, status);
    QFETCH(QStringList, paths);
    QFETCH(QString, names);
    QFETCH(QString, created);
    QFETCH(QString, expected);
    NoteItem n = note();
    n.Status = status;
    n.AttachmentPaths = paths;
    n.AttachmentNames = names;
    n.CreationDateNum = created;
    QCOMPARE(NotePrintField::headerText(n, QLocale(QLocale::English, QLocale::UnitedKingdom), now), expected);
}

void TestNotePrintField::headerTakesTheTextsFontBoldAndBlack()
{
    NoteItem n = note();
    // Red, 18 points and italic without bold, as the checks below show, so each property the
    // header must override differs from what it should have.
    n.StyleString = QStringLiteral("#FF0000,Serif,18,0,1,1,0,11");
    QTextDocument field;
    // Old content shows that building replaces the document rather than adding to it.
    field.setPlainText(QStringLiteral("old content"));
    NotePrintField::BuildPrintField(field, n, QLocale(QLocale::English, QLocale::UnitedKingdom), now);
    const QString header = NotePrintField::headerText(n, QLocale(QLocale::English, QLocale::UnitedKingdom), now);
    QString expected = header + n.Note;
    // toRawText gives paragraph breaks as U+2029. The swap is one character for one, so offsets
    // taken from the header's length also hold in the document.
    expected.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    QCOMPARE(field.toRawText(), expected);
    QTextCursor c(&field);
    // charFormat describes the character before the cursor. Position 1 thus checks the very first
    // character, and the other one falls in the time, just ahead of the two closing CRs.
    for (int at : { 1, int(header.size()) - 3 }) {
        c.setPosition(at);
        const QTextCharFormat f = c.charFormat();
        QCOMPARE(f.fontWeight(), int(QFont::Bold));
        QVERIFY(!f.fontItalic());
        QVERIFY(!f.fontUnderline());
        QCOMPARE(f.foreground().color(), QColor(Qt::black));
        QCOMPARE(f.fontPointSize(), 18.0);
    }
    // The note text keeps its own style.
    c.setPosition(int(header.size()) + 2);
    // Two past the header, the cursor reads the "e" of "Hello", clear of the border between the
    // two styles.
    QVERIFY(c.charFormat().fontItalic());
    QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
    QVERIFY(c.charFormat().fontWeight() != int(QFont::Bold));
}

QTEST_GUILESS_MAIN(TestNotePrintField)
#include "tst_noteprintfield.moc"
