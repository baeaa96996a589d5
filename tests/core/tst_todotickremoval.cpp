#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoRemoval.h"
#include "core/notewin_base/ToDoTick.h"

#include <QtTest>

// Finding a to-do from a row of a main-window list, ticking it and removing
// it, and the to-do view's rule for the group rows a removal empties.
class TestToDoTickRemoval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tickFinds_data();
    void tickFinds();
    void tickFindsALinkedToDoByItsPlace_data();
    void tickFindsALinkedToDoByItsPlace();
    void tickChangesTheToDo_data();
    void tickChangesTheToDo();
    void removalFinds_data();
    void removalFinds();
    void removalTakesTheRows_data();
    void removalTakesTheRows();
    void groupRowRule_data();
    void groupRowRule();
};

namespace {

// "text|done|due|priority", done as "1" or "0".
QList<ToDoObject> toDosOf(const QStringList& specs)
{
    QList<ToDoObject> toDos;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        ToDoObject toDo;
        toDo.todoText = parts.value(0);
        toDo.status = parts.value(1) == QLatin1String("1");
        toDo.dueDate = parts.value(2);
        // value() gives a default for a part that is not there. "A|0|" has three parts and gets
        // the dash; "Call|0||" has a fourth, empty part and keeps an empty priority.
        toDo.priority = parts.value(3, QStringLiteral("-"));
        // The to-dos start with the same old link, so a test can see that ticking replaced it.
        toDo.iCalUID = QStringLiteral("old-link");
        toDos.append(toDo);
    }
    return toDos;
}

// "bullets|text|due".
QList<ToDoRemoval::Row> rowsOf(const QStringList& specs)
{
    QList<ToDoRemoval::Row> rows;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        rows.append({ parts.value(0), parts.value(1), parts.value(2) });
    }
    return rows;
}

QStringList textsOf(const QList<ToDoObject>& toDos)
{
    QStringList texts;
    for (const ToDoObject& toDo : toDos) {
        texts.append(toDo.todoText);
    }
    return texts;
}

} // namespace

