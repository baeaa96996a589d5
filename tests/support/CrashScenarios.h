#pragma once

#include "FakeNoteWindow.h"
#include "RebuildFixture.h"
#include "UnattendedDialogs.h"
#include "core/app/FilePaths.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/index/IndexObject.h"
#include "core/deletion/IndexedNoteDeletion.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/RebuildResave.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/rebuild/IndexRebuild.h"
#include "core/security/NoteCipher.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/IndexWriter.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/BulkNoteChange.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/storage/NoteStore.h"
#include "core/app/AppSettings.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/VTodoText.h"
#include "platform/calendar/VdirCalendarStore.h"
#include "support/SwitchableFileOps.h"
#include "support/IndexFileLoad.h"
#include "support/ShownNoteFields.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>

#include <algorithm>
#include <functional>

// The operations the crash-point test interrupts, each run through the real
// core code on a notes home folder made from a small fixture: four notes,
// plain and encrypted, with and without an attachment, and one note of an
// earlier edition.
namespace CrashScenarios {

// The fixture's notes, as the saver files them.
inline const QString kPlans = QStringLiteral(":Work:Plans:Agenda.Quillmo"); // plain, one attachment
inline const QString kGarden = QStringLiteral(":Home:Garden:Seeds.Quillmo"); // plain
inline const QString kDiary = QStringLiteral(":Encrypted Notes:Encrypted Note.Quillmo"); // encrypted, one attachment
inline const QString kCodes = QStringLiteral(":Encrypted Notes:Encrypted Note 1.Quillmo"); // encrypted
// Written by an earlier edition: "Index and Notes" writes it again in the
// current format, with its search text made anew.
inline const QString kReply = QStringLiteral(":Letters:Aunt May:Reply.brevix");
// Two to-dos for the calendar "Home": one linked to its copy there, one still
// to be made there.
inline const QString kChores = QStringLiteral(":Home:Chores:Weekend.Quillmo");
inline const QString kSeedsUid = QStringLiteral("chores-seeds");
inline const QString kCalendarName = QStringLiteral("Home");

// The calendars folder a home's to-dos follow: beside the notes home, as a
// user's calendars lie outside it.
inline QString calendarsOf(const QString& homePath)
{
    return QDir::cleanPath(homePath) + QStringLiteral("-calendars");
}

// The calendar store the program uses, on the session's file operations, so
// that its writes are stopped and failed like the notes'; the uids it gives
// new to-dos follow one another, so that every run of an operation writes
// the same notes.
class CountedUidCalendars : public VdirCalendarStore
{
public:
    CountedUidCalendars(FileOps& ops, const QString& root)
        : VdirCalendarStore(ops, [root] { return root; })
    {
    }

