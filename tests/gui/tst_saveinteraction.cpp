/*
 * Tests what a save does to the note file, to the window that asked for it and to the browser
 * behind it. A fixture supplies real files, an index and a writer, while window, browser and
 * dialogs are fakes that record what happens. The helper save() follows one path throughout: read
 * the browser's context and the window's fields, let the note book save, then apply the outcome to
 * window and browser. Tests set conditions on the fakes first, then compare the outcome, file
 * bytes, window state and the recorded order of browser calls.
 */
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "support/FakeRefreshView.h"
#include "support/NoteBookFixture.h"
#include "support/SaveFixture.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

using Kind = NoteFields::Window;
// Lets the result enum serve as a column of test data. The macro has to stand outside any
// namespace, hence its place before the unnamed one.
Q_DECLARE_METATYPE(SaveOutcome::Result)

namespace {

// Two lines divided by a carriage return. The first is the text the stored notes begin with, so
// the edit differs from them only in the added line.
const QString s_edited = QStringLiteral("Agenda\rmore");

// The result as a code for the tables: 1 saved, 0 refused while the index
// loads, -1 not written.
int resultCode(const SaveOutcome& outcome)
{
    switch (outcome.result) {
    case SaveOutcome::Result::Saved:
        return 1;
    case SaveOutcome::Result::RefusedWhileLoading:
        return 0;
    // Cancelled, Refused and Failed all become -1 here. Tests that need to tell them apart compare
    // the result itself.
    default:
        return -1;
    }
}

} // namespace

class TestSaveInteraction : public QObject
{
    Q_OBJECT

private:
    // Owns the docs folder, the dialogs, the index and the writer. The raw pointers below point
    // into it and are set anew by init(), so they must not be kept beyond one test.
    std::unique_ptr<SaveFixture> m_fx;
    QString m_docs;
    ScriptedDialogs* m_dialogs = nullptr;
    IndexObject* m_index = nullptr;
    NoteSaver* m_writer = nullptr;
    // Built on m_fx and declared after it, so it is destroyed first when the test object goes.
    std::unique_ptr<NoteBookFixture> m_book;
    std::unique_ptr<FakeRefreshView> m_browser;
    // The save's outcome as the browser gets it: the index does not list the
    // saved note (a failed entry, a rebuild), or it did not read back.
    bool m_listedInIndex = true;
    // When false, save() takes the read-back note out of the outcome although the file was
    // written.
    bool m_readsBack = true;

