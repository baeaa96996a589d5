/*
 * Drives a NoteWindow with simulated typing, key presses and menu commands, then checks the undo
 * history the window keeps for its note text, category and title. Tests open a window through a
 * shared fixture, edit a field, and compare both the recorded step labels and the text that undo
 * and redo bring back. The first entry of a family is a seed holding what the window showed at
 * first, and undo stops there. Focus is put on the field under test before undo where it matters,
 * and windows are closed between tests so no history carries over.
 */
#include "core/text/UndoHistory.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "support/MenuCommandNamed.h"
#include "support/NoteWindowTextFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

namespace {

// The tests lean on its shape: "world" spans positions 6 to 11, the length is 11, and it ends in a
// letter, so a step recorded after typing comes from the typed characters.
const QString s_text = QStringLiteral("Hello world");

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", which supplies its rows. A renamed test therefore needs its data slot renamed too.
class TestNoteWindowUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void seeds();
    void keyRules_data();
    void keyRules();
    void stepsBackAndForth_data();
    void stepsBackAndForth();
    void deletingCaret();
    void anotherNoteIsNeverUndoneInto_data();
    void anotherNoteIsNeverUndoneInto();
    void categoryAndTitle_data();
    void categoryAndTitle();
    void readOnlyTextIsNeverChanged();
    void lockingForgetsTheOpenedTexts();
    void undoKeysLeaveTheDocumentAlone();
    void insertsAreStepsOfTheirOwn_data();
    void insertsAreStepsOfTheirOwn();

private:
    // Opens a note titled "Alpha". The result can be null as far as the tests are concerned, so
    // callers check it with QVERIFY before use.
    NoteWindow* open(const QString& text = s_text) { return m_f->open(NoteWindowTextFixture::note("Alpha", text)); }

    // Created in initTestCase() and kept for the whole run; open() dereferences it, so it must
    // exist before the first test.
    std::unique_ptr<NoteWindowTextFixture> m_f;
};

void TestNoteWindowUndo::initTestCase()
{
    m_f = std::make_unique<NoteWindowTextFixture>();
}

// Qt Test calls this after each test function and each data row, also when a check failed and the
// function returned early, so a window left open by a failure does not reach the next row.
void TestNoteWindowUndo::cleanup()
{
    NoteWindowTextFixture::closeAll();
}

// Checks the seeds by reading the undo stack directly, for a note opened from storage and then for
// a new note in the same window. The order of the families differs between the two.
void TestNoteWindowUndo::seeds()
{
    const QString styles = NoteWindowTextFixture::run(s_text, QStringLiteral("#FF0000"));
    NoteWindow* window = m_f->open(NoteWindowTextFixture::note("Alpha", s_text, styles));
    QVERIFY(window);
    // Held as a reference so that the second half sees the same history after NewNote() has seeded
    // it again.
    const UndoHistory& history = window->undoSteps().history();
    // A shown note: the text with its stored runs, then the category, then the title.
    QStringList names;
    for (const uFamily& family : history.UndoStack()) {
        names << family.name;
        QCOMPARE(family.children.size(), size_t(1));
        // A seed carries no label, unlike the steps recorded by later edits.
        QCOMPARE(family.children.front().Label, QString());
    }
    QCOMPARE(names, QStringList({ "theNotes", "theCategory", "theTitle" }));
    // The stored style runs have to be in the seed as well as the text, or undoing back to it
    // would lose the formatting.
    QCOMPARE(history.undoFamily("theNotes")->children.front().FldCustomStyleData, styles);
    QCOMPARE(history.undoFamily("theTitle")->children.front().FldText, QStringLiteral("Alpha"));

    // A new note in the same window starts again: category, title, then the text.
    window->NewNote(window, QStringLiteral("Home"), QStringLiteral("Fresh"), 0);
    names.clear();
    for (const uFamily& family : history.UndoStack()) {
        names << family.name;
        QCOMPARE(family.children.size(), size_t(1));
    }
    QCOMPARE(names, QStringList({ "theCategory", "theTitle", "theNotes" }));
    QCOMPARE(history.undoFamily("theCategory")->children.front().FldText, QStringLiteral("Home"));
}

