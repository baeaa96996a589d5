/*
 * Exercises note editing in a preview pane by sending key, mouse and menu events to a main window
 * and checking what the user and the saving side would see. Each test works on a freshly built
 * PreviewEditingFixture, so a test's edits stay its own. The fixture's scripted answers and
 * dialogs stand for the outside world: a test sets the answer first, then acts, then reads the
 * recorded calls, notices and questions. A recorded call is a line of text holding the status, the
 * dirty flag and the note text passed on, which lets a test check both the order of calls and
 * their contents. Tests with a matching _data function run once per row of its table.
 */
#include "core/app/ScopedFlag.h"
#include "core/mainwin/BottomBarGeometry.h"
#include "gui/windows/ListedWindow.h"
#include "gui/windows/WindowRegistry.h"
#include "gui/mainwin/PreviewSections.h"
#include "support/PreviewEditingFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCharFormat>

namespace {

using Flush = PreviewSink::FlushResult;

// Compared whole with the shown message, so wording, punctuation and the double spaces after full
// stops must match the pane's own text exactly.
const QString s_noNoteText = QStringLiteral(
    "You can only edit notes in the Preview Pane.  To edit a note, select a row from the Details table.  To create "
    "a new note click the \"New\" button or select \"New Note\" from the \"File\" menu.");
const QString s_loadingText = QStringLiteral("You cannot edit a note while the index is loading.");
const QString s_openText = QStringLiteral("This note is already open.");
const QString s_statusLoadingText
    = QStringLiteral("Changes to the note status cannot be made while the index is loading.");

// A note window as the window list sees one: it shows a note by its path.
class FakeNoteWindow : public QWidget, public ListedWindow
{
public:
    // The path is kept just as it is passed in, and the creation number is taken from the App, so
    // the fixture's App must exist before a fake window is built.
    FakeNoteWindow(App& app, const QString& path)
        : m_path(path)
    {
        WindowCreationOrder = app.TakeWindowCreationNumber();
        setWindowTitle(QStringLiteral("Plans"));
        resize(200, 100);
    }
    Kind listedKind() const override { return Kind::Note; }
    // refusals() passes the note's path in upper case, so the pane finds this window only if its
    // comparison ignores case.
    QString CurrentFilePath() const override { return m_path; }

private:
    QString m_path;
};

// The middle of a bar button under the window's Notes section.
QPoint buttonCentre(const PreviewEditingFixture& f, BottomBarGeometry::Button button)
{
    // The result is used as a position inside f.bar(), so the slot rectangles are taken to be in
    // the bar's coordinates. The canvas width is read at each call, which keeps the point right if
    // the window has been laid out again.
    return BottomBarGeometry::slotRect(button, f.find<QWidget>("NotesCanvas")->width()).center();
}

// Every notice and question shown, in that order.
QStringList messages(const ScriptedDialogs& dialogs)
{
    // Notices are listed before questions whichever came up first. Comparing the list with a
    // single message therefore also proves that nothing else was shown.
    QStringList shown;
    for (const NoticeRequest& notice : dialogs.notices) {
        shown << notice.message;
    }
    for (const ScriptedDialogs::Asked& asked : dialogs.asked) {
        shown << asked.message;
    }
    return shown;
}

} // namespace

// Makes the type usable as a test table column, for addColumn and QFETCH. The macro specialises a
// Qt template, so it must stand outside the anonymous namespace and ahead of the first use.
Q_DECLARE_METATYPE(PreviewSink::FlushResult)
Q_DECLARE_METATYPE(BottomBarGeometry::Button)

class TestPreviewEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs private slots in the order they are declared. A slot whose name ends in _data
    // is not run as a test; it is called to fill the table for the slot of the same name without
    // the suffix, so the two names must stay in step.
    void showOpenOnlyFitsAtTheFirstSize();
    void typingMakesTheNoteDirty();
    void codeMadeChangesLeaveItClean_data();
    void codeMadeChangesLeaveItClean();
    void deactivationKeepsTheEdits();
    void refusals_data();
    void refusals();
    void keysThatEditNothingPass();
    void enterInsertsAParagraphBreak_data();
    void enterInsertsAParagraphBreak();
    void undoAndRedo();
    void textBackAsShownIsNoEdit_data();
    void textBackAsShownIsNoEdit();
    void toDosSectionStaysAsLeft();
    void ctrlTabLeavesTheText_data();
    void ctrlTabLeavesTheText();
    void saveButtonActsOnPressAndReleaseOnIt_data();
    void saveButtonActsOnPressAndReleaseOnIt();
    void pointerOverTheButtons();
    void fileSaveIsTheSaveButton();
    void noSavingSavesNothing();
    void statusClick_data();
    void statusClick();
    void statusUnchangedWritesNothing();
    void statusRefusedWhileLoading();
    void screenshot();
};

