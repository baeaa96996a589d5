/*
 * Checks how to-dos become printed lines. entryOf() makes an entry from a note and one of its
 * to-dos, with group, line and sort key depending on whether the print is by note or by due date.
 * assemble() yields the entries of the notes that a status choice lets in, and prepareForPage()
 * sorts entries and puts readable headings in place of the date groups. The sort key is plain
 * text, so its fields stand in the order they sort by, with dates written year first.
 */
#include "core/output/ToDoPrintAssembly.h"

#include <QTest>

namespace {

NoteItem noteWith(const ToDoObject& toDo, int status = 0)
{
    NoteItem n;
    n.Category = QStringLiteral("Work");
    n.Title = QStringLiteral("Plans");
    n.Status = status;
    n.ToDos = { toDo };
    return n;
}

} // namespace

class TestToDoPrintAssembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void notesThatEnter();
    void preparedForThePage();
};

// By note the key runs category, title, done flag, date, priority digit, text; by due date it runs
// date, done flag, digit, category, title, text. High, Medium and Low give 0, 1 and 2, in upper or
// lower case. FALSE sorts before TRUE, so open to-dos come ahead of done ones.
void TestToDoPrintAssembly::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("noteLine");
    QTest::addColumn<QString>("noteKey");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("dateKey");

    const QString bullet = QStringLiteral("\u2022");
    // The newline becomes a space. By note the bracket holds the due date and the bullets; by due
    // date the date is already the group, so the bracket names the note instead.
    QTest::newRow("worked example") << "Call\nBob" << false << "3/7/2008"
                                    << ""
                                    << "High"
                                    << "[3/7/2008 " + bullet + bullet + bullet + "] Call Bob"
                                    << "WorkPlansFALSE2008-03-07 0Call Bob"
                                    << "[" + bullet + bullet + bullet + " Work/Plans] - Call Bob"
                                    << "2008-03-07FALSE0WorkPlansCall Bob";
    // No due date gives 9999-01-01, which sorts after the real days, so undated to-dos come last.
    QTest::newRow("low, undated") << "a" << false << ""
                                  << ""
                                  << "low"
                                  << "[" + bullet + "] a"
                                  << "WorkPlansFALSE9999-01-01 2a"
                                  << "[" + bullet + " Work/Plans] - a"
                                  << "9999-01-01FALSE2WorkPlansa";
    // A dash shows no bullets. It gets digit 0 in the note key, the same as High, but 3 in the
    // date key; an empty priority does the same.
    QTest::newRow("dash") << "a" << false << "3/7/2008"
                          << ""
                          << "-"
                          << "[3/7/2008] a"
                          << "WorkPlansFALSE2008-03-07 0a"
                          << "[Work/Plans] - a"
                          << "2008-03-07FALSE3WorkPlansa";
    QTest::newRow("empty priority, undated") << "a" << false << ""
                                             << ""
                                             << ""
                                             << "a"
                                             << "WorkPlansFALSE9999-01-01 0a"
                                             << "[Work/Plans] - a"
                                             << "9999-01-01FALSE3WorkPlansa";
    // The words "no priority" give 3 in both keys. With a date, the bracket by note keeps the
    // space before the absent bullets; without one there is no bracket at all.
    QTest::newRow("no priority, dated") << "a" << false << "3/7/2008"
                                        << ""
                                        << "no priority"
                                        << "[3/7/2008 ] a"
                                        << "WorkPlansFALSE2008-03-07 3a"
                                        << "[Work/Plans] - a"
                                        << "2008-03-07FALSE3WorkPlansa";
    QTest::newRow("no priority, undated") << "a" << false << ""
                                          << ""
                                          << "no priority"
                                          << "a"
                                          << "WorkPlansFALSE9999-01-01 3a"
                                          << "[Work/Plans] - a"
                                          << "9999-01-01FALSE3WorkPlansa";
    // Once a to-do is done, the completed date replaces the due date in the line by note and in
    // both keys: 4/1/2008, not 3/7/2008.
    QTest::newRow("done with a completed date") << "a" << true << "3/7/2008"
                                                << "4/1/2008"
                                                << "MEDIUM"
                                                << "[4/1/2008 " + bullet + bullet + "] a"
                                                << "WorkPlansTRUE2008-04-01 1a"
                                                << "[" + bullet + bullet + " Work/Plans] - a"
                                                << "2008-04-01TRUE1WorkPlansa";
    // The due date is not used in place of a missing completed date, so the key falls back to
    // 9999-01-01.
    QTest::newRow("done without a completed date") << "a" << true << "3/7/2008"
                                                   << ""
                                                   << ""
                                                   << "a"
                                                   << "WorkPlansTRUE9999-01-01 0a"
                                                   << "[Work/Plans] - a"
                                                   << "9999-01-01TRUE3WorkPlansa";
    QTest::newRow("CR LF pair") << "a\r\nb" << false << ""
                                << ""
                                << ""
                                << "a  b"
                                << "WorkPlansFALSE9999-01-01 0a  b"
                                << "[Work/Plans] - a  b"
                                << "9999-01-01FALSE3WorkPlansa  b";
    // A due text that is no date is still printed as it stands, but sorts as undated.
    QTest::newRow("no calendar date") << "a" << false << "13/40/2008"
                                      << ""
                                      << ""
                                      << "[13/40/2008] a"
                                      << "WorkPlansFALSE9999-01-01 0a"
                                      << "[Work/Plans] - a"
                                      << "9999-01-01FALSE3WorkPlansa";
}

