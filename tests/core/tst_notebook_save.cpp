#include "core/app/AppSettings.h"
#include "core/notebook/NoteBook.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/FakeNoteWindow.h"
#include "support/NoteBookFixture.h"
#include "support/SaveFixture.h"
#include "support/TestFiles.h"

#include <QTest>

using FlushMode = PreviewSink::FlushMode;
using FlushResult = PreviewSink::FlushResult;
using Step = FlushOutcome::Step;
Q_DECLARE_METATYPE(FlushMode)
Q_DECLARE_METATYPE(FlushResult)
Q_DECLARE_METATYPE(Step)

namespace {

const QString s_readOnly = QStringLiteral("The calendar folder is read-only.");

} // namespace

// The note book's save and flush, each one call from the window's fields to
// the disk: the ask, the write, the calendar's links written into the note,
// the index; and the flush's steps for the preview's pending edits.
class TestNoteBookSave : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SaveFixture> m_fx;
    std::unique_ptr<NoteBookFixture> m_book;
    std::unique_ptr<FakeCalendarStore> m_calendars;
    AppSettings m_calendarSettings;
    std::unique_ptr<CalendarExchange> m_exchange;

    // A stored note; with a link, holding one to-do of that link.
    NoteItem storedNote(const QString& text, const std::optional<QString>& link = std::nullopt, bool encrypted = false)
    {
        FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), text);
        w.encrypted = encrypted;
        if (link) {
            w.rows = { toDoRow(*link) };
        }
        const std::optional<NoteItem> saved = w.saveNewWith(m_fx->saver);
        if (!saved) {
            qFatal("the fixture note was not saved: %s", qPrintable(m_fx->saver.errorString()));
        }
        return *saved;
    }

    NoteItem fileNote(const QString& storedPath)
    {
        m_fx->settleIndexWrites();
        const QByteArray bytes = TestFiles::contents(m_fx->native(storedPath));
        return NoteFileParser::parseNoteFile(bytes).item.value_or(NoteItem());
    }

    static QStringList toDoRow(const QString& link)
    {
        QStringList row(ToDoListCell::kCount);
        row[ToDoListCell::Text] = QStringLiteral("Buy milk");
        row[ToDoListCell::Done] = QStringLiteral("false");
        row[ToDoListCell::Link] = link;
        row[ToDoListCell::Changed] = QStringLiteral("true");
        return row;
    }

    // A note window showing note, its text edited and one to-do in its list,
    // the rows written into its note as the window does before a save.
    static NoteFields noteWindowFields(const NoteItem& note, const QString& link)
    {
        NoteFields fields;
        fields.window = NoteFields::Window::Note;
        fields.path = note.Path;
        fields.current = note;
        fields.text = QStringLiteral("Agenda\redited");
        fields.status = note.Status;
        fields.encrypted = note.Encryption;
        fields.category = note.Category;
        fields.title = note.Title;
        fields.createdText = note.CreationDateNum;
        fields.modFieldNames = { QStringLiteral("theNotes") };
        fields.toDoRows = { toDoRow(link) };
        ToDoListWriteBack::apply(fields.toDoRows, {}, *fields.current);
        return fields;
    }

    static SaveContext unlocked()
    {
        SaveContext context;
        context.browser.unlocked = true;
        return context;
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<SaveFixture>();
        m_book = std::make_unique<NoteBookFixture>(*m_fx);
        m_calendars = std::make_unique<FakeCalendarStore>();
        CalendarToDo stored;
        stored.uid = QStringLiteral("u1");
        stored.calendarName = QStringLiteral("Home");
        stored.text = QStringLiteral("Buy milk");
        m_calendars->toDos.insert(stored.uid, stored);
        m_calendarSettings.DefaultToDoSyncStatus = true;
        m_calendarSettings.DefaultToDoAppName = QStringLiteral("iCal");
        m_exchange = std::make_unique<CalendarExchange>(*m_calendars, m_calendarSettings);
        m_book->calendar = m_exchange.get();
    }

    void cleanup()
    {
        QVERIFY(m_fx->dialogs.allAnswersUsed());
        m_book.reset();
        m_fx.reset();
    }

    void save_data()
    {
        QTest::addColumn<QString>("link"); // the to-do's link before the save
        QTest::addColumn<QString>("failSends"); // the calendar's reason to refuse
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fromMainWindow");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("sends"); // calls into the calendar
        QTest::addColumn<QString>("linkInFile"); // after the one call
        QTest::addColumn<bool>("secondWrite");
        QTest::addColumn<QStringList>("unsent");

        const QString marker = CalendarExchange::newLink(QStringLiteral("Home"));
        const int update = SaveInteraction::UpdateExisting;
        const int copy = SaveInteraction::SaveAsNewFromMenu;
        // clang-format off
        QTest::newRow("new calendar to-do: its uid in the save's own write, made under it")
            << marker << QString() << false << update << false
            << true << 1 << "fake-1" << false << QStringList {};
        QTest::newRow("linked to-do: sent, the file keeps its uid")
            << "u1" << QString() << false << update << false
            << true << 1 << "u1" << false << QStringList {};
        QTest::newRow("calendar refuses: the note is saved with its marker back, and the outcome says so")
            << marker << s_readOnly << false << update << false
            << true << 1 << marker << true << QStringList { "Buy milk" };
        QTest::newRow("failed write: nothing sent")
            << marker << QString() << true << update << false
            << false << 0 << marker << false << QStringList {};
        QTest::newRow("copy as a new note: the calendars left to the note copied")
            << marker << QString() << false << copy << false
            << true << 0 << marker << false << QStringList {};
        QTest::newRow("the preview's save: nothing sent")
            << marker << QString() << false << update << true
            << true << 0 << marker << false << QStringList {};
        // clang-format on
    }

    void save()
    {
        QFETCH(QString, link);
        QFETCH(QString, failSends);
        QFETCH(bool, writeFails);
        QFETCH(int, mode);
        QFETCH(bool, fromMainWindow);
        QFETCH(bool, saved);
        QFETCH(int, sends);
        QFETCH(QString, linkInFile);
        QFETCH(bool, secondWrite);
        QFETCH(QStringList, unsent);

        const NoteItem note = storedNote(QStringLiteral("Agenda"), link);
        QCOMPARE(note.ToDos.size(), 1);
        NoteFields fields = noteWindowFields(note, link);
        if (fromMainWindow) {
            fields.window = NoteFields::Window::Main;
        }
        const QByteArray bytesBefore = TestFiles::contents(m_fx->native(note.Path));

        m_calendars->failSaves = failSends;
        FaultyFileOps ops(m_fx->files);
        if (writeFails) {
            m_fx->failNoteWrites(ops);
        }
        const NoteSaveOutcome outcome = m_book->book->save(fields, mode, unlocked());

        QCOMPARE(outcome.save.isSaved(), saved);
        QCOMPARE(outcome.answer().isSaved(), saved);
        QCOMPARE(m_calendars->saves, sends);
        QCOMPARE(outcome.links.has_value(), secondWrite);
        if (secondWrite) {
            QVERIFY(outcome.links->isSaved());
            QCOMPARE(outcome.links->saved->ToDos.constFirst().iCalUID, linkInFile);
        }
        QCOMPARE(outcome.calendar.unsent, unsent);
        QCOMPARE(outcome.calendar.hasFailures(), !unsent.isEmpty());
        if (!unsent.isEmpty()) {
            QCOMPARE(outcome.calendar.reason, failSends);
            QVERIFY(outcome.calendar.failureMessage().contains(QStringLiteral("\u201CBuy milk\u201D")));
            QVERIFY(outcome.calendar.failureMessage().endsWith(failSends));
            // The window tells the user; the book has shown nothing of it.
            QVERIFY(m_fx->dialogs.notices.isEmpty());
        }
        if (!saved) {
            QCOMPARE(TestFiles::contents(m_fx->native(note.Path)), bytesBefore);
            QCOMPARE(m_fx->dialogs.notices.size(), 1); // the writer's report
            return;
        }
        // A copy leaves the note it copies as it was.
        const NoteItem written
            = fileNote(mode == SaveInteraction::SaveAsNewFromMenu ? note.Path : outcome.save.saved->Path);
        QCOMPARE(written.ToDos.size(), 1);
        QCOMPARE(written.ToDos.constFirst().iCalUID, linkInFile);
        QCOMPARE(written.Note,
                 mode == SaveInteraction::SaveAsNewFromMenu ? QStringLiteral("Agenda")
                                                            : QStringLiteral("Agenda\redited"));
        // The browser's change: the saved note's entry, and the note read back.
        QVERIFY(outcome.save.refresh.savedEntry);
        QCOMPARE(outcome.save.refresh.savedEntry->Path, outcome.save.saved->Path);
        QVERIFY(outcome.save.readBack);
        QCOMPARE(outcome.save.readBack->Note, QStringLiteral("Agenda\redited"));
    }

    void removedRowsLeaveTheCalendar_data()
    {
        QTest::addColumn<QString>("removedLink"); // the link of the row the user removed
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fromMainWindow");
        QTest::addColumn<bool>("exchangeOn");
        QTest::addColumn<bool>("jobRunning"); // another deletion runs when the save starts
        QTest::addColumn<QStringList>("deleted"); // from the calendar, after the one call

        const QString marker = CalendarExchange::newLink(QStringLiteral("Home"));
        const int update = SaveInteraction::UpdateExisting;
        const int copy = SaveInteraction::SaveAsNewFromMenu;
        const QStringList u1 { QStringLiteral("u1") };
        // clang-format off
        QTest::newRow("linked row: deleted once the note is written")
            << "u1" << false << false << update << false << true << false << u1;
        QTest::newRow("linked row of an encrypted note: deleted too")
            << "u1" << true << false << update << false << true << false << u1;
        QTest::newRow("behind a running deletion: deleted after it")
            << "u1" << false << false << update << false << true << true << u1;
        QTest::newRow("failed write: nothing deleted")
            << "u1" << false << true << update << false << true << false << QStringList {};
        QTest::newRow("copy as a new note: the note copied keeps its calendar")
            << "u1" << false << false << copy << false << true << false << QStringList {};
        QTest::newRow("the preview's save: nothing deleted")
            << "u1" << false << false << update << true << true << false << QStringList {};
        QTest::newRow("exchange off: nothing deleted")
            << "u1" << false << false << update << false << false << false << QStringList {};
        QTest::newRow("a marker names no calendar copy")
            << marker << false << false << update << false << true << false << QStringList {};
        // clang-format on
    }

    void removedRowsLeaveTheCalendar()
    {
        QFETCH(QString, removedLink);
        QFETCH(bool, encrypted);
        QFETCH(bool, writeFails);
        QFETCH(int, mode);
        QFETCH(bool, fromMainWindow);
        QFETCH(bool, exchangeOn);
        QFETCH(bool, jobRunning);
        QFETCH(QStringList, deleted);

        const NoteItem note = storedNote(QStringLiteral("Agenda"), removedLink, encrypted);
        QCOMPARE(note.Encryption, encrypted);
        // The window's list no longer shows the removed row.
        NoteFields fields = noteWindowFields(note, QString());
        fields.removedToDoLinks = { removedLink };
        if (fromMainWindow) {
            fields.window = NoteFields::Window::Main;
        }
        m_calendarSettings.DefaultToDoSyncStatus = exchangeOn;
        if (jobRunning) {
            m_exchange->iCal_Remove({ QStringLiteral("other") });
        }
        FaultyFileOps ops(m_fx->files);
        if (writeFails) {
            m_fx->failNoteWrites(ops);
        }
        const NoteSaveOutcome outcome = m_book->book->save(fields, mode, unlocked());

        QCOMPARE(outcome.save.isSaved(), !writeFails);
        QCOMPARE(outcome.calendar.removal.uids, deleted);
        QCOMPARE(outcome.calendar.removal.behindRunningJob, jobRunning && !deleted.isEmpty());
        QTRY_VERIFY(!m_exchange->isRemoving());
        m_calendars->deleted.removeAll(QStringLiteral("other"));
        QCOMPARE(m_calendars->deleted, deleted);
        QCOMPARE(m_calendars->toDos.contains(QStringLiteral("u1")), deleted.isEmpty());
    }

    // A save while the index must be rebuilt writes nothing and says why.
    void savesWaitForTheRebuild()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        const QByteArray before = TestFiles::contents(m_fx->native(note.Path));
        m_book->needsRebuild = true;
        QVERIFY(m_book->book->savesWaitForRebuild());
        const NoteFields fields = noteWindowFields(note, QString());
        const NoteSaveOutcome outcome = m_book->book->save(fields, SaveInteraction::UpdateExisting, unlocked());
        QCOMPARE(outcome.save.result, SaveOutcome::Result::Refused);
        QCOMPARE(outcome.save.current, fields.current);
        QCOMPARE(m_fx->dialogs.notices.size(), 1);
        QCOMPARE(m_fx->dialogs.notices.first().message, MainWindowNoteSaver::rebuildMessage());
        QCOMPARE(TestFiles::contents(m_fx->native(note.Path)), before);
        QCOMPARE(m_calendars->saves, 0);
    }

    void flush_data()
    {
        QTest::addColumn<QString>("preview"); // clean, no note, shown, new
        QTest::addColumn<FlushMode>("mode");
        QTest::addColumn<std::optional<Answer>>("answer");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<Step>("step");
        QTest::addColumn<FlushResult>("result");
        QTest::addColumn<int>("saveMode");
        QTest::addColumn<QString>("fileText"); // the shown note's file after the flush

        const std::optional<Answer> none;
        const QString old = QStringLiteral("Agenda");
        const QString edited = QStringLiteral("Agenda\rmore");
        const int update = SaveInteraction::UpdateExisting;
        const int asNew = SaveInteraction::SaveAsNew;
        // clang-format off
        QTest::newRow("nothing to save")
            << "clean" << FlushMode::AskFirst << none << false
            << Step::Finish << FlushResult::NothingToSave << 0 << old;
        QTest::newRow("no note shown: forget")
            << "no note" << FlushMode::AskFirst << none << false
            << Step::Forget << FlushResult::NothingToSave << 0 << old;
        QTest::newRow("Don't Save: discard")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::DontSave) << false
            << Step::Discard << FlushResult::Discarded << 0 << old;
        QTest::newRow("Cancel: the edits stay")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::Cancel) << false
            << Step::Finish << FlushResult::Cancelled << 0 << old;
        QTest::newRow("status change: taken into the note, unwritten")
            << "shown" << FlushMode::TakeIntoNote << std::optional(Answer::Save) << false
            << Step::TakeIntoNote << FlushResult::Saved << 0 << old;
        QTest::newRow("Save: the note updated")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::Save) << false
            << Step::Save << FlushResult::Saved << update << edited;
        QTest::newRow("Save button: no question")
            << "shown" << FlushMode::SaveNow << none << false
            << Step::Save << FlushResult::Saved << update << edited;
        QTest::newRow("a new note: saved as new")
            << "new" << FlushMode::SaveNow << none << false
            << Step::Save << FlushResult::Saved << asNew << old;
        QTest::newRow("failed write: the edits stay")
            << "shown" << FlushMode::SaveNow << none << true
            << Step::Save << FlushResult::Failed << update << old;
        // clang-format on
    }

    void flush()
    {
        QFETCH(QString, preview);
        QFETCH(FlushMode, mode);
        QFETCH(std::optional<Answer>, answer);
        QFETCH(bool, writeFails);
        QFETCH(Step, step);
        QFETCH(FlushResult, result);
        QFETCH(int, saveMode);
        QFETCH(QString, fileText);

        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        const int filesBefore = m_fx->noteFileCount();
        FlushState state;
        NoteFields fields;
        fields.window = NoteFields::Window::Main;
        fields.text = QStringLiteral("Agenda\rmore");
        fields.category = note.Category;
        fields.title = note.Title;
        fields.status = 0;
        if (preview != QLatin1String("clean")) {
            state.shown.isNoteDirty = true;
            state.shown.KeyDownByUser = true;
        }
        if (preview == QLatin1String("shown") || preview == QLatin1String("clean")
            || preview == QLatin1String("no note")) {
            state.shown.CurrentNoteItem = note;
            state.shown.CurrentFilePath = note.Path;
            fields.current = note;
            fields.path = note.Path;
        }
        if (preview == QLatin1String("shown") || preview == QLatin1String("clean")) {
            state.panePath = note.Path;
        }
        if (answer) {
            m_fx->dialogs.answerChoice(answer);
        }
        FaultyFileOps ops(m_fx->files);
        if (writeFails) {
            m_fx->failNoteWrites(ops);
        }

        const FlushOutcome outcome = m_book->book->flush(mode, state, fields, unlocked());
        QCOMPARE(outcome.step, step);
        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.save.has_value(), step == Step::Save);
        QCOMPARE(outcome.record.has_value(), step == Step::TakeIntoNote);
        if (step == Step::Save) {
            QCOMPARE(outcome.saveMode, saveMode);
            QCOMPARE(outcome.save->isSaved(), result == FlushResult::Saved);
        }
        if (step == Step::TakeIntoNote) {
            QCOMPARE(outcome.record->Note, QStringLiteral("Agenda\rmore"));
            QCOMPARE(outcome.record->Path, note.Path);
            QCOMPARE(outcome.record->ModDateNum, QStringLiteral("2026-05-04 10:20:30"));
        }
        QCOMPARE(fileNote(note.Path).Note, fileText);
        QCOMPARE(m_fx->noteFileCount(), filesBefore + int(saveMode == SaveInteraction::SaveAsNew));
        QCOMPARE(m_fx->dialogs.notices.size(), int(writeFails));
        QCOMPARE(m_calendars->saves, 0);
    }
};

QTEST_GUILESS_MAIN(TestNoteBookSave)
#include "tst_notebook_save.moc"
