/*
 * Checks how note records are built, both from the fields of a window and from an existing record
 * that is saved again. The smaller steps come first: display names, the length limit of names,
 * to-do rows and the state summed up from them. Whole records, which combine these steps, follow.
 * FakeNoteWindow supplies the window fields and the to-do rows. Qt Test runs a slot once for each
 * row that its partner ending in _data adds, and the column names there must match those in
 * QFETCH.
 */
#include "core/model/NoteNameLength.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "support/FakeNoteWindow.h"

#include <QTest>

class TestNoteRecordBuilder : public QObject
{
    Q_OBJECT

private:
    // Handed to the builder as the current time, so that the modification date can be compared
    // with a fixed text.
    const QDateTime m_now { QDate(2026, 5, 4), QTime(10, 20, 30) };

private Q_SLOTS:
    // A display name ends at the first line end, which itself turns into a space: "Hello\rWorld"
    // gives "Hello " and "\rWorld" gives a single space. A long line is cut at 75 characters, and
    // an emoji counts as one of them although it takes two UTF-16 units, so the emoji row keeps
    // the emoji and 74 letters.
    void displayName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("two lines") << QStringLiteral("Hello\rWorld") << QStringLiteral("Hello ");
        QTest::newRow("leading line end") << QStringLiteral("\rWorld") << QStringLiteral(" ");
        QTest::newRow("long line") << QString(80, u'a') << QString(75, u'a');
        QTest::newRow("emoji count as one")
            << QString(80, u'a').prepend(QStringLiteral("😀")) << QStringLiteral("😀") + QString(74, u'a');
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    }
    void displayName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(NoteRecordBuilder::displayNameOf(text), name);
    }

    // Names may hold 99 characters, counted by code point and not by UTF-16 unit. That is why 99
    // emoji fit whole although QString reports a size of 198 for them.
    void nameLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("kept");
        const QString emoji = QStringLiteral("😀");
        const QString letters98(98, u'a');
        QTest::newRow("short") << "Budget" << 6 << "Budget";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("98 letters") << letters98 << 98 << letters98;
        QTest::newRow("99 letters: the limit") << letters98 + "a" << 99 << letters98 + "a";
        QTest::newRow("100 letters: one cut") << letters98 + "ab" << 100 << letters98 + "a";
        QTest::newRow("99 emoji, 198 UTF-16 units") << emoji.repeated(99) << 99 << emoji.repeated(99);
        QTest::newRow("100 emoji") << emoji.repeated(100) << 100 << emoji.repeated(99);
        // This name has 98 + 1 + 1 = 100 characters in 101 units. Keeping 99 characters keeps 100
        // units; a cut after 99 units would leave half of the surrogate pair.
        QTest::newRow("a pair at the cut stays whole") << letters98 + emoji + "b" << 100 << letters98 + emoji;
        QTest::newRow("a lone surrogate counts one")
            << letters98 + QChar(0xD800) + "b" << 100 << letters98 + QChar(0xD800);
    }
    void nameLength()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(QString, kept);
        QCOMPARE(NoteNameLength::of(name), length);
        QCOMPARE(NoteNameLength::cut(name), kept);
        // A cut name must measure within the limit by the same count, so cutting it again would
        // change nothing.
        QCOMPARE(NoteNameLength::of(kept), std::min(length, 99));
    }

    // The state is "0" without to-dos, "1" while at least one is open and "2" when all are done.
    // The "all done" row also shows that the done cell is read without regard to case, since
    // "TRUE" has to count for the result to be "2".
    void toDoRows_data()
    {
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<QString>("state");
        QTest::newRow("mixed") << QStringList { "true", "false", "TRUE" } << "1";
        QTest::newRow("all done") << QStringList { "true", "TRUE" } << "2";
        QTest::newRow("none") << QStringList() << "0";
    }
    void toDoRows()
    {
        QFETCH(QStringList, done);
        QFETCH(QString, state);
        QList<QStringList> rows;
        for (const QString& cell : done) {
            rows.append(FakeNoteWindow::row(QStringLiteral("t"), cell, QStringLiteral("-")));
        }
        const QList<ToDoObject> toDos = NoteRecordBuilder::toDosFromRows(rows);
        QCOMPARE(toDos.size(), done.size());
        QCOMPARE(NoteRecordBuilder::toDoStateOf(toDos), state);
    }

    // One to three bullets stand for Low, Medium and High, and "-" is kept as it is. Four bullets
    // match no priority and give an empty text, as an empty cell does.
    void priorities()
    {
        QList<QStringList> rows;
        for (const QString& bullets : QStringList { "-", "•", "••", "•••", "", "••••" }) {
            rows.append(FakeNoteWindow::row(QStringLiteral("t"), QStringLiteral("false"), bullets));
        }
        QStringList got;
        for (const ToDoObject& toDo : NoteRecordBuilder::toDosFromRows(rows)) {
            got.append(toDo.priority);
        }
        // The parentheses are needed because the preprocessor would otherwise take the commas
        // inside the braces as separators of macro arguments.
        QCOMPARE(got, (QStringList { "-", "Low", "Medium", "High", "", "" }));
    }

    void noneStates()
    {
        for (const QString& state : QStringList { "", "0", "-1" }) {
            QVERIFY(NoteRecordBuilder::toDoStateMeansNone(state));
        }
        QVERIFY(!NoteRecordBuilder::toDoStateMeansNone(QStringLiteral("1")));
    }

    // Each input needs some correction on its way into the record. The category has 120 characters
    // and loses the emoji and 20 letters, and status -1 is stored as 0. Each "\n" becomes "\r", so
    // "\r\n" ends up as two "\r", which the search text shows as two spaces. The save counter goes
    // from 4 to 5.
    void fromWindow()
    {
        FakeNoteWindow w;
        w.category = QString(119, u'c') + QStringLiteral("😀");
        w.title = QStringLiteral("a\tb\rc");
        w.text = QStringLiteral("one\r\ntwo\nthree");
        w.status = -1;
        w.keyword = QStringLiteral("kw");
        w.style = "style";
        w.styleString = QStringLiteral("0,3");
        const NoteItem note
            = NoteRecordBuilder::fromWindow(w.fields(), QStringLiteral("2020-01-01 00:00:00"), 4, m_now);
        QCOMPARE(note.Status, 0);
        QCOMPARE(note.Category, QString(99, u'c'));
        QCOMPARE(note.Title, QStringLiteral("a b c"));
        QCOMPARE(note.Note, QStringLiteral("one\r\rtwo\rthree"));
        QCOMPARE(note.CreationDateNum, QStringLiteral("2020-01-01 00:00:00"));
        QCOMPARE(note.ModDateNum, QStringLiteral("2026-05-04 10:20:30"));
        QCOMPARE(note.DisplayCDate, note.DisplayMDate);
        QCOMPARE(note.SaveCtr, 5);
        QCOMPARE(note.Keyword, QStringLiteral("kw"));
        QCOMPARE(note.StyleString, QStringLiteral("0,3"));
        QCOMPARE(note.TextStyleData, QStringLiteral("style"));
        QCOMPARE(note.TextStyleData_OS, QStringLiteral("macos"));
        QCOMPARE(note.Kind, QStringLiteral("Quillmar"));
        QCOMPARE(note.SearchString, QStringLiteral("one  two three"));
        QCOMPARE(note.ToDoState, QStringLiteral("0"));
    }

    // For the main window the text, keyword, style string and to-dos come from the current note,
    // so "preview text" must not reach the record. An empty creation date is filled with the
    // modification date.
    void mainWindowUsesItsCurrentNote()
    {
        FakeNoteWindow w;
        w.kind = NoteFields::Window::Main;
        w.text = QStringLiteral("preview text");
        NoteItem current;
        current.Note = QStringLiteral("current text");
        current.Keyword = QStringLiteral("k");
        current.StyleString = QStringLiteral("0,7");
        ToDoObject open;
        current.ToDos = { open, open };
        w.current = current;
        const NoteItem note = NoteRecordBuilder::fromWindow(w.fields(), QString(), 0, m_now);
        QCOMPARE(note.Note, QStringLiteral("current text"));
        QCOMPARE(note.Keyword, QStringLiteral("k"));
        QCOMPARE(note.StyleString, QStringLiteral("0,7"));
        QCOMPARE(note.ToDos.size(), 2);
        QCOMPARE(note.ToDoState, QStringLiteral("1"));
        QCOMPARE(note.CreationDateNum, note.ModDateNum);
    }

    // Style data is kept from version 64 on and dropped at 63, the last version below that limit.
    void fromRecord_data()
    {
        QTest::addColumn<qint32>("version");
        QTest::addColumn<bool>("saveAsNew");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("toDos");
        QTest::newRow("old file loses style data") << 63 << false << QString() << 1;
        QTest::newRow("style data kept") << 64 << false << QStringLiteral("data") << 1;
        QTest::newRow("save as new drops to-dos") << 200 << true << QStringLiteral("data") << 0;
    }
    void fromRecord()
    {
        QFETCH(qint32, version);
        QFETCH(bool, saveAsNew);
        QFETCH(QString, style);
        QFETCH(int, toDos);
        NoteItem source;
        source.Version = version;
        source.TextStyleData = QStringLiteral("data");
        source.Note = QStringLiteral("Full, Text.");
        source.ModDateNum = QStringLiteral("2001-01-01 00:00:00");
        source.ToDos = { ToDoObject {} };
        // This stale state must not be copied: the builder works it out again from the to-dos that
        // remain, giving "1" for the open one and "0" once they are dropped.
        source.ToDoState = QStringLiteral("-1");
        source.SaveCtr = 7;
        const NoteItem note = NoteRecordBuilder::fromRecord(source, source.SaveCtr, saveAsNew);
        QCOMPARE(note.TextStyleData, style);
        QCOMPARE(note.ToDos.size(), toDos);
        QCOMPARE(note.ToDoState, toDos ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(note.SearchString, QStringLiteral("Full, Text."));
        // Building from a record leaves the modification date alone, even when saving as new,
        // while the counter still goes from 7 to 8.
        QCOMPARE(note.ModDateNum, source.ModDateNum);
        QCOMPARE(note.SaveCtr, 8);
    }
};

// Creates a QCoreApplication only. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestNoteRecordBuilder)
#include "tst_noterecordbuilder.moc"
