/*
 * Drives the note book's save, delete, quick to-do and flush against note files on disk, a fake
 * calendar and scripted dialog answers. A test stores a note through the fixture's saver, builds
 * the fields a note window or the preview would hand over, arranges faults, and makes one call
 * into the book. It then compares the returned outcome with the file parsed back from disk, the
 * calls the calendar received and the dialogs shown. The fixture, book, calendar and exchange are
 * shared members which init builds anew before each data row. Two further tests follow calendar
 * sends kept in the operation log, from before the note's write until the calendar holds the
 * to-do.
 */
#include "core/app/AppSettings.h"
#include "core/loading/PendingCalendarSends.h"
#include "core/notebook/NoteBook.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/FakeNoteWindow.h"
#include "support/NoteBookFixture.h"
#include "support/SaveFixture.h"
#include "support/ShownNoteFields.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

using FlushMode = PreviewSink::FlushMode;
using FlushResult = PreviewSink::FlushResult;
using Step = FlushOutcome::Step;
// The flush table keeps these enums as column values, and Qt Test carries column values through
// the meta-type system. The macro has to stand at global scope, so it comes before the anonymous
// namespace.
Q_DECLARE_METATYPE(FlushMode)
Q_DECLARE_METATYPE(FlushResult)
Q_DECLARE_METATYPE(Step)

namespace {

// The reason the fake calendar is told to refuse with. The tests look for the same text in the
// outcome's reason and at the end of the message for the user, which shows that the reason is
// passed on unchanged.
const QString s_readOnly = QStringLiteral("The calendar folder is read-only.");

} // namespace

// The note book's save and flush, each one call from the window's fields to
// the disk: the ask, the write, the calendar's links written into the note,
// the index; and the flush's steps for the preview's pending edits.
class TestNoteBookSave : public QObject
{
    Q_OBJECT

private:
    // Owns the note folder, the saver, the dialogs and the index that a test works on. The book is
    // built from it, so it is created before the book and let go after it.
    std::unique_ptr<SaveFixture> m_fx;
    std::unique_ptr<NoteBookFixture> m_book;
    std::unique_ptr<FakeCalendarStore> m_calendars;
    // Handed to the exchange when init builds it. Tests switch the exchange off by changing
    // DefaultToDoSyncStatus here afterwards, and init switches it on again, because all rows run
    // on the same test object.
    AppSettings m_calendarSettings;
    std::unique_ptr<CalendarExchange> m_exchange;

    // A stored note; with a link, holding one to-do of that link.
    NoteItem storedNote(const QString& text, const std::optional<QString>& link = std::nullopt, bool encrypted = false)
    {
        FakeNoteWindow w = FakeNoteWindow::make(QStringLiteral("Work"), QStringLiteral("Plans"), text);
        w.encrypted = encrypted;
        // An engaged but empty link still adds the row: storedNote(text, QString()) gives a note
        // with one unlinked to-do, while std::nullopt gives a note without the row. saveToDo
        // depends on the first form to have a to-do at position 0.
        if (link) {
            w.rows = { toDoRow(*link) };
        }
        const std::optional<NoteItem> saved = w.saveNewWith(m_fx->saver);
        // QVERIFY leaves a function with a plain return, which a helper that returns a value
        // cannot use. Without a stored note no test can go on, so the whole run is aborted with
        // the saver's reason.
        if (!saved) {
            qFatal("the fixture note was not saved: %s", qPrintable(m_fx->saver.errorString()));
        }
        return *saved;
    }

    // Reads the note from the disk, past the store and the index, so a check sees what was really
    // written. Bytes that do not parse give a default NoteItem, which then differs from the text a
    // test expects. The parser gets nothing but the bytes, so encrypted notes are checked through
    // the save's readBack instead.
    NoteItem fileNote(const QString& storedPath)
    {
        m_fx->settleIndexWrites();
        const QByteArray bytes = TestFiles::contents(m_fx->native(storedPath));
        return NoteFileParser::parseNoteFile(bytes).item.value_or(NoteItem());
    }

    // Builds one to-do list row with a place for each cell; cells not set here stay empty strings.
    // The text must stay the same as that of the calendar's stored to-do u1 and the "Buy milk"
    // that the tables expect among the unsent to-dos and in the calendar.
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
        NoteFields fields = shownNoteFields(NoteFields::Window::Note, note);
        // The tests store notes with the text "Agenda", so the part after the carriage return
        // shows in the file whether this save's text got there: "Agenda\redited" after a write,
        // "Agenda" without one.
        fields.text = QStringLiteral("Agenda\redited");
        fields.modFieldNames = { QStringLiteral("theNotes") };
        fields.toDoRows = { toDoRow(link) };
        // Changes the fields' own current note, which must be set because it is dereferenced; the
        // caller's note stays as it was. The rows have to be in place first, and a row edited
        // later needs another apply, as saveThrough does.
        ToDoListWriteBack::apply(fields.toDoRows, {}, *fields.current);
        return fields;
    }

    // The save, saveToDo and flush calls here all pass this context, also for notes that are not
    // encrypted, so a locked browser never decides a result.
    static SaveContext unlocked()
    {
        SaveContext context;
        context.browser.unlocked = true;
        return context;
    }

    // The preview's fields as it shows note: its text edited, its to-dos
    // those of its current note.
    static NoteFields previewFields(const NoteItem& note)
    {
        // Starts from the note window's fields to get the same text edit, then takes the list part
        // back out. The empty link matters little, since the row that carries it is dropped below.
        NoteFields fields = noteWindowFields(note, QString());
        fields.window = NoteFields::Window::Main;
        fields.toDoRows.clear();
        // noteWindowFields has written its unlinked "Buy milk" row into the current note. Putting
        // the stored note back restores its real to-dos with their links, such as u1 or fake-9;
        // otherwise the preview would save a note whose link is already gone.
        fields.current = note;
        return fields;
    }

    // What the book announces, as the browser would follow it.
    BookChanges m_announced;
    QMetaObject::Connection m_listening;

    // Starts with an empty list, so a test calls it right before the command it measures. The
    // connection belongs to the present book and ends with it, so a test that replaces m_book must
    // call this after the new book exists.
    void listen()
    {
        m_announced.clear();
        m_listening = connect(m_book->book.get(), &NoteBook::changed, this, [this](const BookChanges& changes) {
            m_announced.append(changes);
        });
    }

    // Counts single changes of the kind, not signals: listen joins the lists of all signals into
    // one, so one signal with two saved changes counts as two.
    int announced(BookChange::Kind kind) const
    {
        return int(std::count_if(m_announced.cbegin(), m_announced.cend(), [kind](const BookChange& change) {
            return change.kind == kind;
        }));
    }

