/*
 * Tests how edits made in the main window's note preview reach the note's file, or stay pending.
 * Each test opens a window with the two notes Alpha and Beta, clicks a row, and edits through key
 * presses or a mouse click as a user would. Questions are answered by scripted dialogs, which also
 * record what was asked and which notices appeared. The outcome is then checked on three sides:
 * the file read back from disk, the preview with its dirty flag, and the browser's rows and
 * selection.
 */
#include "core/storage/NoteStore.h"
#include "core/browser/DetailsColumn.h"
#include "core/files/FileOps.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/storage/IndexWriter.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/WebAddressStyling.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDirIterator>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include <cerrno>

namespace {

// Renames of note files fail as on a disk that has gone bad: every note
// write fails. The index file's writes, which its writer's thread makes when
// it will, go on as before (a failure of theirs would be a notice of its
// own).
class FailingRenames : public FileOps
{
public:
    int rename(const QString& from, const QString& to) override
    {
        // The target name decides, whatever the source file is called. Other renames, those of the
        // index among them, go through to the base class.
        const bool note = to.endsWith(QLatin1String(".Quillmo")) || to.endsWith(QLatin1String(".brevix"));
        // The result is an error number, so EIO reports a failed rename to the caller without
        // touching the disk.
        return note ? EIO : FileOps::rename(from, to);
    }
};

// A new user's start with two Open notes brought in from files, Alpha and
// Beta, and the strip on All with no search.
struct Started : MainWindowStart
{
    // Holds the files that are brought in. Qt removes the folder when the struct is destroyed.
    QTemporaryDir outside;
    // Null until start() has opened the window; it points at the dialogs held by scratch.
    ScriptedDialogs* dialogs = nullptr;

    // Gives false as soon as a step fails, so the tests wrap it in QVERIFY. The window must be
    // open and its loading finished before notes are brought in, and the filter is set after that,
    // so the row count at the end covers both notes.
    bool start()
    {
        if (!openWindow()) {
            return false;
        }
        dialogs = scratch.dialogs;
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            app().Event_OpenDocument(outsideNote(title));
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        // The window has to be active because the preview is read-only while another one is in
        // front, and typed text would then be lost.
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == 2;
    }

    // Makes a note file from the fixture: open, without a flag, and with the given title.
    // QByteArray::replace() does nothing when the text is not found, so these tags must match the
    // fixture to the letter.
    QString outsideNote(const QString& title) const
    {
        QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
        bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
        bytes.replace("<Status>1</Status>", "<Status>0</Status>");
        bytes.replace("<Flag>true</Flag>", "<Flag>false</Flag>");
        const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
        TestFiles::write(path, bytes);
        return path;
    }

    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    SpellCheckEditField* notes() const { return main->controls().theNotes; }
    ShownNoteState& shown() const { return *main->shownNote(); }
    QString shownTitle() const { return main->controls().theTitleDisplay->text(); }

    // Gives -1 when no row has the title. pathOf() and show() pass the row on as it is, so they
    // are to be used while the note is listed.
    int rowOf(const QString& title) const
    {
        return int(BrowserClicks::rowsOf(details(), DetailsColumn::Title).indexOf(title));
    }
    QString pathOf(const QString& title) const
    {
        return main->browserPane()->detailsModel()->cellText(rowOf(title), DetailsColumn::Path);
    }
    // Empty unless exactly one row is selected, so comparing it with a title also proves that no
    // second row is selected.
    QString selectedTitle() const
    {
        const QModelIndexList rows = details()->selectionModel()->selectedRows();
        return rows.size() == 1
            ? main->browserPane()->detailsModel()->cellText(rows.first().row(), DetailsColumn::Title)
            : QString();
    }
    // A real click and not a call to load the note, so leaving an edited note takes the same way
    // as it does for a user and brings up the question.
    void show(const QString& title) const { BrowserClicks::clickRow(details(), rowOf(title)); }

    // Types at the end of the note text, as a user does.
    void typeAtEnd(const QString& text) const
    {
        notes()->setFocus();
        // textCursor() returns a copy; the move has no effect on the field until setTextCursor()
        // hands it back.
        QTextCursor caret = notes()->textCursor();
        caret.movePosition(QTextCursor::End);
        notes()->setTextCursor(caret);
        QTest::keyClicks(notes(), text);
    }

