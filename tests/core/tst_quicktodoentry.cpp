/*
 * Checks how QuickToDo finds the stored to-do behind a list row and how it builds a to-do from
 * what was entered. find() is given a row's text and due date, in either of two date forms, and
 * returns a position or -1. build() takes the entry, the stored to-do being edited or null for a
 * new one, and the current time, so the tests pass a fixed time and can predict the dates it
 * writes.
 */
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/QuickToDo.h"

#include <QTest>

namespace {

ToDoObject stored(const QString& text, const QString& due, bool done = false)
{
    ToDoObject toDo;
    toDo.todoText = text;
    toDo.dueDate = due;
    toDo.status = done;
    // A day a year before s_now, so a completion date that was kept can be told from one newly
    // set.
    toDo.completedDate = done ? QStringLiteral("3/4/2008") : QString();
    toDo.priority = QStringLiteral("Low");
    return toDo;
}

const QDateTime s_now(QDate(2009, 3, 9), QTime(10, 30));

} // namespace

class TestQuickToDoEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Due dates are compared as days, not as text: "03/07/2009", "3/7/2009" and "2009-03-07" are
    // the same day. The key 9999-01-01 matches a to-do without a due date. A due text that is no
    // valid day matches nothing, not even the same text.
    void rowFindsItsToDo_data()
    {
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QString>("rowDue");
        QTest::addColumn<QString>("storedDue");
        QTest::addColumn<bool>("found");
        // clang-format off
        QTest::newRow("list row, same text")        << "pay" << "3/7/2009"   << "3/7/2009"   << true;
        QTest::newRow("leading zeros in the row")   << "pay" << "03/07/2009" << "3/7/2009"   << true;
        QTest::newRow("leading zeros stored")       << "pay" << "3/7/2009"   << "03/07/2009" << true;
        QTest::newRow("to-do view key")             << "pay" << "2009-03-07" << "3/7/2009"   << true;
        QTest::newRow("another day")                << "pay" << "3/8/2009"   << "3/7/2009"   << false;
        QTest::newRow("view key for none")          << "pay" << "9999-01-01" << ""           << true;
        QTest::newRow("neither has one")            << "pay" << ""           << ""           << true;
        QTest::newRow("row has one, stored none")   << "pay" << "3/7/2009"   << ""           << false;
        QTest::newRow("stored has one, row none")   << "pay" << ""           << "3/7/2009"   << false;
        QTest::newRow("view none, stored one")      << "pay" << "9999-01-01" << "3/7/2009"   << false;
        // February has no 30th, so the two equal texts still give -1.
        QTest::newRow("no such day, same text")     << "pay" << "2/30/2009"  << "2/30/2009"  << false;
        QTest::newRow("no date, same text")         << "pay" << "soon"       << "soon"       << false;
        QTest::newRow("letter case differs")        << "Pay" << "3/7/2009"   << "3/7/2009"   << false;
        // clang-format on
    }

    void rowFindsItsToDo()
    {
        QFETCH(QString, rowText);
        QFETCH(QString, rowDue);
        QFETCH(QString, storedDue);
        QFETCH(bool, found);
        // Both to-dos have the same due date, so only the text tells them apart; a match must give
        // 1, not the 0 of the first with that date.
        const QList<ToDoObject> toDos { stored(QStringLiteral("call"), storedDue),
                                        stored(QStringLiteral("pay"), storedDue) };
        QCOMPARE(QuickToDo::find(toDos, rowText, rowDue), found ? 1 : -1);
    }

    void firstOfTwiceTheSameToDo()
    {
        const QList<ToDoObject> toDos { stored(QStringLiteral("pay"), QStringLiteral("3/7/2009"), true),
                                        stored(QStringLiteral("pay"), QStringLiteral("3/7/2009")) };
        // The first match wins, although it is done and the second one is still open.
        QCOMPARE(QuickToDo::find(toDos, QStringLiteral("pay"), QStringLiteral("2009-03-07")), 0);
    }

    void newToDoFromTheEntry_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("dueText");
        // clang-format off
        QTest::newRow("untouched")   << false << ""          << false << ""         << "";
        // The completion date is the day the box was ticked, 3/8, and not the day of s_now, 3/9.
        QTest::newRow("ticked done") << true  << ""          << true  << "3/8/2009" << "";
        QTest::newRow("due date")    << false << "2009-03-07" << false << ""        << "3/7/2009";
        // clang-format on
    }

    void newToDoFromTheEntry()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, due);
        QFETCH(bool, done);
        QFETCH(QString, completed);
        QFETCH(QString, dueText);
        QuickToDo::Entry entry;
        entry.text = QStringLiteral("call");
        if (ticked) {
            entry.completedAt = QDateTime(QDate(2009, 3, 8), QTime(9, 0));
            entry.statusChanged = true;
        }
        // Without this the entry's due date stays unset, which must come out as empty text.
        if (!due.isEmpty()) {
            entry.dueDate = QDate::fromString(due, Qt::ISODate);
        }
        const ToDoObject toDo = QuickToDo::build(entry, nullptr, s_now);
        QCOMPARE(toDo.todoText, QStringLiteral("call"));
        QCOMPARE(toDo.status, done);
        QCOMPARE(toDo.completedDate, completed);
        QCOMPARE(toDo.dueDate, dueText);
        // A priority never chosen is stored as the lists write none.
        QCOMPARE(toDo.priority, QStringLiteral("-"));
        QVERIFY(toDo.iCalUID.isEmpty());
        QVERIFY(toDo.iCalCalName.isEmpty());
        // The time comes from the s_now handed to build(), not from the clock. The cast gives
        // QCOMPARE two values of the same type.
        QCOMPARE(toDo.lastModDate, double(ToDoObject::secondsSince1904(s_now)));
    }

    // statusChanged decides: when it is false, the stored status and completion date stay,
    // whatever completedAt holds. When it is true, a set completedAt makes the to-do done on that
    // day and an unset one makes it open with no completion date.
    void editedToDoKeepsWhatTheWindowDidNotChange_data()
    {
        QTest::addColumn<bool>("storedDone");
        QTest::addColumn<bool>("boxChanged");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("completed");
        // clang-format off
        QTest::newRow("done, box untouched")  << true  << false << true  << "3/4/2008";
        QTest::newRow("done, box cleared")    << true  << true  << false << "";
        QTest::newRow("open, box ticked")     << false << true  << true  << "3/9/2009";
        QTest::newRow("open, box untouched")  << false << false << false << "";
        // clang-format on
    }

    void editedToDoKeepsWhatTheWindowDidNotChange()
    {
        QFETCH(bool, storedDone);
        QFETCH(bool, boxChanged);
        QFETCH(bool, done);
        QFETCH(QString, completed);
        ToDoObject edited = stored(QStringLiteral("pay"), QStringLiteral("3/7/2009"), storedDone);
        edited.iCalUID = QStringLiteral("uid-7");
        QuickToDo::Entry entry;
        entry.text = QStringLiteral("pay now");
        entry.priority = edited.priority;
        entry.statusChanged = boxChanged;
        // The window ticks a done to-do's box as it fills it.
        if (storedDone != boxChanged) {
            // The two flags differ exactly when the box ends up ticked: done and untouched, or
            // open and changed. A done to-do whose box was cleared has both true and gets no time.
            entry.completedAt = s_now;
        }
        const ToDoObject toDo = QuickToDo::build(entry, &edited, s_now);
        QCOMPARE(toDo.todoText, QStringLiteral("pay now"));
        QCOMPARE(toDo.status, done);
        QCOMPARE(toDo.completedDate, completed);
        QCOMPARE(toDo.priority, QStringLiteral("Low"));
        // The entry sets no UID, so this one can only come from the stored to-do; losing it would
        // cut the to-do's tie to its calendar item.
        QCOMPARE(toDo.iCalUID, QStringLiteral("uid-7"));
        // The stored to-do was due on 3/7/2009, but the entry has no due date, and the entry wins:
        // an empty due date clears the stored one.
        QVERIFY(toDo.dueDate.isEmpty());
    }

    void pickedCalendarIsNamed()
    {
        QuickToDo::Entry entry;
        entry.text = QStringLiteral("call");
        entry.calendar = QStringLiteral("Work");
        // With no calendar picked, the name stays empty, as newToDoFromTheEntry() checks.
        QCOMPARE(QuickToDo::build(entry, nullptr, s_now).iCalCalName, QStringLiteral("Work"));
    }
};

QTEST_GUILESS_MAIN(TestQuickToDoEntry)
#include "tst_quicktodoentry.moc"
