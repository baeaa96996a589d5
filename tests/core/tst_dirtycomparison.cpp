#include "core/model/NoteItem.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/ShownNoteState.h"

#include <QTest>

using namespace DirtyComparison;

namespace {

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
    fields.toDoText = toDoTextOfNote(note);
    return fields;
}

} // namespace

class TestDirtyComparison : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decide_data()
    {
        QTest::addColumn<bool>("newNote");
        QTest::addColumn<QString>("field"); // the window field changed
        QTest::addColumn<QString>("value"); // its new value
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("changed"); // ModFieldNames
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("fieldValue");
        QTest::addColumn<int>("expected");

        const QStringList none;
        const QStringList toDos { QStringLiteral("ToDoListBox") };
        // clang-format off
        QTest::newRow("typed and deleted again")       << false << "" << "" << 0 << none << "theNotes" << "" << int(Clear);
        QTest::newRow("a character typed")             << false << "text" << "Agenda!" << 0 << none << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("case only, text")               << false << "text" << "agenda" << 0 << none << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("case only, category")           << false << "category" << "work" << 0 << none << "theCategory" << "" << int(MarkDirty);
        QTest::newRow("case only, title")              << false << "title" << "plans" << 0 << none << "theTitle" << "" << int(MarkDirty);
        QTest::newRow("case only, keyword")            << false << "keyword" << "Project" << 0 << none << "Keyword" << "" << int(MarkDirty);
        QTest::newRow("category emptied")              << false << "category" << "" << 0 << none << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("saved without category, edit")  << false << "no category" << "Agenda!" << 0 << none << "theNotes" << "" << int(MarkDirty);
        QTest::newRow("saved without category, none")  << false << "no category" << "Agenda" << 0 << none << "theNotes" << "" << int(Clear);
        QTest::newRow("flag")                          << false << "flag" << "" << 0 << none << "theFlagged" << "" << int(MarkDirty);
        QTest::newRow("status")                        << false << "status" << "2" << 0 << none << "Status" << "" << int(MarkDirty);
        QTest::newRow("status back to the saved one")  << false << "status" << "1" << 0 << none << "Status" << "" << int(Clear);
        QTest::newRow("attachment added")              << false << "attachments" << "2" << 0 << none << "Attachment" << "" << int(MarkDirty);
        QTest::newRow("encryption")                    << false << "encrypted" << "" << 0 << none << "theEncryption" << "" << int(MarkDirty);
        QTest::newRow("category box's pending text")   << false << "" << "" << 0 << none << "THECATEGORY" << "Home" << int(MarkDirty);
        QTest::newRow("to-dos differ, field new")      << false << "todos" << "falseCall-" << 0 << none << "ToDoListBox" << "" << int(Clear);
        QTest::newRow("to-dos differ, field listed")   << false << "todos" << "falseCall-" << 0 << toDos << "ToDoListBox" << "" << int(MarkDirty);
        QTest::newRow("to-dos differ in case only")    << false << "todos" << "FALSEcall" << 0 << toDos << "ToDoListBox" << "" << int(Clear);
        QTest::newRow("new note, title only")          << true << "category" << "" << 0 << none << "theTitle" << "" << int(Clear);
        QTest::newRow("new note, category and title")  << true << "" << "" << 0 << none << "theTitle" << "" << int(MarkDirty);
        QTest::newRow("new note, title box pending")   << true << "title" << "" << 0 << none << "theTitle" << "Plans" << int(MarkDirty);
        QTest::newRow("mark dirty")                    << false << "" << "" << 1 << none << "" << "" << int(MarkDirty);
        QTest::newRow("clear a changed note")          << false << "text" << "x" << 2 << none << "" << "" << int(Clear);
        QTest::newRow("unknown mode")                  << false << "text" << "x" << 5 << none << "" << "" << -1;
        // clang-format on
    }

    void decide()
    {
        QFETCH(bool, newNote);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, mode);
        QFETCH(QStringList, changed);
        QFETCH(QString, fieldName);
        QFETCH(QString, fieldValue);
        QFETCH(int, expected);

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
        } else if (field == QLatin1String("todos")) {
            window.toDoText = value;
        }
        QCOMPARE(DirtyComparison::decide(mode, window, newNote ? nullptr : &note, changed, fieldName, fieldValue),
                 expected);
    }

    void toDoTexts()
    {
        QStringList row(13);
        row[2] = QStringLiteral("Call");
        row[3] = QStringLiteral("false");
        row[5] = QStringLiteral("-");
        const QStringList empty(13);
        QCOMPARE(toDoTextOfRows({ row, empty }), QStringLiteral("falseCall-"));
        // A to-do without priority shows "-", so the two never agree.
        QVERIFY(toDoTextOfRows({ row }) != toDoTextOfNote(savedNote()));
    }

    void apply_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QStringList>("changed");

        const QStringList fields { QStringLiteral("theNotes") };
        QTest::newRow("mark dirty keeps the changed fields") << int(MarkDirty) << true << true << fields;
        QTest::newRow("clear empties them") << int(Clear) << false << false << QStringList();
        QTest::newRow("nothing") << -1 << false << true << fields;
    }

    void apply()
    {
        QFETCH(int, mode);
        QFETCH(bool, dirty);
        QFETCH(bool, byUser);
        QFETCH(QStringList, changed);
        ShownNoteState state;
        state.KeyDownByUser = true;
        state.ModFieldNames = { QStringLiteral("theNotes") };
        DirtyComparison::apply(mode, state);
        QCOMPARE(state.isNoteDirty, dirty);
        QCOMPARE(state.KeyDownByUser, byUser);
        QCOMPARE(state.ModFieldNames, changed);
    }
};

QTEST_GUILESS_MAIN(TestDirtyComparison)
#include "tst_dirtycomparison.moc"