// In the window a new user gets, the To-Dos section's "Show Open Only" shows
// its whole caption inside the pane, the sort pop-up beside it.
void TestPreviewEditing::showOpenOnlyFitsAtTheFirstSize()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // A fresh window starts with this section folded, so it has to be opened before its controls
    // have a visible place to measure.
    f.pane->sections().setSectionOpen(f.main->findChild<QToolButton*>(QStringLiteral("ToDoDisclosure")), true);
    const MainWindowControls& c = f.main->controls();
    // Waits with the event loop running, since the geometry read below counts only once the
    // section is shown.
    QTRY_VERIFY(c.ToDoView->isVisible());
    // The controls have different parents, so their positions are mapped to one common ancestor
    // before they are compared.
    const QWidget* content = f.main->centralWidget();
    const QRect box(c.ToDoView->mapTo(content, QPoint(0, 0)), c.ToDoView->size());
    const QRect pane(c.TodoCanvas->mapTo(content, QPoint(0, 0)), c.TodoCanvas->size());
    const QRect sort(c.SortPopup->mapTo(content, QPoint(0, 0)), c.SortPopup->size());
    QVERIFY2(box.width() >= c.ToDoView->sizeHint().width(), qPrintable(QString::number(box.width())));
    // QRect::right() is the last pixel inside, left + width - 1, so equality still fits: a box at
    // 150 that is 50 wide ends at 199, as does a pane at 0 that is 200 wide.
    QVERIFY2(box.right() <= pane.right(), qPrintable(QStringLiteral("%1 > %2").arg(box.right()).arg(pane.right())));
    QVERIFY(sort.right() < box.left());
    QVERIFY(sort.width() >= 90);
    // Every order shows whole in the pop-up, "Status/Priority/Due Date" too.
    QStyleOptionComboBox option;
    // The style works out the room for text from this option. With the frame setting taken from
    // the real pop-up, the field is what remains beside its frame and arrow.
    option.initFrom(c.SortPopup);
    option.rect = c.SortPopup->rect();
    option.frame = c.SortPopup->hasFrame();
    const QRect field
        = c.SortPopup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c.SortPopup);
    // Measures the items one by one in the pop-up's own font; a failure prints the caption that
    // did not fit.
    for (int i = 0; i < c.SortPopup->count(); ++i) {
        const QString caption = c.SortPopup->itemText(i);
        QVERIFY2(c.SortPopup->fontMetrics().horizontalAdvance(caption) <= field.width(), qPrintable(caption));
    }
}

void TestPreviewEditing::typingMakesTheNoteDirty()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    QVERIFY(!f.notes()->isReadOnly());
    // The starting point matters: without it, the checks after typing could pass on a note that
    // was dirty from the outset.
    QVERIFY(!f.dirty() && !f.saveOffered() && !f.itemEnabled("FileSave"));

    QTest::keyClicks(f.notes(), QStringLiteral(" ok"));
    // Sent as text with an unknown key code, so the insertion has to follow the event's text and
    // not its key.
    QTest::sendKeyEvent(QTest::Click, f.notes(), Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral(" ok\u00e9"));
    QVERIFY(f.dirty());
    QVERIFY(f.shown().KeyDownByUser);
    // Four characters were typed, yet the field is named once: further keys must not add it again.
    QCOMPARE(f.shown().ModFieldNames, QStringList { QStringLiteral("theNotes") });
    QVERIFY(f.saveOffered());
    QVERIFY(f.itemEnabled("FileSave"));
    // Typing alone must not reach the saving side; the edits wait for a save, a status click or a
    // flush.
    QVERIFY(f.calls.isEmpty());
}