// Each row gives the typed text, an optional selection and key, and the step labels expected.
// Steps fall at word and sentence boundaries: "two words" has one space and so one step, while
// "abc" has none.
void TestNoteWindowUndo::keyRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected"); // characters selected at the end before the key
    QTest::addColumn<int>("key"); // 0: none
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("two words") << "two words" << 0 << 0 << QStringList { "Typing" };
    // The full stop, the space and the question mark each end a step, which makes three.
    QTest::newRow("a sentence and a question")
        << "Done. Why?" << 0 << 0 << QStringList { "Typing", "Typing", "Typing" };
    QTest::newRow("a cry") << "Wow!" << 0 << 0 << QStringList { "Typing" };
    QTest::newRow("non-ASCII words") << "caf\u00e9 \u00fcber" << 0 << 0 << QStringList { "Typing" };
    QTest::newRow("letters only") << "abc" << 0 << 0 << QStringList {};
    QTest::newRow("Backspace, nothing selected") << "" << 0 << int(Qt::Key_Backspace) << QStringList {};
    // Replacing a selection of one character counts like a plain Backspace; a step needs at least
    // two selected characters.
    QTest::newRow("Backspace over one character") << "" << 1 << int(Qt::Key_Backspace) << QStringList {};
    QTest::newRow("Backspace over two characters") << "" << 2 << int(Qt::Key_Backspace) << QStringList { "Deleting" };
    QTest::newRow("Return") << "" << 0 << int(Qt::Key_Return) << QStringList { "Return" };
    // The keypad's Enter is a different key code from Return and records no step.
    QTest::newRow("Enter") << "" << 0 << int(Qt::Key_Enter) << QStringList {};
}

// Puts the caret or selection at the end of the text, sends the input, and compares the labels. It
// then looks at the newest entry for the note text to see at which moment it was taken.
void TestNoteWindowUndo::keyRules()
{
    QFETCH(QString, typed);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QStringList, labels);
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    const int end = int(s_text.size());
    // With selected at 2 this selects 9 to 11, the "ld" of "world"; with 0 it only places the
    // caret at the end.
    NoteWindowTextFixture::select(notes, end - selected, end);
    NoteWindowTextFixture::type(notes, typed);
    if (key) {
        QTest::keyClick(notes, Qt::Key(key));
    }
    QCOMPARE(NoteWindowTextFixture::steps(window), labels);
    // The newest entry, or the seed when the row records nothing. Stored text marks a line break
    // with '\r' where the widget gives '\n', hence the replacement below before comparing.
    const QString last = window->undoSteps().history().undoFamily("theNotes")->children.back().FldText;
    // value(0) yields an empty string for rows without labels, where indexing would be out of
    // range.
    if (labels.value(0) == QLatin1String("Deleting")) {
        // Taken before the deletion.
        QCOMPARE(last, s_text);
    } else if (!labels.isEmpty()) {
        // Taken just after the key changed the text.
        QVERIFY(notes->toPlainText().replace('\n', '\r').startsWith(last));
        // The entry may be shorter than the text on screen: after "two words" it ends at "two ",
        // because the letters of "words" have not closed a step. Its last character must be a
        // boundary.
        QVERIFY2(QStringLiteral(" .?!\r").contains(last.back()), qPrintable(last));
    }
}

void TestNoteWindowUndo::stepsBackAndForth_data()
{
    QTest::addColumn<QString>("actions"); // u undo, r redo
    QTest::addColumn<QStringList>("texts"); // after each action
    QTest::addColumn<QList<bool>>("shown"); // each action's result
    // Typing " one two three" closes a step at each space, giving s0, s1 and s2. The full text t
    // has no step of its own, since "three" is not followed by a boundary.
    const QString s0 = s_text + " ";
    const QString s1 = s_text + " one ";
    const QString s2 = s_text + " one two ";
    const QString t = s_text + " one two three";
    QTest::newRow("undo thrice") << "uuu" << QStringList { s2, s1, s0 } << QList<bool> { true, true, true };
    // Redo ends at t, not s2, so the first undo must have kept the unfinished "three". A further
    // redo returns false and leaves t in place.
    QTest::newRow("undo, undo, then redo to the end")
        << "uurrr" << QStringList { s2, s1, s2, t, t } << QList<bool> { true, true, true, true, false };
    // Back at the seed there is nothing left to undo: the caller beeps.
    QTest::newRow("all the way back, the seed stays")
        << "uuuuu" << QStringList { s2, s1, s0, s_text, s_text } << QList<bool> { true, true, true, true, false };
    QTest::newRow("nothing to redo") << "r" << QStringList { t } << QList<bool> { false };
}

