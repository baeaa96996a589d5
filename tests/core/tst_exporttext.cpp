/*
 * Follows a note from its fields to the bytes of an export. ExportFields turns the chosen column
 * names into header cells and a note into value cells in the same order, and CsvWriter or
 * TabWriter turns each row of cells into one line. Tests that need a note start from the same
 * sample, change the field they are about and compare exact cells or bytes. A slot with a twin
 * ending in _data runs once for each row the twin adds. One test also parses the CSV back, which
 * checks the quoting by its meaning. The slots share no state and can run in any order.
 */
#include "core/output/CsvWriter.h"
#include "core/output/ExportFields.h"
#include "core/output/TabWriter.h"
#include "support/Rfc4180Reader.h"

#include <QTest>

namespace {

// Sets only the fields that the expected rows name. Version, the flag and the encryption state
// keep the defaults of NoteItem, and the row "renamed headers" relies on them when it expects
// False, False and 0.
NoteItem plan()
{
    NoteItem n;
    n.Category = QStringLiteral("Work");
    n.Title = QStringLiteral("Plan");
    n.Status = 0;
    n.CreationDateNum = QStringLiteral("2008-03-07 14:05:09");
    n.ModDateNum = QStringLiteral("2008-03-08 09:00:00");
    return n;
}

ToDoObject toDo(int n, bool done)
{
    ToDoObject t;
    t.status = done;
    t.priority = QStringLiteral("High");
    t.todoText = QStringLiteral("step %1").arg(n);
    return t;
}

// Empty parts are dropped, so "" gives an empty list, but a blank cell can't be written this way.
// Expected rows with blank cells have to build their list directly.
QStringList fields(const char* names)
{
    return QString::fromUtf8(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

class TestExportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourteenNamesInColumnOrder();
    void columnsFollowTheFixedOrder_data();
    void columnsFollowTheFixedOrder();
    void tabAndCsvLines_data();
    void tabAndCsvLines();
    void csvCells_data();
    void csvCells();
    void noteWithCommasAndLineBreaksReadsBackAsOneRecord();
    void tabCellsLoseSeparators_data();
    void tabCellsLoseSeparators();
    void toDosGiveThirtyCellsAndTheFirstTen();
    void attachmentPathsGiveTenCells();
    void versionText_data();
    void versionText();
    void utf8WithoutByteOrderMark();
};

void TestExportText::fourteenNamesInColumnOrder()
{
    // The comparison is sensitive to order. This is the order in which columns are written,
    // whatever order they were chosen in.
    QCOMPARE(ExportFields::names(),
             fields("Creation Date|Modification Date|Category|Title|Note|Keyword|Note Status|File Name|File Path|"
                    "Flag Status|Encryption Status|Save Version|To-Dos|Attachment Paths"));
    // The same fourteen names in alphabetical order, which must not leak into the order of the
    // columns.
    QCOMPARE(ExportFields::sortedNames(),
             fields("Attachment Paths|Category|Creation Date|Encryption Status|File Name|File Path|Flag Status|"
                    "Keyword|Modification Date|Note|Note Status|Save Version|Title|To-Dos"));
}

void TestExportText::columnsFollowTheFixedOrder_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("cells");

    // Chosen as Title, then Creation Date, but the date comes first in both header and cells.
    QTest::newRow("title with creation date")
        << fields("Title|Creation Date") << fields("Creation Date|Title") << fields("2008-03-07 14:05:09|Plan");
    // Three headers differ from the name used to choose the column: Flag Status becomes Flagged,
    // Encryption Status becomes Encrypted and Save Version becomes Version.
    QTest::newRow("renamed headers") << fields("Save Version|Encryption Status|Flag Status")
                                     << fields("Flagged|Encrypted|Version") << fields("False|False|0");
    // A name that is not known leaves no blank cell behind. If it did so in only one of the two
    // lists, values would stand under the wrong header.
    QTest::newRow("unknown names are no column")
        << fields("Colour|Category|Modification Date") << fields("Modification Date|Category")
        << fields("2008-03-08 09:00:00|Work");
    // An empty choice means no columns, not all of them.
    QTest::newRow("none") << QStringList() << QStringList() << QStringList();
}

void TestExportText::columnsFollowTheFixedOrder()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, header);
    QFETCH(QStringList, cells);
    // Header and values are built by separate calls and matched by position alone, so both are
    // checked against the same choice.
    QCOMPARE(ExportFields::headerCells(chosen), header);
    QCOMPARE(ExportFields::cells(plan(), chosen, QString()), cells);
}