// The string picks a branch in the test. Its last branch is a plain else, so a new row needs its
// own branch or it will run the font change instead.
void TestPreviewEditing::codeMadeChangesLeaveItClean_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("showing the note again") << "show";
    QTest::newRow("text set under the change guard") << "guarded text";
    QTest::newRow("format change by code") << "format";
    QTest::newRow("widget font by code") << "font";
}

void TestPreviewEditing::codeMadeChangesLeaveItClean()
{
    QFETCH(QString, change);
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    if (change == QLatin1String("show")) {
        QVERIFY(f.pane->showNoteAt(PreviewEditingFixture::s_path));
    } else if (change == QLatin1String("guarded text")) {
        // The flag is up for the length of this block, so the insertion below falls under it and
        // the checks after the block run with it down again. This is the one change here that
        // alters the characters themselves.
        ScopedFlag guard(f.main->KillChangeEvent);
        QTextCursor(f.notes()->document()).insertText(QStringLiteral("marked "));
    } else if (change == QLatin1String("format")) {
        // No guard is used here. QTextDocument reports applied formatting as a content change too,
        // so the pane must tell a change of looks from a change of text.
        QTextCursor all(f.notes()->document());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
    } else {
        QFont font = f.notes()->font();
        font.setPointSize(font.pointSize() + 3);
        f.notes()->setFont(font);
    }
    QVERIFY(!f.notes()->isReadOnly());
    QVERIFY(!f.dirty());
    QVERIFY(!f.shown().KeyDownByUser);
    QVERIFY(f.shown().ModFieldNames.isEmpty());
    QVERIFY(!f.saveOffered());
}

// Losing activation makes the text read-only but must neither drop the edits nor withdraw the
// offer to save them; coming back makes the text editable again.
void TestPreviewEditing::deactivationKeepsTheEdits()
{
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral("x")));
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    // Activation is granted by the window system and arrives later, so the read-only state is
    // checked only after the wait.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(f.notes()->isReadOnly());
    // A re-format by code while the window is inactive changes nothing either.
    QTextCursor all(f.notes()->document());
    all.select(QTextCursor::Document);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    all.mergeCharFormat(italic);
    QVERIFY(f.dirty());
    QVERIFY(f.saveOffered());

    // Quitting flushes the edits whatever the window's state.
    QCOMPARE(f.main->preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst), Flush::NothingToSave);
    // The recorded call is the real proof: the edits were handed over with dirty=true although the
    // text is read-only just now. The answer NothingToSave leaves the note dirty, as the last
    // check confirms.
    QCOMPARE(f.calls.size(), 1);
    QVERIFY2(f.calls.first().startsWith(QLatin1String("flushEdits status=1 dirty=true")), qPrintable(f.calls.first()));

    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    QVERIFY(!f.notes()->isReadOnly());
    QVERIFY(f.dirty());
}

// An empty answer means that a plain notice is expected. A filled one is the scripted reply to a
// question, which the pane asks when the note is open in its own window.
void TestPreviewEditing::refusals_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<std::optional<Answer>>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("no note shown") << "no note" << std::optional<Answer>() << s_noNoteText;
    QTest::newRow("index loading") << "loading" << std::optional<Answer>() << s_loadingText;
    QTest::newRow("open in a note window, Cancel") << "note window" << std::optional(Answer::Cancel) << s_openText;
    QTest::newRow("open in a note window, Show Note") << "note window" << std::optional(Answer::ShowNote) << s_openText;
}

