#include "core/app/DialogSeam.h"
#include "core/index/IndexObject.h"
#include "core/notebook/NoteBook.h"
#include "core/notebook/NoteCalendarSends.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/todos/CalendarCopiesQuestion.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The note writer as every save of the book runs it.
struct BookWriter
{
    explicit BookWriter(const NoteBook& book)
        : writer(book.store(), book.dialogs(), book.cipher(), book.index())
    {
        // While the index is rebuilt, a save writes its note and leaves the index to the rebuild.
        writer.setIndexRebuilding(book.isIndexRebuilding());
        writer.setClock([&book] { return book.saveTime(); });
    }

    NoteSaver writer;
};

// The saved note as a window holds it: read back from its file, an encrypted
// note's fields opened (a window never holds sealed fields: a later save would
// seal them a second time). None when it did not read back; the reader has
// told the user.
std::optional<NoteItem> readBack(NoteBook& book, const QString& storedPath)
{
    NoteRead::Mode mode;
    mode.place = NoteRead::Place::Anywhere; // the path as the save gave it
    std::optional<NoteItem> note = book.read(storedPath, mode).note;
    QString why;
    if (note && !SaveScrambling::plainForCaller(*note, book.cipher(), &why)) {
        return std::nullopt;
    }
    return note;
}

// Where the saved note now is, for the browser: its index entry (a path the
// index does not list, after a failed entry or during a rebuild, has none)
// and whether its row alone may change.
void locate(const NoteBook& book, const NoteItem& written, BrowserChange& change)
{
    change.savedCategory = written.Category;
    change.savedTitle = written.Title;
    if (IndexObject* index = book.index()) {
        const int position = index->GetPathIndex(written.Path);
        if (position >= 0 && position < index->dList().size()) {
            change.savedEntry = index->dList().at(position);
        }
    }
    // A browser that follows the note keeps its choice when the note stays.
    const dObjectPtr& entry = change.savedEntry;
    change.mayReplaceRow = entry
        && (!change.followsNote()
            || (sameText(change.selectedCategory, entry->cName) && sameText(change.selectedTitle, entry->tName)));
}

SaveOutcome write(NoteBook& book,
                  const NoteFields& fields,
                  int mode,
                  const SaveContext& context,
                  SaveInteraction::BeforeWrite beforeWrite,
                  NoteSaver::BeforeWrite recordSends)
{
    BookWriter run(book);
    run.writer.setBeforeWrite(std::move(recordSends));
    SaveBrowserState browser = context.browser;
    browser.indexLoading = book.isIndexLoading();
    SaveInteraction interaction(run.writer, book.dialogs());
    interaction.setBeforeWrite(std::move(beforeWrite));
    SaveOutcome outcome = interaction.SaveNote_Interaction(mode, fields, browser, context.dropAttachments);
    if (!outcome.isSaved()) {
        return outcome;
    }
    locate(book, *outcome.saved, outcome.refresh);
    // The keyword list follows here and now, through the keywords the save
    // touched only: core has no background job for it.
    if (IndexObject* index = book.index()) {
        index->UpdateKeywordList();
    }
    // A note that left the filter is shown nowhere: the window keeps the record written.
    if (!outcome.refresh.statusLeftFilter) {
        outcome.readBack = readBack(book, outcome.saved->Path);
    }
    return outcome;
}

QList<ToDoObject> toDosOfRows(const QList<QStringList>& rows)
{
    QList<ToDoObject> toDos;
    for (const QStringList& cells : rows) {
        ToDoObject toDo;
        toDo.todoText = ToDoListCell::cell(cells, ToDoListCell::Text);
        toDo.status = ToDoListCell::isDone(cells);
        toDo.priority = ToDoListCell::cell(cells, ToDoListCell::Priority);
        toDo.dueDate = ToDoListCell::cell(cells, ToDoListCell::DueDate);
        toDo.iCalUID = ToDoListCell::cell(cells, ToDoListCell::Link);
        toDo.iCalCalName = ToDoListCell::cell(cells, ToDoListCell::CalendarName);
        // The day the user ticked it, not the day of the save.
        toDo.completedDate = ToDoListCell::cell(cells, ToDoListCell::Completed);
        toDos.append(toDo);
    }
    return toDos;
}

