/*
 * Checks how a note window decides whether its note has unsaved changes. The saved note and the
 * window's fields are compared by decide(), which answers with a mode, and apply() carries that
 * mode out on the window's state. To-dos take a detour: the saved ones and the window's rows are
 * each turned into one text, and equal texts mean no change. The cases start from a window that
 * agrees with its note and change a single thing, so the answer can be traced to it.
 */
#include "core/model/NoteItem.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"

#include <QTest>

using namespace DirtyComparison;

namespace {

// The values the data rows play against: status 1, one attachment and one to-do. A row that sets
// the status to 1 therefore restores it, and an attachment count of 2 means one was added.
NoteItem savedNote()
{
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Plans");
    note.Note = QStringLiteral("Agenda");
    note.Keyword = QStringLiteral("project");
    note.Status = 1;
    note.AttachmentPaths = { QStringLiteral(":Work:Plans:Attachments:a.txt") };
    ToDoObject toDo;
    toDo.todoText = QStringLiteral("Call");
    note.ToDos = { toDo };
    return note;
}

// The window as it shows the note, unchanged.
Fields fieldsOf(const NoteItem& note)
{
    Fields fields;
    fields.category = note.Category;
    fields.title = note.Title;
    fields.noteText = note.Note;
    fields.keyword = note.Keyword;
    fields.status = note.Status;
    fields.flagged = note.Flag;
    fields.encrypted = note.Encryption;
    fields.attachmentCount = note.AttachmentPaths.size();
    // Built by the same function the to-do comparison uses for the saved side, so the two agree
    // until a case changes one of them.
    fields.toDoText = toDoTextOfNote(note);
    return fields;
}

} // namespace