void TestPreviewEditing::refusals()
{
    QFETCH(QString, state);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(QString, message);
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // Declared after the fixture so that it is destroyed first, while the fixture's App still
    // exists.
    std::unique_ptr<FakeNoteWindow> noteWindow;
    if (state == QLatin1String("no note")) {
        QVERIFY(f.pane->ClearPreviewPane());
    } else if (state == QLatin1String("loading")) {
        // The flag and the pane's refresh go together: the state is changed first, then the pane
        // is told to bring its text in line with it.
        f.main->state().isIndexLoading = true;
        f.pane->ManagePreviewPaneAndColors(false, true);
    } else {
        noteWindow = std::make_unique<FakeNoteWindow>(f.app, PreviewEditingFixture::s_path.toUpper());
        noteWindow->show();
        // Puts the main window in front again, so that finding the note window first at the end
        // can only come from the Show Note answer.
        f.app.windowRegistry().bringToFront(f.main.get());
        QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
        f.pane->ManagePreviewPaneAndColors(false, true);
        // Queued before the key is sent, because the question is asked while that key is being
        // handled.
        f.dialogs->answerChoice(answer);
    }
    QVERIFY(f.notes()->isReadOnly());
    f.notes()->setFocus();
    const QString before = f.notes()->toPlainText();

    QTest::keyClick(f.notes(), Qt::Key_A);
    QCOMPARE(messages(*f.dialogs), QStringList { message });
    // Catches the case where the pane refused the key without asking the question the answer was
    // meant for.
    QVERIFY(f.dialogs->allAnswersUsed());
    QCOMPARE(f.notes()->toPlainText(), before);
    // A refused key still counts as a key pressed by the user, but it leaves the note clean: the
    // two flags are separate.
    QVERIFY(f.shown().KeyDownByUser);
    QVERIFY(!f.dirty());
    if (noteWindow) {
        const bool shownFront = f.app.windowRegistry().windows().first() == noteWindow.get();
        // Holds both ways: Show Note must bring the note window to the front, and Cancel must
        // leave it behind.
        QCOMPARE(shownFront, answer == Answer::ShowNote);
    }
}

// With the pane cleared, a key that would edit brings up the refusal notice. Shift alone, a cursor
// key and Ctrl+A change no text, so they must pass without a word.
void TestPreviewEditing::keysThatEditNothingPass()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    QVERIFY(f.pane->ClearPreviewPane());
    f.notes()->setFocus();
    QTest::keyClick(f.notes(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(f.notes(), Qt::Key_Left);
    QTest::keyClick(f.notes(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.dialogs->notices.isEmpty() && f.dialogs->asked.isEmpty());
}

void TestPreviewEditing::enterInsertsAParagraphBreak_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("overSelection");
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Enter over a selection") << int(Qt::Key_Enter) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
}

void TestPreviewEditing::enterInsertsAParagraphBreak()
{
    QFETCH(int, key);
    QFETCH(bool, overSelection);
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral(" ab")));
    // Counted after typing and before the key under test, so the difference is due to that key
    // alone.
    const int blocks = f.notes()->document()->blockCount();
    if (overSelection) {
        // Selects the "b" just typed. Enter then replaces it: "end ab" becomes "end a", a break
        // and "cd", against "end ab", a break and "cd" without the selection. Both add one block.
        QTest::keyClick(f.notes(), Qt::Key_Left, Qt::ShiftModifier);
    }
    QTest::keyClick(f.notes(), Qt::Key(key));
    QTest::keyClicks(f.notes(), QStringLiteral("cd"));

    QCOMPARE(f.notes()->document()->blockCount(), blocks + 1);
    // What the note writer takes: paragraph breaks as CR, one per key.
    const QString saved = QStringLiteral("First line\rSecond line caf\u00e9 = &lt;tag&gt;\tend a")
        + (overSelection ? "" : "b") + QStringLiteral("\rcd");
    // notesText() gives the breaks as CR, where toPlainText() would give line feeds, so the
    // expected text is written with \r.
    QCOMPARE(f.main->notesText(), saved);
    QVERIFY(f.dirty());
}