void TestNoteWindowUndo::stepsBackAndForth()
{
    QFETCH(QString, actions);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, shown);
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    NoteWindowTextFixture::type(notes, " one two three");
    // Each letter of actions is matched by index with texts and shown, so a row needs as many
    // entries in both as it has letters.
    for (int i = 0; i < actions.size(); ++i) {
        const bool result = actions[i] == 'u' ? window->undoSteps().undo() : window->undoSteps().redo();
        QCOMPARE(result, shown[i]);
        QCOMPARE(notes->toPlainText(), texts[i]);
    }
    // An undone step is the user's edit.
    QVERIFY(window->state().shown.isNoteDirty);
}

// Checks where the caret lands when a deletion is undone and redone: at 11, behind the restored
// "world", then at 6, where it was cut.
void TestNoteWindowUndo::deletingCaret()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 6, 11);
    QTest::keyClick(notes, Qt::Key_Backspace);
    QCOMPARE(notes->toPlainText(), QStringLiteral("Hello "));

    QVERIFY(window->undoSteps().undo());
    QCOMPARE(notes->toPlainText(), s_text);
    // After the restored text.
    QCOMPARE(notes->textCursor().position(), 11);
    QVERIFY(!notes->textCursor().hasSelection());

    QVERIFY(window->undoSteps().redo());
    QCOMPARE(notes->toPlainText(), QStringLiteral("Hello "));
    QCOMPARE(notes->textCursor().position(), 6);
}

void TestNoteWindowUndo::anotherNoteIsNeverUndoneInto_data()
{
    QTest::addColumn<bool>("newNote"); // else another stored note
    QTest::newRow("another note shown") << false;
    QTest::newRow("a new note in the same window") << true;
}

// Leaves steps behind in one note, moves the window to another, and checks that undo cannot bring
// the first note's text into the second.
void TestNoteWindowUndo::anotherNoteIsNeverUndoneInto()
{
    QFETCH(bool, newNote);
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    // The three spaces record three steps, so the four undos below would run through them if they
    // had survived the switch.
    NoteWindowTextFixture::type(notes, " more words here");
    QVERIFY(!NoteWindowTextFixture::steps(window).isEmpty());

    if (newNote) {
        window->NewNote(window, QStringLiteral("Home"), QStringLiteral("Fresh"), 0);
    } else {
        QVERIFY(window->ShowNote(NoteWindowTextFixture::note("Beta", QStringLiteral("Beta's own text"))));
    }
    // What the window shows now is the bottom of every family.
    const QString other = notes->toPlainText();
    if (!newNote) {
        QVERIFY(!other.contains(QStringLiteral("Hello")));
    }
    QVERIFY(NoteWindowTextFixture::focus(window, notes));
    for (int i = 0; i < 4; ++i) {
        window->undoSteps().undo();
        QCOMPARE(notes->toPlainText(), other);
    }
    // Redo may report either result here; what counts is that the text stays as it was.
    QVERIFY(!window->undoSteps().redo() || notes->toPlainText() == other);
}

void TestNoteWindowUndo::categoryAndTitle_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("pick"); // an item picked from the list, else typed
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("title typed") << "theTitle" << false << QStringList {};
    QTest::newRow("category typed") << "theCategory" << false << QStringList {};
    QTest::newRow("category picked") << "theCategory" << true << QStringList { "Typing" };
}

// Typing into the category or title records no labelled step, yet one undo must still return to
// the seed and one redo to the edited text. Picking from the list does record a step.
void TestNoteWindowUndo::categoryAndTitle()
{
    QFETCH(QString, field);
    QFETCH(bool, pick);
    QFETCH(QStringList, labels);
    NoteWindow* window = open();
    QVERIFY(window);
    auto* box = window->findChild<QComboBox*>(field);
    QVERIFY(box);
    const QString before = box->currentText();
    // Undo is expected to act on this box, not the note text, so focus has to be there first; on
    // failure the message shows which field the window thinks has it.
    QVERIFY2(NoteWindowTextFixture::focus(window, box), qPrintable(window->state().HasFocus));
    if (pick) {
        QStringList names { "Home", "Zoo" };
        NoteWindow::PopulateComboBox(*box, names, true, false);
        QTest::keyClick(box, Qt::Key_Down);
    } else {
        box->lineEdit()->selectAll();
        NoteWindowTextFixture::type(box->lineEdit(), QStringLiteral("Renamed"));
    }
    const QString after = box->currentText();
    // Guards the rest of the test: if the key or typing had changed nothing, the undo checks would
    // pass without proving anything.
    QVERIFY(after != before);
    QCOMPARE(NoteWindowTextFixture::steps(window, field), labels);

    QVERIFY(window->undoSteps().undo());
    QCOMPARE(box->currentText(), before);
    // The note text is not touched.
    QCOMPARE(window->controls().theNotes->toPlainText(), s_text);
    QVERIFY(window->undoSteps().redo());
    QCOMPARE(box->currentText(), after);
    // Redo leaves the caret behind the restored text.
    QCOMPARE(box->lineEdit()->cursorPosition(), int(after.size()));
    QVERIFY(!window->undoSteps().redo());
}

