/*
 * Tests what becomes of an edit in the main window's preview pane when it is flushed: saved to the
 * note's file, taken into the note in memory only, dropped, or kept after a cancel or a failure.
 * Before each test, init() builds a fresh notes folder with a real writer and note book, and puts
 * fakes in place of the window, the browser and the dialogs. A test then sets up the shown note,
 * scripts the user's answer and calls flush(), which lets the note book decide and applies the
 * step it returns to the fake window. The checks compare the result, the dirty flags, the current
 * note, the pane's text and the bytes on disk.
 */
#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/MainWindowNoteSaver.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/EncryptedFields.h"
#include "support/FakeRefreshView.h"
#include "support/NoteBookFixture.h"
#include "support/SaveFixture.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

using FlushResult = PreviewSink::FlushResult;
// Lets the test tables carry this type through addColumn and QFETCH, which store values in a
// QVariant. The macro has to stand at global scope, hence the alias out here.
Q_DECLARE_METATYPE(FlushResult)
using FlushMode = PreviewSink::FlushMode;
Q_DECLARE_METATYPE(FlushMode)

// The main window's side of a flush, as MainWindowSaving applies the note
// book's outcome: the preview is the fake window's text, the browser a
// FakeRefreshView, and the note book the real one over a temporary notes
// folder.
class FakePreview
{
public:
    using Step = FlushOutcome::Step;

    // Keeps references only, so the window, browser and note book must outlive this object. init()
    // builds it last for that reason.
    FakePreview(FakeInteractionWindow& window, FakeRefreshView& browser, NoteBookFixture& book)
        : m_window(window)
        , m_browser(browser)
        , m_book(book)
    {
    }

    // Stored paths that count as open in a window of their own. state() looks the browser's shown
    // path up in here.
    QStringList openInNoteWindows;
    // Copied into each state; it keeps its value between flushes until someone sets it again.
    bool force = false;
    QList<int> modes; // of each save the flush ran

    // Builds the snapshot the note book decides on. The note and its flags come from the window,
    // but the path comes from the browser, so a test has to set both to the same note.
    FlushState state() const
    {
        FlushState state;
        state.shown = m_window.shown;
        state.panePath = m_browser.shown;
        state.openInNoteWindow = openInNoteWindows.contains(state.panePath);
        state.force = force;
        return state;
    }

    // Plays the main window's part: takes a snapshot, lets the note book ask and save as needed,
    // then carries out the one step it returns. The result is passed on unchanged, whatever the
    // step did to the window.
    FlushResult flush(FlushMode mode)
    {
        const FlushState preview = state();
        // The window's fields are read only when the snapshot has edits to save; otherwise the
        // note book gets default fields.
        const NoteFields fields = NoteBook::hasEditsToSave(preview) ? m_window.windowFields() : NoteFields();
        // The browser's flag is the single source for loading, so a test sets it there and the
        // note book sees the same value.
        m_book.indexLoading = m_browser.loading;
        m_browser.guard = &m_window.KillChangeEvent;
        const FlushOutcome flushed = m_book.book->flush(mode, preview, fields, BrowserFollow::contextOf(m_browser));
        switch (flushed.step) {
        case Step::Finish:
            break;
        // Only the dirty flags go; the text in the pane and the current note stay as they are.
        case Step::Forget:
            MainWindowNoteSaver::clearDirtyPair(m_window.shown);
            break;
        // Puts the current note's text back, so "Agenda edited" becomes "Agenda" again. With no
        // current note there is nothing to go back to and the pane is emptied.
        case Step::Discard: {
            const NoteItem* current = m_window.currentNote();
            m_window.text = current ? current->Note : QString();
            MainWindowNoteSaver::clearDirtyPair(m_window.shown);
            break;
        }
        // Installs the record in the window without running a save, so modes gets no entry. The
        // record is dereferenced unchecked: this step must come with one.
        case Step::TakeIntoNote:
            m_window.takeSavedNote(*flushed.record);
            MainWindowNoteSaver::clearDirtyPair(m_window.shown);
            break;
        case Step::Save:
            modes << flushed.saveMode;
            // The flags are cleared only after a save that succeeded. A failed one still goes
            // through applySave but leaves the note dirty, so the edit can be saved later.
            if (flushed.save->isSaved()) {
                MainWindowNoteSaver::clearDirtyPair(m_window.shown);
            }
            applySave(m_window, *flushed.save, m_browser);
            break;
        }
        return flushed.result;
    }

private:
    FakeInteractionWindow& m_window;
    FakeRefreshView& m_browser;
    NoteBookFixture& m_book;
};