    // A stored path has colons for separators and begins with one, so ":Work:x" becomes "/Work/x"
    // under the docs folder. The copy is needed because replace works in place.
    QString native(const QString& stored) const
    {
        return m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    int noteFileCount() const { return m_fx->noteFileCount(); }

    // Writes a real note file through the writer and returns the record as saved. A second call
    // with the same text does not overwrite the first note but gets a path of its own, which the
    // title clash test uses.
    NoteItem storedNote(const QString& text, int status = 0, bool flagged = false)
    {
        FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), text);
        w.status = status;
        w.flagged = flagged;
        const auto saved = w.saveNewWith(*m_writer);
        if (!saved) {
            // Stops the whole run, because without this note the checks that follow would mean
            // nothing.
            qFatal("the fixture note was not saved: %s", qPrintable(m_writer->errorString()));
        }
        return *saved;
    }

    // A window showing the note (or a new one), with an unsaved edit.
    std::unique_ptr<FakeInteractionWindow> editedWindow(Kind kind, const std::optional<NoteItem>& note)
    {
        auto w = std::make_unique<FakeInteractionWindow>(kind);
        if (note) {
            w->showNote(*note);
        } else {
            // The same category and title as storedNote uses, so new and stored notes are filed
            // alike.
            w->category = QStringLiteral("Work");
            w->title = QStringLiteral("Plans");
        }
        // The first line stays, so an update keeps the note's file name.
        w->text = s_edited;
        // These three marks are what typing leaves behind: the note is dirty, the user pressed a
        // key, and the text is the changed field. Tests read the first and last to see whether a
        // save cleared them.
        w->shown.isNoteDirty = true;
        w->shown.KeyDownByUser = true;
        w->shown.ModFieldNames = { QStringLiteral("theNotes") };
        // Only a main window shares its state with the browser. The pointer goes into the heap
        // object, so returning the unique_ptr keeps it valid, but it ends with the window and must
        // not be used after that.
        if (kind == Kind::Main) {
            m_browser->main = &w->shown;
            m_browser->shown = note ? note->Path : QString();
        }
        return w;
    }

    // A save as a window runs it: its fields read once, the note book's
    // save, then the outcome applied to the window and the browser.
    SaveOutcome save(FakeInteractionWindow& w, int mode, bool dropAttachments = false)
    {
        // Gives the fake browser sight of the window's change guard, so it can note whether the
        // guard was up during a call.
        m_browser->guard = &w.KillChangeEvent;
        // Read before the save, so strip, search text and lock state count as they were when the
        // user asked.
        SaveContext context = BrowserFollow::contextOf(*m_browser);
        context.dropAttachments = dropAttachments;
        m_book->indexLoading = m_browser->loading;
        // The modes in these tests are 0 to ask, 1 to save as new, 2 to update and 3 to duplicate.
        SaveOutcome outcome = m_book->book->save(w.windowFields(), mode, context).save;
        // Takes the entry out after the real save and before the outcome is applied, so the
        // browser side sees a note the index does not know while the file is there as usual.
        if (!m_listedInIndex) {
            outcome.refresh.savedEntry.reset();
            outcome.refresh.mayReplaceRow = false;
        }
        if (!m_readsBack) {
            outcome.readBack.reset();
        }
        // Applied after refusals and failures too. That the window and the browser stay untouched
        // then is part of what is tested.
        applySave(w, outcome, *m_browser);
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        // No cipher: encrypted notes cannot be saved here.
        m_fx = std::make_unique<SaveFixture>(SaveFixture::Cipher::None);
        m_docs = m_fx->docs;
        m_dialogs = &m_fx->dialogs;
        m_index = &m_fx->index;
        m_writer = &m_fx->saver;
        m_book = std::make_unique<NoteBookFixture>(*m_fx);
        m_browser = std::make_unique<FakeRefreshView>();
        m_listedInIndex = true;
        m_readsBack = true;
    }

    // An answer still queued means that an expected question was never asked, and that fails the
    // test.
    void cleanup() { QVERIFY(m_dialogs->allAnswersUsed()); }

    // A note without a file has nothing to update or to copy, so for it update and duplicate both
    // come down to a first save: one file, no duplicate in the outcome, and updated is false.
    void modes_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<bool>("saved"); // the window shows a note with a file
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::optional<Answer>>("answer"); // to the save-as-new question; empty: not asked
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("updated"); // the note's own file took the edit
        QTest::addColumn<int>("files"); // note files afterwards
        QTest::addColumn<bool>("duplicate"); // the outcome's duplicate given

        // clang-format off
        QTest::newRow("note window, ask, update")       << false << true  << 0 << std::optional(Answer::UpdateExisting) << 1  << true  << 1 << false;
        QTest::newRow("note window, ask, as new")       << false << true  << 0 << std::optional(Answer::SaveAsNew)     << 1  << false << 2 << false;
        QTest::newRow("note window, ask, cancel")       << false << true  << 0 << std::optional(Answer::Cancel)          << -1 << false << 1 << false;
        QTest::newRow("note window, ask, never saved")  << false << false << 0 << std::optional<Answer>()                << 1  << false << 1 << false;
        QTest::newRow("note window, as new")            << false << true  << 1 << std::optional<Answer>()                << 1  << false << 2 << false;
        QTest::newRow("note window, update")            << false << true  << 2 << std::optional<Answer>()                << 1  << true  << 1 << false;
        QTest::newRow("note window, update new note")   << false << false << 2 << std::optional<Answer>()                << 1  << false << 1 << false;
        QTest::newRow("note window, duplicate")         << false << true  << 3 << std::optional<Answer>()                << 1  << false << 2 << true;
        QTest::newRow("note window, duplicate new")     << false << false << 3 << std::optional<Answer>()                << 1  << false << 1 << false;
        QTest::newRow("main window, ask, update")       << true  << true  << 0 << std::optional(Answer::UpdateExisting) << 1  << true  << 1 << false;
        QTest::newRow("main window, ask, cancel")       << true  << true  << 0 << std::optional(Answer::Cancel)          << -1 << false << 1 << false;
        QTest::newRow("main window, as new")            << true  << true  << 1 << std::optional<Answer>()                << 1  << false << 2 << false;
        QTest::newRow("main window, update")            << true  << true  << 2 << std::optional<Answer>()                << 1  << true  << 1 << false;
        QTest::newRow("main window, duplicate")         << true  << true  << 3 << std::optional<Answer>()                << 1  << false << 2 << true;
        QTest::newRow("main window, update new note")   << true  << false << 2 << std::optional<Answer>()                << 1  << false << 1 << false;
        // clang-format on
    }

    void modes()
    {
        QFETCH(bool, mainWindow);
        QFETCH(bool, saved);
        QFETCH(int, mode);
        QFETCH(std::optional<Answer>, answer);
        QFETCH(int, code);
        QFETCH(bool, updated);
        QFETCH(int, files);
        QFETCH(bool, duplicate);

        std::optional<NoteItem> note;
        QByteArray before;
        if (saved) {
            note = storedNote(QStringLiteral("Agenda"));
            before = TestFiles::contents(native(note->Path));
        }
        auto w = editedWindow(mainWindow ? Kind::Main : Kind::Note, note);
        // The answer is queued only in rows that expect the question.
        if (answer) {
            m_dialogs->answerChoice(answer);
        }
        const SaveOutcome result = save(*w, mode);

        QCOMPARE(resultCode(result), code);
        QCOMPARE(result.isSaved(), code == 1);
        // When the save did not happen and the note was never stored there must be no file at all,
        // whatever the row says.
        QCOMPARE(noteFileCount(), saved || code == 1 ? files : 0);
        if (saved) {
            // Compares the bytes of the note's own file, so a save that went to a new file leaves
            // this false.
            const bool changed = TestFiles::contents(native(note->Path)) != before;
            QCOMPARE(changed, updated);
        }
        QCOMPARE(result.duplicate.has_value(), duplicate);
        // Only a save clears the dirty state; a note window that made a
        // duplicate still holds its own note's unsaved edits.
        const bool cleanAfter = code == 1 && !(duplicate && !mainWindow);
        QCOMPARE(w->shown.isNoteDirty, !cleanAfter);
        QCOMPARE(w->shown.ModFieldNames.isEmpty(), cleanAfter);
        // Cancelling leaves the window on the note it had and hands that same note back as the
        // outcome's current one.
        if (code != 1) {
            QCOMPARE(result.current, note);
            QCOMPARE(w->shown.CurrentNoteItem, note);
            return;
        }
        if (duplicate) {
            // For a duplicate the outcome keeps the two apart: current is still the window's note
            // as it was, and duplicate is the new record with the edited text.
            QCOMPARE(result.current, note);
            QVERIFY(result.duplicate->Path != note->Path);
            QCOMPARE(result.duplicate->Note, s_edited);
            // A note window goes on showing its note; the duplicate opens in
            // a window of its own.
            if (!mainWindow) {
                QCOMPARE(w->shown.CurrentFilePath, note->Path);
                QCOMPARE(w->openedWindows.size(), 1);
                QCOMPARE(w->openedWindows.first().Path, result.duplicate->Path);
            } else {
                // The main window opens nothing; it moves its preview to the duplicate.
                QCOMPARE(w->shown.CurrentFilePath, result.duplicate->Path);
            }
            return;
        }
        QVERIFY(result.current);
        QCOMPARE(result.current->Note, s_edited);
        QCOMPARE(w->shown.CurrentFilePath, result.current->Path);
        QVERIFY(w->openedWindows.isEmpty());
        // Only note windows are titled after their note here.
        if (!mainWindow) {
            QCOMPARE(w->windowTitle, result.current->DisplayName);
        }
        if (saved && updated) {
            // An update keeps the path and raises the save counter by exactly one; a save as new
            // is not held to this.
            QCOMPARE(result.current->Path, note->Path);
            QCOMPARE(result.current->SaveCtr, note->SaveCtr + 1);
        }
    }

    // A title clash still counts as saved. The other four non-normal conditions each have a result
    // of their own, and none of them carries a written record.
    void outcomes_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<SaveOutcome::Result>("result");
        QTest::addColumn<bool>("written"); // the outcome carries the record written

        using R = SaveOutcome::Result;
        // clang-format off
        QTest::newRow("saved")                  << "normal"      << R::Saved               << true;
        QTest::newRow("title clash")            << "title clash" << R::Saved               << true;
        QTest::newRow("cancelled by the user")  << "cancelled"   << R::Cancelled           << false;
        QTest::newRow("encrypted while locked") << "locked"      << R::Refused             << false;
        QTest::newRow("index loading")          << "loading"     << R::RefusedWhileLoading << false;
        QTest::newRow("write fails")            << "write fails" << R::Failed              << false;
        // clang-format on
    }

    // What the outcome says, and that only a save changes the file and the window.
    void outcomes()
    {
        QFETCH(QString, condition);
        QFETCH(SaveOutcome::Result, result);
        QFETCH(bool, written);

        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        const QByteArray before = TestFiles::contents(native(note.Path));
        // Another note of the same category, title and text: the update must
        // not land on its file.
        std::optional<NoteItem> twin;
        if (condition == QLatin1String("title clash")) {
            twin = storedNote(QStringLiteral("Agenda"));
            // The twin has to lie in a file of its own, or the check that it stays unchanged would
            // say nothing.
            QVERIFY(twin->Path != note.Path);
        }
        const QByteArray twinBefore = twin ? TestFiles::contents(native(twin->Path)) : QByteArray();
        auto w = editedWindow(Kind::Note, note);
        int mode = SaveInteraction::UpdateExisting;
        if (condition == QLatin1String("cancelled")) {
            mode = SaveInteraction::Ask;
            m_dialogs->answerChoice(Answer::Cancel);
        }
        // A locked save takes both halves: a note marked as encrypted and a browser that is not
        // unlocked.
        w->encrypted = condition == QLatin1String("locked");
        m_browser->unlocked = condition != QLatin1String("locked");
        m_browser->loading = condition == QLatin1String("loading");
        // Failures are switched on only now, after the fixture notes were stored with working
        // writes. ops is local to the test and is still alive when the save runs.
        FaultyFileOps ops(m_fx->files);
        if (condition == QLatin1String("write fails")) {
            m_fx->failNoteWrites(ops);
        }

        const SaveOutcome outcome = save(*w, mode);
        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.isSaved(), written);
        QCOMPARE(outcome.saved.has_value(), written);
        // A failed write says why, as the writer told the user.
        QCOMPARE(outcome.message.isEmpty(), result != SaveOutcome::Result::Failed);
        if (result == SaveOutcome::Result::Failed) {
            QVERIFY(!outcome.message.isEmpty());
            QCOMPARE(m_dialogs->notices.size(), 1);
        }
        if (written) {
            QCOMPARE(outcome.saved->Note, s_edited);
            // The update stays on the note's own path even with a twin of the same title and text
            // beside it.
            QCOMPARE(outcome.saved->Path, note.Path);
            QVERIFY(outcome.windowTakesSaved);
            QVERIFY(!w->shown.isNoteDirty);
            if (twin) {
                QCOMPARE(TestFiles::contents(native(twin->Path)), twinBefore);
                QCOMPARE(noteFileCount(), 2);
            }
            return;
        }
        // What cancelled, refused and failed saves have in common: the file keeps its bytes, the
        // window its note and its dirty mark, and the browser gets no call.
        QCOMPARE(TestFiles::contents(native(note.Path)), before);
        QVERIFY(w->shown.isNoteDirty);
        QCOMPARE(w->shown.CurrentNoteItem, note);
        QVERIFY(m_browser->calls.isEmpty());
    }

    // Cancel is enough here, since only the wording of the question is compared.
    void askQuestionText()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Note, note);
        m_dialogs->answerChoice(Answer::Cancel);
        save(*w, SaveInteraction::Ask);
        QCOMPARE(m_dialogs->asked.size(), 1);
        QCOMPARE(m_dialogs->asked.first().message,
                 QStringLiteral("Do you want to save this as a new note or update the existing?"));
    }

    // The two refusals differ in what they hand back. While the index loads the code is 0 and the
    // outcome has no current note; for a locked note the code is -1 and current is still the
    // window's note.
    void refusals_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice"); // empty: none shown
        QTest::addColumn<bool>("keepsNote"); // the outcome's current note is the window's

        QTest::newRow("index loading")
            << "loading" << 0
            << "Notes cannot be saved while the index is still loading.  Wait until the index is finished loading "
               "and save again."
            << false;
        QTest::newRow("encrypted while locked")
            << "locked" << -1
            << "This note cannot be saved because it's encrypted and Quillmar is locked.  Choose File->Lock/Unlock "
               "Encryption"
            << true;
    }

    void refusals()
    {
        QFETCH(QString, why);
        QFETCH(int, code);
        QFETCH(QString, notice);
        QFETCH(bool, keepsNote);

        // The note starts out flagged and gets an attachment row below, so there is something that
        // a refused save could wrongly take away.
        const NoteItem note = storedNote(QStringLiteral("Agenda"), 0, true);
        const QByteArray before = TestFiles::contents(native(note.Path));
        auto w = editedWindow(Kind::Main, note);
        w->attachments = { QStringList { QStringLiteral("a") } };
        m_browser->loading = why == QLatin1String("loading");
        m_browser->unlocked = why != QLatin1String("locked");
        w->encrypted = why == QLatin1String("locked");
        m_browser->status = 1; // the note left the filter: its flag would go

        // The last argument asks for a copy without attachments. Together with the strip status
        // set above, a save that went through would have dropped both the rows and the flag.
        const SaveOutcome result = save(*w, SaveInteraction::SaveAsNewFromMenu, true);
        QCOMPARE(resultCode(result), code);
        QCOMPARE(result.current.has_value(), keepsNote);
        QVERIFY(!result.duplicate);
        QCOMPARE(m_dialogs->notices.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(m_dialogs->notices.first().message, notice);
        }
        QCOMPARE(TestFiles::contents(native(note.Path)), before);
        QCOMPARE(noteFileCount(), 1);
        // Nothing of the window changed: edits, flag and attachment rows stay.
        QVERIFY(w->shown.isNoteDirty);
        QCOMPARE(w->shown.ModFieldNames, QStringList { QStringLiteral("theNotes") });
        QVERIFY(w->flagged);
        QCOMPARE(w->attachments.size(), 1);
        QVERIFY(m_browser->calls.isEmpty());
    }

    // The window's status is 1. The main window's note leaves the filter when the strip shows
    // another status, so strip 0 gives true and strip 1 false; on All (3) and in the to-do view
    // nothing leaves. In the note window rows the changed Status field is what counts, so left is
    // true even with the strip on All.
    void statusLeftFilter_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("stripStatus");
        QTest::addColumn<bool>("toDoView");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<bool>("left"); // the note left the filter
        QTest::addColumn<int>("files");

        // The window's note is flagged and Open; the window shows it Closed.
        // clang-format off
        QTest::newRow("main, strip on Open")          << true  << 2 << 0 << false << ""    << true  << 1;
        QTest::newRow("main, strip on Open, search")  << true  << 2 << 0 << false << "abc" << true  << 1;
        QTest::newRow("main, strip on Closed")        << true  << 2 << 1 << false << ""    << false << 1;
        QTest::newRow("main, strip on All")           << true  << 2 << 3 << false << ""    << false << 1;
        QTest::newRow("main, to-do view")             << true  << 2 << 0 << true  << ""    << false << 1;
        QTest::newRow("note window, update")          << false << 2 << 3 << false << ""    << true  << 1;
        QTest::newRow("note window, save as new")     << false << 1 << 3 << false << ""    << true  << 2;
        QTest::newRow("note window, duplicate")       << false << 3 << 3 << false << ""    << true  << 2;
        // clang-format on
    }

    void statusLeftFilter()
    {
        QFETCH(bool, mainWindow);
        QFETCH(int, mode);
        QFETCH(int, stripStatus);
        QFETCH(bool, toDoView);
        QFETCH(QString, searchText);
        QFETCH(bool, left);
        QFETCH(int, files);

        const NoteItem note = storedNote(QStringLiteral("Agenda"), 0, true);
        auto w = editedWindow(mainWindow ? Kind::Main : Kind::Note, note);
        // The record on disk has status 0, so this is a change the save has to carry.
        w->status = 1;
        // A note window has to name Status among its changed fields; the main window rows do
        // without it.
        if (!mainWindow) {
            w->shown.ModFieldNames << QStringLiteral("Status");
        }
        m_browser->status = stripStatus;
        m_browser->toDo = toDoView;
        m_browser->flag = true;
        m_browser->searchText = searchText;
        m_browser->selectedCategory = QStringLiteral("Home");
        m_browser->selectedTitle = QStringLiteral("List");
        m_browser->focus = QStringLiteral("detailstable");

        const SaveOutcome result = save(*w, mode);
        QCOMPARE(resultCode(result), 1);
        QCOMPARE(noteFileCount(), files);
        // A duplicate is reported apart from the current note, so the record just written sits in
        // a different member for mode 3.
        const NoteItem& written = mode == 3 ? *result.duplicate : *result.current;
        QCOMPARE(written.Status, 1);
        // A note that leaves the filter is saved without its flag, and one that stays keeps it.
        QCOMPARE(written.Flag, !left);
        if (files == 2) {
            QVERIFY(written.Path != note.Path); // a new note, never the old one updated
        }
        QCOMPARE(m_browser->calls.contains(QStringLiteral("NewNote")), left);
        if (!left) {
            return;
        }
        // The table is filled again in the way it was filled before: by a new search when there is
        // a search text, otherwise from the table state.
        const QStringList refill = searchText.isEmpty() ? QStringList { QStringLiteral("SetTableState") }
                                                        : QStringList { QStringLiteral("Search 1 0") };
        // The order matters: the table is refilled first, then the preview is emptied, and the
        // history is brought up to date last.
        QCOMPARE(m_browser->calls,
                 refill + QStringList({ QStringLiteral("NewNote"), QStringLiteral("HistoryUpdate") }));
        // The window's change guard is up while the preview empties, and only then.
        QCOMPARE(m_browser->guardSeen, (QList<bool> { false, true }));
        QVERIFY(!w->KillChangeEvent);
        if (searchText.isEmpty()) {
            const BrowserTableState& state = m_browser->states.first();
            QCOMPARE(state.category, QStringLiteral("Home"));
            QCOMPARE(state.title, QStringLiteral("List"));
            QCOMPARE(state.status, stripStatus);
            QCOMPARE(state.focusName, QStringLiteral("detailstable"));
            QVERIFY(state.isUnlocked);
            // The refill asks for plain notes without the flag restriction although the browser's
            // flag was set to true, and it names no path to select.
            QVERIFY(!state.isToDo);
            QVERIFY(!state.isFlagged);
            QVERIFY(state.path.isEmpty());
        }
        // The note window's title stays as it was.
        QVERIFY(w->windowTitle.isEmpty());
    }

    // Each row gives the complete list of calls in order. A refill comes first unless only a
    // search text is there, then the saved note's row is tried, then sort and scroll positions are
    // put back. The main window takes over the saved note only if its row was found; otherwise the
    // row of the previewed note is selected.
    void refresh_data()
    {
        QTest::addColumn<QString>("browser"); // own, other, search, search text
        QTest::addColumn<QString>("listed"); // details rows: saved, preview, none
        QTest::addColumn<bool>("inIndex");
        QTest::addColumn<int>("detailsScroll");
        QTest::addColumn<QStringList>("calls");

        // The place where storedNote files its note: category, title, then the first line as the
        // name. It must match that helper, or the expected select calls would name another path.
        const QString path = QStringLiteral(":Work:Plans:Agenda.Quillmo");
        const QString other = QStringLiteral(":Home:List:Milk.Quillmo");
        // Column 4 with direction 1 and the scroll positions 2, 1 and 5 repeat what refresh() sets
        // on the fake, so the calls show the old values being restored.
        const QStringList tail { QStringLiteral("sort 4 1"),
                                 QStringLiteral("scroll 0 2"),
                                 QStringLiteral("scroll 1 1"),
                                 QStringLiteral("scroll 2 5") };
        const QStringList end { QStringLiteral("HistoryUpdate") };
        const QStringList install { QStringLiteral("ManageCurrentGlobals 1") };
        const QString select = QStringLiteral("select ") + path;
        const QString selectOther = QStringLiteral("select ") + other;

        QTest::newRow("own category and title")
            << "own"
            << "saved" << true << 5 << QStringList { "SetTableState", select } + tail + install + end;
        QTest::newRow("another selection")
            << "other"
            << "saved" << true << 5 << QStringList { "SetTableState", select } + tail + install + end;
        // A new search fills the lists afresh, so the former category and title are chosen again
        // before the note's row.
        QTest::newRow("search mode") << "search"
                                     << "saved" << true << 5
                                     << QStringList { "Search 1 0", "reselect 0 Home", "reselect 1 List", select }
                + tail + install + end;
        // A search text that is merely typed in does not run a search, and the table is not filled
        // from a state either; only the row is selected.
        QTest::newRow("search text without search mode")
            << "search text"
            << "saved" << true << 5 << QStringList { select } + tail + install + end;
        // Two selections are tried: the saved note's row is not listed, so the previewed note's
        // row is taken and nothing is installed in the main window.
        QTest::newRow("saved row not listed, preview's row shown")
            << "other"
            << "preview" << true << 5 << QStringList { "SetTableState", select, selectOther } + tail + end;
        QTest::newRow("no row listed") << "other"
                                       << "none" << true << 5
                                       << QStringList { "SetTableState", select, selectOther } + tail + end;
        // Without an index entry the saved path is not even tried, although its row is listed.
        QTest::newRow("saved path not in the index")
            << "other"
            << "saved" << false << 5 << QStringList { "SetTableState", selectOther } + tail + end;
        // List 2 has 10 rows and a stored position of 50, so its scroll call is left out while the
        // other two stay.
        QTest::newRow("scroll past the rows kept")
            << "other"
            << "saved" << true << 50
            << QStringList { "SetTableState", select, "sort 4 1", "scroll 0 2", "scroll 1 1" } + install + end;
    }

    // A note window saves; the browser shows another note in the preview.
    void refresh()
    {
        QFETCH(QString, browser);
        QFETCH(QString, listed);
        QFETCH(bool, inIndex);
        QFETCH(int, detailsScroll);
        QFETCH(QStringList, calls);

        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Note, note);
        const QString other = QStringLiteral(":Home:List:Milk.Quillmo");
        FakeRefreshView& b = *m_browser;
        b.shown = other;
        b.searchMode = browser == QLatin1String("search");
        // The prefix test covers both kinds of row: "search" has text and search mode, "search
        // text" has the text alone.
        b.searchText = browser.startsWith(QLatin1String("search")) ? QStringLiteral("abc") : QString();
        // Nothing selected equals the note window's empty preview texts.
        b.selectedCategory = browser == QLatin1String("own") ? QString() : QStringLiteral("Home");
        b.selectedTitle = browser == QLatin1String("own") ? QString() : QStringLiteral("List");
        b.sortedColumn = 4;
        b.direction = 1;
        b.scroll[0] = 2;
        b.scroll[1] = 1;
        b.scroll[2] = detailsScroll;
        b.rows[0] = b.rows[1] = b.rows[2] = 10;
        if (listed == QLatin1String("saved")) {
            // The path is given in capitals, so the row is found only if the comparison ignores
            // case.
            b.detailsPaths = { other, note.Path.toUpper() };
        } else if (listed == QLatin1String("preview")) {
            b.detailsPaths = { other };
        }
        m_listedInIndex = inIndex;

        const SaveOutcome result = save(*w, SaveInteraction::UpdateExisting);
        QCOMPARE(resultCode(result), 1);
        QCOMPARE(b.calls, calls);
        QVERIFY(!w->KillChangeEvent);
        // Each call the browser recorded came with the window's guard up, and the line above shows
        // that it was let down afterwards.
        QVERIFY(!m_browser->guardSeen.contains(false));
        if (browser == QLatin1String("own")) {
            // The lists follow the note's entry as the save filed it.
            QCOMPARE(b.states.first().category, QStringLiteral("Work"));
            QCOMPARE(b.states.first().title, QStringLiteral("Plans"));
        }
        // The note window holds the note as read back, titled after it; the
        // main window holds the note its preview shows.
        QCOMPARE(w->shown.CurrentNoteItem->Note, s_edited);
        QCOMPARE(w->windowTitle, QStringLiteral("Agenda "));
        // The main window's own state is filled only together with this call; in the other rows it
        // must still be empty.
        if (calls.contains(QStringLiteral("ManageCurrentGlobals 1"))) {
            QCOMPARE(b.ownMain.CurrentFilePath, note.Path);
        } else {
            QVERIFY(!b.ownMain.CurrentNoteItem);
        }
    }

    // The browser showed the preview's category and title (case aside): the
    // lists follow the note's index entry, not the earlier selection's text.
    void ownCategoryFromTheMainWindow()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Main, note);
        // Differs from the stored Work and Plans in case only. The refill must count them as the
        // note's own and use the spelling of the index entry.
        m_browser->selectedCategory = QStringLiteral("WORK");
        m_browser->selectedTitle = QStringLiteral("plans");
        m_browser->detailsPaths = { note.Path };
        const SaveOutcome result = save(*w, SaveInteraction::UpdateExisting);
        QCOMPARE(resultCode(result), 1);
        QCOMPARE(m_browser->states.size(), 1);
        QCOMPARE(m_browser->states.first().category, QStringLiteral("Work"));
        QCOMPARE(m_browser->states.first().title, QStringLiteral("Plans"));
        QCOMPARE(w->shown.CurrentFilePath, note.Path);
        QCOMPARE(w->shown.CurrentNoteItem->Note, s_edited);
    }

    void failedReadBackInstallsNothing()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Note, note);
        // Takes effect inside save(), after the file has been written, so the code is still 1
        // while the note to install is missing.
        m_readsBack = false;
        m_browser->detailsPaths = { note.Path };
        const SaveOutcome result = save(*w, SaveInteraction::UpdateExisting);
        QCOMPARE(resultCode(result), 1);
        // The note's row is listed, so the missing read-back is the only thing that keeps the main
        // window from taking the note.
        QVERIFY(!m_browser->calls.contains(QStringLiteral("ManageCurrentGlobals 1")));
        QVERIFY(!m_browser->ownMain.CurrentNoteItem);
        // The window keeps the record the writer returned.
        QCOMPARE(w->shown.CurrentNoteItem, result.current);
    }

    // The three modes that write without asking, so each of them reaches the failing write.
    void writerFailure_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("update") << 2;
        QTest::newRow("save as new") << 1;
        QTest::newRow("duplicate") << 3;
    }

    void writerFailure()
    {
        QFETCH(int, mode);
        const NoteItem note = storedNote(QStringLiteral("Agenda"), 0, true);
        auto w = editedWindow(Kind::Main, note);
        w->attachments = { QStringList { QStringLiteral("a") } };
        m_browser->status = 1; // the note leaves the filter: it would be saved unflagged
        const QByteArray before = TestFiles::contents(native(note.Path));
        FaultyFileOps ops(m_fx->files);
        // Switched on after the note was stored and its bytes were read, so only the save under
        // test fails.
        m_fx->failNoteWrites(ops);
        const SaveOutcome result = save(*w, mode, true);
        QCOMPARE(resultCode(result), -1);
        // After a failed write the outcome names no current note. The window must go on with what
        // it holds and not take over this empty value.
        QVERIFY(!result.current);
        QCOMPARE(m_dialogs->notices.size(), 1); // the writer's own report
        QCOMPARE(TestFiles::contents(native(note.Path)), before);
        // No half-made file stays behind, neither for a save as new nor for a duplicate.
        QCOMPARE(noteFileCount(), 1);
        // The main window stays on its note with its edits, also after a
        // failed save as new.
        QCOMPARE(w->shown.CurrentNoteItem, note);
        QCOMPARE(w->shown.CurrentFilePath, note.Path);
        QVERIFY(w->shown.isNoteDirty);
        QVERIFY(m_browser->calls.isEmpty());
        // The flag and the attachment rows taken away for the save are back.
        QVERIFY(w->flagged);
        QCOMPARE(w->attachments.size(), 1);
    }

    void emptyCurrentPathUsesTheNotesOwn()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Main, note);
        // With the window's path empty, the update has to fall back on the path in its note
        // record. Otherwise it would make a second file and a second index entry, which the last
        // two checks rule out.
        w->shown.CurrentFilePath.clear();
        const SaveOutcome result = save(*w, SaveInteraction::UpdateExisting);
        QCOMPARE(resultCode(result), 1);
        QCOMPARE(result.current->Path, note.Path);
        QCOMPARE(noteFileCount(), 1);
        QCOMPARE(m_index->pathsList(), QStringList { note.Path });
    }

    void duplicateWithoutAttachments()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        auto w = editedWindow(Kind::Main, note);
        // The file lies in the fixture's root folder, so it is not yet an attachment stored with
        // the note.
        const QString file = m_fx->root.filePath(QStringLiteral("outside.txt"));
        QFile outside(file);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("x");
        outside.close();
        // A row has eight cells, of which this test fills three: the name, the file's path and the
        // kind. The others stay empty.
        QStringList row(8);
        row[0] = QStringLiteral("outside.txt");
        row[1] = file;
        row[2] = QStringLiteral("-1"); // a new copy
        w->attachments = { row };
        // For a stored note this mode gives a duplicate. The last argument asks for it to be made
        // without the attachment rows.
        const SaveOutcome result = save(*w, SaveInteraction::SaveAsNewFromMenu, true);
        QCOMPARE(resultCode(result), 1);
        QVERIFY(result.duplicate->AttachmentPaths.isEmpty());
        // The main window now shows the duplicate, so its attachment rows are gone as well. After
        // a failed save they would have come back, as writerFailure checks.
        QVERIFY(w->attachments.isEmpty());
    }
};

// The windows here are fakes without widgets, so the tests run on a plain QCoreApplication and
// need no display.
QTEST_GUILESS_MAIN(TestSaveInteraction)
#include "tst_saveinteraction.moc"