private Q_SLOTS:
    // Qt Test calls this before every data row, so no row sees notes, dialogs or calendar to-dos
    // left by another one.
    void init()
    {
        m_fx = std::make_unique<SaveFixture>();
        m_book = std::make_unique<NoteBookFixture>(*m_fx);
        m_calendars = std::make_unique<FakeCalendarStore>();
        // The one to-do the calendar holds at the start. It makes a link of "u1" one the calendar
        // can find, while "gone" and "fake-9" are uids it does not know until something creates
        // them.
        CalendarToDo stored;
        stored.uid = QStringLiteral("u1");
        stored.calendarName = QStringLiteral("Home");
        stored.text = QStringLiteral("Buy milk");
        m_calendars->toDos.insert(stored.uid, stored);
        m_calendarSettings.DefaultToDoSyncStatus = true;
        m_calendarSettings.DefaultToDoAppName = QStringLiteral("iCal");
        m_exchange = std::make_unique<CalendarExchange>(*m_calendars, m_calendarSettings);
        // The book gets a plain pointer and m_exchange keeps the ownership, so the exchange must
        // outlive its use by the book. A test that builds another book has to set this again, as
        // remove does.
        m_book->calendar = m_exchange.get();
    }

    void cleanup()
    {
        // Fails a row whose prepared answer was never taken. This catches a command that skips its
        // question even where the rest of its result looks right.
        QVERIFY(m_fx->dialogs.allAnswersUsed());
        m_book.reset();
        m_fx.reset();
    }

    // The columns up to fromMainWindow arrange the save, and those from saved on are what it must
    // lead to. A row with secondWrite false and a uid in the file shows that the uid was already
    // part of the note's own write.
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

        // A link that asks for a new to-do in the Home calendar and is not yet a uid. A save that
        // reaches the calendar replaces it: the first row starts with the marker and ends with
        // fake-1 in the file. Where nothing is sent, the marker stays, so a later save can still
        // create the to-do.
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
        // The note's first write already names the uid chosen for the new to-do. When the calendar
        // then refuses, that uid would point at nothing, so a second write puts the marker back.
        // Hence one send, secondWrite true and the marker in the file, though the save itself
        // counts as saved.
        QTest::newRow("calendar refuses: the note is saved with its marker back, and the outcome says so")
            << marker << s_readOnly << false << update << false
            << true << 1 << marker << true << QStringList { "Buy milk" };
        // Zero sends here pin the order: the calendar is called only after the note's write has
        // succeeded. The link column is not compared in this row, because save returns early and
        // compares the file's bytes instead.
        QTest::newRow("failed write: nothing sent")
            << marker << QString() << true << update << false
            << false << 0 << marker << false << QStringList {};
        // For a copy, linkInFile is read from the note that was copied, not from the new one. It
        // still holds the marker because only a save of that note itself may turn it into a
        // calendar to-do.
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
        // Confirms that the stored note took the row in. The later checks use constFirst, which
        // needs a list that is not empty.
        QCOMPARE(note.ToDos.size(), 1);
        NoteFields fields = noteWindowFields(note, link);
        if (fromMainWindow) {
            fields.window = NoteFields::Window::Main;
        }
        const QByteArray bytesBefore = TestFiles::contents(m_fx->native(note.Path));

        // An empty string lets the calendar accept; any other text makes it refuse with that text
        // as the reason.
        m_calendars->failSaves = failSends;
        // Arranged after storedNote, so the fixture's own write goes through and only the save
        // under test meets the fault.
        FaultyFileOps ops(m_fx->files);
        if (writeFails) {
            m_fx->failNoteWrites(ops);
        }
        const NoteSaveOutcome outcome = m_book->book->save(fields, mode, unlocked());

        QCOMPARE(outcome.save.isSaved(), saved);
        // A refusal by the calendar does not turn the save into a failed one: in that row both
        // values are true, and the refusal is found only in outcome.calendar.
        QCOMPARE(outcome.answer().isSaved(), saved);
        QCOMPARE(m_calendars->saves, sends);
        // The links outcome stands for the second write and exists only when one was made. In the
        // refused row it must itself be saved and hold the marker.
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
        // A failed save has no saved note to look at, so the row ends here once the file is found
        // unchanged byte for byte and the writer has reported once.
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
        // For the copy row this is the new note, so the edited text is found here while the note
        // copied still reads "Agenda" in its file. In the other rows both texts are the same.
        QCOMPARE(outcome.save.readBack->Note, QStringLiteral("Agenda\redited"));
    }

    // The deleted column is checked in three ways: as the uids the outcome names, as the deletions
    // the calendar received, and by whether u1 is still among the calendar's to-dos. An empty list
    // therefore also demands that u1 is left in place.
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
        // The counterpart of the failed save above: the file still lists the to-do, so its
        // calendar copy must stay as well.
        QTest::newRow("failed write: nothing deleted")
            << "u1" << false << true << update << false << true << false << QStringList {};
        QTest::newRow("copy as a new note: the note copied keeps its calendar")
            << "u1" << false << false << copy << false << true << false << QStringList {};
        QTest::newRow("the preview's save: nothing deleted")
            << "u1" << false << false << update << true << true << false << QStringList {};
        QTest::newRow("exchange off: nothing deleted")
            << "u1" << false << false << update << false << false << false << QStringList {};
        // The marker is not a uid, so there is nothing in the calendar to delete. Passing it on
        // would ask the calendar to remove a to-do it never had.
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
        // Makes sure the fixture gave the kind of note the row names; a plain note would let the
        // encrypted row pass without testing anything.
        QCOMPARE(note.Encryption, encrypted);
        // The window's list no longer shows the removed row.
        NoteFields fields = noteWindowFields(note, QString());
        // The deletion is driven by this list. The row still shown has an empty link, so comparing
        // the rows alone would not tell which link the user removed.
        fields.removedToDoLinks = { removedLink };
        if (fromMainWindow) {
            fields.window = NoteFields::Window::Main;
        }
        m_calendarSettings.DefaultToDoSyncStatus = exchangeOn;
        if (jobRunning) {
            // Starts a deletion of an unrelated uid, so the save finds the exchange busy. The
            // save's own deletion must then queue behind it: uids holds just u1 and
            // behindRunningJob is true.
            m_exchange->iCal_Remove({ QStringLiteral("other") });
        }
        FaultyFileOps ops(m_fx->files);
        if (writeFails) {
            m_fx->failNoteWrites(ops);
        }
        const NoteSaveOutcome outcome = m_book->book->save(fields, mode, unlocked());

        QCOMPARE(outcome.save.isSaved(), !writeFails);
        QCOMPARE(outcome.calendar.removal.uids, deleted);
        // Both parts are needed: a running job matters only if this save has something to delete
        // behind it.
        QCOMPARE(outcome.calendar.removal.behindRunningJob, jobRunning && !deleted.isEmpty());
        // The deletion may still be running when save returns. QTRY_VERIFY runs the event loop
        // while it waits, which lets the job finish before the calendar's list is read.
        QTRY_VERIFY(!m_exchange->isRemoving());
        // Takes out the uid of the job started above, so that what remains are the deletions this
        // save caused.
        m_calendars->deleted.removeAll(QStringLiteral("other"));
        QCOMPARE(m_calendars->deleted, deleted);
        QCOMPARE(m_calendars->toDos.contains(QStringLiteral("u1")), deleted.isEmpty());
    }

    // A save while the index must be rebuilt writes nothing and says why.
    void savesWaitForTheRebuild()
    {
        const NoteItem note = storedNote(QStringLiteral("Agenda"));
        const QByteArray before = TestFiles::contents(m_fx->native(note.Path));
        // Set only after the note is stored and its bytes are read, so the fixture's write is not
        // held up by the rebuild.
        m_book->needsRebuild = true;
        QVERIFY(m_book->book->savesWaitForRebuild());
        const NoteFields fields = noteWindowFields(note, QString());
        const NoteSaveOutcome outcome = m_book->book->save(fields, SaveInteraction::UpdateExisting, unlocked());
        QCOMPARE(outcome.save.result, SaveOutcome::Result::Refused);
        // A refused save hands back the window's current note as it was given, to-do row included,
        // so the window can keep the user's edits and save them later.
        QCOMPARE(outcome.save.current, fields.current);
        QCOMPARE(m_fx->dialogs.notices.size(), 1);
        QCOMPARE(m_fx->dialogs.notices.first().message, MainWindowNoteSaver::rebuildMessage());
        QCOMPARE(TestFiles::contents(m_fx->native(note.Path)), before);
        QCOMPARE(m_calendars->saves, 0);
    }

    // An answer of -1 means that the command must refuse before it asks anything; the other rows
    // script exactly one answer. Calendar copies are expected to go in one row only, where the
    // note is linked and the delete succeeds.
    void remove_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("notes"); // stored, and all given to the command
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("link"); // the notes' to-do's calendar link; empty: none
        QTest::addColumn<int>("answer"); // the question's; -1: no question
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("notice"); // the start of the one notice; empty: none
        QTest::addColumn<QStringList>("calendarDeleted");

        const int yes = int(Answer::Yes);
        const int cancel = int(Answer::Cancel);
        // Compared with the start of the notice's text, so the two spaces after the first sentence
        // have to stay as they are.
        const QString open = QStringLiteral("This note is open.  You cannot delete a note when it's open.");
        const QString loading = QStringLiteral("You can't delete a note while the index is loading.");
        const QStringList none;
        const QStringList u1 { QStringLiteral("u1") };
        // clang-format off
        QTest::newRow("one note")                    << "" << 1 << false << "" << yes << true << "" << none;
        QTest::newRow("several notes")               << "" << 2 << false << "" << yes << true << "" << none;
        QTest::newRow("an encrypted note")           << "" << 1 << true << "" << yes << true << "" << none;
        QTest::newRow("a linked to-do's calendar copy goes too") << "" << 1 << false << "u1" << yes << true << "" << u1;
        // The note is linked on purpose: the refusal must come before the calendar is touched, so
        // u1 stays although the note names it.
        QTest::newRow("the preview's note open in a window: refused") << "open" << 1 << false << "u1" << -1 << false << open << none;
        QTest::newRow("while the index loads: refused") << "loading" << 1 << false << "" << -1 << false << loading << none;
        QTest::newRow("cancelled: nothing goes")     << "" << 2 << false << "u1" << cancel << false << "" << none;
        // The file's removal fails after the user has said yes. The file, its index entry and the
        // calendar copy must all remain, so nothing else may go before the file does.
        QTest::newRow("a failed delete: nothing half-done") << "remove fails" << 1 << false << "u1" << yes << false << "The note \"Work/Plans/" << none;
        // clang-format on
    }

    // The Delete command, one call from the paths to the disk: refused,
    // asked once naming every note as the index lists it, each note's file,
    // index entries and linked calendar copies gone, and one announcement.
    void remove()
    {
        QFETCH(QString, situation);
        QFETCH(int, notes);
        QFETCH(bool, encrypted);
        QFETCH(QString, link);
        QFETCH(int, answer);
        QFETCH(bool, removed);
        QFETCH(QString, notice);
        QFETCH(QStringList, calendarDeleted);

        // An index that lists encrypted notes too, as the main window's does.
        m_book.reset();
        // The old book has already been let go above because it was built on the fixture replaced
        // here. The new book starts without a calendar, so the exchange is attached again; without
        // it the row with a linked to-do would delete nothing from the calendar.
        m_fx = std::make_unique<SaveFixture>(SaveFixture::Cipher::Unlocked, SaveFixture::Index::WithCipher);
        m_book = std::make_unique<NoteBookFixture>(*m_fx);
        m_book->calendar = m_exchange.get();
        QStringList paths;
        QList<QByteArray> before;
        for (int i = 0; i < notes; ++i) {
            // Each note gets its own text, "Agenda 0", "Agenda 1" and so on, so the later
            // comparison would notice if one note's bytes ended up in another's file.
            const NoteItem note = storedNote(QStringLiteral("Agenda %1").arg(i),
                                             link.isEmpty() ? std::nullopt : std::optional<QString>(link),
                                             encrypted);
            paths.append(note.Path);
        }
        m_fx->settleIndexWrites();
        for (const QString& path : std::as_const(paths)) {
            before.append(TestFiles::contents(m_fx->native(path)));
        }
        ScriptedDialogs& dialogs = m_fx->dialogs;
        if (answer >= 0) {
            // An answer is scripted only where a question is expected. The check that all answers
            // were used and the count of questions asked then cover both directions: a question
            // left out and one too many.
            dialogs.answerChoice(Answer(answer));
        }
        m_book->indexLoading = situation == QLatin1String("loading");
        NoteRemove::Context context;
        context.previewOpenInWindow = situation == QLatin1String("open");
        FaultyFileOps ops(m_fx->files);
        if (situation == QLatin1String("remove fails")) {
            ops.failErrno = ENOSPC;
            const QString file = m_fx->native(paths.first());
            // Fails nothing but the removal of the first note's file. Other operations still work,
            // so any change to the index or the calendar in this row would come from the command
            // going on after the failure.
            ops.failIf = [file](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Remove && path == file;
            };
        }
        listen();

        const NoteRemove::Outcome outcome = m_book->book->remove(paths, context);

        QVERIFY(dialogs.allAnswersUsed());
        QCOMPARE(outcome.lastRemoved, removed);
        QCOMPARE(outcome.removed, removed ? paths : QStringList());
        QCOMPARE(dialogs.asked.size(), int(answer >= 0));
        if (answer >= 0) {
            // Each note named once, as the index lists it.
            QCOMPARE(dialogs.asked.first().message,
                     notes > 1 ? QStringLiteral("Are you sure you want to delete the selected notes?")
                               : QStringLiteral("Are you sure you want to delete the current note?"));
            for (const QString& path : std::as_const(paths)) {
                // The dialog shows a path without its first character and with slashes for the
                // colons, so the stored path is turned into the same form before it is looked for.
                QVERIFY(dialogs.choices.first().explanation.contains(path.mid(1).replace(':', '/')));
            }
        }
        if (notice.isEmpty()) {
            QVERIFY2(dialogs.notices.isEmpty(), qPrintable(dialogs.notices.value(0).message));
        } else {
            QCOMPARE(dialogs.notices.size(), 1);
            QVERIFY2(dialogs.notices.first().message.startsWith(notice), qPrintable(dialogs.notices.first().message));
        }
        QTRY_VERIFY(!m_exchange->isRemoving());
        QCOMPARE(m_calendars->deleted, calendarDeleted);
        // The index may still be writing after the command returns; waiting here keeps the checks
        // below from running while that work is under way.
        m_fx->settleIndexWrites();
        for (int i = 0; i < notes; ++i) {
            const QString& path = paths.at(i);
            QCOMPARE(QFileInfo::exists(m_fx->native(path)), !removed);
            QCOMPARE(m_fx->index.GetPathIndex(path) >= 0, !removed);
            if (!removed) {
                QCOMPARE(TestFiles::contents(m_fx->native(path)), before.at(i));
            }
        }
        // One announcement of what went; none when nothing did.
        QCOMPARE(announced(BookChange::Kind::Removed), int(removed));
        if (removed) {
            QCOMPARE(m_announced.constFirst().removed, paths);
        }
    }

    // The stored note has one unlinked to-do, so position 0 replaces it and -1 adds a second. The
    // link and calendar columns belong to the quick to-do passed in. The writes column counts a
    // failed second write as well, but is 0 where the first write fails.
    void saveToDo_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<int>("position"); // of the edited to-do; -1: a new one
        QTest::addColumn<QString>("link"); // the quick to-do's link
        QTest::addColumn<QString>("calendar"); // the calendar picked for it
        QTest::addColumn<bool>("saved"); // the file holds the to-do
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("linkInFile");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("notice");

        const QString marker = CalendarExchange::newLink(QStringLiteral("Home"));
        const QString notKept = NoteEdit::Messages::calendarIdNotSaved();
        // clang-format off
        QTest::newRow("new to-do: appended in the preview's own write")
            << "" << false << -1 << "" << "" << true << 0 << "" << 1 << "";
        QTest::newRow("edited to-do: replaced in its place")
            << "" << false << 0 << "" << "" << true << 0 << "" << 1 << "";
        QTest::newRow("linked to-do edited: sent, the file keeps its uid")
            << "" << false << 0 << "u1" << "" << true << 1 << "u1" << 1 << "";
        QTest::newRow("calendar picked: its copy's uid written before the copy is made")
            << "" << false << -1 << "" << "Home" << true << 1 << "fake-1" << 1 << "";
        QTest::newRow("encrypted note: written sealed, withheld from the calendar")
            << "" << true << -1 << "" << "Home" << true << 0 << marker << 1 << "";
        // Two writes: the first holds the uid chosen for the new to-do, and the second puts the
        // marker back after the refusal. The user's to-do stays in the file and can be sent by a
        // later save.
        QTest::newRow("the send fails: saved with its marker back, the outcome says why")
            << "send fails" << false << -1 << "" << "Home" << true << 1 << marker << 2 << s_readOnly;
        // The calendar does not hold "gone", so the one send finds no to-do to update. A second
        // write then clears the link; if it stayed, later saves would keep naming a to-do that no
        // longer exists.
        QTest::newRow("a link the calendar lost is dropped from the file at once")
            << "" << false << 0 << "gone" << "" << true << 1 << "" << 2 << "";
        // The second write, which should clear the link, is made to fail. The file therefore still
        // says "gone", and the outcome counts as kept unsaved although the to-do itself reached
        // the file.
        QTest::newRow("the calendar's answer cannot be kept: said, kept unsaved")
            << "answer not kept" << false << 0 << "gone" << "" << true << 1 << "gone" << 2 << notKept;
        QTest::newRow("the write fails: nothing sent, kept unsaved")
            << "write fails" << false << -1 << "" << "Home" << false << 0 << "" << 0 << "";
        // clang-format on
    }

    // The quick to-do, one call: the preview's fields with the to-do at its
    // place in one write, the calendar step after it, and the calendar's
    // answer written at once.
    void saveToDo()
    {
        QFETCH(QString, situation);
        QFETCH(bool, encrypted);
        QFETCH(int, position);
        QFETCH(QString, link);
        QFETCH(QString, calendar);
        QFETCH(bool, saved);
        QFETCH(int, sends);
        QFETCH(QString, linkInFile);
        QFETCH(int, writes);
        QFETCH(QString, notice);

        // The empty link still gives the note a to-do, which the rows with position 0 replace.
        const NoteItem note = storedNote(QStringLiteral("Agenda"), QString(), encrypted);
        QCOMPARE(note.ToDos.size(), 1);
        const QByteArray bytesBefore = TestFiles::contents(m_fx->native(note.Path));
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("Call the plumber");
        toDo.priority = QStringLiteral("High");
        toDo.iCalUID = link;
        toDo.iCalCalName = calendar;
        if (situation == QLatin1String("send fails")) {
            m_calendars->failSaves = s_readOnly;
        }
        FaultyFileOps ops(m_fx->files);
        // The closing slash limits the match to paths inside the note folder; a neighbouring
        // folder whose name merely begins the same way is not counted.
        const QString folder = m_fx->docs + QLatin1Char('/');
        // Shared through a pointer because the fault is a stored function object: copies of it
        // must all count on the same number.
        auto noteRenames = std::make_shared<int>(0);
        if (situation == QLatin1String("write fails")) {
            m_fx->failNoteWrites(ops);
        } else if (situation == QLatin1String("answer not kept")) {
            // Lets the first note file go into place and fails the second, which is the calendar's
            // answer. The counter stands last in the condition, so short-circuit evaluation raises
            // it only for renames of note files in the folder and not for other files.
            ops.failIf = [folder, noteRenames](FaultyFileOps::Op op, const QString& path) {
                return op == FaultyFileOps::Op::Rename && path.startsWith(folder) && path.endsWith(".Quillmo")
                    && ++*noteRenames == 2;
            };
        }
        listen();

        const ToDoSaveOutcome outcome = m_book->book->saveToDo(previewFields(note), toDo, position, unlocked());
        ops.failIf = nullptr;

        // With one to-do stored at position 0, a new one lands at 1; an edited one keeps its own
        // position.
        const int at = position < 0 ? 1 : position;
        QCOMPARE(outcome.position, at);
        QCOMPARE(outcome.save.isSaved(), saved);
        QCOMPARE(m_calendars->saves, sends);
        QCOMPARE(outcome.notice ? outcome.notice->message : QString(), notice);
        // There are two ways to stay unsaved: the note's write failed, or it succeeded and the
        // calendar's answer could not be written. In the second case isSaved is true at the same
        // time.
        QCOMPARE(outcome.keptUnsaved(), !saved || notice == NoteEdit::Messages::calendarIdNotSaved());
        // Each write that succeeds is announced once. The lost link gives 2 announcements for its
        // 2 writes, the answer that could not be kept gives 2 - 1 = 1, and a failed first write
        // gives 0.
        QCOMPARE(announced(BookChange::Kind::Saved), writes - int(situation == QLatin1String("answer not kept")));
        // What the preview keeps: the shown note with the to-do in it.
        QVERIFY(outcome.record);
        // The record is there after a failed write too, so the preview can go on showing the to-do
        // the user entered: two to-dos for a new one, still one for an edited one.
        QCOMPARE(outcome.record->ToDos.size(), position < 0 ? 2 : 1);
        QCOMPARE(outcome.record->ToDos.at(at).todoText, toDo.todoText);
        if (!saved) {
            QCOMPARE(TestFiles::contents(m_fx->native(note.Path)), bytesBefore);
            QCOMPARE(m_fx->dialogs.notices.size(), 1); // the writer's report
            return;
        }
        // A second write that fails is the writer's to report, as any save's.
        QCOMPARE(m_fx->dialogs.notices.size(), int(situation == QLatin1String("answer not kept")));
        const QByteArray bytes = TestFiles::contents(m_fx->native(outcome.save.saved->Path));
        // The to-do's text must be readable in a plain note's file and must not be in an encrypted
        // one's.
        QCOMPARE(bytes.contains("Call the plumber"), !encrypted);
        // fileNote parses bytes without deciphering them, so for an encrypted note the text the
        // save read back is used.
        const NoteItem written = encrypted ? *outcome.save.readBack : fileNote(outcome.save.saved->Path);
        // The preview's pending edits went into the same write.
        QCOMPARE(written.Note, QStringLiteral("Agenda\redited"));
        QCOMPARE(written.ToDos.size(), position < 0 ? 2 : 1);
        QCOMPARE(written.ToDos.at(at).todoText, toDo.todoText);
        QCOMPARE(written.ToDos.at(at).priority, QStringLiteral("High"));
        if (!encrypted) {
            QCOMPARE(written.ToDos.at(at).iCalUID, linkInFile);
        }
        if (calendar.isEmpty() && link.isEmpty()) {
            QCOMPARE(written.ToDos.at(at).iCalUID, QString());
        }
        if (outcome.links && outcome.links->isSaved()) {
            QCOMPARE(outcome.links->saved->ToDos.at(at).iCalUID, linkInFile);
        }
    }

    // The answer is empty where no question may come up. The saveMode of 0 in rows that write
    // nothing is never compared with the outcome, but it does enter the count of new files, so it
    // has to differ from SaveAsNew.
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
        // The preview is marked as edited and still holds a current note, but no pane path. The
        // flush then forgets the edits without asking and without writing.
        QTest::newRow("no note shown: forget")
            << "no note" << FlushMode::AskFirst << none << false
            << Step::Forget << FlushResult::NothingToSave << 0 << old;
        QTest::newRow("Don't Save: discard")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::DontSave) << false
            << Step::Discard << FlushResult::Discarded << 0 << old;
        QTest::newRow("Cancel: the edits stay")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::Cancel) << false
            << Step::Finish << FlushResult::Cancelled << 0 << old;
        // The user answers Save, yet the file keeps its old text: the edits go into the record
        // that is handed back, and writing is left to the caller. The result is Saved all the
        // same.
        QTest::newRow("status change: taken into the note, unwritten")
            << "shown" << FlushMode::TakeIntoNote << std::optional(Answer::Save) << false
            << Step::TakeIntoNote << FlushResult::Saved << 0 << old;
        QTest::newRow("Save: the note updated")
            << "shown" << FlushMode::AskFirst << std::optional(Answer::Save) << false
            << Step::Save << FlushResult::Saved << update << edited;
        QTest::newRow("Save button: no question")
            << "shown" << FlushMode::SaveNow << none << false
            << Step::Save << FlushResult::Saved << update << edited;
        // The shown note is new, so the note stored beforehand must keep its text, and the folder
        // must end up with one file more.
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
        // Taken after the fixture's note is stored, so the later difference is what the flush
        // itself added.
        const int filesBefore = m_fx->noteFileCount();
        FlushState state;
        NoteFields fields;
        fields.window = NoteFields::Window::Main;
        fields.text = QStringLiteral("Agenda\rmore");
        fields.category = note.Category;
        fields.title = note.Title;
        fields.status = 0;
        // Every state but "clean" has both marks of a user's edit set. The clean row differs from
        // the shown one in nothing else, so its result rests on these marks and not on the text.
        if (preview != QLatin1String("clean")) {
            state.shown.isNoteDirty = true;
            state.shown.KeyDownByUser = true;
        }
        // A new note is left without a current note and without a path in both the state and the
        // fields, which is what leads to a save as new.
        if (preview == QLatin1String("shown") || preview == QLatin1String("clean")
            || preview == QLatin1String("no note")) {
            state.shown.CurrentNoteItem = note;
            state.shown.CurrentFilePath = note.Path;
            fields.current = note;
            fields.path = note.Path;
        }
        // Only these two states have the note's path in the pane. "no note" differs from "shown"
        // by this line alone, and that is enough to change the step from saving to forgetting.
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
        // A save outcome exists exactly when the step was to save, also when the write failed: the
        // step is then still Save, while the result is Failed and the outcome is not saved.
        QCOMPARE(outcome.save.has_value(), step == Step::Save);
        QCOMPARE(outcome.record.has_value(), step == Step::TakeIntoNote);
        if (step == Step::Save) {
            QCOMPARE(outcome.saveMode, saveMode);
            QCOMPARE(outcome.save->isSaved(), result == FlushResult::Saved);
        }
        if (step == Step::TakeIntoNote) {
            QCOMPARE(outcome.record->Note, QStringLiteral("Agenda\rmore"));
            QCOMPARE(outcome.record->Path, note.Path);
            // The expected time is fixed, so the flush has to take the modification time from the
            // fixture and not from the system clock.
            QCOMPARE(outcome.record->ModDateNum, QStringLiteral("2026-05-04 10:20:30"));
        }
        QCOMPARE(fileNote(note.Path).Note, fileText);
        // One file more for a save as new, none otherwise; a flush that updates must not leave a
        // second copy of the note.
        QCOMPARE(m_fx->noteFileCount(), filesBefore + int(saveMode == SaveInteraction::SaveAsNew));
        QCOMPARE(m_fx->dialogs.notices.size(), int(writeFails));
        // In no row does a flush call the calendar, not even when it writes the note.
        QCOMPARE(m_calendars->saves, 0);
    }

    void aSendLeftOnRecordIsMadeByTheNextSave_data()
    {
        QTest::addColumn<bool>("fromDetails"); // the to-do details (saveToDo); else a note window's save
        QTest::newRow("a to-do saved from its details") << true;
        QTest::newRow("a note window's save") << false;
    }

    // A run killed between the note's write and the calendar's file left the
    // note naming a uid the calendar never held, and the send on record, which
    // this start could not finish (its calendar was away): the next save of
    // the note, by either path, makes the to-do under that uid rather than
    // drop the link as one the calendar lost, and the record stays for the
    // next start whatever this run writes meanwhile.
    void aSendLeftOnRecordIsMadeByTheNextSave()
    {
        QFETCH(bool, fromDetails);
        // The calendar starts with u1 only, so this uid is one it has never held, which looks the
        // same as a link to a to-do deleted there. Just the record made below tells the two apart.
        const NoteItem note = storedNote(QStringLiteral("Agenda"), QStringLiteral("fake-9"));
        QVERIFY(m_fx->store.waitForIndexWrites(false, nullptr));
        {
            // The earlier run's own store on the folder; it stopped after its write.
            FileOps system;
            // A second store on the same folders plays the earlier run. It goes out of scope once
            // the send has been recorded and nothing ends the operation, so the log keeps it as
            // unfinished.
            NoteStore earlier(system, m_fx->docs, m_fx->home);
            QString operation;
            QString error;
            // Names the note's to-do at index 0, the marker it had before it got its uid, and the
            // calendar it was meant for. From this the later save knows that fake-9 is still to be
            // created in Home.
            const QList<CalendarFollow::Creation> created {
                { 0, CalendarExchange::newLink(QStringLiteral("Home")), QStringLiteral("Home") }
            };
            QVERIFY2(
                PendingCalendarSends::begin(earlier, *m_exchange, note.Path, note, { 0 }, created, &operation, &error),
                qPrintable(error));
        }
        // While this is set the calendar cannot be reached, so the attempt to finish what was left
        // reports one entry and must keep the record. It is cleared afterwards, so that the next
        // save finds the calendar back.
        m_calendars->unavailable = s_readOnly;
        QCOMPARE(PendingCalendarSends::finishLeft(
                     m_fx->store, *m_exchange, NoteRewrite::calendarTakeIn(m_fx->store, m_fx->dialogs, *m_exchange))
                     .size(),
                 1);
        m_calendars->unavailable.clear();
        QCOMPARE(PendingCalendarSends::creationsLeftFor(m_fx->store, note.Path).size(), 1);

        // The text differs from the stored "Buy milk", so the checks below can tell that the
        // calendar got the to-do as this save holds it and not as it was when the send was
        // recorded.
        QVERIFY(saveThrough(fromDetails, note, QStringLiteral("Buy oat milk")));
        QVERIFY(m_calendars->toDos.contains(QStringLiteral("fake-9")));
        QCOMPARE(m_calendars->toDos.value(QStringLiteral("fake-9")).calendarName, QStringLiteral("Home"));
        QCOMPARE(m_calendars->toDos.value(QStringLiteral("fake-9")).text, QStringLiteral("Buy oat milk"));
        QCOMPARE(fileNote(note.Path).ToDos.first().iCalUID, QStringLiteral("fake-9"));
        // Every operation of this run has ended, and the log is cleared as at each end.
        QVERIFY(m_fx->store.waitForIndexWrites(false, nullptr));
        // Clearing an idle log must not take the unfinished send with it: one is still counted
        // afterwards, though the calendar now holds the to-do.
        m_fx->store.operationLog().clearIfIdle();
        QCOMPARE(sendsOnRecord(), 1);
    }

    void aSendStaysOnRecordUntilTheCalendarHoldsIt_data()
    {
        QTest::addColumn<bool>("fromDetails");
        QTest::addColumn<QString>("failSends"); // the calendar's reason to refuse
        QTest::addColumn<bool>("exchangeOn");
        QTest::addColumn<QString>("textInCalendar");
        QTest::addColumn<int>("whileWritten"); // sends on record as the note's file goes into place
        QTest::addColumn<int>("onRecord"); // and after the save
        // clang-format off
        QTest::newRow("a to-do saved from its details, sent") << true << QString() << true << "Buy oat milk" << 1 << 0;
        // The calendar keeps "Buy milk", the text init gave u1, while the note's file already says
        // "Buy oat milk". The send on record is what lets a later start bring the two together.
        QTest::newRow("a to-do saved from its details, refused") << true << s_readOnly << true << "Buy milk" << 1 << 1;
        QTest::newRow("a to-do saved from its details, exchange off") << true << QString() << false << "Buy milk" << 0 << 0;
        QTest::newRow("a note window's save, sent") << false << QString() << true << "Buy oat milk" << 1 << 0;
        QTest::newRow("a note window's save, refused") << false << s_readOnly << true << "Buy milk" << 1 << 1;
        QTest::newRow("a note window's save, exchange off") << false << QString() << false << "Buy milk" << 0 << 0;
        // clang-format on
    }

    // The send of a linked to-do is on record from before the note's write
    // and goes once the calendar holds the to-do: one the calendar refused
    // stays, so that the next start sends the to-do as the note holds it.
    // With the exchange off nothing is sent, and nothing goes on record.
    void aSendStaysOnRecordUntilTheCalendarHoldsIt()
    {
        QFETCH(bool, fromDetails);
        QFETCH(QString, failSends);
        QFETCH(bool, exchangeOn);
        QFETCH(QString, textInCalendar);
        QFETCH(int, whileWritten);
        QFETCH(int, onRecord);
        const NoteItem note = storedNote(QStringLiteral("Agenda"), QStringLiteral("u1"));
        m_calendars->failSaves = failSends;
        m_calendarSettings.DefaultToDoSyncStatus = exchangeOn;
        // Starts at -1, which no count can give. If no note file were ever put into place, the
        // comparison with 0 or 1 would fail instead of passing by chance.
        auto recorded = std::make_shared<int>(-1);
        // What the log holds as the note's write begins.
        FaultyFileOps ops(m_fx->files);
        const QString folder = m_fx->docs + QLatin1Char('/');
        // Used here to look and not to break: it answers false every time, so each operation goes
        // ahead. The rename is the moment just before the new file takes its place, so a send
        // counted then was on record before the note changed.
        ops.failIf = [this, recorded, folder](FaultyFileOps::Op op, const QString& path) {
            // Only the first such rename is counted; the value is no longer negative after that,
            // so a second write of the note cannot overwrite it.
            if (*recorded < 0 && op == FaultyFileOps::Op::Rename && path.startsWith(folder)
                && path.endsWith(QLatin1String(".Quillmo"))) {
                *recorded = sendsOnRecord();
            }
            return false;
        };
        QVERIFY(saveThrough(fromDetails, note, QStringLiteral("Buy oat milk")));
        ops.failIf = nullptr;
        QVERIFY(m_fx->store.waitForIndexWrites(false, nullptr));
        QCOMPARE(*recorded, whileWritten);
        QCOMPARE(m_calendars->toDos.value(QStringLiteral("u1")).text, textInCalendar);
        // Holds in the refused rows too: the calendar's refusal never takes the user's edit back
        // out of the note.
        QCOMPARE(fileNote(note.Path).ToDos.first().todoText, QStringLiteral("Buy oat milk"));
        QCOMPARE(sendsOnRecord(), onRecord);
    }

