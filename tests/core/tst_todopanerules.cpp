/*
 * Pins the text, date, colour and row order rules of the to-do pane as plain functions that take
 * values and return values, with no pane or note built. They clean and name to-do texts, give the
 * labels for priority, completion and calendar, choose the uid to delete and work out the order
 * after a drag. Several of them read a link, which holds either a uid or a NEW2DO marker that may
 * name a calendar.
 */
#include "core/notewin/ToDoPaneRules.h"

#include <QTest>

using namespace ToDoPaneRules;

class TestToDoPaneRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts();
    void defaultTexts();
    void selectingByText();
    void priorityLabels_data();
    void priorityLabels();
    void completion_data();
    void completion();
    void deletions_data();
    void deletions();
    void calendarLabels_data();
    void calendarLabels();
    void rowFills();
    void draggingRows_data();
    void draggingRows();
};

void TestToDoPaneRules::texts()
{
    // Tab, CR and LF each turn into one space, so the CR LF pair leaves two.
    QCOMPARE(addedText(QStringLiteral("a\tb\r\nc")), QStringLiteral("a b  c"));
    QCOMPARE(addedText(QStringLiteral("Grüße ✓")), QStringLiteral("Grüße ✓"));
    QVERIFY(isNewMarker(QStringLiteral("new2do")));
    // Only the bare marker counts here. With a calendar name after it the answer is no, while
    // uidToDelete() and calendarLabel() still take such a link as a marker.
    QVERIFY(!isNewMarker(QStringLiteral("NEW2DO Home")));
}

void TestToDoPaneRules::defaultTexts()
{
    QCOMPARE(defaultText({ QStringLiteral("Call"), QString() }), QStringLiteral("New To-Do"));
    QCOMPARE(defaultText({ QStringLiteral("New To-Do"), QString() }), QStringLiteral("New To-Do 2"));
    // Texts are matched by their start and without regard to case, so neither of these has to
    // equal the base name to block it. The number is not the lowest free one: no text holds 3, yet
    // the result is 4.
    QCOMPARE(defaultText({ QStringLiteral("new to-do list"), QStringLiteral("NEW TO-DO 2") }),
             QStringLiteral("New To-Do 4"));
    QCOMPARE(defaultText({ QStringLiteral("A New To-Do") }), QStringLiteral("New To-Do"));
}

void TestToDoPaneRules::selectingByText()
{
    const QStringList texts {
        QStringLiteral("Milk"), QString(), QStringLiteral("milk"), QStringLiteral("Milk"), QString()
    };
    QCOMPARE(rowByText(texts, QStringLiteral("Milk")), 3); // the lower of two
    QCOMPARE(rowByText(texts, QStringLiteral("milk")), 2); // case counts
    // An empty text is looked up like the others and finds the last empty row.
    QCOMPARE(rowByText(texts, QString()), 4);
    QCOMPARE(rowByText(texts, QStringLiteral("Bread")), -1);
}

void TestToDoPaneRules::priorityLabels_data()
{
    QTest::addColumn<QString>("bullets");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty") << ""
                           << "None";
    QTest::newRow("dash") << "-"
                          << "None";
    QTest::newRow("one") << "\u2022"
                         << "Low";
    QTest::newRow("two") << "\u2022\u2022"
                         << "Medium";
    QTest::newRow("three") << "\u2022\u2022\u2022"
                           << "High";
}

void TestToDoPaneRules::priorityLabels()
{
    QFETCH(QString, bullets);
    QTEST(priorityLabel(bullets), "label");
}

void TestToDoPaneRules::completion_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::newRow("plain")          << "3/4/2008"   << QDate(2008, 3, 4)  << "Mar 4, 2008";
    QTest::newRow("leading zeros")  << "04/15/2007" << QDate(2007, 4, 15) << "Apr 15, 2007";
    // A day that does not exist gives a null date and so an empty caption, not a date rolled over
    // into March.
    QTest::newRow("no such day")    << "2/30/2008"  << QDate()            << "";
    QTest::newRow("two fields")     << "2/3"        << QDate()            << "";
    QTest::newRow("empty")          << ""           << QDate()            << "";
    QTest::newRow("a year of 3 digits") << "1/2/999" << QDate(999, 1, 2)  << "Jan 2, 999";
    // clang-format on
}