void TestPreviewEditing::undoAndRedo()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // Always offered; with no step to take they change nothing.
    QVERIFY(f.itemEnabled("EditUndo") && f.itemEnabled("EditRedo"));
    QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.notes(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    QVERIFY(!f.dirty());
    QTest::keyClicks(f.notes(), QStringLiteral("xyz"));
    QVERIFY(f.itemEnabled("EditUndo"));
    // Typing has left no step to redo, so Ctrl+R must leave the text as typed.
    QTest::keyClick(f.notes(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral("xyz"));

    // One Ctrl+Z takes back the whole run "xyz", not just its last letter.
    QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    QVERIFY(f.itemEnabled("EditRedo"));

    // The menu items must act on the same steps as the keys: Redo brings back what Ctrl+Z removed,
    // and Undo takes it away again.
    f.app.menuBar()->findItem(QStringLiteral("EditRedo"))->trigger();
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral("xyz"));
    f.app.menuBar()->findItem(QStringLiteral("EditUndo"))->trigger();
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    // Back to the text as it was shown: nothing is left to save.
    QVERIFY(!f.dirty());

    // Without the focus in the text, or with another note shown, nothing is undone.
    f.find<QWidget>("DetailsTable")->setFocus();
    QVERIFY(f.itemEnabled("EditRedo"));
    f.app.menuBar()->findItem(QStringLiteral("EditRedo"))->trigger();
    // The step holding "xyz" could still be redone, so unchanged text shows that the focus is what
    // held it back.
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    QVERIFY(f.pane->showNoteAt(PreviewEditingFixture::s_path));
    f.notes()->setFocus();
    QVERIFY(f.itemEnabled("EditUndo") && f.itemEnabled("EditRedo"));
    QTest::keyClick(f.notes(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
}

void TestPreviewEditing::textBackAsShownIsNoEdit_data()
{
    QTest::addColumn<QString>("back"); // "undo": Ctrl+Z; "keys": Backspace over what was typed
    QTest::newRow("undone") << "undo";
    QTest::newRow("typed back by hand") << "keys";
}

// Being dirty depends on the text differing from the text as shown, not on how it got there:
// typing back by hand must clear it just as undo does.
void TestPreviewEditing::textBackAsShownIsNoEdit()
{
    QFETCH(QString, back);
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral("xy")));
    QVERIFY(f.dirty() && f.saveOffered());
    if (back == QLatin1String("undo")) {
        QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    } else {
        QTest::keyClick(f.notes(), Qt::Key_Backspace);
        // One of the two typed letters is still there after the first Backspace: "xy" is now "x",
        // so the note still differs. The second Backspace makes it equal.
        QVERIFY(f.dirty());
        QTest::keyClick(f.notes(), Qt::Key_Backspace);
    }
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    QVERIFY(!f.dirty());
    QVERIFY(!f.saveOffered() && !f.itemEnabled("FileSave"));
    QVERIFY(f.shown().ModFieldNames.isEmpty());
    // Leaving the note has nothing to ask about or save.
    QVERIFY(f.pane->showNoteAt(PreviewEditingFixture::s_path));
    // Saving calls are allowed on leaving the note, but none may report edits.
    for (const QString& call : std::as_const(f.calls)) {
        QVERIFY2(call.contains(QLatin1String("dirty=false")), qPrintable(call));
    }
    QVERIFY(f.dialogs->choices.isEmpty());
}

void TestPreviewEditing::toDosSectionStaysAsLeft()
{
    // Copied out of the block because the fixture that holds the setting is gone when it is
    // checked. The block also ends the first App before the second fixture builds its own.
    bool kept = false;
    {
        PreviewEditingFixture f;
        QVERIFY(f.showNote());
        auto* triangle = f.main->findChild<QToolButton*>(QStringLiteral("ToDoDisclosure"));
        QVERIFY(!triangle->isChecked());
        QTest::mouseClick(triangle, Qt::LeftButton);
        QVERIFY(triangle->isChecked());
        QTRY_VERIFY(f.main->controls().ToDoListBox->isVisible());
        kept = f.app.PreviewToDosOpen;
    }
    QVERIFY(kept);
    // The next start reads it from the preferences: the section opens unfolded.
    PreviewEditingFixture again([](AppSettings& settings) { settings.PreviewToDosOpen = true; });
    QVERIFY(again.showNote());
    QVERIFY(again.main->findChild<QToolButton*>(QStringLiteral("ToDoDisclosure"))->isChecked());
    QTRY_VERIFY(again.main->controls().ToDoListBox->isVisible());
    // Folded again, and kept so.
    QTest::mouseClick(again.main->findChild<QToolButton*>(QStringLiteral("ToDoDisclosure")), Qt::LeftButton);
    QVERIFY(!again.app.PreviewToDosOpen);
}