    // Reads the note from disk again on every call, so it shows what was really written and not
    // what the window remembers. A file that can't be read comes back as an empty note.
    NoteItem stored(const QString& storedPath) const
    {
        // A set of dialogs of its own keeps anything the reader reports out of the records that
        // the tests check.
        ScriptedDialogs quiet;
        return NoteFileReader(app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(storedPath).value_or(NoteItem());
    }
    // Refreshes the menu first, so that isEnabled() tells the state at this moment. The tests
    // therefore call this anew each time instead of keeping the action.
    QAction* fileSave() const
    {
        app().menuBar()->refreshEnabling();
        return app().menuBar()->findItem(QStringLiteral("FileSave"));
    }
};

// Shared by the tests for leaving a note and for quitting, which must both ask in these exact
// words, double space included.
const QString kQuestion
    = QStringLiteral("Changes were made to the note in the Main Window.  Do you want to save them?");

} // namespace

class TestPreviewSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leavingAnEditedNoteAsks_data();
    void leavingAnEditedNoteAsks();
    void fileSaveWritesThePendingText();
    void aSaveKeepsTheNotesAttachments();
    void aFailedSaveKeepsTheEdits();
    void statusButtonWritesTheStatus_data();
    void statusButtonWritesTheStatus();
    void quittingAsksEvenWhenInactive();
    void aSaveUnderlinesWebAddresses();
};

// Save and Don't Save both move on to Beta with nothing pending and differ in what the file holds;
// Cancel writes nothing and stays on Alpha with the edits still there.
void TestPreviewSaving::leavingAnEditedNoteAsks_data()
{
    QTest::addColumn<std::optional<Answer>>("answer"); // empty: Cancel
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<bool>("dirtyAfter");

    QTest::newRow("Save") << std::optional(Answer::Save) << true << QStringLiteral("Beta") << false;
    QTest::newRow("Don't Save") << std::optional(Answer::DontSave) << false << QStringLiteral("Beta") << false;
    QTest::newRow("Cancel") << std::optional<Answer>() << false << QStringLiteral("Alpha") << true;
}

void TestPreviewSaving::leavingAnEditedNoteAsks()
{
    QFETCH(std::optional<Answer>, answer);
    QFETCH(bool, written);
    QFETCH(QString, shownAfter);
    QFETCH(bool, dirtyAfter);

    Started s;
    QVERIFY(s.start());
    s.show(QStringLiteral("Alpha"));
    QCOMPARE(s.shownTitle(), QStringLiteral("Alpha"));
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    // Read before typing, so that it can serve as the expected text both for a refused save and,
    // with the typed words added, for one that was made.
    const QString before = s.stored(alpha).Note;
    s.typeAtEnd(QStringLiteral(" and more"));
    QVERIFY(s.shown().isNoteDirty);

    // Must be queued before the click on Beta, which is what raises the question.
    s.dialogs->answerChoice(answer);
    s.show(QStringLiteral("Beta"));

    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(s.dialogs->asked.last().message, kQuestion);
    QCOMPARE(s.stored(alpha).Note, written ? before + QStringLiteral(" and more") : before);
    QCOMPARE(s.shownTitle(), shownAfter);
    // The click has gone to Beta's row, so after Cancel the selection must be back on Alpha to
    // agree with the pane.
    QCOMPARE(s.selectedTitle(), shownAfter);
    QCOMPARE(s.shown().isNoteDirty, dirtyAfter);
    // Kept edits stay in the pane; otherwise the pane shows the other note as stored.
    QCOMPARE(s.notes()->toPlainText().endsWith(QStringLiteral(" and more")), dirtyAfter);
    QVERIFY(s.dialogs->notices.isEmpty());
}

void TestPreviewSaving::fileSaveWritesThePendingText()
{
    Started s;
    QVERIFY(s.start());
    s.show(QStringLiteral("Beta"));
    const QString beta = s.pathOf(QStringLiteral("Beta"));
    // Showing a note is no edit, so there is nothing to save yet; one typed character is enough to
    // change that.
    QVERIFY(!s.fileSave()->isEnabled());
    s.typeAtEnd(QStringLiteral("!"));
    QVERIFY(s.fileSave()->isEnabled());

    s.fileSave()->trigger();

    QVERIFY(s.dialogs->asked.isEmpty());
    // The fixture's text ends in "end", so the typed mark must directly follow it.
    QVERIFY(s.stored(beta).Note.endsWith(QStringLiteral("end!")));
    QVERIFY(!s.shown().isNoteDirty);
    QVERIFY(!s.fileSave()->isEnabled());
    // The browser follows the saved note: its row is selected and it is shown.
    QCOMPARE(s.selectedTitle(), QStringLiteral("Beta"));
    QCOMPARE(s.shownTitle(), QStringLiteral("Beta"));
    // The save goes to the file the note came from. Together with the row count below, this shows
    // that no second copy was made.
    QCOMPARE(s.shown().CurrentFilePath, beta);
    QCOMPARE(s.details()->model()->rowCount(), 2);
}