void TestToDoPaneRules::completion()
{
    QFETCH(QString, cell);
    QFETCH(QDate, day);
    QCOMPARE(cellDate(cell), day);
    // The locale is fixed so that the month names do not depend on the machine's settings.
    QTEST(completionCaption(day, QLocale(QLocale::English, QLocale::UnitedStates)), "caption");
    QCOMPARE(completionText(QDate(2008, 3, 4)), QStringLiteral("3/4/2008"));
    QCOMPARE(completionText(QDate()), QString());
}

void TestToDoPaneRules::deletions_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("uid");
    QTest::newRow("a uid") << "abc-1" << true << "abc-1";
    QTest::newRow("a uid and more") << "abc-1 Home" << true << "abc-1";
    QTest::newRow("exchange off") << "abc-1" << false << "";
    // A marker holds no uid, so there is nothing to delete even with the exchange on.
    QTest::newRow("a marker") << "NEW2DO Home" << true << "";
    QTest::newRow("a bare marker") << "new2do " << true << "";
    QTest::newRow("no link") << "" << true << "";
}

void TestToDoPaneRules::deletions()
{
    QFETCH(QString, link);
    QFETCH(bool, on);
    QTEST(uidToDelete(link, on), "uid");
}

void TestToDoPaneRules::calendarLabels_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("uidCalendar");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("label");
    const QStringList both { QStringLiteral("Home"), QStringLiteral("Work") };
    // clang-format off
    QTest::newRow("marker in lower case") << "NEW2DO home" << ""     << both          << "Home";
    QTest::newRow("linked")               << "uid-1"       << "Work" << both          << "Work";
    QTest::newRow("not linked")           << ""            << ""     << both          << "None";
    QTest::newRow("no calendars")         << ""            << ""     << QStringList() << "";
    QTest::newRow("unknown calendar")     << "NEW2DO Gone" << ""     << both          << "Gone";
    // clang-format on
}

void TestToDoPaneRules::calendarLabels()
{
    QFETCH(QString, link);
    QFETCH(QString, uidCalendar);
    QFETCH(QStringList, names);
    QTEST(calendarLabel(link, uidCalendar, names), "label");
}

void TestToDoPaneRules::rowFills()
{
    const QColor table(200, 220, 240);
    QCOMPARE(rowFill(0, table, true), table);
    QCOMPARE(rowFill(1, table, true), QColor(Qt::white));
    QCOMPARE(rowFill(3, table, true), QColor(Qt::white));
    QCOMPARE(rowFill(4, table, true), table);
    QCOMPARE(rowFill(1, table, false), table);
}

void TestToDoPaneRules::draggingRows_data()
{
    QTest::addColumn<QList<int>>("dragged");
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("order");
    // clang-format off
    QTest::newRow("one row up")            << QList<int> { 3 }       << 1 << QList<int> { 0, 3, 1, 2, 4 };
    // The target counts rows of the list before the drag. Taking 0 out leaves 1 2 3 4, and it goes
    // in before the row that was number 3, not before the one that is now at index 3.
    QTest::newRow("one row down")          << QList<int> { 0 }       << 3 << QList<int> { 1, 2, 0, 3, 4 };
    QTest::newRow("to the end")            << QList<int> { 1 }       << 5 << QList<int> { 0, 2, 3, 4, 1 };
    QTest::newRow("onto itself")           << QList<int> { 2 }       << 2 << QList<int> { 0, 1, 2, 3, 4 };
    QTest::newRow("just below itself")     << QList<int> { 2 }       << 3 << QList<int> { 0, 1, 2, 3, 4 };
    // The dragged rows land in list order, whatever order they are given in: 1 2 3 remain, and 0 4
    // go in before 2.
    QTest::newRow("two apart, list order") << QList<int> { 4, 0 }    << 2 << QList<int> { 1, 0, 4, 2, 3 };
    // The target row is itself dragged, so the block goes in after the remaining rows above it:
    // only 0 remains above 2, giving 0, then 1 2 3, then 4.
    QTest::newRow("around a dragged row")  << QList<int> { 1, 2, 3 } << 2 << QList<int> { 0, 1, 2, 3, 4 };
    // Row 9 does not exist and is dropped; a target of -1 puts the rows at the end.
    QTest::newRow("outside the list")      << QList<int> { 0, 9 }    << -1 << QList<int> { 1, 2, 3, 4, 0 };
    // clang-format on
}

void TestToDoPaneRules::draggingRows()
{
    QFETCH(QList<int>, dragged);
    QFETCH(int, before);
    QTEST(orderAfterDrag(5, dragged, before), "order");
}

QTEST_GUILESS_MAIN(TestToDoPaneRules)
#include "tst_todopanerules.moc"