private:
    // The path's save of note, its one to-do given the text text.
    bool saveThrough(bool fromDetails, const NoteItem& note, const QString& text)
    {
        // The details path copies the stored to-do with its link and saves it at position 0, so
        // the note must have at least one to-do. The returned value speaks of the note's write
        // alone and is true even if the calendar refused.
        if (fromDetails) {
            ToDoObject toDo = note.ToDos.first();
            toDo.todoText = text;
            return m_book->book->saveToDo(previewFields(note), toDo, 0, unlocked()).save.isSaved();
        }
        NoteFields fields = noteWindowFields(note, note.ToDos.first().iCalUID);
        fields.toDoRows[0][ToDoListCell::Text] = text;
        // noteWindowFields has already written "Buy milk" into the current note. The changed cell
        // has to be applied again, or the rows and the note would disagree about the text.
        ToDoListWriteBack::apply(fields.toDoRows, {}, *fields.current);
        return m_book->book->save(fields, SaveInteraction::UpdateExisting, unlocked()).save.isSaved();
    }

    // The calendar sends in the notes home's log still on record.
    int sendsOnRecord() const
    {
        // Reads the log file itself, so the count shows what a later start would find on disk. No
        // log file counts as no sends.
        const QString log = QDir(m_fx->home).filePath(OperationLog::fileName());
        const QList<OperationLog::Operation> operations
            = QFileInfo::exists(log) ? OperationLog::readFile(log) : QList<OperationLog::Operation>();
        // Finished operations can still stand in the file until the log is cleared, so only sends
        // not yet finished are counted.
        return int(std::count_if(operations.cbegin(), operations.cend(), [](const OperationLog::Operation& each) {
            return each.kind == OperationLog::Kind::CalendarSend && !each.finished;
        }));
    }
};

// Runs the tests on a QCoreApplication, without a display. That still provides the event loop
// which the waits for calendar deletions need.
QTEST_GUILESS_MAIN(TestNoteBookSave)
#include "tst_notebook_save.moc"