// A row matches when the text, ignoring case, and the due agree and the stored state is the
// opposite of done, which is the state asked for. The first match in list order wins.
void TestToDoTickRemoval::tickFinds_data()
{
    QTest::addColumn<QStringList>("toDos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("found");

    // clang-format off
    QTest::newRow("two alike: the first only")       << QStringList { "Call|0|", "Call|0|" } << "Call" << true << "" << 0;
    QTest::newRow("case ignored")                     << QStringList { "call ann|0|" } << "Call Ann" << true << "" << 0;
    // The only Call is in the wanted state already, so find() gives -1, the same answer as for a
    // to-do that is gone.
    QTest::newRow("already done: the list was stale") << QStringList { "Call|1|" } << "Call" << true << "" << -1;
    QTest::newRow("untick takes the done one")        << QStringList { "Call|0|", "Call|1|" } << "Call" << false << "" << 1;
    QTest::newRow("leading zeros, same day")          << QStringList { "Pay|0|03/07/2009" } << "Pay" << true << "3/7/2009" << 0;
    // Dues are compared as days, not as text: the row has the year first, the note the month
    // first.
    QTest::newRow("view key against month first")     << QStringList { "Pay|0|3/7/2009" } << "Pay" << true << "2009-03-07" << 0;
    QTest::newRow("year first in the file")           << QStringList { "Pay|0|2009-03-07" } << "Pay" << true << "3/7/2009" << 0;
    QTest::newRow("a due given, none stored")         << QStringList { "Pay|0|" } << "Pay" << true << "3/7/2009" << -1;
    QTest::newRow("another day")                      << QStringList { "Pay|0|3/8/2009" } << "Pay" << true << "3/7/2009" << -1;
    // 9999-01-01 is the key for no due date, so the dated Pay at 0 is passed over for the undated
    // one at 1.
    QTest::newRow("no-due key skips a dated one")     << QStringList { "Pay|0|3/7/2009", "Pay|0|" } << "Pay" << true << "9999-01-01" << 1;
    QTest::newRow("empty due skips a dated one")      << QStringList { "Pay|0|3/7/2009", "Pay|0|" } << "Pay" << true << "" << 1;
    QTest::newRow("no-due key, only a dated one")     << QStringList { "Pay|0|3/7/2009" } << "Pay" << true << "9999-01-01" << -1;
    // A stored due that is no date counts as undated for this key.
    QTest::newRow("no-due key, a due that is no date") << QStringList { "Pay|0|soon" } << "Pay" << true << "9999-01-01" << 0;
    QTest::newRow("the same text that is no date")    << QStringList { "Pay|0|soon" } << "Pay" << true << "soon" << 0;
    QTest::newRow("two texts that are no dates")      << QStringList { "Pay|0|soon" } << "Pay" << true << "later" << -1;
    QTest::newRow("other text")                       << QStringList { "Pay|0|" } << "Pay rent" << true << "" << -1;
    // clang-format on
}

void TestToDoTickRemoval::tickFinds()
{
    QFETCH(QStringList, toDos);
    QFETCH(QString, text);
    QFETCH(bool, done);
    QFETCH(QString, due);
    QFETCH(int, found);
    QCOMPARE(ToDoTick::find(toDosOf(toDos), { text, done, due, QString() }), found);
}

// A linked row can show a text and due that differ from the note's. When those find nothing,
// find() looks at the given place and accepts the to-do there only if its uid equals the row's
// link and its state still has to change.
void TestToDoTickRemoval::tickFindsALinkedToDoByItsPlace_data()
{
    QTest::addColumn<QString>("rowText"); // the list shows the calendar's copy
    QTest::addColumn<QString>("rowLink");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("already");

    // The note holds "Call|u1" open at 0 and "Pay|u2" done at 1.
    // clang-format off
    QTest::newRow("renamed, found by place and uid")   << "Call Ann" << "u1" << 0 << true << 0 << false;
    // Text and link point at different to-dos. Pay, done at 1, fits the untick and is found first;
    // alreadyInState() is true because the linked Call at 0 is open already.
    QTest::newRow("the text still wins first")          << "Pay" << "u1" << 0 << false << 1 << true;
    QTest::newRow("another uid at the place")           << "Call Ann" << "u2" << 0 << true << -1 << false;
    QTest::newRow("a marker names no to-do")            << "Call Ann" << "NEW2DO Home" << 0 << true << -1 << false;
    QTest::newRow("no place known")                     << "Call Ann" << "u1" << -1 << true << -1 << false;
    QTest::newRow("a place past the end")               << "Call Ann" << "u1" << 5 << true << -1 << false;
    // The -1 from find() alone would look like a missing to-do; the true from alreadyInState()
    // shows that u2 at 1 is there and done.
    QTest::newRow("renamed and done already: stale")    << "Pay later" << "u2" << 1 << true << -1 << true;
    QTest::newRow("found nowhere: not stale")           << "Ghost" << "" << 0 << true << -1 << false;
    // clang-format on
}

void TestToDoTickRemoval::tickFindsALinkedToDoByItsPlace()
{
    QFETCH(QString, rowText);
    QFETCH(QString, rowLink);
    QFETCH(int, place);
    QFETCH(bool, done);
    QFETCH(int, found);
    QFETCH(bool, already);
    QList<ToDoObject> toDos = toDosOf({ "Call|0|", "Pay|1|" });
    toDos[0].iCalUID = QStringLiteral("u1");
    toDos[1].iCalUID = QStringLiteral("u2");
    // This due matches no stored to-do, so a hit for a renamed row comes from place and link
    // alone.
    ToDoTick::Request request { rowText, done, QStringLiteral("6/1/2031"), rowLink, place };
    // For the Pay row the due is cleared to agree with the undated to-do, so that the search by
    // text can succeed.
    if (rowText == QLatin1String("Pay")) {
        request.due.clear();
    }
    QCOMPARE(ToDoTick::find(toDos, request), found);
    QCOMPARE(ToDoTick::alreadyInState(toDos, request), already);
}

void TestToDoTickRemoval::tickChangesTheToDo_data()
{
    QTest::addColumn<QStringList>("toDos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("completed");

    // clang-format off
    QTest::newRow("the last open one")   << QStringList { "A|1|", "B|0|" } << "B" << true << 1 << "2" << "1/1/2010";
    QTest::newRow("one of two open")     << QStringList { "A|0|", "B|0|" } << "A" << true << 0 << "1" << "1/1/2010";
    QTest::newRow("open again")          << QStringList { "A|1|", "B|1|" } << "B" << false << 1 << "1" << "";
    QTest::newRow("no match, no change") << QStringList { "A|1|" } << "A" << true << -1 << "kept" << "12/31/2009";
    // clang-format on
}

void TestToDoTickRemoval::tickChangesTheToDo()
{
    QFETCH(QStringList, toDos);
    QFETCH(QString, text);
    QFETCH(bool, done);
    QFETCH(int, position);
    QFETCH(QString, state);
    QFETCH(QString, completed);

    NoteItem note;
    note.ToDos = toDosOf(toDos);
    for (ToDoObject& toDo : note.ToDos) {
        // Done to-dos start with an old date, so the test can see it cleared when one is opened
        // again.
        toDo.completedDate = toDo.status ? QStringLiteral("12/31/2009") : QString();
    }
    note.ToDoState = QStringLiteral("kept");
    const NoteItem before = note;
    const ToDoTick::Request request { text, done, QString(), QStringLiteral("NEW2DO Home") };
    QCOMPARE(ToDoTick::apply(note, request, QDate(2010, 1, 1)), position);
    QCOMPARE(note.ToDoState, state);
    if (position < 0) {
        QCOMPARE(note, before);
        return;
    }
    const ToDoObject& ticked = note.ToDos.at(position);
    QCOMPARE(ticked.status, done);
    QCOMPARE(ticked.completedDate, completed);
    QCOMPARE(ticked.iCalUID, QStringLiteral("NEW2DO Home"));
    // Nothing else of the to-do, and no other to-do, changes.
    NoteItem rest = note;
    // With the old to-do and state put back, a difference left over would mean that apply()
    // touched something else in the note.
    rest.ToDos[position] = before.ToDos.at(position);
    rest.ToDoState = before.ToDoState;
    QCOMPARE(rest, before);
}

// A row carries no done flag, so open and done to-dos match alike. Text is compared without regard
// to case, the due as a day, and the stored priority by the bullets it would show.
void TestToDoTickRemoval::removalFinds_data()
{
    QTest::addColumn<QStringList>("toDos");
    QTest::addColumn<QString>("bullets");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("found");

    const QString low = QStringLiteral("\u2022");
    const QString medium = low + low;
    const QString high = medium + low;
    // clang-format off
    QTest::newRow("two alike: the first")        << QStringList { "Call|0||Low", "call|0||Low" } << low << "CALL" << "" << 0;
    QTest::newRow("Low shows one bullet")        << QStringList { "Call|0||Low" } << low << "Call" << "" << 0;
    QTest::newRow("High shows three")            << QStringList { "Call|0||high" } << high << "Call" << "" << 0;
    QTest::newRow("bullets differ")              << QStringList { "Call|0||Low" } << medium << "Call" << "" << -1;
    QTest::newRow("empty bullets: no priority")  << QStringList { "Call|0||" } << "" << "Call" << "" << 0;
    // The last field is the priority "0", which is no known word and so shows as a dash.
    QTest::newRow("an unknown word shows as none") << QStringList { "Call|0||0" } << "-" << "Call" << "" << 0;
    QTest::newRow("other marks match nothing")   << QStringList { "Call|0||-" } << "x" << "Call" << "" << -1;
    QTest::newRow("done ones too")               << QStringList { "Call|1||-" } << "-" << "Call" << "" << 0;
    QTest::newRow("view key against month first") << QStringList { "Pay|0|3/7/2009|High" } << high << "Pay" << "2009-03-07" << 0;
    QTest::newRow("no-due key: undated only")    << QStringList { "Pay|0|3/7/2009|-", "Pay|0||-" } << "-" << "Pay" << "9999-01-01" << 1;
    // The key for no due date may be stored in the note too, and counts there as no due.
    QTest::newRow("stored no-due key is none")   << QStringList { "Pay|0|9999-01-01|-" } << "-" << "Pay" << "" << 0;
    QTest::newRow("no-due key, stored no date")  << QStringList { "Pay|0|soon|-" } << "-" << "Pay" << "9999-01-01" << 0;
    QTest::newRow("a date against none")         << QStringList { "Pay|0||-" } << "-" << "Pay" << "3/7/2009" << -1;
    QTest::newRow("due with a time: its day")    << QStringList { "Pay|0|3/7/2009|-" } << "-" << "Pay" << "2009-03-07 10:00" << 0;
    QTest::newRow("no date against a date")      << QStringList { "Pay|0|3/7/2009|-" } << "-" << "Pay" << "soon" << -1;
    // clang-format on
}

void TestToDoTickRemoval::removalFinds()
{
    QFETCH(QStringList, toDos);
    QFETCH(QString, bullets);
    QFETCH(QString, text);
    QFETCH(QString, due);
    QFETCH(int, found);
    QCOMPARE(ToDoRemoval::find(toDosOf(toDos), { bullets, text, due }), found);
}

void TestToDoTickRemoval::removalTakesTheRows_data()
{
    QTest::addColumn<QStringList>("toDos");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<int>>("removedRows");
    QTest::addColumn<QList<int>>("places"); // in the note as it was read

    // clang-format off
    QTest::newRow("last open one, done ones stay") << QStringList { "A|0|", "B|1|" } << QStringList { "-|A|" }
        << QStringList { "B" } << "2" << QList<int> { 0 } << QList<int> { 0 };
    // Places follow the order of the rows, not of the note: b was at 1 and a at 0, hence 1, 0.
    QTest::newRow("every to-do")                   << QStringList { "A|0|", "B|1|" } << QStringList { "-|b|", "-|a|" }
        << QStringList {} << "" << QList<int> { 0, 1 } << QList<int> { 1, 0 };
    // The first row takes the A at 0. The second takes the other A, reported as place 1, where it
    // stood before the removals, not 0, where it stands once the first is gone.
    QTest::newRow("two rows alike take two")       << QStringList { "A|0|", "A|0|", "B|1|" } << QStringList { "-|a|", "-|A|" }
        << QStringList { "B" } << "2" << QList<int> { 0, 1 } << QList<int> { 0, 1 };
    // removedRows holds only the rows that found something: "-|Z|" at 0 is left out, so the one
    // index is 1.
    QTest::newRow("a row that finds none")         << QStringList { "A|0|", "B|0|" } << QStringList { "-|Z|", "-|B|" }
        << QStringList { "A" } << "1" << QList<int> { 1 } << QList<int> { 1 };
    QTest::newRow("none found: state kept")        << QStringList { "A|0|" } << QStringList { "-|Z|" }
        << QStringList { "A" } << "kept" << QList<int> {} << QList<int> {};
    // clang-format on
}

void TestToDoTickRemoval::removalTakesTheRows()
{
    QFETCH(QStringList, toDos);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, left);
    QFETCH(QString, state);
    QFETCH(QList<int>, removedRows);
    QFETCH(QList<int>, places);

    NoteItem note;
    note.ToDos = toDosOf(toDos);
    note.ToDoState = QStringLiteral("kept");
    const ToDoRemoval::Outcome outcome = ToDoRemoval::apply(note, rowsOf(rows));
    QCOMPARE(textsOf(note.ToDos), left);
    QCOMPARE(note.ToDoState, state);
    QCOMPARE(outcome.removedRows, removedRows);
    QCOMPARE(outcome.removed.size(), removedRows.size());
    QCOMPARE(outcome.removedPositions, places);
}

// paths is the list as it stands before the removal, and removed is the index of the to-do row in
// it. The group row goes when the row above is a group row and the row below is one too or does
// not exist.
void TestToDoTickRemoval::groupRowRule_data()
{
    QTest::addColumn<QStringList>("paths"); // empty: a group row
    QTest::addColumn<int>("removed");
    QTest::addColumn<bool>("groupGoes");

    // clang-format off
    QTest::newRow("only to-do, a group follows")  << QStringList { "", "a", "", "b" } << 1 << true;
    QTest::newRow("the group keeps another")      << QStringList { "", "a", "b", "", "c" } << 1 << false;
    QTest::newRow("second of two")                << QStringList { "", "a", "b", "" } << 2 << false;
    QTest::newRow("last row under its group")     << QStringList { "", "a", "", "b" } << 3 << true;
    QTest::newRow("last row with another above")  << QStringList { "", "a", "b" } << 2 << false;
    // Nothing stands above row 0, so there is no group row to take away.
    QTest::newRow("row 0")                        << QStringList { "a", "" } << 0 << false;
    // clang-format on
}

void TestToDoTickRemoval::groupRowRule()
{
    QFETCH(QStringList, paths);
    QFETCH(int, removed);
    QFETCH(bool, groupGoes);
    QCOMPARE(ToDoRemoval::leavesGroupEmpty(paths, removed), groupGoes);
}

QTEST_GUILESS_MAIN(TestToDoTickRemoval)
#include "tst_todotickremoval.moc"