void TestNoteWindowUndo::readOnlyTextIsNeverChanged()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    NoteWindowTextFixture::type(notes, " one two");
    const QString typed = notes->toPlainText();
    // Typing set the flag, so it is cleared by hand; the last check then shows that a refused undo
    // does not mark the note as changed.
    window->state().shown.isNoteDirty = false;
    notes->setReadOnly(true);
    QVERIFY(!window->undoSteps().undo());
    QVERIFY(!window->undoSteps().redo());
    QCOMPARE(notes->toPlainText(), typed);
    QVERIFY(!window->state().shown.isNoteDirty);
}

void TestNoteWindowUndo::lockingForgetsTheOpenedTexts()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    NoteWindowTextFixture::type(notes, " secret words");
    // Makes sure there is text in the history before locking, so that the zero below is a real
    // change.
    QVERIFY(window->undoSteps().history().textUnits() > 0);
    // The window shows an encrypted note when the notes lock.
    window->state().shown.CurrentNoteItem->Encryption = true;
    window->lockNotes();
    QVERIFY(window->isEmptiedByLock());
    // The count drops to zero, so the seed goes as well as the typed steps, and undo has nothing
    // to put back into the emptied window.
    QCOMPARE(window->undoSteps().history().textUnits(), qsizetype(0));
    QVERIFY(NoteWindowTextFixture::focus(window, notes));
    QVERIFY(!window->undoSteps().undo());
    QVERIFY(notes->toPlainText().isEmpty());
}

// The window keeps its own history, so the QTextEdit's built-in undo must stay off; otherwise
// Ctrl+Z could be handled by two separate histories.
void TestNoteWindowUndo::undoKeysLeaveTheDocumentAlone()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    QVERIFY(!notes->isUndoRedoEnabled());
    notes->moveCursor(QTextCursor::End);
    NoteWindowTextFixture::type(notes, "abc");
    // The keys go to the Edit menu's items, never to the document's own undo.
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!notes->document()->isUndoAvailable());
    QVERIFY(!notes->document()->isRedoAvailable());
}

// The labels are compared exactly: the two bullet commands share one, while the two stamp commands
// differ.
void TestNoteWindowUndo::insertsAreStepsOfTheirOwn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("label");
    QTest::newRow("bullet") << "TextStylesInsertBullet"
                            << "Insert Bullet";
    QTest::newRow("stamp") << "TextDateTimeStamp"
                           << "Insert Time/Date Stamp";
    QTest::newRow("return and bullet") << "TextInsertReturnBullet"
                                       << "Insert Bullet";
    QTest::newRow("return and stamp") << "TextInsertReturnDateTimeStamp"
                                      << "Insert Time/Date";
}

// An insert is undone by itself, back to the text as it stood.
void TestNoteWindowUndo::insertsAreStepsOfTheirOwn()
{
    QFETCH(QString, command);
    QFETCH(QString, label);
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    QVERIFY(NoteWindowTextFixture::focus(window, notes));
    notes->moveCursor(QTextCursor::End);
    const QString before = notes->toPlainText();

    QVERIFY(window->textTools().handleMenuCommand(commandNamed(command)));

    QVERIFY(notes->toPlainText() != before);
    // Only the newest label is compared, and the single undo after it must remove the whole
    // insert, including the line break in the "Return" variants.
    QCOMPARE(NoteWindowTextFixture::steps(window).last(), label);
    QVERIFY(window->undoSteps().undo());
    QCOMPARE(notes->toPlainText(), before);
}

// Supplies a main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so its moc output has to be included after it.
QTEST_MAIN(TestNoteWindowUndo)
#include "tst_notewindowundo.moc"