    QString newUid() override { return QStringLiteral("crash-uid-%1").arg(++m_given); }

private:
    int m_given = 0;
};

inline QString password()
{
    return QStringLiteral("crash point password");
}

inline QStringList names()
{
    return { QStringLiteral("new plain note"),
             QStringLiteral("new encrypted note with attachment"),
             QStringLiteral("plain update moves and adds attachment"),
             QStringLiteral("encrypted update adds attachment"),
             QStringLiteral("delete plain note with attachment"),
             QStringLiteral("delete encrypted note"),
             QStringLiteral("rebuild"),
             QStringLiteral("index and notes"),
             QStringLiteral("three saves wait for one index write"),
             QStringLiteral("a deletion while a save waits for its index write"),
             QStringLiteral("a rename while a save waits for its index write"),
             QStringLiteral("tick a to-do new to its calendar"),
             QStringLiteral("tick a linked to-do"),
             QStringLiteral("save a to-do new to its calendar from its details"),
             QStringLiteral("change a linked to-do from its details"),
             QStringLiteral("save a to-do from its details with preview edits that move the note"),
             QStringLiteral("note window saves a to-do new to its calendar"),
             QStringLiteral("note window saves a changed linked to-do") };
}

// The files attachments are copied from, outside any notes folder.
inline QString source(const QString& name)
{
    return QStringLiteral(QUILLMAR_TEST_DATA "/crashpoints/") + name;
}

// The bytes of every file that attachments are copied from.
inline QSet<QByteArray> sourceBytes()
{
    QSet<QByteArray> bytes;
    for (const char* name : { "plan.txt", "photo.txt", "letter.txt", "extra.txt" }) {
        QFile file(source(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly)) {
            bytes.insert(file.readAll());
        }
    }
    return bytes;
}

// Unlocks with the cheapest work limits; the salt file is shared by every
// process of a test run, so each opens every other's fields.
inline bool unlock(NoteCipher& cipher, const QString& saltPath, QString* error)
{
    cipher.setNewSaltLimits({ 1, 8 });
    cipher.setSaltFilePath(saltPath);
    SecurityError why;
    if (cipher.unlock(password(), &why)) {
        return true;
    }
    *error = why.message;
    return false;
}

// What a save, a deletion and a rebuild run against: the notes home, its
// store and its loaded index, as the main window holds them.
class Session
{
public:
    Session(const QString& homePath, NoteCipher& cipher)
        : m_home(homePath)
        , m_docs(QDir(homePath).filePath(kDocumentsFolderName))
        , m_cipher(cipher)
        , m_store(m_files, m_docs, homePath)
        , m_index(&cipher)
        , m_saver(m_store, m_dialogs, &cipher, &m_index)
        , m_resaver(m_store, m_dialogs, &cipher, nullptr)
        , m_calendars(m_files, calendarsOf(homePath))
        , m_exchange(m_calendars, m_settings)
        , m_book(NoteBook::Parts {
              m_store,
              m_upkeep,
              m_settings,
              &cipher,
              [this]() -> DialogSeam& { return m_dialogs; },
              [this] { return &m_exchange; },
              [] { return false; },
              [] { return false; },
          })
    {
        m_saver.setClock(&savedAt);
        m_resaver.setClock(&savedAt);
        m_book.setSaveClock(&savedAt);
        m_files.settle = [this] { m_store.indexWriter().waitForWrites(false); };
        // The book's index is the session's own.
        m_upkeep.LoadIndexGlobal(std::shared_ptr<IndexObject>(std::shared_ptr<IndexObject>(), &m_index));
    }