class TestDirtyComparison : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The columns field and value change the window before the call, whereas fieldName and
    // fieldValue are passed to decide() as the field being reported. The two may name different
    // fields. The expected result is an int because -1 is among the answers.
    void decide_data()
    {
        QTest::addColumn<bool>("newNote");
        QTest::addColumn<QString>("field"); // the window field changed
        QTest::addColumn<QString>("value"); // its new value
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldValue");
        QTest::addColumn<int>("expected");

        // clang-format off
        QTest::newRow("typed and deleted again")       << false << "" << "" << 0 << "theNotes" << "" << int(Clear);
        // Case counts in the texts: the rows below differ from the saved note by one letter's case
        // and are still changes.
        QTest::newRow("a character typed")             << false << "text" << "Agenda!" << 0 << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("case only, text")               << false << "text" << "agenda" << 0 << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("case only, category")           << false << "category" << "work" << 0 << "theCategory" << "" << int(MarkDirty);
        QTest::newRow("case only, title")              << false << "title" << "plans" << 0 << "theTitle" << "" << int(MarkDirty);
        QTest::newRow("case only, keyword")            << false << "keyword" << "Project" << 0 << "Keyword" << "" << int(MarkDirty);
        // The report is about the note text, yet the emptied category is noticed, so more than the
        // reported field is compared.
        QTest::newRow("category emptied")              << false << "category" << "" << 0 << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("saved without category, edit")  << false << "no category" << "Agenda!" << 0 << "theNotes" << "" << int(MarkDirty);
        // The category is empty on both sides here and the text is the saved one. An empty
        // category alone is no change; the row above is dirty because of its text.
        QTest::newRow("saved without category, none")  << false << "no category" << "Agenda" << 0 << "theNotes" << "" << int(Clear);
        QTest::newRow("flag")                          << false << "flag" << "" << 0 << "theFlagged" << "" << int(MarkDirty);
        QTest::newRow("status")                        << false << "status" << "2" << 0 << "Status" << "" << int(MarkDirty);
        // Editing a field and setting it back to the saved value clears the mark, because values
        // are compared and not the fact of an edit.
        QTest::newRow("status back to the saved one")  << false << "status" << "1" << 0 << "Status" << "" << int(Clear);
        QTest::newRow("attachment added")              << false << "attachments" << "2" << 0 << "Attachment" << "" << int(MarkDirty);
        QTest::newRow("encryption")                    << false << "encrypted" << "" << 0 << "theEncryption" << "" << int(MarkDirty);
        // The window's category is still "Work"; the new text arrives only as the reported value
        // and has to be taken instead. The capitals show that the field's name is matched without
        // regard to case.
        QTest::newRow("category box's pending text")   << false << "" << "" << 0 << "THECATEGORY" << "Home" << int(MarkDirty);
        QTest::newRow("to-dos differ")                 << false << "todos" << "other" << 0 << "ToDoListBox" << "" << int(MarkDirty);
        // A to-do edited before, then another field edited and taken back.
        QTest::newRow("to-dos differ, text back")      << false << "todos" << "other" << 0 << "theNotes" << "" << int(MarkDirty);
        // Taking back the status must not clear the note while its to-dos still differ.
        QTest::newRow("to-dos differ, status back")    << false << "todos" << "other" << 0 << "Status" << "" << int(MarkDirty);
        QTest::newRow("to-dos differ in case only")    << false << "todos" << "upper" << 0 << "ToDoListBox" << "" << int(MarkDirty);
        // The to-do texts are equal here. A new order does not show in them, so the separate flag
        // has to keep the note dirty.
        QTest::newRow("to-dos dragged, text back")     << false << "order" << "" << 0 << "theNotes" << "" << int(MarkDirty);
        // A new note has no saved side, so it counts as changed only once it has both a category
        // and a title. A title alone is not enough, although the window has text as well.
        QTest::newRow("new note, title only")          << true << "category" << "" << 0 << "theTitle" << "" << int(Clear);
        QTest::newRow("new note, category and title")  << true << "" << "" << 0 << "theTitle" << "" << int(MarkDirty);
        // The window's title is still empty, but the pending "Plans" completes the pair with the
        // category.
        QTest::newRow("new note, title box pending")   << true << "title" << "" << 0 << "theTitle" << "Plans" << int(MarkDirty);
        // Mode 1 answers dirty although nothing differs, and mode 2 in the next row answers clear
        // although the text differs: neither compares anything.
        QTest::newRow("mark dirty")                    << false << "" << "" << 1 << "" << "" << int(MarkDirty);
        QTest::newRow("clear a changed note")          << false << "text" << "x" << 2 << "" << "" << int(Clear);
        // An unknown mode gives -1, for which apply() leaves the state as it was.
        QTest::newRow("unknown mode")                  << false << "text" << "x" << 5 << "" << "" << -1;
        // clang-format on
    }

    void decide()
    {
        QFETCH(bool, newNote);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, mode);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldValue);
        QFETCH(int, expected);

        // The window is filled before the change below, so everything but the changed field agrees
        // with the note.
        NoteItem note = savedNote();
        Fields window = fieldsOf(note);
        if (field == QLatin1String("text")) {
            window.noteText = value;
        } else if (field == QLatin1String("category")) {
            window.category = value;
        } else if (field == QLatin1String("title")) {
            window.title = value;
        } else if (field == QLatin1String("keyword")) {
            window.keyword = value;
        } else if (field == QLatin1String("no category")) {
            // Cleared on both sides, unlike the plain category case, to stand for a note that was
            // saved without one.
            note.Category.clear();
            window.category.clear();
            window.noteText = value;
        } else if (field == QLatin1String("flag")) {
            window.flagged = true;
        } else if (field == QLatin1String("status")) {
            window.status = value.toInt();
        } else if (field == QLatin1String("attachments")) {
            window.attachmentCount = value.toInt();
        } else if (field == QLatin1String("encrypted")) {
            window.encrypted = true;
        } else if (field == QLatin1String("order")) {
            window.toDoOrderEdited = true;
        } else if (field == QLatin1String("todos")) {
            // Upper case is made from the real to-do text, so nothing but case differs. Any other
            // value replaces the text as a whole.
            window.toDoText = value == QLatin1String("upper") ? window.toDoText.toUpper() : value;
        }
        // A null note is how decide() learns that the note is new.
        QCOMPARE(DirtyComparison::decide(mode, window, newNote ? nullptr : &note, fieldName, fieldValue), expected);
    }

    // The rows a note window fills from a note agree with the note, whatever
    // their order; every field the file keeps, changed in a row, makes them
    // disagree, and so does a calendar chosen and not yet sent.
    void toDoTexts_data()
    {
        QTest::addColumn<int>("column"); // the cell changed in the second row; -1: a row added
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("same");

        using namespace ToDoListCell;
        // clang-format off
        QTest::newRow("as filled")                   << int(Text)      << "Send report"  << true;
        QTest::newRow("text")                        << int(Text)      << "Send reports" << false;
        QTest::newRow("text, case only")             << int(Text)      << "send REPORT"  << false;
        QTest::newRow("done")                        << int(Done)      << "true"         << false;
        QTest::newRow("priority")                    << int(Priority)  << "\u2022\u2022" << false;
        // The note stores the word "High" while the row shows bullets, so the two forms have to be
        // brought together before they are compared. Three bullets are High; the two in the row
        // above are a change.
        QTest::newRow("priority, same")              << int(Priority)  << "\u2022\u2022\u2022" << true;
        QTest::newRow("due date")                    << int(DueDate)   << "3/8/2026"     << false;
        // Dates are compared by the day they name: "3/07/2026" is the saved 3/7/2026, although the
        // texts differ.
        QTest::newRow("due date, typed form")        << int(DueDate)   << "3/07/2026"    << true;
        QTest::newRow("due date removed")            << int(DueDate)   << ""             << false;
        QTest::newRow("completed")                   << int(Completed) << "3/9/2026"     << false;
        QTest::newRow("link")                        << int(Link)      << "NEW2DO work"  << false;
        QTest::newRow("unlinked")                    << int(Link)      << ""             << false;
        QTest::newRow("calendar chosen, unsent")     << int(CalendarName) << "Home"      << false;
        // The mark of an edited cell is no difference by itself. It matters together with a
        // calendar name, as in the row above.
        QTest::newRow("edited and taken back")       << int(Changed)   << "true"         << true;
        // A row without text is left out of the comparison, so an unused blank line at the end of
        // the list does not make the note dirty.
        QTest::newRow("a blank row")                 << -1             << ""             << true;
        QTest::newRow("a row with text")             << -1             << "Call"         << false;
        // clang-format on
    }

    void toDoTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(bool, same);

        NoteItem note = savedNote();
        ToDoObject report;
        report.todoText = QStringLiteral("Send report");
        report.priority = QStringLiteral("High");
        report.dueDate = QStringLiteral("3/7/2026");
        report.iCalUID = QStringLiteral("uid-1");
        report.lastModDate = 3000000000.0;
        note.ToDos.append(report);
        // Sorted by priority, the second to-do comes first.
        QList<QStringList> rows { ToDoListFiller::rowOf(note.ToDos.at(1), 1, note.Path),
                                  ToDoListFiller::rowOf(note.ToDos.at(0), 0, note.Path) };
        if (column < 0) {
            // The cells are created empty, then given the state of an untouched row: not done and
            // a dash for the priority. These two cells alone must not make the row count.
            QStringList added(ToDoListCell::kCount);
            added[ToDoListCell::Text] = value;
            added[ToDoListCell::Done] = QStringLiteral("false");
            added[ToDoListCell::Priority] = QStringLiteral("-");
            rows.append(added);
        } else {
            // Row 0 holds the note's second to-do, "Send report", because the rows stand in sorted
            // order. The data's values are chosen against that to-do.
            rows[0][column] = value;
            if (column == ToDoListCell::CalendarName) {
                // A calendar name counts as unsent only in a row marked as changed;
                // sentCalendarNameIsNoChange() covers the same name without the mark.
                rows[0][ToDoListCell::Changed] = QStringLiteral("true");
            }
        }
        QCOMPARE(toDoTextOfRows(rows) == toDoTextOfNote(note), same);
        // What decides is the same comparison.
        Fields window = fieldsOf(note);
        // Only the to-do text is replaced, so any difference decide() finds below comes from the
        // rows.
        window.toDoText = toDoTextOfRows(rows);
        QCOMPARE(DirtyComparison::decide(Check, window, &note, QStringLiteral("theNotes"), QString()),
                 same ? int(Clear) : int(MarkDirty));
    }

    // A calendar name a sent row still shows is no change.
    void sentCalendarNameIsNoChange()
    {
        NoteItem note = savedNote();
        QStringList row = ToDoListFiller::rowOf(note.ToDos.at(0), 0, note.Path);
        // The row's changed mark stays as rowOf() filled it, so the name is one that has already
        // been sent and must not show up in the text.
        row[ToDoListCell::CalendarName] = QStringLiteral("Home");
        QCOMPARE(toDoTextOfRows({ row }), toDoTextOfNote(note));
    }

    void apply_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QStringList>("changed");

        const QStringList fields { QStringLiteral("theNotes") };
        // The list of changed fields has to survive, since marking the note dirty again must not
        // forget what was edited before.
        QTest::newRow("mark dirty keeps the changed fields") << int(MarkDirty) << true << true << fields;
        QTest::newRow("clear empties them") << int(Clear) << false << false << QStringList();
        // With -1 all parts of the state keep their starting values, including the dirty mark,
        // which is false at the start.
        QTest::newRow("nothing") << -1 << false << true << fields;
    }

    void apply()
    {
        QFETCH(int, mode);
        QFETCH(bool, dirty);
        QFETCH(bool, byUser);
        QFETCH(QStringList, changed);
        ShownNoteState state;
        // The state starts with a key press, a changed field and a new order recorded, so whatever
        // a clear fails to reset would still be seen.
        state.KeyDownByUser = true;
        state.ModFieldNames = { QStringLiteral("theNotes") };
        state.toDoOrderEdited = true;
        DirtyComparison::apply(mode, state);
        // The order flag has to outlive everything but a clear. Losing it earlier would let the
        // next comparison call a reordered list unchanged, because the to-do texts do not show the
        // order.
        QCOMPARE(state.toDoOrderEdited, mode != int(Clear));
        QCOMPARE(state.isNoteDirty, dirty);
        QCOMPARE(state.KeyDownByUser, byUser);
        QCOMPARE(state.ModFieldNames, changed);
    }
};

QTEST_GUILESS_MAIN(TestDirtyComparison)
#include "tst_dirtycomparison.moc"
