#include "core/app/DialogSeam.h"
#include "core/index/IndexObject.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListWriteBack.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"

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

} // namespace

SaveOutcome NoteBook::writeFields(const NoteFields& fields, int mode, const SaveContext& context)
{
    NoteBook& book = *this;
    BookWriter run(book);
    SaveBrowserState browser = context.browser;
    browser.indexLoading = book.isIndexLoading();
    SaveOutcome outcome = SaveInteraction(run.writer, book.dialogs())
                              .SaveNote_Interaction(mode, fields, browser, context.dropAttachments);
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
    announceSaved(outcome);
    return outcome;
}

namespace {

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

NoteSaveOutcome NoteBook::save(const NoteFields& fields, int mode, const SaveContext& context)
{
    NoteSaveOutcome outcome;
    if (savesWaitForRebuild()) {
        NoticeRequest notice;
        notice.message = MainWindowNoteSaver::rebuildMessage();
        notice.icon = DialogIcon::Caution;
        dialogs().showNotice(notice);
        outcome.save.result = SaveOutcome::Result::Refused;
        outcome.save.current = fields.current;
        return outcome;
    }
    outcome.save = writeFields(fields, mode, context);
    // The calendars follow a note window's note once it is written; a copy
    // saved as a new note leaves them to the note it copies, and the main
    // window's preview sends nothing.
    CalendarExchange* exchange = calendar();
    if (!outcome.save.isSaved() || fields.fromMainWindow() || mode == SaveInteraction::SaveAsNewFromMenu || !exchange) {
        return outcome;
    }
    QList<ToDoObject> toDos = toDosOfRows(fields.toDoRows);
    const CalendarFollow::Outcome sent
        = CalendarFollow::send(*exchange, toDos, CalendarExchange::kindOf(outcome.save.saved->Encryption));
    CalendarReport& report = outcome.calendar;
    for (const int row : sent.sent) {
        report.sent.append({ row, toDos.at(row).iCalUID });
    }
    for (const CalendarFollow::Failure& failure : sent.failed) {
        if (report.unsent.isEmpty()) {
            report.reason = failure.reason;
        }
        report.unsent.append(toDos.at(failure.position).todoText);
    }
    // The calendar's uids go to the file at once, or the next send would
    // make a second copy.
    if (!sent.relinked.isEmpty()) {
        outcome.links
            = writeFields(linkedFields(fields, outcome.save, report), SaveInteraction::UpdateExisting, context);
    }
    // The removed rows' calendar copies go once the note no longer holds them.
    QList<ToDoObject> removed;
    for (const QString& link : fields.removedToDoLinks) {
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
        shown.ToDos[position] = toDo;
    }
    shown.ToDoState = ToDoTick::stateOf(shown.ToDos);
    outcome.position = position;
    outcome.record = shown;
    // The preview's own save: its pending edits go into the same write.
    outcome.save = save(fields, SaveInteraction::UpdateExisting, context).save;
    if (!outcome.save.isSaved()) {
        return outcome;
    }
    NoteItem written = outcome.save.readBack ? *outcome.save.readBack : *outcome.save.saved;
    QList<ToDoObject> toDos = written.ToDos;
    const NoteEdit::CalendarStep sent = sendToCalendar(toDos, written.Encryption, { position });
    outcome.notice = sent.notice;
    if (!sent.relinked) {
        return outcome;
    }
    // The calendar's answer (a new identifier) goes to the file at once, or
    // the next send would make a second copy.
    written.ToDos = toDos;
    outcome.record = written;
    outcome.links
        = writeFields(relinkedFields(fields, outcome.save, written), SaveInteraction::UpdateExisting, context);
    if (!outcome.links->isSaved()) {
        NoticeRequest notice;
        notice.message = NoteEdit::Messages::calendarIdNotSaved();
        notice.icon = DialogIcon::Caution;
        outcome.notice = notice;
    }
    return outcome;
}