    static QDateTime savedAt() { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)); }

    // Where a child plugs in the operations that stop or fail it.
    SwitchableFileOps& files() { return m_files; }

    // Loads the index file, as start-up did before the operation.
    bool loadIndex(QString* error)
    {
        if (!QFileInfo::exists(m_store.indexFilePath())) {
            m_index.Initialize();
            return true;
        }
        return loadIndexFile(m_index, m_store.indexFilePath(), error);
    }

    // A note saved from a window; attachments are new copies of source files.
    bool saveNew(const QString& category,
                 const QString& title,
                 const QString& text,
                 bool encrypted,
                 const QStringList& attachments,
                 QString* storedPath,
                 QString* error)
    {
        FakeNoteWindow window = FakeNoteWindow::make(category, title, text);
        window.encrypted = encrypted;
        for (const QString& name : attachments) {
            window.attachments.append(newCopyRow(name));
        }
        const std::optional<NoteItem> saved = window.saveNewWith(m_saver);
        if (!saved) {
            *error = m_saver.errorString();
            return false;
        }
        if (storedPath) {
            *storedPath = saved->Path;
        }
        return attachmentsStored(error);
    }

    // The note at storedPath shown in a window and saved under another
    // category, with one attachment more.
    bool updateMovingWithAttachment(const QString& storedPath, const QString& category, QString* error)
    {
        QFile file(QDir(m_docs).filePath(QString(storedPath).mid(1).replace(QLatin1Char(':'), QLatin1Char('/'))));
        NoteFileParser::Result parsed
            = NoteFileParser::parseNoteFile(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        if (!parsed.item || !SaveScrambling::plainForCaller(*parsed.item, &m_cipher, error)) {
            *error = QStringLiteral("cannot read ") + storedPath;
            return false;
        }
        NoteItem shown = *parsed.item;
        shown.Path = storedPath;
        FakeNoteWindow window = FakeNoteWindow::make(
            category, shown.Title, QString(shown.Note).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        window.encrypted = shown.Encryption;
        for (const QString& attached : shown.AttachmentPaths) {
            QStringList row;
            AttachmentColumns::setCell(row, AttachmentColumns::Name, attached.section(QLatin1Char(':'), -1));
            AttachmentColumns::setCell(
                row, AttachmentColumns::Path, m_docs + QString(attached).replace(QLatin1Char(':'), QLatin1Char('/')));
            AttachmentColumns::setCell(row, AttachmentColumns::Kind, QStringLiteral("0"));
            window.attachments.append(row);
        }
        window.attachments.append(newCopyRow(QStringLiteral("extra.txt")));
        if (!window.updateWith(m_saver, shown)) {
            *error = m_saver.errorString();
            return false;
        }
        return attachmentsStored(error);
    }

    bool deleteNote(const QString& storedPath, QString* error)
    {
        IndexedNoteDeletion deletion(m_store, &m_index);
        const NoteDeletion::Result result = deletion.DeleteNote(storedPath, {});
        *error = result.error;
        // A deletion done on a disk that then failed says so in its error.
        return result.outcome == NoteDeletion::Outcome::Deleted && result.error.isEmpty();
    }

    // resaveAll: "Index and Notes", every note written again through the
    // rebuild's own writer, which leaves the index to the rebuild.
    bool rebuild(QString* error, bool resaveAll = false)
    {
        IndexRebuild::Settings settings;
        settings.homePath = m_home;
        settings.docsPath = m_docs;
        settings.indexPath = m_store.indexFilePath();
        settings.VersionFromPrefs = 200;
        settings.ForceNoteResave = resaveAll;
        settings.now = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 20, 30)); };
        settings.seconds = [] { return qint64(0); };
        IndexRebuild::Hooks hooks;
        if (resaveAll) {
            hooks.resaveNote = resaveThroughWriter(m_resaver);
        }
        RebuildFixture::RecordingView view;
        IndexRebuild rebuild(settings, hooks, m_store, m_dialogs, view, &m_cipher);
        QSignalSpy finished(&rebuild, &IndexRebuild::finished);
        rebuild.start();
        if (finished.isEmpty() && !finished.wait(20000)) {
            *error = QStringLiteral("the rebuild did not finish");
            return false;
        }
        // A rebuild whose index is in place on a disk that then failed says so.
        const bool unrecorded = std::any_of(m_dialogs.notices.cbegin(), m_dialogs.notices.cend(), [](const QString& n) {
            return n.startsWith(QLatin1String("The changes were made, but the disk reported"));
        });
        if (!finished.first().first().toBool() || unrecorded || !rebuild.notResavedFiles().isEmpty()) {
            *error = m_dialogs.notices.join(QLatin1Char('\n')) + rebuild.notResavedFiles().join(QLatin1Char('\n'));
            return false;
        }
        return true;
    }

    // Runs one of names(), and waits for the index writes it queued (a
    // failed one is not tried again: its saves are left to the next start).
    bool run(const QString& scenario, QString* error)
    {
        const bool ok = runOnly(scenario, error);
        QString why;
        if (!m_store.waitForIndexWrites(false, &why) && ok) {
            *error = QStringLiteral("the index write failed: ") + why;
            return false;
        }
        return ok;
    }

    // Two new notes and a moving update, their index edits held back until
    // the last: the writer puts all three into one write.
    bool severalSavesPending(QString* error)
    {
        m_store.indexWriter().setPaused(true);
        const bool ok
            = saveNew(QStringLiteral("Work"),
                      QStringLiteral("Ideas"),
                      QStringLiteral("Brainstorm"),
                      false,
                      {},
                      nullptr,
                      error)
            && saveNew(
                  QStringLiteral("Home"), QStringLiteral("Shed"), QStringLiteral("Tools"), false, {}, nullptr, error)
            && updateMovingWithAttachment(kPlans, QStringLiteral("Archive"), error);
        m_store.indexWriter().setPaused(false);
        return ok;
    }

    // A new note saved with its index write held back, then a second
    // operation on the same store: their records interleave in the one log
    // until the write that holds them both.
    bool whileASaveWaits(const std::function<bool(QString*)>& second, QString* error)
    {
        m_store.indexWriter().setPaused(true);
        const bool ok = saveNew(QStringLiteral("Work"),
                                QStringLiteral("Ideas"),
                                QStringLiteral("Brainstorm"),
                                false,
                                {},
                                nullptr,
                                error)
            && second(error);
        m_store.indexWriter().setPaused(false);
        return ok;
    }

    // The note's category renamed as the global rename does it.
    bool renameCategory(const QString& storedPath, const QString& category, QString* error)
    {
        NoteFileReader::Hooks silent;
        silent.isSilent = [] { return true; };
        NoteFileReader reader(m_docs, m_dialogs, silent);
        const NoteRewrite::Services services { reader, m_saver, &m_cipher, m_docs };
        const BulkNoteChange::Outcome outcome
            = NoteRewrite::applyQuietly(services, storedPath, BulkChanges::rename(category, QString(), true))
                  .asBulkStep();
        if (!outcome.changed) {
            *error = outcome.why;
        }
        return outcome.changed;
    }

    // The to-do of kChores with this text ticked done from a main-window
    // list, as the to-do view does it; a linked one follows in its calendar.
    bool tick(const QString& text, const QString& link, QString* error)
    {
        const NoteEdit::Outcome outcome
            = m_book.edit(kChores, NoteEdit::Tick { { text, true, QString(), link }, QDate(2026, 5, 4) });
        if (!outcome.isSaved() || outcome.notice) {
            *error = outcome.notice ? outcome.notice->message : QStringLiteral("the tick was not saved");
            return false;
        }
        return true;
    }

    // A to-do of kChores saved from the to-do details, as the quick to-do
    // command saves it: put at position (appended for -1) in the preview's
    // note, with the preview's edits (category, when given), in one write.
    bool saveChoresToDo(const ToDoObject& toDo, int position, const QString& category, QString* error)
    {
        NoteItem shown;
        if (!readChores(&shown, error)) {
            return false;
        }
        NoteFields fields = shownNoteFields(NoteFields::Window::Main, shown);
        if (!category.isEmpty()) {
            fields.category = category;
        }
        const ToDoSaveOutcome outcome = m_book.saveToDo(fields, toDo, position, saveContext());
        if (!outcome.save.isSaved() || outcome.keptUnsaved() || outcome.notice) {
            *error = outcome.notice ? outcome.notice->message : QStringLiteral("the to-do was not saved");
            return false;
        }
        return true;
    }

    // kChores shown in a note window, its to-do rows changed as change says,
    // and saved with the window's save command.
    bool saveChoresInWindow(const std::function<void(QList<QStringList>&)>& change, QString* error)
    {
        NoteItem shown;
        if (!readChores(&shown, error)) {
            return false;
        }
        NoteFields fields = shownNoteFields(NoteFields::Window::Note, shown);
        for (int position = 0; position < shown.ToDos.size(); ++position) {
            const ToDoObject& toDo = shown.ToDos.at(position);
            QStringList row(ToDoListCell::kCount);
            row[ToDoListCell::Text] = toDo.todoText;
            row[ToDoListCell::Done] = toDo.status ? QStringLiteral("true") : QStringLiteral("false");
            row[ToDoListCell::Priority] = QStringLiteral("-");
            row[ToDoListCell::DueDate] = toDo.dueDate;
            row[ToDoListCell::Link] = toDo.iCalUID;
            row[ToDoListCell::Position] = QString::number(position);
            row[ToDoListCell::Completed] = toDo.completedDate;
            fields.toDoRows.append(row);
        }
        change(fields.toDoRows);
        // The rows go into the window's note before the save, as the window writes them back.
        ToDoListWriteBack::apply(fields.toDoRows, {}, *fields.current);
        const NoteSaveOutcome outcome = m_book.save(fields, SaveInteraction::UpdateExisting, saveContext());
        if (!outcome.save.isSaved() || (outcome.links && !outcome.links->isSaved())) {
            *error = outcome.save.message.isEmpty() ? QStringLiteral("the note was not saved") : outcome.save.message;
            return false;
        }
        if (!outcome.calendar.unsent.isEmpty()) {
            *error = outcome.calendar.failureMessage();
            return false;
        }
        return true;
    }

    bool runOnly(const QString& scenario, QString* error)
    {
        if (scenario == QLatin1String("save a to-do new to its calendar from its details")) {
            return saveChoresToDo(newToDo(QStringLiteral("Rake leaves")), -1, QString(), error);
        }
        if (scenario == QLatin1String("change a linked to-do from its details")) {
            ToDoObject seeds;
            seeds.todoText = QStringLiteral("Buy tulip bulbs");
            seeds.iCalUID = kSeedsUid;
            return saveChoresToDo(seeds, 0, QString(), error);
        }
        if (scenario == QLatin1String("save a to-do from its details with preview edits that move the note")) {
            return saveChoresToDo(newToDo(QStringLiteral("Rake leaves")), -1, QStringLiteral("House"), error);
        }
        if (scenario == QLatin1String("note window saves a to-do new to its calendar")) {
            return saveChoresInWindow(
                [](QList<QStringList>& rows) {
                    QStringList row(ToDoListCell::kCount);
                    row[ToDoListCell::Text] = QStringLiteral("Rake leaves");
                    row[ToDoListCell::Done] = QStringLiteral("false");
                    row[ToDoListCell::Priority] = QStringLiteral("-");
                    row[ToDoListCell::Link] = CalendarExchange::newLink(kCalendarName);
                    rows.append(row);
                },
                error);
        }
        if (scenario == QLatin1String("note window saves a changed linked to-do")) {
            return saveChoresInWindow(
                [](QList<QStringList>& rows) {
                    rows[0][ToDoListCell::Text] = QStringLiteral("Buy tulip bulbs");
                    rows[0][ToDoListCell::Done] = QStringLiteral("true");
                    rows[0][ToDoListCell::Completed] = QStringLiteral("5/4/2026");
                    rows[0][ToDoListCell::Changed] = QStringLiteral("true");
                },
                error);
        }
        if (scenario == QLatin1String("tick a to-do new to its calendar")) {
            return tick(QStringLiteral("Water roses"), CalendarExchange::newLink(kCalendarName), error);
        }
        if (scenario == QLatin1String("tick a linked to-do")) {
            return tick(QStringLiteral("Buy seeds"), kSeedsUid, error);
        }
        if (scenario == QLatin1String("a deletion while a save waits for its index write")) {
            return whileASaveWaits([this](QString* why) { return deleteNote(kPlans, why); }, error);
        }
        if (scenario == QLatin1String("a rename while a save waits for its index write")) {
            return whileASaveWaits(
                [this](QString* why) { return renameCategory(kGarden, QStringLiteral("House"), why); }, error);
        }
        if (scenario == QLatin1String("three saves wait for one index write")) {
            return severalSavesPending(error);
        }
        if (scenario == QLatin1String("new plain note")) {
            return saveNew(QStringLiteral("Work"),
                           QStringLiteral("Ideas"),
                           QStringLiteral("Brainstorm"),
                           false,
                           {},
                           nullptr,
                           error);
        }
        if (scenario == QLatin1String("new encrypted note with attachment")) {
            return saveNew(QStringLiteral("Private"),
                           QStringLiteral("Letter"),
                           QStringLiteral("Dear friend"),
                           true,
                           { QStringLiteral("letter.txt") },
                           nullptr,
                           error);
        }
        if (scenario == QLatin1String("plain update moves and adds attachment")) {
            return updateMovingWithAttachment(kPlans, QStringLiteral("Archive"), error);
        }
        if (scenario == QLatin1String("encrypted update adds attachment")) {
            return updateMovingWithAttachment(kDiary, QStringLiteral("Secret"), error);
        }
        if (scenario == QLatin1String("delete plain note with attachment")) {
            return deleteNote(kPlans, error);
        }
        if (scenario == QLatin1String("delete encrypted note")) {
            return deleteNote(kCodes, error);
        }
        if (scenario == QLatin1String("rebuild")) {
            return rebuild(error);
        }
        if (scenario == QLatin1String("index and notes")) {
            return rebuild(error, true);
        }
        *error = QStringLiteral("no scenario named ") + scenario;
        return false;
    }

    // Makes the fixture in an empty notes home: saved as a user saves them.
    bool makeFixture(QString* error)
    {
        QString path;
        // clang-format off
        const struct { const char* category; const char* title; const char* text; bool encrypted; const char* attachment; const QString& expected; } notes[] = {
            { "Work", "Plans", "Agenda\nfor Monday", false, "plan.txt", kPlans },
            { "Home", "Garden", "Seeds", false, nullptr, kGarden },
            { "Private", "Diary", "Dear diary", true, "photo.txt", kDiary },
            { "Private", "Codes", "Pin codes", true, nullptr, kCodes },
        };
        // clang-format on
        for (const auto& note : notes) {
            const QStringList attachments
                = note.attachment ? QStringList { QString::fromLatin1(note.attachment) } : QStringList();
            if (!saveNew(QString::fromLatin1(note.category),
                         QString::fromLatin1(note.title),
                         QString::fromLatin1(note.text),
                         note.encrypted,
                         attachments,
                         &path,
                         error)) {
                return false;
            }
            if (path != note.expected) {
                *error = QStringLiteral("the fixture note was filed at %1, not %2").arg(path, note.expected);
                return false;
            }
        }
        if (!makeChores(error)) {
            return false;
        }
        // A note of an earlier edition, as a copied old folder holds it; a
        // rebuild enters it in the index as it is.
        const QString reply = QDir(m_docs).filePath(QStringLiteral("Letters/Aunt May/Reply.brevix"));
        if (!m_store.makeFolders(QFileInfo(reply).absolutePath())
            || !m_store.writeFile(reply, RebuildFixture::noteFile("Letters", "Aunt May", kReply, "1.2.1"), error)) {
            return false;
        }
        return rebuild(error);
    }

    UnattendedDialogs& dialogs() { return m_dialogs; }

