#include "core/todos/ToDoObject.h"

#include <QtTest>

// Whether a to-do read back from a calendar shows the same as the note's own,
// which decides whether the note's record is replaced by the calendar's.
class TestToDoIsSame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
    void noOtherRecord();
};

namespace {

// Turns the field name of a table row into a write to that member. A name without a branch here
// leaves the to-do as it was, so a new field in the table needs its own branch, or the row
// compares two equal to-dos.
void set(ToDoObject& toDo, const QString& field, const QString& value)
{
    if (field == QLatin1String("completedDate")) {
        toDo.completedDate = value;
    } else if (field == QLatin1String("iCalCalName")) {
        toDo.iCalCalName = value;
    } else if (field == QLatin1String("lastModDate")) {
        // The table carries text only, so the number is parsed here; text that is no number
        // becomes 0.
        toDo.lastModDate = value.toDouble();
    } else if (field == QLatin1String("priority")) {
        toDo.priority = value;
    } else if (field == QLatin1String("dueDate")) {
        toDo.dueDate = value;
    } else if (field == QLatin1String("todoText")) {
        toDo.todoText = value;
    } else if (field == QLatin1String("iCalUID")) {
        toDo.iCalUID = value;
    } else if (field == QLatin1String("status")) {
        toDo.status = value == QLatin1String("true");
    }
}

} // namespace

void TestToDoIsSame::compare_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<bool>("same");

    // clang-format off
    QTest::newRow("identical")                << "todoText"      << "Call Ann"   << "Call Ann"    << true;
    QTest::newRow("completion date ignored")  << "completedDate" << ""           << "3/9/2008"    << true;
    QTest::newRow("calendar name ignored")    << "iCalCalName"   << ""           << "Home"        << true;
    QTest::newRow("modification ignored")     << "lastModDate"   << "0"          << "3287000000"  << true;
    QTest::newRow("priority word in lower case") << "priority"   << "Low"        << "low"         << true;
    // The dash, the empty text and "no priority" in either case all count as having no priority.
    QTest::newRow("no priority, three ways")  << "priority"      << "-"          << "no priority" << true;
    QTest::newRow("empty and No Priority")    << "priority"      << ""           << "No Priority" << true;
    QTest::newRow("dash and empty")           << "priority"      << "-"          << ""            << true;
    QTest::newRow("read without text and none") << "priority"    << "0"          << "no priority" << true;
    QTest::newRow("none against low")         << "priority"      << "-"          << "low"         << false;
    QTest::newRow("low against high")         << "priority"      << "Low"        << "high"        << false;
    QTest::newRow("due with leading zeros")   << "dueDate"       << "3/7/2008"   << "03/07/2008"  << true;
    // Due dates are compared as days: 3/7/2008, 03/07/2008 and 2008-03-07 all stand for 7 March
    // 2008.
    QTest::newRow("due year first")           << "dueDate"       << "3/7/2008"   << "2008-03-07"  << true;
    QTest::newRow("due a day later")          << "dueDate"       << "3/7/2008"   << "3/8/2008"    << false;
    QTest::newRow("due removed")              << "dueDate"       << "3/7/2008"   << ""            << false;
    // There is no month 13, so this text counts as having no due date and equals an empty one.
    QTest::newRow("no date is none")          << "dueDate"       << "13/45/2008" << ""            << true;
    QTest::newRow("no date against a date")   << "dueDate"       << "13/45/2008" << "3/7/2008"    << false;
    QTest::newRow("text in other case")       << "todoText"      << "Call Ann"   << "call ann"    << false;
    QTest::newRow("text with trailing blank") << "todoText"      << "Call Ann"   << "Call Ann "   << false;
    QTest::newRow("other link")               << "iCalUID"       << "ann-1"      << "ann-2"       << false;
    QTest::newRow("done")                     << "status"        << "false"      << "true"        << false;
    // clang-format on
}

void TestToDoIsSame::compare()
{
    QFETCH(QString, field);
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(bool, same);
    ToDoObject note;
    note.todoText = QStringLiteral("Call Ann");
    note.dueDate = QStringLiteral("3/7/2008");
    note.priority = QStringLiteral("Low");
    note.iCalUID = QStringLiteral("ann-1");
    // Copied after the common fields are set, so the two differ in nothing but the field under
    // test.
    ToDoObject calendar = note;
    set(note, field, mine);
    set(calendar, field, theirs);
    QCOMPARE(note.isSame(calendar), same);
    // The answer must not depend on which side is asked, so rows need not be listed twice.
    QCOMPARE(calendar.isSame(note), same);
}

void TestToDoIsSame::noOtherRecord()
{
    const ToDoObject fresh;
    QVERIFY(!fresh.isSame(nullptr));
    QVERIFY(fresh.isSame(&fresh));
}

QTEST_GUILESS_MAIN(TestToDoIsSame)
#include "tst_todoissame.moc"