void TestPreviewEditing::ctrlTabLeavesTheText_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestPreviewEditing::ctrlTabLeavesTheText()
{
    QFETCH(int, modifiers);
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // The Shift row sends Key_Tab with both modifiers, not Key_Backtab, so the pane has to
    // recognise it in that form too.
    QTest::keyClick(f.notes(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!f.notes()->hasFocus());
    // The focus must have moved on to another widget, not merely been dropped.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    QVERIFY(!f.dirty());
    QVERIFY(f.dialogs->notices.isEmpty());
    // Tab alone still types a tab.
    f.notes()->setFocus();
    QTest::keyClick(f.notes(), Qt::Key_Tab);
    QVERIFY(f.notes()->hasFocus());
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QLatin1Char('\t'));
}

// A save needs both halves of the click on Save and a note with edits; each other row breaks one
// of these conditions.
void TestPreviewEditing::saveButtonActsOnPressAndReleaseOnIt_data()
{
    using B = BottomBarGeometry::Button;
    QTest::addColumn<bool>("typed");
    QTest::addColumn<B>("pressOn");
    QTest::addColumn<B>("releaseOn");
    QTest::addColumn<bool>("saved");
    QTest::newRow("press and release on Save") << true << B::Save << B::Save << true;
    QTest::newRow("press on New, release on Save") << true << B::New << B::Save << false;
    QTest::newRow("press on Save, release on Print") << true << B::Save << B::Print << false;
    QTest::newRow("press on Print, release on Save") << true << B::Print << B::Save << false;
    QTest::newRow("New drawn disabled") << true << B::New << B::New << false;
    QTest::newRow("Save of a clean note") << false << B::Save << B::Save << false;
}

void TestPreviewEditing::saveButtonActsOnPressAndReleaseOnIt()
{
    QFETCH(bool, typed);
    QFETCH(BottomBarGeometry::Button, pressOn);
    QFETCH(BottomBarGeometry::Button, releaseOn);
    QFETCH(bool, saved);
    PreviewEditingFixture f;
    QVERIFY(typed ? f.showAndType(QStringLiteral("x")) : f.showNote());
    // Confirms that the button is in the state the row assumes, since a press on Save means
    // something different when there is nothing to save.
    QCOMPARE(f.saveOffered(), typed);

    // Press and release are sent separately, so that they can land on different buttons.
    QTest::mousePress(f.bar(), Qt::LeftButton, {}, buttonCentre(f, pressOn));
    QTest::mouseRelease(f.bar(), Qt::LeftButton, {}, buttonCentre(f, releaseOn));
    if (saved) {
        QCOMPARE(f.calls.size(), 1);
        QVERIFY2(f.calls.first().startsWith(QLatin1String("saveNow status=1 dirty=true")), qPrintable(f.calls.first()));
        QVERIFY(!f.saveOffered());
    } else {
        QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join('\n')));
        // A click that does not save must leave the edits as they were, neither lost nor marked as
        // saved.
        QCOMPARE(f.dirty(), typed);
    }
}

void TestPreviewEditing::pointerOverTheButtons()
{
    PreviewEditingFixture f;
    // Sends the move straight to the bar, so the result does not depend on where the real pointer
    // is, and returns the cursor shape the bar chose for that point.
    const auto moveTo = [&f](QPoint at) {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(at), QPointF(f.bar()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(f.bar(), &move);
        return f.bar()->cursor().shape();
    };
    // Every button, also those drawn disabled; nothing between them.
    QCOMPARE(moveTo(buttonCentre(f, BottomBarGeometry::Button::Print)), Qt::PointingHandCursor);
    const QRect edit
        = BottomBarGeometry::slotRect(BottomBarGeometry::Button::Edit, f.find<QWidget>("NotesCanvas")->width());
    // right() is the last pixel inside the rectangle, so one more is the first outside it: a slot
    // at 10 that is 40 wide ends at 49, and 50 is the gap. The corner tested next still belongs to
    // the button.
    QCOMPARE(moveTo(QPoint(edit.right() + 1, edit.center().y())), Qt::ArrowCursor);
    QCOMPARE(moveTo(edit.topRight()), Qt::PointingHandCursor);
}

void TestPreviewEditing::fileSaveIsTheSaveButton()
{
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral("x")));
    // The answer is set before the trigger because the saving side is asked during the call.
    f.saveNowAnswer = Flush::Failed;
    QVERIFY(f.itemEnabled("FileSave"));
    f.app.menuBar()->findItem(QStringLiteral("FileSave"))->trigger();
    QCOMPARE(f.calls.size(), 1);
    QVERIFY(f.calls.first().startsWith(QLatin1String("saveNow status=1 dirty=true")));
    // A failed save keeps the edits and the offer to save them.
    QVERIFY(f.dirty() && f.saveOffered() && f.itemEnabled("FileSave"));

    f.saveNowAnswer = Flush::Saved;
    // The same edits are saved again through the shortcut; the count going from one to two shows
    // that the failure did not block a later try.
    QTest::keyClick(f.notes(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.calls.size(), 2);
    QVERIFY(!f.dirty() && !f.saveOffered() && !f.itemEnabled("FileSave"));
}