private:
    static SaveContext saveContext()
    {
        SaveContext context;
        context.browser.unlocked = true;
        context.browser.status = 3; // the browser lists every note
        return context;
    }

    // A to-do for the calendar "Home", picked in the to-do details.
    static ToDoObject newToDo(const QString& text)
    {
        ToDoObject toDo;
        toDo.todoText = text;
        toDo.iCalCalName = kCalendarName;
        return toDo;
    }

    // The chores as their file holds them.
    bool readChores(NoteItem* note, QString* error)
    {
        QFile file(QDir(m_docs).filePath(QStringLiteral("Home/Chores/Weekend.Quillmo")));
        NoteFileParser::Result parsed
            = NoteFileParser::parseNoteFile(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        if (!parsed.item) {
            *error = QStringLiteral("cannot read ") + kChores;
            return false;
        }
        *note = *parsed.item;
        note->Path = kChores;
        return true;
    }

    // The calendar "Home" holding the copy of one of the chores, and the note
    // of the chores, saved as a note window saves it.
    bool makeChores(QString* error)
    {
        const QString calendar = QDir(calendarsOf(m_home)).filePath(QStringLiteral("home"));
        CalendarToDo seeds;
        seeds.uid = kSeedsUid;
        seeds.text = QStringLiteral("Buy seeds");
        seeds.modified = QDateTime(QDate(2026, 5, 1), QTime(8, 0));
        if (!m_store.makeFolders(calendar)
            || !m_store.writeFile(QDir(calendar).filePath(QStringLiteral("displayname")), kCalendarName.toUtf8(), error)
            || !m_store.writeFile(
                QDir(calendar).filePath(kSeedsUid + QStringLiteral(".ics")), VTodoText::write(seeds), error)) {
            return false;
        }
        FakeNoteWindow window
            = FakeNoteWindow::make(QStringLiteral("Home"), QStringLiteral("Chores"), QStringLiteral("Weekend"));
        for (const auto& [text, link] :
             { std::pair { QStringLiteral("Buy seeds"), kSeedsUid },
               std::pair { QStringLiteral("Water roses"), CalendarExchange::newLink(kCalendarName) } }) {
            QStringList row = FakeNoteWindow::row(text, QStringLiteral("false"), QStringLiteral("-"));
            row[ToDoListCell::DueDate] = QString();
            row[ToDoListCell::Link] = link;
            window.rows.append(row);
        }
        const std::optional<NoteItem> saved = window.saveNewWith(m_saver);
        if (!saved || saved->Path != kChores) {
            *error = saved ? QStringLiteral("the chores were filed at ") + saved->Path : m_saver.errorString();
            return false;
        }
        return true;
    }

    static QStringList newCopyRow(const QString& name)
    {
        QStringList row;
        AttachmentColumns::setCell(row, AttachmentColumns::Name, name);
        AttachmentColumns::setCell(row, AttachmentColumns::Path, source(name));
        AttachmentColumns::setCell(row, AttachmentColumns::State, QStringLiteral("-1"));
        AttachmentColumns::setCell(row, AttachmentColumns::Kind, QStringLiteral("0"));
        AttachmentColumns::setCell(row, AttachmentColumns::MoveIn, QStringLiteral("0"));
        return row;
    }

    // A save that could not store an attachment completes but did not do
    // what was asked.
    bool attachmentsStored(QString* error) const
    {
        if (m_saver.attachmentProblems().isEmpty()) {
            return true;
        }
        *error = m_saver.attachmentProblems().join(QLatin1Char('\n'));
        return false;
    }

    QString m_home;
    QString m_docs;
    NoteCipher& m_cipher;
    SwitchableFileOps m_files;
    NoteStore m_store;
    UnattendedDialogs m_dialogs;
    IndexObject m_index;
    NoteSaver m_saver;
    // The rebuild's writer: no index, as the rebuild builds its own.
    NoteSaver m_resaver;
    // Calendar exchange on, to the calendars beside the home.
    AppSettings m_settings = [this] {
        AppSettings settings;
        settings.QuillmarDocsPath = m_docs;
        settings.DefaultToDoSyncStatus = true;
        settings.DefaultToDoAppName = QStringLiteral("iCal");
        return settings;
    }();
    CountedUidCalendars m_calendars;
    CalendarExchange m_exchange;
    RebuildFixture::RecordingView m_rebuildView;
    IndexUpkeep m_upkeep { m_store, m_dialogs, m_rebuildView };
    // The door the windows change notes through (a tick).
    NoteBook m_book;
};

// The fixture's notes home made at homePath, as a user saves the notes; false,
// with why, when a save failed or asked anything.
inline bool makeFixtureHome(const QString& homePath, NoteCipher& cipher, QString* error)
{
    if (!QDir().mkpath(QDir(homePath).filePath(kDocumentsFolderName))) {
        *error = QStringLiteral("no documents folder in ") + homePath;
        return false;
    }
    Session session(homePath, cipher);
    if (!session.loadIndex(error) || !session.makeFixture(error)) {
        return false;
    }
    if (!session.dialogs().questions.isEmpty()) {
        *error = session.dialogs().questions.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

// What a kill test starts from, in dir: the cipher unlocked with its salt at
// dir/salt and the fixture's home at dir/fixture; false, with why, when
// either could not be made.
inline bool prepare(const QString& dir, NoteCipher& cipher, QString* saltPath, QString* fixturePath, QString* error)
{
    *saltPath = QDir(dir).filePath(QStringLiteral("salt"));
    *fixturePath = QDir(dir).filePath(QStringLiteral("fixture"));
    return unlock(cipher, *saltPath, error) && makeFixtureHome(*fixturePath, cipher, error);
}

} // namespace CrashScenarios
