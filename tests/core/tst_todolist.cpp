#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"
#include "core/notewin_base/ToDoListSort.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"
#include "support/ScriptedCalendarCheck.h"

#include <QTest>

// Data table columns hold their values through Qt's meta-type system, which has to know this enum
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(ToDoSortOrder)

namespace {

// Sets only these four fields; link, calendar name, completion date and modification time keep
// their defaults, and a test that needs them sets them itself.
ToDoObject toDo(const QString& text, bool done, const QString& priority = QString(), const QString& due = QString())
{
    ToDoObject t;
    t.todoText = text;
    t.status = done;
    t.priority = priority;
    t.dueDate = due;
    return t;
}

NoteItem noteWith(const QList<ToDoObject>& toDos)
{
    NoteItem note;
    note.Path = QStringLiteral("Work:Plans:note.Quillmo");
    note.ToDos = toDos;
    return note;
}

QStringList texts(const QList<ToDoObject>& toDos)
{
    QStringList result;
    for (const ToDoObject& t : toDos) {
        result.append(t.todoText);
    }
    return result;
}

// Reduces the rows to one column, in row order, so a test can compare that column as a single
// list.
QStringList cells(const QList<QStringList>& rows, int column)
{
    QStringList result;
    for (const QStringList& row : rows) {
        result.append(ToDoListCell::cell(row, column));
    }
    return result;
}

// A row as a note window holds it: text, done flag, bullets and due date.
QStringList row(const QString& text, const QString& done, const QString& bullets, const QString& due = QString())
{
    // Creates all the cells at once as null strings, which compare equal to empty ones, so a
    // column that is not set below reads as empty.
    QStringList r(ToDoListCell::kCount);
    r[ToDoListCell::Text] = text;
    r[ToDoListCell::Done] = done;
    r[ToDoListCell::Priority] = bullets;
    r[ToDoListCell::DueDate] = due;
    return r;
}

} // namespace