// With no saving side set, a save reports NothingToSave and must not mark the edits as saved, or
// they would be lost on leaving the note.
void TestPreviewEditing::noSavingSavesNothing()
{
    PreviewEditingFixture f;
    f.pane->setSaving(nullptr);
    QVERIFY(f.showAndType(QStringLiteral("x")));
    QCOMPARE(f.pane->editing().saveEdits(), Flush::NothingToSave);
    QVERIFY(f.dirty());

    // Nothing was pending and nothing was written: the status goes back.
    QTest::mouseClick(f.radio(0), Qt::LeftButton);
    QVERIFY(f.radio(1)->isChecked());
    QVERIFY(f.dirty());
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral("x"));
}

// "answer" is what taking the edits into the note returns, and "written" is what the status write
// returns, 0 meaning that it did not happen. The status starts at 1 and the click asks for 2, so
// statusAfter tells whether the click held.
void TestPreviewEditing::statusClick_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<Flush>("answer");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("dirtyAfter");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("statusAfter");
    const QString file = PreviewEditingFixture::s_text;
    const QString edited = file + QStringLiteral("x");
    // clang-format off
    QTest::newRow("clean note: written at once")
        << false << Flush::NothingToSave << 1
        << QStringList { "saveStatus status=2 dirty=false text=" + file } << false << file << 2;
    // A clean note has no edits to take, so its scripted answer is not asked for; the 0 from the
    // write alone sends the radio back to 1.
    QTest::newRow("clean note, write refused")
        << false << Flush::NothingToSave << 0
        << QStringList { "saveStatus status=2 dirty=false text=" + file } << false << file << 1;
    QTest::newRow("edits taken into the note, then written")
        << true << Flush::Saved << 1
        << QStringList { "takeEditsIntoNote status=2 dirty=true text=" + edited,
                         "saveStatus status=2 dirty=false text=" + edited } << false << edited << 2;
    // The edits count as clean once taken, hence dirty=false in the second call. When the write
    // then returns 0, the note must turn dirty again and the radio go back to 1, or the typed "x"
    // would look saved.
    QTest::newRow("edits taken, write failed: still to save")
        << true << Flush::Saved << 0
        << QStringList { "takeEditsIntoNote status=2 dirty=true text=" + edited,
                         "saveStatus status=2 dirty=false text=" + edited } << true << edited << 1;
    // Discarding puts the file's text back before the write, so the second call carries that text
    // and not the edited one.
    QTest::newRow("Don't Save: the file's text, the new status")
        << true << Flush::Discarded << 1
        << QStringList { "takeEditsIntoNote status=2 dirty=true text=" + edited,
                         "saveStatus status=2 dirty=false text=" + file } << false << file << 2;
    // The write would succeed if it were reached; the single expected call shows that Cancel stops
    // the click before it.
    QTest::newRow("Cancel: radio back, edits kept")
        << true << Flush::Cancelled << 1
        << QStringList { "takeEditsIntoNote status=2 dirty=true text=" + edited } << true << edited << 1;
    QTest::newRow("failed: radio back, edits kept")
        << true << Flush::Failed << 1
        << QStringList { "takeEditsIntoNote status=2 dirty=true text=" + edited } << true << edited << 1;
    // clang-format on
}