// Test class for the preview flush. Slots ending in _data fill the table for the slot of the same
// name, which runs once per row with init() before it and cleanup() after it.
class TestPreviewSaver : public QObject
{
    Q_OBJECT

private:
    // Owns the notes folder, dialogs, index and writer. The raw pointers below point into it and
    // are good only until init() replaces it for the next run.
    std::unique_ptr<SaveFixture> m_fx;
    QString m_docs;
    ScriptedDialogs* m_dialogs = nullptr;
    IndexObject* m_index = nullptr;
    NoteSaver* m_writer = nullptr;
    std::unique_ptr<FakeRefreshView> m_browser;
    std::unique_ptr<FakeInteractionWindow> m_window;
    std::unique_ptr<NoteBookFixture> m_book;
    std::unique_ptr<FakePreview> m_view;

    // Turns a stored, colon-separated path into a file path: "a:b" becomes m_docs followed by
    // "a/b". No separator is put between the two parts. The replace works on a copy, so the stored
    // path is untouched.
    QString native(const QString& stored) const
    {
        return m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    int noteFileCount() const { return m_fx->noteFileCount(); }

    // A stored note shown in the preview, its text edited there.
    NoteItem showEditedNote(bool encrypted = false)
    {
        // The note goes through the real writer first, so that a file exists for the flush to
        // update, compare with or miss.
        FakeNoteWindow w
            = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Agenda"));
        w.keyword = QStringLiteral("project");
        w.encrypted = encrypted;
        const auto saved = w.saveNewWith(*m_writer);
        if (!saved) {
            // QVERIFY can't be used here because it returns without a value, and this function has
            // to return a note. Going on without a stored note would make the later checks
            // meaningless.
            qFatal("the fixture note was not saved: %s", qPrintable(m_writer->errorString()));
        }
        // The note is shown before the text is changed, so the current note still says "Agenda"
        // while the pane says "Agenda edited". The checks tell the two apart by this.
        m_window->showNote(*saved);
        m_window->text = QStringLiteral("Agenda edited");
        // Both flags are needed for an ordinary edit: a note that is dirty without a key pressed
        // by the user counts as having nothing to save.
        m_window->shown.isNoteDirty = true;
        m_window->shown.KeyDownByUser = true;
        m_window->shown.ModFieldNames = { QStringLiteral("theNotes") };
        m_browser->shown = saved->Path;
        m_browser->detailsPaths = { saved->Path };
        return *saved;
    }

    // Sets force on every call, so a forced flush doesn't leak into the next one.
    FlushResult flush(FlushMode mode, bool force = false)
    {
        m_view->force = force;
        return m_view->flush(mode);
    }

private Q_SLOTS:
    // The order matters: the browser points at the window's shown state, the note book is built
    // over the fixture, and the preview refers to all three.
    void init()
    {
        m_fx = std::make_unique<SaveFixture>();
        m_docs = m_fx->docs;
        m_dialogs = &m_fx->dialogs;
        m_index = &m_fx->index;
        m_writer = &m_fx->saver;
        m_browser = std::make_unique<FakeRefreshView>();
        m_window = std::make_unique<FakeInteractionWindow>(NoteFields::Window::Main);
        m_browser->main = &m_window->shown;
        m_book = std::make_unique<NoteBookFixture>(*m_fx);
        m_view = std::make_unique<FakePreview>(*m_window, *m_browser, *m_book);
    }

    // Fails a test whose scripted answer was not used up, which means an expected question was
    // never asked.
    void cleanup() { QVERIFY(m_dialogs->allAnswersUsed()); }

    // Each row gives the flags, the mode and one condition, then the outcome. For "update only,
    // Save" the result is Saved although written is false: the current note takes the edit and the
    // file keeps its old text. A blocking condition such as "loading" brings up a question even
    // with SaveNow, which asks nothing under "normal".
    void run_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("force");
        QTest::addColumn<FlushMode>("mode");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<std::optional<Answer>>("answer"); // empty: no question
        QTest::addColumn<FlushResult>("result");
        QTest::addColumn<bool>("written"); // the note's file holds the edit
        QTest::addColumn<bool>("dirtyAfter");
        QTest::addColumn<bool>("currentEdited"); // the current note holds the edit

        using R = FlushResult;
        const FlushMode ask = FlushMode::AskFirst;
        const FlushMode now = FlushMode::SaveNow;
        const FlushMode take = FlushMode::TakeIntoNote;
        // clang-format off
        QTest::newRow("clean")                       << false << false << false << ask  << "normal"      << std::optional<Answer>() << R::NothingToSave << false << false << false;
        // The dirty flag stays set here: a flush with nothing to save doesn't clean up after
        // changes the user didn't type.
        QTest::newRow("dirty by code only")          << true  << false << false << ask  << "normal"      << std::optional<Answer>() << R::NothingToSave << false << true  << false;
        QTest::newRow("asked, Save")                 << true  << true  << false << ask  << "normal"      << std::optional(Answer::Save) << R::Saved         << true  << false << true;
        QTest::newRow("asked, Don't Save")           << true  << true  << false << ask  << "normal"      << std::optional(Answer::DontSave) << R::Discarded     << false << false << false;
        QTest::newRow("asked, Cancel")               << true  << true  << false << ask  << "normal"      << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("Save button, not asked")      << true  << true  << false << now  << "normal"      << std::optional<Answer>() << R::Saved         << true  << false << true;
        // Force makes even a clean note go through the question and the save.
        QTest::newRow("forced on a clean note")      << false << false << true  << ask  << "normal"      << std::optional(Answer::Save) << R::Saved         << true  << false << true;
        QTest::newRow("update only, Save")           << true  << true  << false << take << "normal"      << std::optional(Answer::Save) << R::Saved         << false << false << true;
        QTest::newRow("update only, Cancel")         << true  << true  << false << take << "normal"      << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("write fails")                 << true  << true  << false << ask  << "write fails" << std::optional(Answer::Save) << R::Failed        << false << true  << false;
        QTest::newRow("loading, Don't Save")         << true  << true  << false << ask  << "loading"     << std::optional(Answer::DontSave) << R::Discarded     << false << false << false;
        QTest::newRow("loading, Cancel")             << true  << true  << false << now  << "loading"     << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("loading, forced, Cancel")     << true  << true  << true  << ask  << "loading"     << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("needs rebuild, Don't Save")   << true  << true  << false << ask  << "rebuild"     << std::optional(Answer::DontSave) << R::Discarded     << false << false << false;
        QTest::newRow("needs rebuild, Cancel")       << true  << true  << false << now  << "rebuild"     << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("note window, Don't Save")     << true  << true  << false << ask  << "note window" << std::optional(Answer::DontSave) << R::Discarded     << false << false << false;
        QTest::newRow("note window, Cancel")         << true  << true  << false << take << "note window" << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        QTest::newRow("file gone, Save as New")      << true  << true  << false << ask  << "file gone"   << std::optional(Answer::SaveAsNew) << R::Saved         << true  << false << true;
        QTest::newRow("file gone, Don't Save")       << true  << true  << false << now  << "file gone"   << std::optional(Answer::DontSave) << R::Discarded     << false << false << false;
        QTest::newRow("file gone, Cancel")           << true  << true  << false << take << "file gone"   << std::optional(Answer::Cancel) << R::Cancelled     << false << true  << false;
        // clang-format on
    }

