/*
 * Qt Test slots run VTodoText's read, write and update over calendar fixtures and byte strings
 * built in place. Qt Test calls a slot with a matching _data slot once per row of that table. The
 * update slots mostly start from a to-do that read returned, change some fields, and pass it on
 * with the bytes it came from. What comes out is judged in two ways: read must give the same
 * fields back, and searches in the raw bytes pin down the properties written, which a round trip
 * alone would not show.
 */
#include "core/todos/VTodoText.h"
#include "support/TestFiles.h"
#include "support/UnrewritableToDos.h"

#include <QtTest>

// The iCalendar text of one to-do: what is read from a calendar's file, what a
// new one holds, and that an update changes the to-do's fields and nothing else.
class TestVTodoText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readFixtures_data();
    void readFixtures();
    void priorities_data();
    void priorities();
    void writeReadsBack();
    void updateKeepsTheRest();
    void updateKeepsWhatStillHolds();
    void updateRefusesWhatItCannotRead_data();
    void updateRefusesWhatItCannotRead();
    void updateRefusesWhatWouldNotReadBack_data();
    void updateRefusesWhatWouldNotReadBack();
    void emptyTextReadsBack();
};

void TestVTodoText::readFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<VTodoText::Kind>("kind");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QDate>("completed");

    using K = VTodoText::Kind;
    // clang-format off
    QTest::newRow("date due, priority 3") << "home/call-ann.ics" << K::ToDo << "ann-call-1"
        << "Call Ann about the roof" << QDate(2024, 1, 15) << "high" << QDate();
    // QDate() is the null date: this to-do has no due day but a completion day, so the two must
    // not be mixed up.
    QTest::newRow("done, priority 9")     << "home/old-export-name.ics" << K::ToDo
        << "4b1a9c55-0e0f-4d5e-9a51-6f1f2c0f9e21" << "Renew passport" << QDate() << "low" << QDate(2024, 3, 1);
    // The time of day is dropped on reading: the fixture's DUE of 20240106T170000Z is expected as
    // the plain date 6 January.
    QTest::newRow("time due, in UTC")     << "errands/milk.ics" << K::ToDo << "milk-2"
        << "Buy milk" << QDate(2024, 1, 6) << "medium" << QDate();
    // For this row and the next, every field is expected empty, so a rejected calendar hands no
    // half-read values to its caller.
    QTest::newRow("cut off")              << "home/broken.ics" << K::Damaged << "" << "" << QDate() << "" << QDate();
    QTest::newRow("an event")             << "home/dentist.ics" << K::NotToDo << "" << "" << QDate() << "" << QDate();
    // clang-format on
}

void TestVTodoText::readFixtures()
{
    QFETCH(QString, file);
    QFETCH(VTodoText::Kind, kind);
    const VTodoText::Read read = VTodoText::read(TestFiles::fixture(QStringLiteral("calendars/") + file));
    // A wrong kind ends the row here, before the fields are looked at. Each QTEST below fetches
    // its expected value from the column it names.
    QCOMPARE(read.kind, kind);
    QTEST(read.toDo.uid, "uid");
    QTEST(read.toDo.text, "text");
    QTEST(read.toDo.due, "due");
    QTEST(read.toDo.priority, "priority");
    QTEST(read.toDo.completed, "completed");
}

void TestVTodoText::priorities_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("word");
    // clang-format off
    QTest::newRow("0 undefined") << 0 << "";
    QTest::newRow("1")  << 1 << "high";
    // Rows sit on the edges of the bands: 1 to 4 read as high, 5 alone as medium, 6 to 9 as low.
    // Anything else, 0 included, gives an empty word.
    QTest::newRow("4")  << 4 << "high";
    QTest::newRow("5")  << 5 << "medium";
    QTest::newRow("6")  << 6 << "low";
    QTest::newRow("9")  << 9 << "low";
    QTest::newRow("10 out of range") << 10 << "";
    QTest::newRow("-1 out of range") << -1 << "";
    // clang-format on
}