void TestPreviewEditing::statusClick()
{
    QFETCH(bool, typed);
    QFETCH(Flush, answer);
    QFETCH(int, written);
    QFETCH(QStringList, calls);
    QFETCH(bool, dirtyAfter);
    QFETCH(QString, textAfter);
    QFETCH(int, statusAfter);
    PreviewEditingFixture f;
    f.takeEditsAnswer = answer;
    f.saveStatusAnswer = written;
    QVERIFY(typed ? f.showAndType(QStringLiteral("x")) : f.showNote());
    QVERIFY(f.radio(1)->isChecked());

    QTest::mouseClick(f.radio(2), Qt::LeftButton);
    // Compares the whole list, so a missing, extra or swapped call fails, as does a wrong status,
    // flag or text.
    QCOMPARE(f.calls, calls);
    QCOMPARE(f.dirty(), dirtyAfter);
    QCOMPARE(f.notes()->toPlainText(), textAfter);
    QVERIFY(f.radio(statusAfter)->isChecked());
    QCOMPARE(f.main->selectedStatus(), statusAfter);
    QCOMPARE(f.saveOffered(), dirtyAfter);
    // The flag marks a click in progress and must be down again on every way out, the cancelled
    // and failed ones included.
    QVERIFY(!f.main->state().UserActionInStatus);
    QVERIFY(f.dialogs->notices.isEmpty() && f.dialogs->asked.isEmpty());
}

void TestPreviewEditing::statusUnchangedWritesNothing()
{
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral("x")));
    // Status 1 is already chosen, so the click asks for no change and must not touch the pending
    // edits either.
    QTest::mouseClick(f.radio(1), Qt::LeftButton);
    QVERIFY(f.calls.isEmpty());
    QVERIFY(f.radio(1)->isChecked() && f.dirty());
    // A status set by code is no click.
    f.radio(2)->setChecked(true);
    // click() emits the button's clicked signal just as a mouse would, so the pane cannot go by
    // that signal alone to know that the user acted.
    f.radio(0)->click();
    QVERIFY(f.calls.isEmpty());
}

void TestPreviewEditing::statusRefusedWhileLoading()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // The file's bytes are taken before the click, so the last check can show that the refusal
    // left the file itself alone.
    const QByteArray bytes = TestFiles::contents(f.native(PreviewEditingFixture::s_path));
    f.main->state().isIndexLoading = true;
    f.pane->ManagePreviewPaneAndColors(false, true);
    // The buttons are greyed while the index loads; a click still tells why.
    f.pane->TogglePreviewPane(true);

    QTest::mouseClick(f.radio(0), Qt::LeftButton);
    QCOMPARE(f.dialogs->notices.size(), 1);
    QCOMPARE(f.dialogs->notices.first().message, s_statusLoadingText);
    QVERIFY(f.radio(1)->isChecked());
    QVERIFY(f.calls.isEmpty());
    QVERIFY(!f.main->state().UserActionInStatus);
    QCOMPARE(TestFiles::contents(f.native(PreviewEditingFixture::s_path)), bytes);
}

// Writes pictures beside the test program for viewing. They are not compared with anything: the
// test fails if a picture cannot be saved or no save is offered after typing.
void TestPreviewEditing::screenshot()
{
    PreviewEditingFixture f;
    QVERIFY(f.showAndType(QStringLiteral(" and more typed")));
    QVERIFY(f.saveOffered());
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(f.main->grab().save(dir + QStringLiteral("/previewediting-dirty.png")));
    QVERIFY(f.bar()->grab().save(dir + QStringLiteral("/previewediting-bar-dirty.png")));
    // The button is held down while the next picture is taken, to catch its pressed look. The
    // release then completes the click, so the last picture must come after it.
    QTest::mousePress(f.bar(), Qt::LeftButton, {}, buttonCentre(f, BottomBarGeometry::Button::Save));
    QVERIFY(f.bar()->grab().save(dir + QStringLiteral("/previewediting-bar-save-pressed.png")));
    QTest::mouseRelease(f.bar(), Qt::LeftButton, {}, buttonCentre(f, BottomBarGeometry::Button::Save));
    QVERIFY(f.bar()->grab().save(dir + QStringLiteral("/previewediting-bar-saved.png")));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPreviewEditing)
#include "tst_previewediting.moc"
