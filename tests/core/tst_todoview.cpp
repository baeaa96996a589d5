#include "core/browser/DetailsColumn.h"
#include "core/browser/ToDoViewCells.h"
#include "core/browser/ToDoViewGroups.h"
#include "core/browser/ToDoViewSort.h"
#include "support/ToDoEntries.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(ToDoSortOrder)

namespace {

// The defaults give an open entry without a priority, so a test states just the fields it is
// about. The due text is handed on unchecked, which lets tests use texts that are no valid date.
ToDoEntryPtr entry(const QString& text, const QString& due, bool done = false, const QString& priority = QString())
{
    return toDoEntry(text, due, done, priority);
}

// Reduces groups to their headings, so one comparison covers both which groups exist and their
// order.
QStringList labels(const QList<hdObject>& groups)
{
    QStringList result;
    for (const hdObject& group : groups) {
        result.append(group.index);
    }
    return result;
}

// Entries with equal texts look the same in this list, so a test that must tell ties apart has to
// compare the entries themselves.
QStringList texts(const QList<ToDoEntryPtr>& entries)
{
    QStringList result;
    for (const ToDoEntryPtr& e : entries) {
        result.append(e->toDoDisplayName);
    }
    return result;
}

} // namespace

class TestToDoView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the tests and runs none of them if it fails. The zone matters
    // because the clock-change rows prove something just where those days really have 23 or 25
    // hours. The locale is fixed because the expected labels are spelled in US English, such as
    // "Wednesday, April 1, 2026".
    void initTestCase()
    {
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The two days Berlin's clocks change in 2026: 29 March and 25 October.
    void daysAroundClockChanges_data()
    {
        // In Berlin 29 March 2026 lasts 23 hours and 25 October lasts 25. A day count made by
        // dividing elapsed hours by 24 and cutting off the rest would give 0 from 29 to 30 March,
        // where the label has to be "Tomorrow".
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("label");
        // clang-format off
        QTest::newRow("spring: yesterday")       << QDate(2026, 3, 29)  << "3/28/2026"  << "Yesterday";
        QTest::newRow("spring: today")           << QDate(2026, 3, 29)  << "3/29/2026"  << "Today";
        QTest::newRow("spring: tomorrow")        << QDate(2026, 3, 29)  << "3/30/2026"  << "Tomorrow";
        QTest::newRow("spring: the day before")  << QDate(2026, 3, 28)  << "3/29/2026"  << "Tomorrow";
        QTest::newRow("spring: the day after")   << QDate(2026, 3, 30)  << "3/29/2026"  << "Yesterday";
        QTest::newRow("autumn: yesterday")       << QDate(2026, 10, 25) << "10/24/2026" << "Yesterday";
        QTest::newRow("autumn: today")           << QDate(2026, 10, 25) << "10/25/2026" << "Today";
        QTest::newRow("autumn: tomorrow")        << QDate(2026, 10, 25) << "10/26/2026" << "Tomorrow";
        QTest::newRow("autumn: the day before")  << QDate(2026, 10, 24) << "10/25/2026" << "Tomorrow";
        QTest::newRow("autumn: the day after")   << QDate(2026, 10, 26) << "10/25/2026" << "Yesterday";
        // Six days to 31 March plus one make 7, although just 167 hours pass. Here the label
        // spells out the date and adds the distance in days.
        QTest::newRow("a week across the change") << QDate(2026, 3, 25) << "4/1/2026"  << "Wednesday, April 1, 2026 (7 days from now)";
        QTest::newRow("leading zeros")           << QDate(2026, 3, 29)  << "03/30/2026" << "Tomorrow";
        // clang-format on
    }
    void daysAroundClockChanges()
    {
        QFETCH(QDate, today);
        QFETCH(QString, due);
        const QList<hdObject> groups = ToDoViewGroups::build({ entry(QStringLiteral("t"), due) }, today);
        // Has to come before first(), which needs a non-empty list; a failing QCOMPARE leaves the
        // function.
        QCOMPARE(groups.size(), 1);
        QTEST(groups.first().index, "label");
    }

    void groupsByDay()
    {
        const QDate today(2026, 10, 25);
        // The entries are out of day order and mix states and priorities, so the order checked
        // below comes from the grouping and, for ties, from the position in this list.
        const QList<dObjectPtr> entries {
            entry(QStringLiteral("none"), QString()),
            entry(QStringLiteral("tomorrow low"), QStringLiteral("10/26/2026"), false, QStringLiteral("Low")),
            entry(QStringLiteral("year first"), QStringLiteral("2008-05-03")),
            entry(QStringLiteral("today done"), QStringLiteral("10/25/2026"), true, QStringLiteral("High")),
            entry(QStringLiteral("tomorrow high"), QStringLiteral("10/26/2026"), false, QStringLiteral("high")),
            entry(QStringLiteral("no such day"), QStringLiteral("2/30/2026")),
            entry(QStringLiteral("today open"), QStringLiteral("10/25/2026"), false, QStringLiteral("-")),
            entry(QStringLiteral("tomorrow low too"), QStringLiteral("10/26/2026"), false, QStringLiteral("Low")),
            entry(QStringLiteral("yesterday"), QStringLiteral("10/24/2026")),
        };
        const QList<hdObject> groups = ToDoViewGroups::build(entries, today);
        // Days ascend and the undated group comes last, which fits its due key 9999-01-01 being
        // later than the real dates.
        QCOMPARE(labels(groups), (QStringList { "Yesterday", "Today", "Tomorrow", "No Due Date" }));
        // Being open outranks priority: the open entry without a priority precedes the done one
        // with High, although it comes later in the input.
        QCOMPARE(texts(groups.at(1).dItems), (QStringList { "today open", "today done" }));
        // Priority names match in either case, so "high" precedes "Low". The two Low entries tie
        // and keep their input order.
        QCOMPARE(texts(groups.at(2).dItems), (QStringList { "tomorrow high", "tomorrow low", "tomorrow low too" }));
        // A year-first text and 30 February count as no due date, just like an empty text. The
        // three tie and stay in input order.
        QCOMPARE(texts(groups.at(3).dItems), (QStringList { "none", "year first", "no such day" }));
        QCOMPARE(groups.at(1).dueKey, QStringLiteral("2026-10-25"));
        QCOMPARE(groups.at(3).dueKey, QStringLiteral("9999-01-01"));
        // The query's entries keep their stored due texts.
        QCOMPARE(entries.at(0)->asToDoEntry()->toDoDueDate, QString());
        QCOMPARE(entries.at(2)->asToDoEntry()->toDoDueDate, QStringLiteral("2008-05-03"));
        QCOMPARE(entries.at(5)->asToDoEntry()->toDoDueDate, QStringLiteral("2/30/2026"));

        // The heading is found in spite of the different case, and the result is its position in
        // the list; -1 means no such group.
        QCOMPARE(ToDoViewGroups::find(groups, QStringLiteral("tomorrow")), 2);
        QCOMPARE(ToDoViewGroups::find(groups, QStringLiteral("Next week")), -1);
        QVERIFY(ToDoViewGroups::build({}, today).isEmpty());
    }

    void toDoRowCells()
    {
        ToDoEntryPtr e = entry(QStringLiteral("Buy"), QStringLiteral("5/3/2008"), false, QStringLiteral("low"));
        e->toDoExternalUID = QStringLiteral("uid-1");
        e->Encrypted = QStringLiteral("true");
        const ToDoSortOrder order = ToDoSortOrder::StatusDuePriority;
        QStringList shown;
        // Reads the whole row, so a text that turns up in an unexpected column fails the test too.
        for (int column = 0; column < DetailsColumn::kCellCount; ++column) {
            shown.append(ToDoViewCells::text(*e, column, order));
        }
        // Starts as kCellCount empty strings, so the columns not assigned below are expected to be
        // empty.
        QStringList expected(DetailsColumn::kCellCount);
        expected[0] = QStringLiteral("Buy");
        expected[3] = QStringLiteral("•");
        expected[4] = QStringLiteral("Work");
        expected[5] = QStringLiteral("Plans");
        expected[7] = QStringLiteral("Work:Plans:Buy.Quillmo");
        expected[8] = QStringLiteral("true");
        expected[11] = QStringLiteral("2008-05-03");
        expected[15] = QStringLiteral("uid-1");
        // The sort key for the order passed above: 0 for open, 20080503 for the day, 3 for low
        // priority.
        expected[16] = QStringLiteral("0200805033");
        QCOMPARE(shown, expected);
        QVERIFY(!ToDoViewCells::isChecked(*e));
        // The grouping key has its own scale: the day, 0 for open, then 2 for low, where the sort
        // key has 3.
        QCOMPARE(ToDoViewCells::groupingKey(*e), QStringLiteral("2008-05-0302"));

        // Built by hand from heading, entries and due key. The heading text belongs to the
        // DueDateOrText column, while the path column of a group row stays empty.
        const hdObject group { QStringLiteral("Today"), { e }, QStringLiteral("2026-10-25") };
        QCOMPARE(ToDoViewCells::groupText(group, DetailsColumn::DueDateOrText), QStringLiteral("Today"));
        QCOMPARE(ToDoViewCells::groupText(group, DetailsColumn::ToDoPath), QString());
    }

    void groupingKeys_data()
    {
        // A key is the day, then 0 for open or 1 for done, then 0 to 3 for high, medium, low and
        // no priority. Comparing such keys as text therefore orders by day, then open before done,
        // then by priority.
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("key");
        // clang-format off
        QTest::newRow("open, low, 3 May 2008")   << "5/3/2008"   << false << "Low"    << "2008-05-0302";
        QTest::newRow("done, High")              << "5/3/2008"   << true  << "High"   << "2008-05-0310";
        QTest::newRow("open, medium")            << "05/03/2008" << false << "medium" << "2008-05-0301";
        QTest::newRow("no due date, none")       << ""           << false << "-"      << "9999-01-0103";
        // "urgent" is no known priority and gets 3, the same as "-".
        QTest::newRow("year-first text is none") << "2008-05-03" << false << "urgent" << "9999-01-0103";
        // clang-format on
    }
    void groupingKeys()
    {
        QFETCH(QString, due);
        QFETCH(bool, done);
        QFETCH(QString, priority);
        QTEST(ToDoViewCells::groupingKey(*entry(QStringLiteral("t"), due, done, priority)), "key");
    }

    void viewSortKeys_data()
    {
        QTest::addColumn<QString>("dueKey");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<ToDoSortOrder>("order");
        QTest::addColumn<QString>("key");
        // clang-format off
        QTest::newRow("status, priority, due")   << "2008-12-25" << false << "Medium" << ToDoSortOrder::StatusPriorityDue << "0220081225";
        QTest::newRow("status, due, priority")   << "2008-12-25" << false << "Medium" << ToDoSortOrder::StatusDuePriority << "0200812252";
        // Done gives 1, no priority gives 9, and the placeholder day 9999-01-01 turns into eight
        // zeros. In an ascending sort that puts undated entries before dated ones, the reverse of
        // the grouping key.
        QTest::newRow("no due date sorts first") << "9999-01-01" << true  << "-"      << ToDoSortOrder::StatusPriorityDue << "1900000000";
        QTest::newRow("empty key")               << ""           << false << "-"      << ToDoSortOrder::DateOnly          << "00000000";
        QTest::newRow("0000/00/00")              << "0000/00/00" << false << "-"      << ToDoSortOrder::DateOnly          << "00000000";
        QTest::newRow("text")                    << "2008-12-25" << false << "-"      << ToDoSortOrder::TextOnly          << "t";
        QTest::newRow("priority from bullets")   << "2008-12-25" << false << "low"    << ToDoSortOrder::PriorityOnly      << "3";
        QTest::newRow("status from check box")   << "2008-12-25" << true  << "low"    << ToDoSortOrder::StatusOnly        << "1";
        // clang-format on
    }
    void viewSortKeys()
    {
        QFETCH(QString, dueKey);
        QFETCH(bool, done);
        QFETCH(QString, priority);
        QFETCH(ToDoSortOrder, order);
        // The entry's own due text is empty, so the date part of the key can come just from the
        // dueKey argument.
        QTEST(ToDoViewSort::keyOf(*entry(QStringLiteral("t"), QString(), done, priority), dueKey, order), "key");
    }

    void viewSortOrders_data()
    {
        // The built group starts as high, medium, low, none, done low, because the grouping keys
        // end in 00, 01, 02, 03 and 12. Ties in the rows below fall back to that order.
        QTest::addColumn<ToDoSortOrder>("order");
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("priority only")        << ToDoSortOrder::PriorityOnly      << QStringList { "high", "medium", "low", "done low", "none" };
        // This order runs descending, so key 1 precedes key 0 and the four open entries tie.
        QTest::newRow("status only: done first, ties kept") << ToDoSortOrder::StatusOnly << QStringList { "done low", "high", "medium", "low", "none" };
        QTest::newRow("text only")            << ToDoSortOrder::TextOnly          << QStringList { "done low", "high", "low", "medium", "none" };
        QTest::newRow("status, due, priority") << ToDoSortOrder::StatusDuePriority << QStringList { "high", "medium", "low", "none", "done low" };
        QTest::newRow("status, priority, due") << ToDoSortOrder::StatusPriorityDue << QStringList { "high", "medium", "low", "none", "done low" };
        QTest::newRow("date only: one day, ties kept") << ToDoSortOrder::DateOnly << QStringList { "high", "medium", "low", "none", "done low" };
        // clang-format on
    }
    void viewSortOrders()
    {
        QFETCH(ToDoSortOrder, order);
        const QDate today(2026, 10, 25);
        const auto due = QStringLiteral("10/25/2026");
        QList<hdObject> groups = ToDoViewGroups::build(
            {
                entry(QStringLiteral("none"), due),
                entry(QStringLiteral("low"), due, false, QStringLiteral("Low")),
                entry(QStringLiteral("done low"), due, true, QStringLiteral("Low")),
                entry(QStringLiteral("high"), due, false, QStringLiteral("High")),
                entry(QStringLiteral("medium"), due, false, QStringLiteral("Medium")),
                entry(QStringLiteral("undated"), QString()),
                entry(QStringLiteral("earlier"), QStringLiteral("10/1/2026")),
            },
            today);
        // Reorders entries inside their groups in place. The groups themselves stay in day order,
        // with the undated one last, even when the entries are sorted descending.
        ToDoViewSort::sort(groups, order);
        QCOMPARE(labels(groups).size(), 3);
        QCOMPARE(groups.at(2).index, QStringLiteral("No Due Date"));
        QCOMPARE(texts(groups.at(0).dItems), QStringList { "earlier" });
        QTEST(texts(groups.at(1).dItems), "texts");
    }

    // A group of tens of thousands of to-dos is keyed and sorted in pieces
    // that are then merged: the order is the one a single stable sort by the
    // key gives, ties in the group's order, in the order's direction.
    void largeGroupSortsAsOneSort_data()
    {
        QTest::addColumn<ToDoSortOrder>("order");
        // Rows come from the list of orders itself, so an order added there is tested without a
        // change here.
        for (const ToDoSortOrder order : ToDoSortOrders::all()) {
            QTest::newRow(qPrintable(ToDoSortOrders::caption(order))) << order;
        }
    }
    void largeGroupSortsAsOneSort()
    {
        QFETCH(ToDoSortOrder, order);
        const auto due = QStringLiteral("10/25/2026");
        // Texts that tie, differ only in case, share more than sixteen
        // leading characters, hold letters past Latin-1 or are empty.
        const QStringList words { QStringLiteral("Call the bank about the loan"),
                                  QStringLiteral("call the bank about the LEASE"),
                                  QStringLiteral("Ærø ferry"),
                                  QStringLiteral("ærø"),
                                  QStringLiteral("Őrség walk"),
                                  QStringLiteral("中文 lesson"),
                                  QStringLiteral("a"),
                                  QString(),
                                  QStringLiteral("zebra"),
                                  QStringLiteral("Zebra crossing"),
                                  QStringLiteral("ű a"),
                                  QStringLiteral("ő b") };
        const QStringList priorities {
            QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"), QString()
        };
        QList<dObjectPtr> entries;
        // Since 7 and 12 share no factor, twelve steps visit all the words. For example, i = 3
        // takes word 21 % 12 = 9 and appends "3", with priority 3 / 3 = 1, Medium, and stays open.
        // The empty word, index 7, comes up when i % 12 is 1, where nothing is appended, so many
        // entries tie on an empty text.
        for (int i = 0; i < 20000; ++i) {
            const QString text = words.at((i * 7) % words.size()) + (i % 3 == 0 ? QString::number(i % 50) : QString());
            entries.append(entry(text, due, i % 5 == 0, priorities.at((i / 3) % priorities.size())));
        }
        QList<hdObject> groups = ToDoViewGroups::build(entries, QDate(2026, 10, 25));
        QCOMPARE(groups.size(), 1);
        // The reference is taken from the built group before sort() changes it. Ties have to
        // follow the group's order, which differs from the order of the input list.
        QList<std::pair<QString, ToDoEntryPtr>> keyed;
        for (const ToDoEntryPtr& e : groups.at(0).dItems) {
            const QString key = ToDoViewSort::keyOf(*e, groups.at(0).dueKey, order);
            // The text order ignores case, so the reference folds its keys; otherwise capitals
            // would sort apart from small letters.
            keyed.append({ order == ToDoSortOrder::TextOnly ? key.toCaseFolded() : key, e });
        }
        const bool ascending = ToDoSortOrders::direction(order) == Qt::AscendingOrder;
        // For a descending order the operands are swapped rather than the result negated. Equal
        // keys then still compare as false both ways, so stable_sort leaves them in place; a
        // negated comparison would be true for equal keys and break the ordering std::stable_sort
        // requires.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return ascending ? a.first < b.first : b.first < a.first;
        });
        QList<ToDoEntryPtr> expected;
        for (const auto& one : std::as_const(keyed)) {
            expected.append(one.second);
        }
        ToDoViewSort::sort(groups, order);
        // Equal sizes keep at(i) within range in the loop below.
        QCOMPARE(groups.at(0).dItems.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Compares the entries rather than their texts, so two tied entries in swapped places
            // are caught.
            QVERIFY2(groups.at(0).dItems.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("row %1: %2").arg(i).arg(groups.at(0).dItems.at(i)->toDoDisplayName)));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestToDoView)
#include "tst_todoview.moc"