void TestVTodoText::priorities()
{
    QFETCH(int, number);
    QFETCH(QString, word);
    QCOMPARE(VTodoText::priorityWord(number), word);
    // Each word goes out as the one number that stands for it.
    QCOMPARE(VTodoText::priorityWord(VTodoText::priorityNumber(word)), word);
    // Going through the word loses the exact number: 4 gives "high", which goes out as 1. An empty
    // word gives 0, the undefined priority.
    QCOMPARE(VTodoText::priorityNumber(word), word == "high" ? 1 : word == "medium" ? 5 : word == "low" ? 9 : 0);
}

void TestVTodoText::writeReadsBack()
{
    CalendarToDo toDo;
    toDo.uid = QStringLiteral("new-1");
    // Semicolon, comma, backslash and line break have to be escaped in an iCalendar text value,
    // and the two non-ASCII characters take several bytes in UTF-8. Losing any of these steps on
    // either side breaks the comparison further down.
    toDo.text = QStringLiteral("Pay Zoë; bring 3,50 € \\ receipts\nand the key");
    toDo.priority = QStringLiteral("medium");
    toDo.due = QDate(2024, 3, 31); // the night clocks go forward in Berlin
    toDo.completed = QDate(2024, 3, 31);
    // Local time, with odd seconds so that a stamp cut to whole minutes would not compare equal.
    toDo.modified = QDateTime(QDate(2024, 3, 30), QTime(23, 15, 7));
    const QByteArray bytes = VTodoText::write(toDo);
    // The due day goes out as a DATE value without a time, so no time zone can move it to a
    // neighbouring day.
    QVERIFY(bytes.contains("DUE;VALUE=DATE:20240331"));
    QVERIFY(bytes.contains("PRIORITY:5"));
    QVERIFY(bytes.contains("STATUS:COMPLETED"));

    const VTodoText::Read read = VTodoText::read(bytes);
    QCOMPARE(read.kind, VTodoText::Kind::ToDo);
    QCOMPARE(read.toDo, toDo);

    // Null dates and an empty priority mean "not set": the properties must be left out, not
    // written with empty values.
    toDo.completed = QDate();
    toDo.priority.clear();
    toDo.due = QDate();
    const QByteArray open = VTodoText::write(toDo);
    // These searches cover the whole calendar text, so the uid and the text used here must not
    // contain the words themselves.
    QVERIFY(!open.contains("PRIORITY"));
    QVERIFY(!open.contains("DUE"));
    QVERIFY(open.contains("STATUS:NEEDS-ACTION"));
    QCOMPARE(VTodoText::read(open).toDo, toDo);
}

void TestVTodoText::updateKeepsTheRest()
{
    const QByteArray original = TestFiles::fixture(QStringLiteral("calendars/home/call-ann.ics"));
    // Starting from what read returns keeps the uid and the other fields in step with the original
    // bytes.
    CalendarToDo toDo = VTodoText::read(original).toDo;
    toDo.text = QStringLiteral("Call Ann back");
    toDo.due = QDate(2024, 1, 16);
    toDo.priority = QStringLiteral("low");
    toDo.completed = QDate(2024, 1, 14);
    toDo.modified = QDateTime(QDate(2024, 1, 14), QTime(9, 0));
    const std::optional<QByteArray> updated = VTodoText::update(original, toDo);
    QVERIFY(updated);
    // Plain byte searches: each string must fit on one unfolded line. iCalendar folds lines longer
    // than 75 bytes, and a longer string could then be split and missed. The second DESCRIPTION
    // belongs to the alarm, not to the to-do.
    for (const char* kept : { "DESCRIPTION:She has the quote from the roofer\\, ask about gutters.",
                              "CATEGORIES:House",
                              "BEGIN:VALARM",
                              "TRIGGER:-PT30M",
                              "DESCRIPTION:Call Ann",
                              "CREATED:20240102T080000Z",
                              "PRODID:-//Example Corp//Planner 4.1//EN" }) {
        QVERIFY2(updated->contains(kept), kept);
    }
    // A new STATUS added beside an old one would make this 2.
    QCOMPARE(updated->count("STATUS:"), 1);
    QCOMPARE(VTodoText::read(*updated).toDo, toDo);

    // Opened again: no completion left behind.
    toDo.completed = QDate();
    // Works on the output of the first update, so it also shows that updated bytes can be updated
    // again.
    const std::optional<QByteArray> reopened = VTodoText::update(*updated, toDo);
    QVERIFY(reopened);
    QVERIFY(reopened->contains("STATUS:NEEDS-ACTION"));
    // One search covers both the COMPLETED property and STATUS:COMPLETED. A PERCENT-COMPLETE line
    // would not match it.
    QVERIFY(!reopened->contains("COMPLETED"));
    QVERIFY(reopened->contains("BEGIN:VALARM"));
    QCOMPARE(VTodoText::read(*reopened).toDo, toDo);
}