    // Runs one row: sets up the note, applies the condition, flushes once and checks the window,
    // the disk and the dialogs against the row.
    void run()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, byUser);
        QFETCH(bool, force);
        QFETCH(FlushMode, mode);
        QFETCH(QString, condition);
        QFETCH(std::optional<Answer>, answer);
        QFETCH(FlushResult, result);
        QFETCH(bool, written);
        QFETCH(bool, dirtyAfter);
        QFETCH(bool, currentEdited);

        const NoteItem note = showEditedNote();
        // Overrides the flags set by showEditedNote(). The pane says "Agenda edited" in every row,
        // even the clean one, so the flags alone tell the rows apart.
        m_window->shown.isNoteDirty = dirty;
        m_window->shown.KeyDownByUser = byUser;
        const QString file = native(note.Path);
        m_browser->loading = condition == QLatin1String("loading");
        m_book->needsRebuild = condition == QLatin1String("rebuild");
        // Declared outside the if so that it is still alive when the flush below tries to write.
        FaultyFileOps ops(m_fx->files);
        if (condition == QLatin1String("write fails")) {
            m_fx->failNoteWrites(ops);
        }
        if (condition == QLatin1String("note window")) {
            m_view->openInNoteWindows = { note.Path };
        }
        if (condition == QLatin1String("file gone")) {
            QVERIFY(QFile::remove(file));
        }
        // Read after the condition is applied, so a "file gone" row compares a missing file with a
        // missing file and would notice one written back in its place.
        const QByteArray before = TestFiles::contents(file);
        if (answer) {
            m_dialogs->answerChoice(answer);
        }

        QCOMPARE(flush(mode, force), result);

        QCOMPARE(m_dialogs->asked.size(), !answer ? 0 : 1);
        if (written) {
            // Updated in place, or filed anew for the vanished file.
            QCOMPARE(noteFileCount(), 1);
            // Reads the path the window holds now, not the earlier one, because a note saved as
            // new may have been filed under another path.
            const auto back
                = NoteFileParser::parseNoteFile(TestFiles::contents(native(m_window->shown.CurrentFilePath))).item;
            QVERIFY(back);
            QCOMPARE(back->Note, QStringLiteral("Agenda edited"));
        } else {
            QCOMPARE(TestFiles::contents(file), before);
        }
        QCOMPARE(m_window->shown.isNoteDirty, dirtyAfter);
        // The two flags are cleared as a pair. If the note stays dirty, the key flag keeps its
        // starting value: for "dirty by code only" that is true && false, so false.
        QCOMPARE(m_window->shown.KeyDownByUser, dirtyAfter && byUser);
        QVERIFY(m_window->shown.CurrentNoteItem);
        QCOMPARE(m_window->shown.CurrentNoteItem->Note,
                 currentEdited ? QStringLiteral("Agenda edited") : QStringLiteral("Agenda"));
        // The window keeps the path twice, and both must name the same file after a save that
        // moved the note.
        QCOMPARE(m_window->shown.CurrentFilePath, m_window->shown.CurrentNoteItem->Path);
        // Results that save nothing must not reach the Save step. Saved is left out because an
        // update-only flush also returns it without running a save.
        if (result == FlushResult::Cancelled || result == FlushResult::Discarded
            || result == FlushResult::NothingToSave) {
            QVERIFY(m_view->modes.isEmpty());
        }
        if (result == FlushResult::Failed) {
            // Compares the whole record: a failed write must not leave a half-applied edit in the
            // current note.
            QCOMPARE(m_window->shown.CurrentNoteItem, note);
            QCOMPARE(m_dialogs->notices.size(), 1); // told once, by the writer
        }
        if (condition == QLatin1String("file gone") && written) {
            QCOMPARE(m_view->modes, QList<int> { SaveInteraction::SaveAsNew });
        }
        // Only "Don't Save" takes the edit out of the pane.
        QCOMPARE(m_window->text,
                 result == FlushResult::Discarded ? QStringLiteral("Agenda") : QStringLiteral("Agenda edited"));
    }

    // Lists the exact wording and the button captions in order. The conditions other than "normal"
    // offer no plain Save; only "file gone" has a way to keep the text, by saving it as new.
    void questions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("buttons");

        const QStringList blocked { QStringLiteral("Don't Save"), QStringLiteral("Cancel") };
        // No setup in questions() matches "normal", so this row gets the ordinary save question.
        QTest::newRow("save") << "normal"
                              << "Changes were made to the note in the Main Window.  Do you want to save them?"
                              << QStringList { QStringLiteral("Save"),
                                               QStringLiteral("Don't Save"),
                                               QStringLiteral("Cancel") };
        QTest::newRow("loading") << "loading"
                                 << "You cannot edit a note while the index is loading." << blocked;
        QTest::newRow("rebuild") << "rebuild" << MainWindowNoteSaver::rebuildMessage() << blocked;
        QTest::newRow("note window") << "note window" << MainWindowNoteSaver::noteWindowMessage() << blocked;
        QTest::newRow("file gone") << "file gone" << MainWindowNoteSaver::fileGoneMessage()
                                   << QStringList { QStringLiteral("Save as New"),
                                                    QStringLiteral("Don't Save"),
                                                    QStringLiteral("Cancel") };
    }

    // The question each case asks, recorded by a seam that answers Cancel.
    void questions()
    {
        QFETCH(QString, condition);
        QFETCH(QString, message);
        QFETCH(QStringList, buttons);

        class RecordingDialogs : public ScriptedDialogs
        {
        public:
            QList<ChoiceRequest> questions;
            Answer choose(const ChoiceRequest& request) override
            {
                questions << request;
                // Answers as the Escape key would, which is why the flush below is expected to
                // return Cancelled.
                return request.escapeAnswer();
            }
        } dialogs;

        const NoteItem note = showEditedNote();
        m_browser->loading = condition == QLatin1String("loading");
        m_book->needsRebuild = condition == QLatin1String("rebuild");
        if (condition == QLatin1String("note window")) {
            m_view->openInNoteWindows = { note.Path };
        }
        if (condition == QLatin1String("file gone")) {
            QVERIFY(QFile::remove(native(note.Path)));
        }
        // Replaces the scripted dialogs for this flush, so no answer is queued and cleanup() has
        // none left over to complain about.
        m_book->dialogs = &dialogs;
        QCOMPARE(m_view->flush(FlushMode::AskFirst), FlushResult::Cancelled);
        QCOMPARE(dialogs.questions.size(), 1);
        const ChoiceRequest& asked = dialogs.questions.first();
        QCOMPARE(asked.message, message);
        QCOMPARE(captionsOf(asked), buttons);
        QVERIFY(asked.cancelButton == Answer::Cancel);
        QCOMPARE(asked.icon, DialogIcon::Caution);
        if (condition == QLatin1String("normal")) {
            // The trailing space is part of the expected text.
            QCOMPARE(asked.explanation, QStringLiteral("If you don't save, your changes will be lost. "));
        } else {
            QVERIFY(!asked.explanation.isEmpty());
        }
    }

    // The installed record holds the file's last saved values for every field
    // the preview does not edit, not those of the note shown before.
    void updateOnlyTakesTheFileFields()
    {
        const NoteItem note = showEditedNote();
        // Changes the note in memory only; its file still says "project". Finding "project"
        // afterwards proves that the record was built from the file.
        m_window->shown.CurrentNoteItem->Keyword = QStringLiteral("stale");
        m_dialogs->answerChoice(Answer::Save);
        QCOMPARE(flush(FlushMode::TakeIntoNote), FlushResult::Saved);
        const NoteItem& current = *m_window->shown.CurrentNoteItem;
        QCOMPARE(current.Keyword, QStringLiteral("project"));
        QCOMPARE(current.Note, QStringLiteral("Agenda edited"));
        QCOMPARE(current.ModDateNum, QStringLiteral("2026-05-04 10:20:30"));
        QCOMPARE(current.Path, note.Path);
        QVERIFY(m_view->modes.isEmpty());
    }

    // To-dos the shown note holds and its file does not (a quick to-do whose
    // save did not happen) go with the text only while marked unsaved.
    void unsavedToDosGoWithTheText_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("marked unsaved") << true;
        QTest::newRow("not marked") << false;
    }

    // One to-do is added in memory and not to the file. When its field name is listed next to the
    // text's, the installed note keeps it and has 1; when it isn't, the file's empty list wins and
    // the note has 0. The edited text is taken in both cases.
    void unsavedToDosGoWithTheText()
    {
        QFETCH(bool, marked);
        showEditedNote();
        ToDoObject call;
        call.todoText = QStringLiteral("call");
        call.priority = QStringLiteral("-");
        m_window->shown.CurrentNoteItem->ToDos.append(call);
        if (marked) {
            m_window->shown.ModFieldNames.append(MainWindowNoteSaver::toDosFieldName());
        }
        m_dialogs->answerChoice(Answer::Save);
        QCOMPARE(flush(FlushMode::TakeIntoNote), FlushResult::Saved);
        QCOMPARE(m_window->shown.CurrentNoteItem->ToDos.size(), marked ? 1 : 0);
        QCOMPARE(m_window->shown.CurrentNoteItem->Note, QStringLiteral("Agenda edited"));
    }

    void encryptedNote_data()
    {
        QTest::addColumn<bool>("onlyUpdate");
        QTest::newRow("saved") << false;
        QTest::newRow("installed") << true;
    }

    // The preview's text is plain; it is never opened a second time, and what
    // the window holds is plain too.
    void encryptedNote()
    {
        QFETCH(bool, onlyUpdate);
        const NoteItem note = showEditedNote(true);
        // Only the update-only flush asks. An answer queued for SaveNow would stay unused and fail
        // cleanup().
        if (onlyUpdate) {
            m_dialogs->answerChoice(Answer::Save);
        }
        QCOMPARE(flush(onlyUpdate ? FlushMode::TakeIntoNote : FlushMode::SaveNow), FlushResult::Saved);
        const NoteItem& current = *m_window->shown.CurrentNoteItem;
        QCOMPARE(current.Note, QStringLiteral("Agenda edited"));
        QCOMPARE(current.Keyword, QStringLiteral("project"));
        QCOMPARE(current.Category, QStringLiteral("Work"));
        const QByteArray bytes = TestFiles::contents(native(note.Path));
        // Holds for both rows: a save writes the text encrypted, and an update-only flush leaves
        // the file as it was.
        QCOMPARE(bytes.contains("Agenda edited"), false);
        if (!onlyUpdate) {
            // Only a real save put the edit on disk, so only then can decoding the file give it
            // back. The decoding works in place on this copy.
            NoteItem back = *NoteFileParser::parseNoteFile(bytes).item;
            SecurityError error;
            QVERIFY2(EncryptedFields::DecodeEncryptedFields(back, m_fx->cipher, &error), qPrintable(error.message));
            QCOMPARE(back.Note, QStringLiteral("Agenda edited"));
            QCOMPARE(back.Keyword, QStringLiteral("project"));
        }
    }

    // A locked cipher makes the save of an encrypted note fail with a single notice. The note
    // stays dirty and the file keeps its bytes, so the edit is still there to save after
    // unlocking.
    void encryptedWhileLocked()
    {
        const NoteItem note = showEditedNote(true);
        const QByteArray before = TestFiles::contents(native(note.Path));
        // Locked only after the note is stored, since storing an encrypted note needs the open
        // cipher and showEditedNote() aborts when it can't save.
        m_fx->cipher.lock();
        QCOMPARE(flush(FlushMode::SaveNow), FlushResult::Failed);
        QCOMPARE(m_dialogs->notices.size(), 1);
        QCOMPARE(m_dialogs->notices.first().message, SaveInteraction::lockedMessage());
        QVERIFY(m_window->shown.isNoteDirty);
        QCOMPARE(TestFiles::contents(native(note.Path)), before);
    }

    void newNoteInThePreview_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<FlushResult>("result");
        QTest::addColumn<int>("files");
        QTest::newRow("Save") << Answer::Save << FlushResult::Saved << 1;
        QTest::newRow("Don't Save") << Answer::DontSave << FlushResult::Discarded << 0;
        QTest::newRow("Cancel") << Answer::Cancel << FlushResult::Cancelled << 0;
    }

    // A note started in the preview has no file yet: its edits are saved as a
    // new note, or dropped or kept as the user says.
    void newNoteInThePreview()
    {
        QFETCH(Answer, answer);
        QFETCH(FlushResult, result);
        QFETCH(int, files);
        // Filled in by hand instead of through showEditedNote(), so the folder starts without a
        // note file. The count is therefore 1 after Save and 0 after the other two answers.
        m_window->category = QStringLiteral("Home");
        m_window->title = QStringLiteral("List");
        m_window->text = QStringLiteral("Milk");
        m_window->shown.isNoteDirty = true;
        m_window->shown.KeyDownByUser = true;
        m_dialogs->answerChoice(answer);
        QCOMPARE(flush(FlushMode::AskFirst), result);
        QCOMPARE(noteFileCount(), files);
        // Only Cancel keeps the note dirty; saving and dropping both settle the edit.
        QCOMPARE(m_window->shown.isNoteDirty, result == FlushResult::Cancelled);
    }
};

QTEST_GUILESS_MAIN(TestPreviewSaver)
#include "tst_previewsaver.moc"