class TestToDoList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row follows one stored word to its bullets, back to a word, and to the two sort digits.
    // The list and the view number the same priority differently: High is 1 in the list and 0 in
    // the view, and no priority is 9 and 3.
    void priorityForms_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("bullets");
        QTest::addColumn<QString>("wordBack");
        QTest::addColumn<QString>("listDigit");
        QTest::addColumn<QString>("viewDigit");
        // clang-format off
        QTest::newRow("High")         << "High"        << "•••" << "High"   << "1" << "0";
        QTest::newRow("high")         << "high"        << "•••" << "High"   << "1" << "0";
        QTest::newRow("Medium")       << "Medium"      << "••"  << "Medium" << "2" << "1";
        QTest::newRow("medium")       << "medium"      << "••"  << "Medium" << "2" << "1";
        QTest::newRow("Low")          << "Low"         << "•"   << "Low"    << "3" << "2";
        QTest::newRow("dash")         << "-"           << "-"   << "-"      << "9" << "3";
        QTest::newRow("empty")        << ""            << "-"   << "-"      << "9" << "3";
        QTest::newRow("no priority")  << "no priority" << "-"   << "-"      << "9" << "3";
        // A word that is not one of the three priorities is shown as a dash, and the way back
        // gives the dash, not the word it started from.
        QTest::newRow("other word")   << "urgent"      << "-"   << "-"      << "9" << "3";
        // clang-format on
    }
    void priorityForms()
    {
        QFETCH(QString, word);
        QFETCH(QString, bullets);
        QCOMPARE(ToDoPriority::bulletsOf(word), bullets);
        QTEST(ToDoPriority::wordOf(bullets), "wordBack");
        // The list digit is taken from the bullets in the cell, while the view digit below is
        // taken from the stored word.
        QTEST(ToDoPriority::listSortDigit(bullets), "listDigit");
        QTEST(ToDoPriority::viewSortDigit(word), "viewDigit");
    }

    // Covers cells that no priority word produces. Four bullets have neither a word nor a digit,
    // so both come back empty, while a single character other than the dash gets digit 3, just as
    // one bullet does.
    void cellsOfOtherLengths()
    {
        QCOMPARE(ToDoPriority::wordOf(QString()), QString());
        QCOMPARE(ToDoPriority::wordOf(QStringLiteral("••••")), QString());
        QCOMPARE(ToDoPriority::listSortDigit(QStringLiteral("••••")), QString());
        QCOMPARE(ToDoPriority::listSortDigit(QStringLiteral("x")), QStringLiteral("3"));
    }

    // Each text gives two sort forms: a key with dashes and eight bare digits for the list. Both
    // put the year first and pad month and day, so comparing them as text gives the order of the
    // days.
    void dueTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("listDigits");
        // clang-format off
        QTest::newRow("written form")        << "3/7/2008"   << "2008-03-07" << "20080307";
        QTest::newRow("leading zeros")       << "03/07/2008" << "2008-03-07" << "20080307";
        QTest::newRow("Christmas")           << "12/25/2008" << "2008-12-25" << "20081225";
        QTest::newRow("empty")               << ""           << "9999-01-01" << "99999999";
        // Only month/day/year is read here, so a year-first text counts as undated, although
        // isSame accepts that form when it compares two due dates.
        QTest::newRow("year first")          << "2008-05-03" << "9999-01-01" << "99999999";
        // Having three numbers in the right places is not enough; the day must exist in the
        // calendar.
        QTest::newRow("no such day")         << "2/30/2008"  << "9999-01-01" << "99999999";
        QTest::newRow("month 13")            << "13/1/2008"  << "9999-01-01" << "99999999";
        QTest::newRow("words")               << "a/b/c"      << "9999-01-01" << "99999999";
        QTest::newRow("four fields")         << "1/2/3/2008" << "9999-01-01" << "99999999";
        QTest::newRow("two fields")          << "1/2008"     << "9999-01-01" << "99999999";
        QTest::newRow("five-digit year")     << "1/2/20081"  << "9999-01-01" << "99999999";
        // The last field has four characters, as a year does, but they are not all digits.
        QTest::newRow("dash inside")         << "1/2/20-8"   << "9999-01-01" << "99999999";
        // clang-format on
    }
    void dueTexts()
    {
        QFETCH(QString, text);
        QTEST(ToDoDue::keyOf(text), "key");
        QTEST(ToDoDue::listSortDigits(text), "listDigits");
    }

    void newDatesAreWrittenWithoutLeadingZeros()
    {
        QCOMPARE(ToDoDue::textOf(QDate(2008, 3, 7)), QStringLiteral("3/7/2008"));
        QCOMPARE(ToDoDue::textOf(QDate(2026, 12, 25)), QStringLiteral("12/25/2026"));
        // An invalid QDate gives empty text, the same as a to-do without a due date.
        QCOMPARE(ToDoDue::textOf(QDate()), QString());
        // Text written by textOf must be readable by dayOf, or a newly set due date would be
        // sorted as undated.
        QCOMPARE(ToDoDue::dayOf(ToDoDue::textOf(QDate(2026, 10, 25))), std::optional<QDate>(QDate(2026, 10, 25)));
    }

    // Fixes which cell each field of a to-do goes to, for a to-do at position 4 of the note.
    void rowCells()
    {
        ToDoObject t = toDo(QStringLiteral("Call Bob"), true, QStringLiteral("medium"), QStringLiteral("3/7/2008"));
        t.iCalUID = QStringLiteral("NEW2DO Home");
        t.completedDate = QStringLiteral("3/6/2008");
        const QStringList r = ToDoListFiller::rowOf(t, 4, QStringLiteral("A:B:c.Quillmo"));
        QCOMPARE(r.size(), ToDoListCell::kCount);
        QStringList expected(ToDoListCell::kCount);
        expected[2] = QStringLiteral("Call Bob");
        expected[3] = QStringLiteral("true");
        expected[5] = QStringLiteral("••");
        expected[6] = QStringLiteral("3/7/2008");
        expected[7] = QStringLiteral("NEW2DO Home");
        expected[11] = QStringLiteral("4");
        expected[12] = QStringLiteral("3/6/2008");
        expected[13] = QStringLiteral("A:B:c.Quillmo");
        QCOMPARE(r, expected);
        QVERIFY(ToDoListCell::isDone(r));
    }

    // Positions are indexes into the note's full list, not into the shown rows: with done flags
    // false, true, false the shown rows carry 0 and 2, and 1 is listed as hidden.
    void filters_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<bool>>("done");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QList<int>>("hidden");
        // clang-format off
        QTest::newRow("hiding the first")     << "Hide All Completed To-Dos" << QList<bool> { true, false, false } << QStringList { "1", "2" } << QList<int> { 0 };
        QTest::newRow("lower case hides too") << "hide all completed to-dos" << QList<bool> { false, true, false } << QStringList { "0", "2" } << QList<int> { 1 };
        QTest::newRow("all done, none shown") << "Hide All Completed To-Dos" << QList<bool> { true, true }        << QStringList {}           << QList<int> { 0, 1 };
        QTest::newRow("show all")             << "Show All To-Dos"           << QList<bool> { true, false }       << QStringList { "0", "1" } << QList<int> {};
        // Only the setting that hides all completed to-dos has an effect in this table; this one
        // leaves a completed to-do in the list.
        QTest::newRow("after 5 days hides nothing") << "Hide Completed To-Dos with Due Dates after 5 Days" << QList<bool> { true } << QStringList { "0" } << QList<int> {};
        QTest::newRow("no setting")           << ""                          << QList<bool> { true }              << QStringList { "0" }      << QList<int> {};
        QTest::newRow("no to-dos")            << "Hide All Completed To-Dos" << QList<bool> {}                    << QStringList {}           << QList<int> {};
        // clang-format on
    }
    void filters()
    {
        QFETCH(QString, setting);
        QFETCH(QList<bool>, done);
        QList<ToDoObject> toDos;
        for (int i = 0; i < done.size(); ++i) {
            toDos.append(toDo(QStringLiteral("t%1").arg(i), done.at(i)));
        }
        NoteItem note = noteWith(toDos);
        const ToDoListFiller::Fill fill = ToDoListFiller::fill(note, ToDoListFiller::filterOfSetting(setting));
        QTEST(cells(fill.rows, ToDoListCell::Position), "positions");
        QTEST(fill.hidden, "hidden");
        // No calendar is passed, so nothing can replace a record, and the fill must leave the
        // note's own to-dos unchanged.
        QVERIFY(!fill.replaced);
        QCOMPARE(note.ToDos, toDos);
    }

    // Gives each to-do a different calendar situation: unchanged, changed, gone, unreadable,
    // hidden by the filter, and without a link. One fill then shows how each of them ends up in
    // the rows and in the note.
    void calendarAnswers()
    {
        ToDoObject same = toDo(QStringLiteral("same"), false);
        same.iCalUID = QStringLiteral("uid-same");
        ToDoObject changed = toDo(QStringLiteral("old text"), false);
        changed.iCalUID = QStringLiteral("uid-changed");
        ToDoObject gone = toDo(QStringLiteral("gone"), false);
        gone.iCalUID = QStringLiteral("uid-gone");
        ToDoObject unreadable = toDo(QStringLiteral("unreadable"), false);
        unreadable.iCalUID = QStringLiteral("uid-unreadable");
        ToDoObject hiddenDone = toDo(QStringLiteral("hidden"), true);
        hiddenDone.iCalUID = QStringLiteral("uid-hidden");
        const ToDoObject unlinked = toDo(QStringLiteral("unlinked"), false);
        NoteItem note = noteWith({ same, changed, gone, unreadable, hiddenDone, unlinked });

        // Answers are scripted by link. There is none for uid-same, and its row is expected to
        // come out as it went in.
        ScriptedCalendarCheck calendar;
        ToDoObject copy = changed;
        copy.todoText = QStringLiteral("new text");
        calendar.answers.insert(changed.iCalUID, { ToDoCalendarCheck::Outcome::Changed, copy });
        calendar.answers.insert(gone.iCalUID, { ToDoCalendarCheck::Outcome::Gone, {} });
        calendar.answers.insert(unreadable.iCalUID, { ToDoCalendarCheck::Outcome::Unavailable, {} });

        const ToDoListFiller::Fill fill = ToDoListFiller::fill(note, ToDoListFilter::HideCompleted, &calendar);
        QVERIFY(fill.replaced);
        // The calendar is asked in note order, and only about linked to-dos that will be shown.
        // The hidden completed one and the one without a link cause no question.
        QCOMPARE(calendar.asked, (QStringList { "uid-same", "uid-changed", "uid-gone", "uid-unreadable" }));
        QCOMPARE(cells(fill.rows, ToDoListCell::Text),
                 (QStringList { "same", "new text", "gone", "unreadable", "unlinked" }));
        // A to-do gone from the calendar loses its link in the row, but one whose calendar could
        // not be read keeps it, because a failed read does not show that the entry is gone.
        QCOMPARE(cells(fill.rows, ToDoListCell::Link),
                 (QStringList { "uid-same", "uid-changed", "", "uid-unreadable", "" }));
        // A changed entry replaces the note's record as well as the row, which is why the fill
        // reports replaced.
        QCOMPARE(note.ToDos.at(1), copy);
        // Only the write-back drops a link; the note keeps it until then.
        QCOMPARE(note.ToDos.at(2).iCalUID, QStringLiteral("uid-gone"));
    }

    // A sort key is the digits of its parts joined in the order of their importance. Since each
    // part normally has a fixed width, comparing the keys as text compares the parts one after
    // another.
    void listSortKeys_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<ToDoSortOrder>("order");
        QTest::addColumn<QString>("key");
        // This row is open (0), has two bullets (2) and is due on 20081225. That gives 0220081225
        // with priority first, and 0200812252 with the due date first.
        const QStringList christmas
            = row(QStringLiteral("Buy"), QStringLiteral("false"), QStringLiteral("••"), QStringLiteral("12/25/2008"));
        const QStringList undated = row(QStringLiteral("Rest"), QStringLiteral("true"), QStringLiteral("-"));
        // clang-format off
        QTest::newRow("open, medium, Christmas 2008")  << christmas << ToDoSortOrder::StatusPriorityDue << "0220081225";
        // Done gives 1, no priority gives 9 and no date gives 99999999, so the row goes to the
        // very end.
        QTest::newRow("done, none, undated")           << undated   << ToDoSortOrder::StatusPriorityDue << "1999999999";
        QTest::newRow("due before priority")           << christmas << ToDoSortOrder::StatusDuePriority << "0200812252";
        QTest::newRow("status only")                   << undated   << ToDoSortOrder::StatusOnly        << "1";
        QTest::newRow("date only")                     << christmas << ToDoSortOrder::DateOnly          << "20081225";
        QTest::newRow("text only")                     << christmas << ToDoSortOrder::TextOnly          << "Buy";
        QTest::newRow("priority only")                 << christmas << ToDoSortOrder::PriorityOnly      << "2";
        QTest::newRow("TRUE is done")                  << row("x", "TRUE", "•")                         << ToDoSortOrder::StatusOnly << "1";
        QTest::newRow("stored year-first is undated")  << row("x", "false", "•", "2008-12-25")          << ToDoSortOrder::DateOnly   << "99999999";
        // Four bullets add no digit, so the key is 0 followed directly by 20090105 and is one
        // character shorter than the others.
        QTest::newRow("long priority cell has no part") << row("x", "false", "••••", "1/5/2009")        << ToDoSortOrder::StatusPriorityDue << "020090105";
        // clang-format on
    }
    void listSortKeys()
    {
        QFETCH(QStringList, row);
        QFETCH(ToDoSortOrder, order);
        QTEST(ToDoListSort::keyOf(row, order), "key");
    }

    // All orders start from the same five rows: jan09, dec08, done, undated, high. Rows with equal
    // keys must keep this order, which several of the expected lists depend on.
    void listSortOrders_data()
    {
        QTest::addColumn<ToDoSortOrder>("order");
        QTest::addColumn<QStringList>("texts");
        // clang-format off
        QTest::newRow("status, priority, due") << ToDoSortOrder::StatusPriorityDue << QStringList { "high", "dec08", "jan09", "undated", "done" };
        // "high" has no date, so it follows the dated rows; it still comes before "undated"
        // because their dates tie and its priority digit 1 is lower than 9.
        QTest::newRow("status, due, priority") << ToDoSortOrder::StatusDuePriority << QStringList { "dec08", "jan09", "high", "undated", "done" };
        // The key of a done row is 1 and that of an open row is 0, so this order runs downwards,
        // unlike the others here. The four open rows tie and stay as they were.
        QTest::newRow("status only: done first, ties kept") << ToDoSortOrder::StatusOnly << QStringList { "done", "jan09", "dec08", "undated", "high" };
        QTest::newRow("date only")             << ToDoSortOrder::DateOnly          << QStringList { "done", "dec08", "jan09", "undated", "high" };
        QTest::newRow("text only")             << ToDoSortOrder::TextOnly          << QStringList { "dec08", "done", "high", "jan09", "undated" };
        // Only "high" has a priority. The other four share digit 9 and keep their starting order.
        QTest::newRow("priority only")         << ToDoSortOrder::PriorityOnly      << QStringList { "high", "jan09", "dec08", "done", "undated" };
        // clang-format on
    }
    void listSortOrders()
    {
        QFETCH(ToDoSortOrder, order);
        QList<QStringList> rows {
            row(QStringLiteral("jan09"), QStringLiteral("false"), QStringLiteral("-"), QStringLiteral("1/5/2009")),
            row(QStringLiteral("dec08"), QStringLiteral("false"), QStringLiteral("-"), QStringLiteral("12/25/2008")),
            row(QStringLiteral("done"), QStringLiteral("true"), QStringLiteral("-"), QStringLiteral("1/1/2008")),
            row(QStringLiteral("undated"), QStringLiteral("false"), QStringLiteral("-")),
            row(QStringLiteral("high"), QStringLiteral("false"), QStringLiteral("•••")),
        };
        for (int i = 0; i < rows.size(); ++i) {
            // Starting at 10 keeps the positions apart from the row indexes 0 to 4, so a sort that
            // numbered the rows afresh would be noticed.
            rows[i][ToDoListCell::Position] = QString::number(i + 10);
        }
        const QList<QStringList> before = rows;
        ToDoListSort::sort(rows, order);
        QTEST(cells(rows, ToDoListCell::Text), "texts");
        // Each row still names its own to-do in the note.
        for (const QStringList& r : rows) {
            // The texts in this table are unique, so a text finds the row as it was before
            // sorting. A sort only reorders rows, so the search has a match to dereference.
            const auto original = std::find_if(before.cbegin(), before.cend(), [&](const QStringList& b) {
                return b.at(ToDoListCell::Text) == r.at(ToDoListCell::Text);
            });
            QCOMPARE(r.at(ToDoListCell::Position), original->at(ToDoListCell::Position));
            // Sorting also leaves in each row the key it was sorted by, made for the order just
            // used.
            QCOMPARE(r.at(ToDoListCell::SortKey), ToDoListSort::keyOf(r, order));
        }
        QCOMPARE(ToDoListSort::sortedPositions(before, order).size(), before.size());
    }

    void oneRowIsLeftAlone()
    {
        QList<QStringList> rows { row(QStringLiteral("only"), QStringLiteral("false"), QStringLiteral("-")) };
        // Sorting by text would write "only" into this cell, so the old key shows that a single
        // row is not touched at all.
        rows[0][ToDoListCell::SortKey] = QStringLiteral("old key");
        const QList<QStringList> before = rows;
        ToDoListSort::sort(rows, ToDoSortOrder::TextOnly);
        QCOMPARE(rows, before);
    }

    // Runs three write-backs on one note, each using the hidden positions returned by the one
    // before, with two shown to-dos between two hidden ones.
    void writeBackKeepsWhatTheFilterHid()
    {
        // Every field is filled, including some that matter only in the note, so that the
        // comparison after the write-back would show a loss.
        ToDoObject hidden = toDo(QStringLiteral("A"), true, QStringLiteral("High"), QStringLiteral("1/2/2026"));
        hidden.completedDate = QStringLiteral("1/1/2026");
        hidden.iCalUID = QStringLiteral("uid-a");
        hidden.lastModDate = 3'850'000'000.0;
        NoteItem note = noteWith({ hidden,
                                   toDo(QStringLiteral("B"), false, QStringLiteral("Low")),
                                   toDo(QStringLiteral("C"), false),
                                   toDo(QStringLiteral("D"), true) });
        ToDoListFiller::Fill fill = ToDoListFiller::fill(note, ToDoListFilter::HideCompleted);
        // A and D are done and hidden at positions 0 and 3, which leaves B and C with 1 and 2.
        QCOMPARE(cells(fill.rows, ToDoListCell::Position), (QStringList { "1", "2" }));

        // Sorted by text, descending on purpose: C before B.
        std::swap(fill.rows[0], fill.rows[1]);
        ToDoListWriteBack::Outcome outcome = ToDoListWriteBack::apply(fill.rows, fill.hidden, note);
        // Hidden to-dos keep their places and the shown rows fill the gaps between them in row
        // order: A stays at 0, C and B take 1 and 2, D stays at 3.
        QCOMPARE(texts(note.ToDos), (QStringList { "A", "C", "B", "D" }));
        QCOMPARE(note.ToDos.at(0), hidden); // untouched, modification time included
        QCOMPARE(outcome.hidden, (QList<int> { 0, 3 }));
        // The swapped rows arrived with 2 and 1. They are numbered by their new places in the
        // note, so the next write-back starts from correct positions.
        QCOMPARE(cells(fill.rows, ToDoListCell::Position), (QStringList { "1", "2" }));
        // State 1 stands for a note with at least one open to-do, here B and C.
        QCOMPARE(note.ToDoState, QStringLiteral("1"));

        // Written back again after another edit: nothing moves, nothing doubles.
        outcome = ToDoListWriteBack::apply(fill.rows, outcome.hidden, note);
        QCOMPARE(texts(note.ToDos), (QStringList { "A", "C", "B", "D" }));

        // A shown row the user removed is gone for good.
        fill.rows.removeFirst();
        outcome = ToDoListWriteBack::apply(fill.rows, outcome.hidden, note);
        QCOMPARE(texts(note.ToDos), (QStringList { "A", "B", "D" }));
        // With C removed, D moves up from 3 to 2, so the hidden positions from before this call no
        // longer fit the note.
        QCOMPARE(outcome.hidden, (QList<int> { 0, 2 }));
        QCOMPARE(cells(fill.rows, ToDoListCell::Position), (QStringList { "1" }));
    }

    // The flag is read without regard to case, and blank rows are dropped. The state is empty for
    // no to-dos, 1 while one is still open, and 2 when every one is done.
    void writeBackRows_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QString>("state");
        const auto open = [](const char* text) { return row(QLatin1String(text), QStringLiteral("false"), "-"); };
        const auto done
            = [](const char* text, const char* flag) { return row(QLatin1String(text), QLatin1String(flag), "-"); };
        // clang-format off
        QTest::newRow("all blank")         << QList<QStringList> { open(""), open("") }                   << QStringList {}               << QList<int> { 0, 1 } << "";
        // Removed rows are reported by their index before anything was removed: 1, 2 and 4 of the
        // five rows, not shifted by earlier removals.
        QTest::newRow("blanks side by side and last") << QList<QStringList> { open("a"), open(""), open(""), open("b"), open("") } << QStringList { "a", "b" } << QList<int> { 1, 2, 4 } << "1";
        QTest::newRow("true, TRUE, false") << QList<QStringList> { done("a", "true"), done("b", "TRUE"), done("c", "false") } << QStringList { "a", "b", "c" } << QList<int> {} << "1";
        QTest::newRow("every one done")    << QList<QStringList> { done("a", "true"), done("b", "True") } << QStringList { "a", "b" }     << QList<int> {}       << "2";
        // clang-format on
    }
    void writeBackRows()
    {
        QFETCH(QList<QStringList>, rows);
        // The old to-do is neither in the rows nor listed as hidden, so the write-back must not
        // leave it in the note.
        NoteItem note = noteWith({ toDo(QStringLiteral("old"), false) });
        const ToDoListWriteBack::Outcome outcome = ToDoListWriteBack::apply(rows, {}, note);
        QTEST(texts(note.ToDos), "texts");
        // The blank rows disappear from the caller's rows too, so rows and note still match one to
        // one afterwards.
        QTEST(cells(rows, ToDoListCell::Text), "texts");
        QTEST(outcome.removedRows, "removed");
        QTEST(note.ToDoState, "state");
    }

    // The way back from cells to fields: bullets become the priority word, and link, calendar name
    // and completion date are taken from their own cells.
    void writeBackFields()
    {
        QStringList r
            = row(QStringLiteral("Call"), QStringLiteral("true"), QStringLiteral("•••"), QStringLiteral("3/7/2008"));
        r[ToDoListCell::Link] = QStringLiteral("NEW2DO Home");
        r[ToDoListCell::CalendarName] = QStringLiteral("Home");
        r[ToDoListCell::Completed] = QStringLiteral("3/6/2008");
        // This cell has no counterpart in a to-do, so its text must not turn up in the stored
        // record.
        r[ToDoListCell::Check] = QStringLiteral("ignored");
        QList<QStringList> rows { r };
        ToDoObject stored = toDo(QStringLiteral("Call"), false);
        stored.lastModDate = 3'850'000'000.0;
        NoteItem note = noteWith({ stored });
        ToDoListWriteBack::apply(rows, {}, note);
        // Built without the modification time that the stored to-do had, since the record is made
        // again from its row, and the row was given none.
        ToDoObject expected = toDo(QStringLiteral("Call"), true, QStringLiteral("High"), QStringLiteral("3/7/2008"));
        expected.iCalUID = QStringLiteral("NEW2DO Home");
        expected.iCalCalName = QStringLiteral("Home");
        expected.completedDate = QStringLiteral("3/6/2008");
        QCOMPARE(note.ToDos, QList<ToDoObject> { expected });
    }
};

QTEST_GUILESS_MAIN(TestToDoList)
#include "tst_todolist.moc"