void TestToDoPrintAssembly::entries()
{
    QFETCH(QString, text);
    QFETCH(bool, done);
    QFETCH(QString, due);
    QFETCH(QString, completed);
    QFETCH(QString, priority);
    QFETCH(QString, noteLine);
    QFETCH(QString, noteKey);
    QFETCH(QString, dateLine);
    QFETCH(QString, dateKey);
    ToDoObject t;
    t.todoText = text;
    t.status = done;
    t.dueDate = due;
    t.completedDate = completed;
    t.priority = priority;
    const NoteItem n = noteWith(t);

    const ToDoPrintEntry byNote = ToDoPrintAssembly::entryOf(n, t, PrintSettings::ByNote);
    QCOMPARE(byNote.group, QStringLiteral("Work"));
    QCOMPARE(byNote.subGroup, QStringLiteral("Plans"));
    QCOMPARE(byNote.line, noteLine);
    QCOMPARE(byNote.sortKey, noteKey);
    QCOMPARE(byNote.done, done);

    const ToDoPrintEntry byDate = ToDoPrintAssembly::entryOf(n, t, PrintSettings::ByDueDate);
    // The first ten characters of the key are the date as yyyy-MM-dd, which is also the group
    // until prepareForPage() turns it into a heading.
    QCOMPARE(byDate.group, dateKey.left(10));
    QVERIFY(byDate.subGroup.isEmpty());
    QCOMPARE(byDate.line, dateLine);
    QCOMPARE(byDate.sortKey, dateKey);
}

void TestToDoPrintAssembly::notesThatEnter()
{
    ToDoObject t;
    t.todoText = QStringLiteral("x");
    NoteItem empty = noteWith(t, 1);
    empty.ToDos.clear();
    const QList<NoteItem> notes = { noteWith(t, 0), noteWith(t, 1), empty, noteWith(t, 2) };
    // 3 lets in the notes of status 0, 1 and 2 with one entry each; the note without to-dos adds
    // none.
    QCOMPARE(ToDoPrintAssembly::assemble(notes, 3, PrintSettings::ByNote).size(), 3);
    QCOMPARE(ToDoPrintAssembly::assemble(notes, 1, PrintSettings::ByNote).size(), 1);
    QVERIFY(ToDoPrintAssembly::assemble({ empty }, 3, PrintSettings::ByDueDate).isEmpty());
}

void TestToDoPrintAssembly::preparedForThePage()
{
    // The current day is passed in, so the headings do not depend on when the test runs.
    const QDate today(2008, 3, 7);
    QList<ToDoPrintEntry> entries;
    for (const char* key : { "9999-01-01", "2008-03-08", "2008-03-07" }) {
        ToDoPrintEntry e;
        e.group = QString::fromLatin1(key);
        // The key keeps its date after the group is renamed. Sorting by heading would put No Due
        // Date ahead of Today.
        e.sortKey = e.group + QStringLiteral("FALSE3");
        entries.append(e);
    }
    ToDoPrintAssembly::prepareForPage(entries, PrintSettings::ByDueDate, today);
    QCOMPARE(entries.at(0).group, QStringLiteral("Today"));
    QCOMPARE(entries.at(1).group, QStringLiteral("Tomorrow"));
    QCOMPARE(entries.at(2).group, QStringLiteral("No Due Date"));
}

QTEST_GUILESS_MAIN(TestToDoPrintAssembly)
#include "tst_todoprintassembly.moc"