// The preview's save stores the attachment rows it shows: a note saved there
// still names its attachments, and they stay where they were.
void TestPreviewSaving::aSaveKeepsTheNotesAttachments()
{
    Started s;
    QVERIFY(s.start());
    const QString beta = s.pathOf(QStringLiteral("Beta"));
    // Everything before the last colon: ":Home:Beta.Quillmo" would give ":Home".
    const QString folder = beta.left(beta.lastIndexOf(QLatin1Char(':')));
    const QString native = s.app().QuillmarDocsPath + QString(beta).replace(QLatin1Char(':'), QLatin1Char('/'));
    const QString attachment = QFileInfo(native).path() + QStringLiteral("/Attachments/plan.txt");
    TestFiles::write(attachment, "the plan");
    QByteArray bytes = TestFiles::contents(native);
    const QByteArray block = "<Attachments><AttPath>" + folder.toUtf8()
        + ":Attachments:plan.txt</AttPath><AttPathKind>0</AttPathKind><AttFlag></AttFlag></Attachments>";
    // Both empty tags must be there in this form, or the replacements below would silently leave
    // the file without an attachment.
    QVERIFY(bytes.contains("<Attachments/>") && bytes.contains("<AttachmentNames></AttachmentNames>"));
    bytes.replace("<Attachments/>", block)
        .replace("<AttachmentNames></AttachmentNames>", "<AttachmentNames>plan.txt</AttachmentNames>");
    TestFiles::write(native, bytes);
    // Makes sure the reader accepts the file changed by hand, so that a later failure can be laid
    // on the save.
    QCOMPARE(s.stored(beta).AttachmentNames, QStringLiteral("plan.txt"));

    // Going to Alpha and back makes the window load Beta from the changed file; the row count
    // below confirms that the attachment has arrived.
    s.show(QStringLiteral("Alpha"));
    s.show(QStringLiteral("Beta"));
    QCOMPARE(s.main->attachmentRows().size(), 1);
    s.typeAtEnd(QStringLiteral("!"));
    s.fileSave()->trigger();

    QVERIFY(s.dialogs->asked.isEmpty());
    const NoteItem saved = s.stored(beta);
    QVERIFY(saved.Note.endsWith(QStringLiteral("end!")));
    QCOMPARE(saved.AttachmentNames, QStringLiteral("plan.txt"));
    QCOMPARE(saved.AttachmentPaths, QStringList { folder + QStringLiteral(":Attachments:plan.txt") });
    QCOMPARE(TestFiles::contents(attachment), QByteArray("the plan"));
}

void TestPreviewSaving::aFailedSaveKeepsTheEdits()
{
    Started s;
    QVERIFY(s.start());
    s.show(QStringLiteral("Alpha"));
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    s.typeAtEnd(QStringLiteral(" lost?"));
    // Only the save meets the failing disk, not the index writes of the start.
    QVERIFY(s.app().noteStore().waitForIndexWrites());
    {
        // The block bounds the life of the failing operations. They are unplugged before it ends,
        // so nothing is left pointing at a destroyed object.
        FailingRenames failing;
        s.scratch.files->plug(&failing);
        s.fileSave()->trigger();
        s.scratch.files->plug(nullptr);
    }
    // Exactly one notice is expected. If there are two, the second one's text is printed; value(1)
    // gives an empty notice instead of failing when there are fewer.
    QVERIFY2(s.dialogs->notices.size() == 1, qPrintable(s.dialogs->notices.value(1).message));
    QVERIFY(s.shown().isNoteDirty);
    QVERIFY(s.notes()->toPlainText().endsWith(QStringLiteral(" lost?")));
    QVERIFY(!s.stored(alpha).Note.endsWith(QStringLiteral(" lost?")));
    // Once the disk works again, the same edits save.
    s.fileSave()->trigger();
    QVERIFY(s.stored(alpha).Note.endsWith(QStringLiteral(" lost?")));
    QVERIFY(!s.shown().isNoteDirty);
}

// Status 3 on the strip shows both notes and 0 the open ones, so closing Alpha leaves two rows in
// the first case and one in the second.
void TestPreviewSaving::statusButtonWritesTheStatus_data()
{
    QTest::addColumn<int>("stripStatus");
    QTest::addColumn<bool>("stillShown");
    QTest::addColumn<int>("rowsAfter");

    QTest::newRow("strip on All: the note stays") << 3 << true << 2;
    QTest::newRow("strip on Open: the note leaves the lists") << 0 << false << 1;
}