void TestExportText::tabAndCsvLines_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("tab");
    QTest::addColumn<QByteArray>("csv");

    // The two formats differ in more than the separator. Tab lines end in LF and carry no quotes,
    // while CSV lines end in CRLF and quote each cell, header included.
    QTest::newRow("open") << 0 << QByteArray("Title\tNote Status\nPlan\tOpen\n")
                          << QByteArray("\"Title\",\"Note Status\"\r\n\"Plan\",\"Open\"\r\n");
    QTest::newRow("closed") << 1 << QByteArray("Title\tNote Status\nPlan\tClosed\n")
                            << QByteArray("\"Title\",\"Note Status\"\r\n\"Plan\",\"Closed\"\r\n");
    // Status 0 is Open and 1 is Closed; the value 2 stands here for a number that is neither and
    // must still give a word.
    QTest::newRow("other") << 2 << QByteArray("Title\tNote Status\nPlan\tOther\n")
                           << QByteArray("\"Title\",\"Note Status\"\r\n\"Plan\",\"Other\"\r\n");
}

void TestExportText::tabAndCsvLines()
{
    QFETCH(int, status);
    QFETCH(QByteArray, tab);
    QFETCH(QByteArray, csv);
    NoteItem note = plan();
    note.Status = status;
    const QStringList chosen = fields("Title|Note Status");
    TabWriter tabFile;
    CsvWriter csvFile;
    // Records are appended in the order of the calls, so the header has to go in first. bytes()
    // then returns both lines together.
    tabFile.addRecord(ExportFields::headerCells(chosen));
    csvFile.addRecord(ExportFields::headerCells(chosen));
    tabFile.addRecord(ExportFields::cells(note, chosen, QString()));
    csvFile.addRecord(ExportFields::cells(note, chosen, QString()));
    QCOMPARE(tabFile.bytes(), tab);
    QCOMPARE(csvFile.bytes(), csv);
}

void TestExportText::csvCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");

    // A quote inside the cell is doubled and the whole is wrapped: a"b becomes "a""b", six
    // characters in all.
    QTest::newRow("inner quote doubled") << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"");
    // An empty cell is still written as two quotes, so it looks like the other cells of its line.
    QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    QTest::newRow("comma kept") << QStringLiteral("a, b") << QStringLiteral("\"a, b\"");
    QTest::newRow("apostrophe kept") << QStringLiteral("it's") << QStringLiteral("\"it's\"");
    // CR and CRLF pass through as they are, because a line break inside quotes does not end the
    // record.
    QTest::newRow("line breaks kept") << QStringLiteral("a\rb\r\nc") << QStringLiteral("\"a\rb\r\nc\"");
}

void TestExportText::csvCells()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(CsvWriter::cell(text), cell);
}

void TestExportText::noteWithCommasAndLineBreaksReadsBackAsOneRecord()
{
    NoteItem note = plan();
    // Holds what could break a record apart: commas, a lone CR, quotes, a CRLF and an LF at the
    // very end, which a trimming reader or writer would lose.
    note.Note = QStringLiteral("Milk, eggs\rand \"bread\"\r\nthen, later\n");
    note.AttachmentPaths = { QStringLiteral("/home/me/it's \"here\", now.txt") };
    const QStringList chosen = fields("Title|Note|Attachment Paths");
    CsvWriter file;
    file.addRecord(ExportFields::headerCells(chosen));
    file.addRecord(ExportFields::cells(note, chosen, QString()));

    QList<QStringList> records;
    QVERIFY(Rfc4180Reader::read(file.bytes(), &records));
    // Header and note make two records. A line break that escaped its quotes would raise this
    // number.
    QCOMPARE(records.size(), 2);
    // Title and Note give one cell each and Attachment Paths gives ten, hence 12.
    QCOMPARE(records.at(0).size(), 12);
    QCOMPARE(records.at(1), ExportFields::cells(note, chosen, QString()));
    // The line above compares with cells() itself and would miss a change made there. Comparing
    // with the note's own text closes that gap.
    QCOMPARE(records.at(1).at(1), note.Note);
    QCOMPARE(records.at(1).at(2), note.AttachmentPaths.at(0));
}

void TestExportText::tabCellsLoseSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");

    // Each separator character becomes one blank, so CR and LF are replaced one by one and the
    // pair is not merged.
    QTest::newRow("CRLF gives two blanks") << QStringLiteral("a\r\nb") << QStringLiteral("a  b");
    QTest::newRow("tab and CR") << QStringLiteral("a\tb\rc") << QStringLiteral("a b c");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a b");
    // Quotes and commas mean nothing in a tab file and are neither doubled nor wrapped.
    QTest::newRow("quotes stay") << QStringLiteral("a\"b, c") << QStringLiteral("a\"b, c");
}