void TestVTodoText::updateKeepsWhatStillHolds()
{
    // A due time and a priority number that still say what the note says stay as written.
    const QByteArray original = TestFiles::fixture(QStringLiteral("calendars/errands/milk.ics"));
    CalendarToDo toDo = VTodoText::read(original).toDo;
    // Only the text changes. The due day is still 6 January, so 17:00 UTC must survive; writing
    // the due day anew as a plain date would lose the time.
    toDo.text = QStringLiteral("Buy oat milk");
    const std::optional<QByteArray> updated = VTodoText::update(original, toDo);
    QVERIFY(updated);
    QVERIFY(updated->contains("DUE:20240106T170000Z"));
    QVERIFY(updated->contains("PRIORITY:5"));
    QVERIFY(updated->contains("SUMMARY:Buy oat milk"));
    // Only the presence of the stamp is checked, not its value.
    QVERIFY(updated->contains("LAST-MODIFIED:"));
}

void TestVTodoText::updateRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut off") << TestFiles::fixture(QStringLiteral("calendars/home/broken.ics"));
    QTest::newRow("an event") << TestFiles::fixture(QStringLiteral("calendars/home/dentist.ics"));
    QTest::newRow("empty") << QByteArray();
    // "soon" is no date. Rewriting from what the reader kept would silently lose this line, so the
    // whole calendar is turned down.
    QTest::newRow("a value the reader drops") << QByteArray(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:x\r\nDUE:soon\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // With two to-dos there is no single one for the given fields to go to.
    QTest::newRow("two to-dos") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:x\r\nEND:VTODO\r\n"
                                              "BEGIN:VTODO\r\nUID:y\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    QTest::newRow("no uid") << QByteArray(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
}

void TestVTodoText::updateRefusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    CalendarToDo toDo;
    // The same uid as in the rows with UID:x, so there a refusal cannot come from a uid that
    // differs.
    toDo.uid = QStringLiteral("x");
    toDo.text = QStringLiteral("Anything");
    QVERIFY(VTodoText::read(bytes).kind != VTodoText::Kind::ToDo);
    QVERIFY(!VTodoText::update(bytes, toDo));
}

void TestVTodoText::updateRefusesWhatWouldNotReadBack_data()
{
    // The shared rows must bring a QByteArray column called "bytes", as the slot fetches it by
    // that name.
    UnrewritableToDos::addRows();
}

void TestVTodoText::updateRefusesWhatWouldNotReadBack()
{
    QFETCH(QByteArray, bytes);
    const VTodoText::Read read = VTodoText::read(bytes);
    // The bytes must read well first; otherwise the refusal below would only repeat the case of
    // unreadable input.
    QCOMPARE(read.kind, VTodoText::Kind::ToDo);
    CalendarToDo toDo = read.toDo;
    toDo.text = QStringLiteral("Changed");
    toDo.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    QVERIFY(!VTodoText::update(bytes, toDo));
}

void TestVTodoText::emptyTextReadsBack()
{
    // libical refuses an empty SUMMARY, so an empty text is sent as none.
    const QByteArray original = TestFiles::fixture(QStringLiteral("calendars/errands/milk.ics"));
    CalendarToDo toDo = VTodoText::read(original).toDo;
    toDo.text.clear();
    const std::optional<QByteArray> updated = VTodoText::update(original, toDo);
    QVERIFY(updated);
    // Leaving the old SUMMARY in place would be wrong too: the cleared text has to remove the
    // property, not skip it.
    QVERIFY(!updated->contains("SUMMARY"));
    const VTodoText::Read read = VTodoText::read(*updated);
    QCOMPARE(read.kind, VTodoText::Kind::ToDo);
    // Qt treats a null and an empty QString as equal, so either passes.
    QCOMPARE(read.toDo.text, QString());
    QCOMPARE(read.toDo.uid, toDo.uid);
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestVTodoText)
#include "tst_vtodotext.moc"