void TestPreviewSaving::statusButtonWritesTheStatus()
{
    QFETCH(int, stripStatus);
    QFETCH(bool, stillShown);
    QFETCH(int, rowsAfter);

    Started s;
    QVERIFY(s.start());
    BrowserTableState state;
    state.status = stripStatus;
    s.main->browser().SetTableState(state);
    s.show(QStringLiteral("Alpha"));
    // Read before the click, because with the strip on Open the row is gone afterwards and there
    // would be nothing to look the path up from.
    const QString alpha = s.pathOf(QStringLiteral("Alpha"));
    QRadioButton* closed = s.main->controls().theStatus1;
    QVERIFY(closed->isEnabled());

    // The click alone writes the status: no File Save follows, no question is asked and the note
    // is left clean.
    QTest::mouseClick(closed, Qt::LeftButton);

    QVERIFY(s.dialogs->asked.isEmpty());
    QCOMPARE(s.stored(alpha).Status, 1);
    QCOMPARE(s.details()->model()->rowCount(), rowsAfter);
    // When the note leaves the list the preview is emptied too, and it does not move on to Beta.
    QCOMPARE(s.shownTitle(), stillShown ? QStringLiteral("Alpha") : QString());
    QCOMPARE(s.shown().CurrentFilePath, stillShown ? alpha : QString());
    QVERIFY(!s.shown().isNoteDirty);
}

void TestPreviewSaving::quittingAsksEvenWhenInactive()
{
    Started s;
    QVERIFY(s.start());
    s.show(QStringLiteral("Alpha"));
    s.typeAtEnd(QStringLiteral(" kept"));
    // Another window in front makes the preview read-only; the edits still count.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Confirms that the window really is in the state this test is about before it tries to quit.
    QVERIFY(s.notes()->isReadOnly());

    // No value stands for Cancel, as in the table of leavingAnEditedNoteAsks(). Cancel must stop
    // the quit, so the window stays visible and the edits stay pending.
    s.dialogs->answer(ScriptedDialogs::Kind::Choice, std::nullopt);
    s.app().quit();

    QCOMPARE(s.dialogs->asked.size(), 1);
    QCOMPARE(s.dialogs->asked.first().message, kQuestion);
    QVERIFY(s.main->isVisible());
    QVERIFY(s.shown().isNoteDirty);
    QVERIFY(s.notes()->toPlainText().endsWith(QStringLiteral(" kept")));
}

// Saving underlines the web addresses of the note text in blue; that is no
// edit of the user's, so the saved note stays clean.
void TestPreviewSaving::aSaveUnderlinesWebAddresses()
{
    Started s;
    QVERIFY(s.start());
    s.show(QStringLiteral("Beta"));
    const QString beta = s.pathOf(QStringLiteral("Beta"));
    s.typeAtEnd(QStringLiteral(" see http://x.y/z ok"));
    s.fileSave()->trigger();

    QVERIFY(s.dialogs->asked.isEmpty());
    QVERIFY(!s.shown().isNoteDirty);
    // Collects the addresses as numbers in a flat list; the first two are used below as the start
    // and the length of the first address.
    const QList<int> found = FormatURLs(WebAddressMode::Collect, *s.notes());
    QCOMPARE(found.size(), 4);
    for (int i = 0; i < found.at(1); ++i) {
        QTextCursor at(s.notes()->document());
        // QTextCursor::charFormat() describes the character before the cursor, hence the added 1:
        // with a start of 20, position 21 reads the character at index 20.
        at.setPosition(found.at(0) + i + 1);
        QVERIFY(at.charFormat().fontUnderline());
        QCOMPARE(at.charFormat().foreground().color(), QColor(0, 0, 205));
    }
    QTextCursor after(s.notes()->document());
    // With a start of 20 and a length of 12 the address covers indexes 20 to 31, and position 34
    // reads index 33, the second character past it. The underline must have ended by then.
    after.setPosition(found.at(0) + found.at(1) + 2);
    QVERIFY(!after.charFormat().fontUnderline());
    // The styles went into the file with the text.
    QCOMPARE(s.stored(beta).StyleString, s.main->styleStringOfText());
    // The underlining changes the format and not the characters, so the stored text still ends
    // just as it was typed.
    QVERIFY(s.stored(beta).Note.endsWith(QStringLiteral("http://x.y/z ok")));
}

QTEST_MAIN(TestPreviewSaving)
#include "tst_previewsaving.moc"