void TestExportText::tabCellsLoseSeparators()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(TabWriter::cell(text), cell);
    // A title holds no separator of the file either.
    NoteItem note = plan();
    note.Title = text;
    // Category precedes Title in the fixed order, so the title is the last cell, right before the
    // LF that ends the line.
    QCOMPARE(TabWriter::record(ExportFields::cells(note, fields("Title|Category"), QString())),
             QStringLiteral("Work\t%1\n").arg(cell).toUtf8());
}

void TestExportText::toDosGiveThirtyCellsAndTheFirstTen()
{
    const QStringList chosen = fields("To-Dos|Title");
    const QStringList header = ExportFields::headerCells(chosen);
    // One cell for the title and three for each of ten to-dos: 1 + 10 * 3 = 31.
    QCOMPARE(header.size(), 31);
    QCOMPARE(header.mid(0, 4), fields("Title|To-Do Status 1|To-Do Priority 1|To-Do Text 1"));
    QCOMPARE(header.last(), QStringLiteral("To-Do Text 10"));

    NoteItem none = plan();
    QCOMPARE(ExportFields::cells(none, chosen, QString()).size(), 31);
    // A note without to-dos still fills all 30 places with blanks, which keeps its row as wide as
    // the header.
    QCOMPARE(ExportFields::cells(none, chosen, QString()).mid(1), QStringList(30, QString()));

    NoteItem twelve = plan();
    for (int n = 1; n <= 12; ++n) {
        // Even numbers are done, so step 1 is Open and step 2 is Closed. Twelve is two more than
        // the columns can hold.
        twelve.ToDos.append(toDo(n, n % 2 == 0));
    }
    const QStringList cells = ExportFields::cells(twelve, chosen, QString());
    QCOMPARE(cells.size(), 31);
    QCOMPARE(cells.mid(1, 6), fields("Open|High|step 1|Closed|High|step 2"));
    // To-dos beyond the tenth are dropped without widening the row.
    QCOMPARE(cells.last(), QStringLiteral("step 10"));
    QVERIFY(!cells.contains(QStringLiteral("step 11")));
}

void TestExportText::attachmentPathsGiveTenCells()
{
    const QStringList chosen = fields("Attachment Paths");
    QCOMPARE(ExportFields::headerCells(chosen).size(), 10);
    QCOMPARE(ExportFields::headerCells(chosen).last(), QStringLiteral("Attachment Path 10"));
    NoteItem note = plan();
    // Twelve paths for ten columns: /a/11 and /a/12 must not appear.
    for (int n = 1; n <= 12; ++n) {
        note.AttachmentPaths.append(QStringLiteral("/a/%1").arg(n));
    }
    const QStringList cells = ExportFields::cells(note, chosen, QString());
    QCOMPARE(cells.size(), 10);
    QCOMPARE(cells.last(), QStringLiteral("/a/10"));
}

void TestExportText::versionText_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");

    // The decimal digits are split by dots, so 213 reads 2.1.3. A single digit gets no dot, and
    // the minus sign of -21 stays with the first digit.
    QTest::newRow("213") << 213 << QStringLiteral("2.1.3");
    QTest::newRow("0") << 0 << QStringLiteral("0");
    QTest::newRow("200") << 200 << QStringLiteral("2.0.0");
    QTest::newRow("damaged negative") << -21 << QStringLiteral("-2.1");
}

void TestExportText::versionText()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    QCOMPARE(ExportFields::versionText(version), text);
    NoteItem note = plan();
    note.Version = version;
    QCOMPARE(ExportFields::cells(note, fields("Save Version"), QString()), QStringList { text });
}

void TestExportText::utf8WithoutByteOrderMark()
{
    NoteItem note = plan();
    // The accented letter takes two bytes in UTF-8. The second character lies outside the 16-bit
    // range, so QString holds it as a surrogate pair, which has to come out as one sequence of
    // four bytes and not as two of three.
    note.Title = QStringLiteral("Caf\u00e9 \U0001F600");
    const QByteArray expected = "\"Caf\xc3\xa9 \xf0\x9f\x98\x80\"\r\n";
    QCOMPARE(CsvWriter::record(ExportFields::cells(note, fields("Title"), QString())), expected);
    QCOMPARE(TabWriter::record(ExportFields::cells(note, fields("Title"), QString())),
             QByteArray("Caf\xc3\xa9 \xf0\x9f\x98\x80\n"));
    // These three bytes are the byte order mark in UTF-8, which the CSV text must not begin with.
    QVERIFY(!CsvWriter::record({ QStringLiteral("a") }).startsWith("\xef\xbb\xbf"));
}

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