void setCell(QStringList& row, int column, const QString& text)
{
    while (row.size() <= column) {
        row.append(QString());
    }
    row[column] = text;
}

// Where the note a window shows is stored now; empty for one never saved.
QString storedPathOf(const NoteFields& fields)
{
    return fields.path.isEmpty() && fields.current ? fields.current->Path : fields.path;
}

// The note's to-dos as its file holds them: what the window's rows were
// before the user's edits since the last save. None when the file cannot be
// read (nothing is said: the save says what fails), or holds the note
// encrypted, when its to-dos went to no calendar.
std::optional<QList<ToDoObject>> storedToDos(NoteBook& book, const QString& storedPath)
{
    NoteRead::Mode quietly;
    quietly.place = NoteRead::Place::Anywhere;
    quietly.silent = true;
    const std::optional<NoteItem> note = book.read(storedPath, quietly).note;
    if (!note || note->Encryption) {
        return std::nullopt;
    }
    return note->ToDos;
}

// The linked rows about to be sent take what their calendars changed since
// the note was last saved and the user left alone; each row changed, with its
// cells as they now are. The window's note takes them too: its to-dos are
// what the writer stores.
QList<CalendarReport::Taken> takeCalendarChanges(NoteBook& book, NoteFields& fields)
{
    QList<CalendarReport::Taken> taken;
    const QString path = storedPathOf(fields);
    CalendarExchange* exchange = book.calendar();
    if (path.isEmpty() || !fields.current || fields.encrypted || !exchange || !exchange->isOn()) {
        return taken;
    }
    const QList<ToDoObject> rows = toDosOfRows(fields.toDoRows);
    if (CalendarExchange::linkedUids(rows).isEmpty()) {
        return taken;
    }
    const std::optional<QList<ToDoObject>> stored = storedToDos(book, path);
    if (!stored) {
        return taken;
    }
    for (int row = 0; row < rows.size(); ++row) {
        const ToDoObject& mine = rows.at(row);
        const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(mine.iCalUID);
        if (!link || link->uid.isEmpty()) {
            continue;
        }
        // A uid names one to-do: its record in the file, wherever the row now stands.
        const auto before = std::find_if(
            stored->cbegin(), stored->cend(), [&mine](const ToDoObject& toDo) { return toDo.iCalUID == mine.iCalUID; });
        if (before == stored->cend()) {
            continue;
        }
        const ToDoObject merged = book.withCalendarChanges(*before, mine, fields.encrypted);
        if (CalendarFollow::sameDetails(merged, mine) && merged.status == mine.status) {
            continue;
        }
        QStringList& cells = fields.toDoRows[row];
        setCell(cells, ToDoListCell::Text, merged.todoText);
        setCell(cells, ToDoListCell::Done, merged.status ? QStringLiteral("true") : QStringLiteral("false"));
        setCell(cells, ToDoListCell::Priority, ToDoPriority::bulletsOf(merged.priority));
        setCell(cells, ToDoListCell::DueDate, merged.dueDate);
        setCell(cells, ToDoListCell::Completed, merged.completedDate);
        taken.append({ row, cells });
    }
    if (!taken.isEmpty()) {
        QList<QStringList> written = fields.toDoRows;
        ToDoListWriteBack::apply(written, {}, *fields.current);
    }
    return taken;
}

// The save of a note window's note that encrypts it: asked once the save is
// decided, when it updates the note's file and its to-dos have copies in the
// calendars. None asked: empty copies.
struct EncryptingSave
{
    CalendarCopiesQuestion::Copies copies;
    Answer answer = Answer::Cancel;

    SaveInteraction::BeforeWrite
    hook(NoteBook& book, CalendarExchange& exchange, const NoteFields& fields, const SaveContext& context)
    {
        if (!fields.encrypted || !fields.current || fields.current->Encryption) {
            return {};
        }
        return [this, &book, &exchange, &fields, unattended = context.unattended](bool updateExisting) {
            // A note saved as new leaves the copies to the plain note it came from.
            if (!updateExisting) {
                return true;
            }
            copies = CalendarCopiesQuestion::find(exchange, toDosOfRows(fields.toDoRows));
            if (copies.uids.isEmpty()) {
                return true;
            }
            // Kept unasked: a removal is for the user to choose.
            answer = unattended ? Answer::Keep : book.dialogs().choose(CalendarCopiesQuestion::question(copies));
            return answer == Answer::Remove || answer == Answer::Keep;
        };
    }
};

