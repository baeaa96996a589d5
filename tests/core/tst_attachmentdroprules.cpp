/*
 * Checks rules that need no window: turning dragged row identifiers into text and back, picking
 * the due date that a drop gives, and telling whether an attachment name matches a search. Qt Test
 * calls each _data slot first and then runs the slot of the same name once for each row it added.
 * Drops are described by short picture strings, which table() turns into rows, so positions in the
 * cases count cells of the picture. The slots share no state, so a case can be added without
 * regard to the others.
 */
#include "core/attachments/AttachmentSearchHit.h"
#include "core/attachments/NoteRowDrag.h"
#include "core/browser/ToDoDropTarget.h"
#include "core/ui/controls/SearchString.h"

#include <QTest>

#include <optional>

namespace {

// Rows of the to-do view from a picture: "g" a group heading, "t:<key>" a
// to-do, "T:<key>" a selected to-do.
QList<ToDoDropTarget::Row> table(const QStringList& picture)
{
    QList<ToDoDropTarget::Row> rows;
    for (const QString& cell : picture) {
        ToDoDropTarget::Row row;
        // A heading keeps the defaults of Row; the pictures work only while those defaults mean
        // neither to-do nor selected.
        if (cell != QLatin1String("g")) {
            row.isToDo = true;
            // Skips the marker and the colon: "t:2026-03-01" gives the key "2026-03-01".
            row.dueKey = cell.mid(2);
            row.selected = cell.startsWith(QLatin1Char('T'));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestAttachmentDropRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragText_data();
    void dragText();
    void identifiersRead_data();
    void identifiersRead();
    void dueDateOfADrop_data();
    void dueDateOfADrop();
    void dueDateBetweenRows_data();
    void dueDateBetweenRows();
    void searchMarksNames_data();
    void searchMarksNames();
};

void TestAttachmentDropRules::dragText_data()
{
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("three rows") << QStringList { "12", "40", "41" } << QByteArray("12,40,41\n");
    QTest::newRow("one row, no comma") << QStringList { "7" } << QByteArray("7\n");
    // With nothing but empty identifiers the line end is still written, so the text itself is not
    // empty.
    QTest::newRow("to-do rows carry the line end alone") << QStringList { "", "" } << QByteArray("\n");
    // Empty entries are left out before joining, or this would read "3,,9".
    QTest::newRow("a row without one in between adds nothing") << QStringList { "3", "", "9" } << QByteArray("3,9\n");
}

void TestAttachmentDropRules::dragText()
{
    QFETCH(QStringList, identifiers);
    QTEST(NoteRowDrag::text(identifiers), "text");
    // What is written reads back as it was.
    QList<int> numbers;
    // Empty identifiers were not written, so they are left out of the expected numbers too: "3",
    // "", "9" must come back as 3 and 9.
    for (const QString& identifier : identifiers) {
        if (!identifier.isEmpty()) {
            numbers.append(identifier.toInt());
        }
    }
    QCOMPARE(NoteRowDrag::identifiers(NoteRowDrag::text(identifiers)), numbers);
}

void TestAttachmentDropRules::identifiersRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("identifiers");
    QTest::newRow("in drag order") << QByteArray("41,12,40\n") << QList<int> { 41, 12, 40 };
    // Digits at the front count and the rest of the piece is dropped. The carriage return before
    // the line end must not spoil the last number either.
    QTest::newRow("leading number of a piece") << QByteArray("12abc,40\r\n") << QList<int> { 12, 40 };
    // A piece without a number is skipped, not read as 0, so "x" and the empty piece leave just 5.
    QTest::newRow("pieces without a number name no note") << QByteArray("x,,5\n") << QList<int> { 5 };
    // The largest 32-bit int is 2147483647. A number beyond it is dropped, neither cut to the
    // limit nor wrapped, and reading goes on with the next piece.
    QTest::newRow("too large for an identifier") << QByteArray("99999999999999,6\n") << QList<int> { 6 };
    QTest::newRow("line end alone") << QByteArray("\n") << QList<int>();
}

void TestAttachmentDropRules::identifiersRead()
{
    QFETCH(QByteArray, text);
    QTEST(NoteRowDrag::identifiers(text), "identifiers");
}

void TestAttachmentDropRules::dueDateOfADrop_data()
{
    QTest::addColumn<QStringList>("picture");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<bool>("toDoView");
    QTest::addColumn<QString>("date"); // empty: nothing changes
    // In this picture the headings are rows 0, 3 and 7, the selected rows are 5 and 6, and the
    // last row is 8.
    const QStringList groups { "g", "t:2026-03-01", "t:2026-03-01", "g", "t:2026-04-10", "T:2026-04-10", "T:2026-04-10",
                               "g", "t:9999-01-01" };
    // clang-format off
    QTest::newRow("above: the row at the new place") << groups << 2 << true << "2026-03-01";
    // Below the selection the position counts as if the two selected rows were taken out, so the
    // row meant is 6 + 2 = 8, in the last group.
    QTest::newRow("below: the new place plus SelCount") << groups << 6 << true << "9999-01-01";
    // 8 + 2 = 10 lies past the last index 8, so the last row answers instead.
    QTest::newRow("below past the end: the last row") << groups << 8 << true << "9999-01-01";
    // Row 3 is a heading and has no date of its own; row 2 just above it supplies 2026-03-01.
    QTest::newRow("group heading after a to-do: the group above") << groups << 3 << true << "2026-03-01";
    QTest::newRow("first row: no key") << groups << 0 << true << "";
    // The row above this heading is a heading as well, and the to-do below is not used in its
    // place.
    QTest::newRow("heading after a heading: no key")
        << QStringList { "g", "g", "T:2026-05-05" } << 1 << true << "";
    QTest::newRow("not the to-do view") << groups << 2 << false << "";
    // Row 1 has a key, but without a selected row there is nothing to give the date to.
    QTest::newRow("nothing selected") << QStringList { "g", "t:2026-03-01" } << 1 << true << "";
    // clang-format on
}

void TestAttachmentDropRules::dueDateOfADrop()
{
    QFETCH(QStringList, picture);
    QFETCH(int, newPosition);
    QFETCH(bool, toDoView);
    QFETCH(QString, date);
    const std::optional<QDate> due = ToDoDropTarget::dueDate(table(picture), newPosition, toDoView);
    // Presence is compared first, since an empty date in the table stands for no value at all.
    QCOMPARE(due.has_value(), !date.isEmpty());
    if (due) {
        QCOMPARE(due->toString(Qt::ISODate), date);
    }
}

// Rows dropped in front of a row, as the table reports a drop between two rows.
void TestAttachmentDropRules::dueDateBetweenRows_data()
{
    // The number names a gap, not a row: 3 is the gap in front of row 3, and nine rows have the
    // gaps 0 to 9.
    QTest::addColumn<int>("insertionRow");
    QTest::addColumn<QString>("date");
    // clang-format off
    QTest::newRow("between two to-dos above") << 2 << "2026-03-01";
    // Gap 3 lies between the to-do in row 2 and the heading in row 3, so the rows join the March
    // group that ends there.
    QTest::newRow("end of the group above") << 3 << "2026-03-01";
    // One gap further down the heading is already above, which makes this the April group.
    QTest::newRow("top of their own group") << 4 << "2026-04-10";
    QTest::newRow("end of their own group") << 7 << "2026-04-10";
    QTest::newRow("top of the group below") << 8 << "9999-01-01";
    QTest::newRow("after the last row") << 9 << "9999-01-01";
    QTest::newRow("before the first heading") << 0 << "";
    // clang-format on
}

void TestAttachmentDropRules::dueDateBetweenRows()
{
    QFETCH(int, insertionRow);
    QFETCH(QString, date);
    // The cases above count rows in this picture, so a row added or removed here shifts their
    // numbers.
    const QList<ToDoDropTarget::Row> rows = table({ "g",
                                                    "t:2026-03-01",
                                                    "t:2026-03-01",
                                                    "g",
                                                    "t:2026-04-10",
                                                    "T:2026-04-10",
                                                    "T:2026-04-10",
                                                    "g",
                                                    "t:9999-01-01" });
    // The gap has to go through newPositionOf first. Passed on as it is, gap 7 would become 7 + 2
    // = 9, past the end, and give 9999-01-01 instead of 2026-04-10.
    const std::optional<QDate> due
        = ToDoDropTarget::dueDate(rows, ToDoDropTarget::newPositionOf(rows, insertionRow), true);
    // No date becomes a null string, which compares equal to the empty one in the table.
    QCOMPARE(due ? due->toString(Qt::ISODate) : QString(), date);
}

void TestAttachmentDropRules::searchMarksNames_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marked");
    QTest::newRow("term with the attachments scope") << "report kind:att"
                                                     << "Report.pdf" << true;
    // A term may match inside a word and in another case: "port" is found in "REPORT".
    QTest::newRow("term alone, anywhere, any case") << "port"
                                                    << "annual REPORT.pdf" << true;
    QTest::newRow("long scope name") << "budget kind:attachments"
                                     << "Budget.xlsx" << true;
    QTest::newRow("another scope marks nothing") << "report kind:title"
                                                 << "Report.pdf" << false;
    QTest::newRow("scope word alone marks nothing") << "kind:att"
                                                    << "Report.pdf" << false;
    QTest::newRow("other scope alone marks nothing") << "kind:title"
                                                     << "Report.pdf" << false;
    // One matching term is enough; "minutes" is not in the name.
    QTest::newRow("second term matches") << "minutes report"
                                         << "Report.pdf" << true;
    QTest::newRow("no term in the name") << "minutes"
                                         << "Report.pdf" << false;
    // No terms must mean no mark, although an empty string is contained in any name.
    QTest::newRow("no search") << ""
                               << "Report.pdf" << false;
}

void TestAttachmentDropRules::searchMarksNames()
{
    QFETCH(QString, search);
    QFETCH(QString, name);
    // matches() sees just the terms and the name, so terms() has to settle the scope: for "report
    // kind:title" it must not hand on "report", which would match "Report.pdf".
    const QStringList terms = AttachmentSearchHit::terms(SearchString::GetParsedSearchString(search));
    QTEST(AttachmentSearchHit::matches(terms, name), "marked");
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAttachmentDropRules)
#include "tst_attachmentdroprules.moc"