// The fields the save writes: each row given a uid for its calendar copy,
// and its to-do in the window's note (the rows written into it, with the
// to-dos the list hides), carry that uid. A row whose to-do cannot be told
// gets its marker back and is created as any other send creates one.
NoteFields withChosenUids(NoteFields fields, QList<ToDoObject>& toDos, QList<CalendarFollow::Creation>& created)
{
    for (qsizetype i = 0; i < created.size();) {
        const CalendarFollow::Creation& creation = created.at(i);
        QStringList& row = fields.toDoRows[creation.position];
        const QString uid = toDos.at(creation.position).iCalUID;
        bool known = true;
        if (fields.current) {
            QList<ToDoObject>& written = fields.current->ToDos;
            const int at = ToDoListCell::cell(row, ToDoListCell::Position).toInt(&known);
            known = known && at >= 0 && at < written.size() && written.at(at).iCalUID == creation.marker;
            if (known) {
                written[at].iCalUID = uid;
            }
        }
        if (!known) {
            toDos[creation.position].iCalUID = creation.marker;
            created.removeAt(i);
            continue;
        }
        setCell(row, ToDoListCell::Link, uid);
        ++i;
    }
    return fields;
}

// The window's fields as the window holds them once it has taken the save
// and the calendar's links: what the write that keeps the links takes.
NoteFields linkedFields(NoteFields fields, const SaveOutcome& saved, const CalendarReport& report)
{
    if (saved.unflag) {
        fields.flagged = false;
    }
    const NoteItem& shown = saved.readBack ? *saved.readBack : *saved.saved;
    fields.path = shown.Path;
    fields.current = shown;
    fields.createdText = shown.CreationDateNum;
    fields.attachmentRows = saved.attachmentRows;
    for (const CalendarReport::Sent& sent : report.sent) {
        QStringList& row = fields.toDoRows[sent.row];
        setCell(row, ToDoListCell::Link, sent.link);
        setCell(row, ToDoListCell::Changed, QString());
    }
    QList<QStringList> rows = fields.toDoRows;
    ToDoListWriteBack::apply(rows, {}, *fields.current);
    return fields;
}

} // namespace

QString CalendarReport::failureMessage() const
{
    QStringList quoted;
    for (const QString& text : unsent) {
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(text));
    }
    QString message = unsent.size() == 1
        ? tr("The to-do %1 could not be sent to its calendar. The note keeps it and sends it again when it is next "
             "saved.")
              .arg(quoted.constFirst())
        : tr("These to-dos could not be sent to their calendars: %1. The note keeps them and sends them again when it "
             "is next saved.")
              .arg(quoted.join(QStringLiteral(", ")));
    if (!reason.isEmpty()) {
        message += QLatin1Char(' ') + reason;
    }
    return message;
}

SaveOutcome NoteBook::writeFields(const NoteFields& fields,
                                  int mode,
                                  const SaveContext& context,
                                  SaveInteraction::BeforeWrite beforeWrite,
                                  NoteSaver::BeforeWrite recordSends)
{
    SaveOutcome outcome = write(*this, fields, mode, context, std::move(beforeWrite), std::move(recordSends));
    announceSaved(outcome);
    return outcome;
}

NoteSaveOutcome NoteBook::save(const NoteFields& given, int mode, const SaveContext& context)
{
    return saveFields(given, mode, context, {});
}

NoteSaveOutcome
NoteBook::saveFields(const NoteFields& given, int mode, const SaveContext& context, NoteSaver::BeforeWrite recordSends)
{
    NoteSaveOutcome outcome;
    if (savesWaitForRebuild()) {
        NoticeRequest notice;
        notice.message = MainWindowNoteSaver::rebuildMessage();
        notice.icon = DialogIcon::Caution;
        dialogs().showNotice(notice);
        outcome.save.result = SaveOutcome::Result::Refused;
        outcome.save.current = given.current;
        return outcome;
    }
    // The calendars follow a note window's note once it is written; a copy
    // saved as a new note leaves them to the note it copies, and the main
    // window's preview sends nothing.
    CalendarExchange* exchange = calendar();
    if (given.fromMainWindow() || mode == SaveInteraction::SaveAsNewFromMenu || !exchange) {
        outcome.save = writeFields(given, mode, context, {}, std::move(recordSends));
        return outcome;
    }
    NoteFields fields = given;
    CalendarReport& report = outcome.calendar;
    // Before the write, so that the note and the calendars end alike.
    report.taken = takeCalendarChanges(*this, fields);
    // Every row follows in its calendar: a to-do new there is written with
    // the uid its copy will have, before the copy is made, and the sends are
    // on record from before the write until the calendar holds them.
    QList<ToDoObject> toDos = toDosOfRows(fields.toDoRows);
    NoteCalendarSends sends(store(), exchange, storedPathOf(fields));
    sends.chooseUids(toDos, fields.encrypted);
    QList<CalendarFollow::Creation>& created = sends.chosen();
    // fields keeps the markers: a copy the calendar then refuses gets its
    // marker back in the write of the links.
    const NoteFields written = created.isEmpty() ? fields : withChosenUids(fields, toDos, created);
    EncryptingSave encrypting;
    outcome.save = writeFields(
        written, mode, context, encrypting.hook(*this, *exchange, written, context), sends.recordBeforeWrite(&toDos));
    if (!outcome.save.isSaved()) {
        report.taken.clear();
        return outcome;
    }
    const CalendarFollow::Outcome sent = sends.send(toDos, outcome.save.saved->Encryption);
    for (const int row : sent.sent) {
        report.sent.append({ row, toDos.at(row).iCalUID });
    }
    for (const CalendarFollow::Failure& failure : sent.failed) {
        if (report.unsent.isEmpty()) {
            report.reason = failure.reason;
        }
        report.unsent.append(toDos.at(failure.position).todoText);
    }
    // What the calendar answered otherwise goes to the file at once: a link
    // it no longer knows, or the marker of a to-do it did not take.
    if (!sent.relinked.isEmpty()) {
        outcome.links
            = writeFields(linkedFields(fields, outcome.save, report), SaveInteraction::UpdateExisting, context);
    }
    // The removed rows' calendar copies go once the note no longer holds
    // them; so do those of an encrypted note's to-dos the user chose to
    // remove, whose links the note keeps.
    QList<ToDoObject> removed;
    QStringList links = fields.removedToDoLinks;
    if (encrypting.answer == Answer::Remove) {
        links.append(encrypting.copies.uids);
    } else if (encrypting.answer == Answer::Keep) {
        report.kept = CalendarCopiesQuestion::keptMessage(encrypting.copies);
    }
    for (const QString& link : std::as_const(links)) {
        ToDoObject toDo;
        toDo.iCalUID = link;
        removed.append(toDo);
    }
    report.removal = CalendarFollow::remove(*exchange, removed);
    return outcome;
}

FlushOutcome NoteBook::flush(PreviewSink::FlushMode mode,
                             const FlushState& preview,
                             const NoteFields& fields,
                             const SaveContext& context)
{
    FlushState state = preview;
    state.indexLoading = isIndexLoading();
    state.indexNeedsRebuild = indexNeedsRebuild();
    // The shown note's file read as the preview reads it.
    MainWindowNoteSaver saver(dialogs(), cipher(), [this](const QString& path) {
        NoteRead::Mode quietly;
        quietly.place = NoteRead::Place::Anywhere;
        quietly.quiet = true;
        return read(path, quietly).note;
    });
    MainWindowNoteSaver::Plan plan = saver.flush(mode, state, fields, saveTime());

    using Step = MainWindowNoteSaver::Plan::Step;
    FlushOutcome outcome;
    outcome.result = plan.result;
    switch (plan.step) {
    case Step::Finish:
        return outcome;
    case Step::Forget:
        outcome.step = FlushOutcome::Step::Forget;
        outcome.result = PreviewSink::FlushResult::NothingToSave;
        return outcome;
    case Step::Discard:
        outcome.step = FlushOutcome::Step::Discard;
        outcome.result = PreviewSink::FlushResult::Discarded;
        return outcome;
    case Step::TakeIntoNote:
        outcome.step = FlushOutcome::Step::TakeIntoNote;
        outcome.record = std::move(plan.record);
        return outcome;
    case Step::Save:
        break;
    }
    outcome.step = FlushOutcome::Step::Save;
    outcome.saveMode = plan.saveMode;
    outcome.save = save(plan.fields, plan.saveMode, context).save;
    outcome.result = outcome.save->isSaved() ? PreviewSink::FlushResult::Saved : PreviewSink::FlushResult::Failed;
    return outcome;
}

std::optional<NoteItem> NoteBook::saveRecord(const NoteItem& note)
{
    BookWriter run(*this);
    NoteSaver::Request request;
    request.sourceNote = note;
    request.updateExisting = true;
    request.previousSaveCtr = note.SaveCtr;
    return run.writer.SaveNote(request);
}

namespace {

// The preview's fields as the preview holds them once it has taken the save
// and the calendar's link: what the write that keeps the link takes.
NoteFields relinkedFields(NoteFields fields, const SaveOutcome& saved, const NoteItem& relinked)
{
    if (saved.unflag) {
        fields.flagged = false;
    }
    fields.path = relinked.Path;
    fields.current = relinked;
    fields.attachmentRows = saved.attachmentRows;
    // The save stored every field the preview had edited.
    if (saved.allAttachmentsStored) {
        fields.modFieldNames.clear();
    }
    return fields;
}

} // namespace

ToDoSaveOutcome NoteBook::saveToDo(NoteFields fields, ToDoObject toDo, int position, const SaveContext& context)
{
    ToDoSaveOutcome outcome;
    if (!fields.current) {
        outcome.save.result = SaveOutcome::Result::Refused;
        return outcome;
    }
    // A calendar picked for a to-do it does not hold yet: the link that
    // makes it one there at the send.
    if (!toDo.iCalCalName.isEmpty() && toDo.iCalUID.isEmpty()) {
        toDo.iCalUID = CalendarExchange::newLink(toDo.iCalCalName);
    }
    NoteItem& shown = *fields.current;
    if (position < 0 || position >= shown.ToDos.size()) {
        shown.ToDos.append(toDo);
        position = int(shown.ToDos.size()) - 1;
    } else {
        // What its calendar changed since the note was shown, and the user
        // left alone, is written and sent with it.
        shown.ToDos[position] = withCalendarChanges(shown.ToDos.at(position), toDo, shown.Encryption);
    }
    shown.ToDoState = ToDoTick::stateOf(shown.ToDos);
    outcome.position = position;
    outcome.record = shown;
    // The write names the calendar copy it is about to make, and the send is
    // on record from before the write until the calendar holds it.
    NoteCalendarSends sends(store(), calendar(), storedPathOf(fields));
    sends.chooseUids(shown.ToDos, shown.Encryption, QList<int> { position });
    // The preview's own save: its pending edits go into the same write.
    outcome.save = saveFields(fields, SaveInteraction::UpdateExisting, context, sends.recordBeforeWrite()).save;
    if (!outcome.save.isSaved()) {
        // Unwritten, a to-do new to its calendar is still to be made there.
        for (const CalendarFollow::Creation& creation : std::as_const(sends.chosen())) {
            if (creation.position < outcome.record->ToDos.size()) {
                outcome.record->ToDos[creation.position].iCalUID = creation.marker;
            }
        }
        return outcome;
    }
    NoteItem written = outcome.save.readBack ? *outcome.save.readBack : *outcome.save.saved;
    QList<ToDoObject> toDos = written.ToDos;
    const NoteEdit::CalendarStep sent = sendToCalendar(sends, toDos, written.Encryption);
    outcome.notice = sent.notice;
    if (!sent.relinked) {
        return outcome;
    }
    // What the calendar answered otherwise (a link it no longer knows, or
    // the marker back on a to-do it did not take) goes to the file at once.
    written.ToDos = toDos;
    outcome.record = written;
    outcome.links
        = writeFields(relinkedFields(fields, outcome.save, written), SaveInteraction::UpdateExisting, context);
    if (!outcome.links->isSaved() && !outcome.notice) {
        NoticeRequest notice;
        notice.message = NoteEdit::Messages::calendarIdNotSaved();
        notice.icon = DialogIcon::Caution;
        outcome.notice = notice;
    }
    return outcome;
}
