#include "core/notebook/NoteBook.h"

#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/BulkNoteChange.h"
#include "core/notewin_base/ExchangeToDoCheck.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/ToDoNoteEdit.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"

#include <memory>

namespace NoteEdit {

bool isQuiet(const Change& change)
{
    return !std::holds_alternative<Tick>(change) && !std::holds_alternative<RemoveToDos>(change);
}

QString Messages::calendarIdNotSaved()
{
    return tr("The to-do was sent to the calendar, but the note could not keep the calendar's answer.  The next "
              "save of the note sends the to-do again.");
}

QString Messages::toDoNotFound(const QString& text)
{
    return tr("The to-do \u201C%1\u201D was not changed: the note does not hold it as the list showed it.  The list "
              "now shows the note's to-dos as its file holds them.")
        .arg(text);
}

} // namespace NoteEdit

namespace {

using namespace NoteEdit;

// A writer over the book's store and index as they are when the edit starts.
std::unique_ptr<NoteSaver> saverOf(const NoteBook& book)
{
    auto saver = std::make_unique<NoteSaver>(book.store(), book.dialogs(), book.cipher(), book.index());
    saver->setIndexRebuilding(book.isIndexRebuilding());
    saver->setClock([&book] { return book.saveTime(); });
    return saver;
}

NoticeRequest noticeOf(const QString& message, const QString& explanation, DialogIcon icon)
{
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = explanation;
    notice.icon = icon;
    return notice;
}

// The bulk rule each quiet change stands for.
BulkNoteChange::Change bulkChangeOf(const Change& change)
{
    struct Of
    {
        BulkNoteChange::Change operator()(const SetStatus& c) const { return BulkChanges::setStatus(c.word); }
        BulkNoteChange::Change operator()(const SetFlag& c) const { return BulkChanges::setFlag(c.flag); }
        BulkNoteChange::Change operator()(const Rename& c) const
        {
            return BulkChanges::rename(c.category, c.title, c.allTitles);
        }
        BulkNoteChange::Change operator()(const SetKeyword& c) const
        {
            return [keyword = c.keyword](NoteItem& note) { note.Keyword = keyword; };
        }
        BulkNoteChange::Change operator()(const RemoveKeyword& c) const
        {
            return BulkChanges::removeKeyword(c.keyword);
        }
        BulkNoteChange::Change operator()(const SetToDoPriority& c) const
        {
            return BulkChanges::setToDoPriority(c.rows, c.word);
        }
        BulkNoteChange::Change operator()(const SetToDoDue& c) const { return BulkChanges::setToDoDue(c.rows, c.day); }
        BulkNoteChange::Change operator()(const Tick&) const { return {}; }
        BulkNoteChange::Change operator()(const RemoveToDos&) const { return {}; }
    };
    return std::visit(Of {}, change);
}

Outcome quietEdit(NoteBook& book, const QString& storedPath, const Change& change)
{
    const std::unique_ptr<NoteSaver> saver = saverOf(book);
    const BulkNoteChange::Services services { *saver, book.cipher(), book.docsPath(), {} };
    BulkNoteChange::Outcome changed = BulkNoteChange::apply(services, storedPath, bulkChangeOf(change));
    Outcome outcome;
    outcome.result = changed.changed ? Result::Saved : Result::SaveFailed;
    outcome.why = changed.why;
    outcome.displayName = changed.displayName;
    outcome.saved = std::move(changed.saved);
    return outcome;
}

// The to-do at only (every to-do without it) of a note just written follows
// in its calendar, those of created made there under the uids the file holds
// already; what the calendar answered otherwise (a link it no longer knows,
// or a marker given back to a to-do it did not take) is written to the file
// at once.
void followInCalendar(NoteBook& book,
                      NoteSaver& saver,
                      Outcome& outcome,
                      std::optional<int> only,
                      const QList<CalendarFollow::Creation>& created)
{
    NoteItem& saved = *outcome.saved;
    QList<ToDoObject> toDos = saved.ToDos;
    const CalendarStep step = book.sendToCalendar(toDos, saved.Encryption, only.value_or(-1), created);
    outcome.notice = step.notice;
    if (!step.relinked) {
        return;
    }
    NoteItem again = saved;
    again.ToDos = toDos;
    if (const std::optional<NoteItem> resaved = ToDoNoteEdit::saveQuietly(saver, again)) {
        saved = *resaved;
        return;
    }
    if (!outcome.notice) {
        outcome.notice = noticeOf(Messages::calendarIdNotSaved(), saver.errorString(), DialogIcon::Caution);
    }
}

} // namespace

NoteEdit::CalendarStep NoteBook::sendToCalendar(QList<ToDoObject>& toDos,
                                                bool encrypted,
                                                int position,
                                                const QList<CalendarFollow::Creation>& created)
{
    CalendarStep step;
    CalendarExchange* exchange = calendar();
    if (!exchange) {
        return step;
    }
    const CalendarFollow::Outcome sent = CalendarFollow::send(*exchange,
                                                              toDos,
                                                              CalendarExchange::kindOf(encrypted),
                                                              position < 0 ? std::nullopt : std::optional(position),
                                                              created);
    if (!sent.failed.isEmpty()) {
        step.notice = noticeOf(sent.failed.constFirst().reason, QString(), DialogIcon::Caution);
    }
    step.relinked = !sent.relinked.isEmpty();
    return step;
}

ToDoObject NoteBook::withCalendarChanges(const ToDoObject& before, const ToDoObject& mine, bool encrypted)
{
    CalendarExchange* exchange = calendar();
    const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(before.iCalUID);
    if (!exchange || !exchange->isOn() || encrypted || !link || link->uid.isEmpty() || before.iCalUID != mine.iCalUID) {
        return mine;
    }
    // Asked as showing the note asks, so both take the same copies. A
    // calendar that cannot be read is told by the send that follows.
    ExchangeToDoCheck check(*exchange, [this]() -> DialogSeam& { return dialogs(); });
    const ToDoCalendarCheck::Answer answer = check.check(before);
    if (answer.outcome != ToDoCalendarCheck::Outcome::Changed) {
        return mine;
    }
    return CalendarFollow::takeCalendarChanges(before, mine, answer.copy);
}

NoteEdit::Outcome NoteBook::edit(const QString& storedPath, const NoteEdit::Change& change)
{
    if (isQuiet(change)) {
        return quietEdit(*this, storedPath, change);
    }
    const std::unique_ptr<NoteSaver> saver = saverOf(*this);
    NoteFileReader::Hooks hooks;
    hooks.isListedInIndex = [this](const QString& path) {
        const IndexObject* listing = index();
        return listing && listing->GetPathIndex(path) >= 0;
    };
    NoteFileReader reader(docsPath(), dialogs(), hooks);
    const ToDoNoteEdit::Services services { reader, *saver, cipher(), docsPath() };

    Outcome outcome;
    const Tick* tick = std::get_if<Tick>(&change);
    const RemoveToDos* removal = std::get_if<RemoveToDos>(&change);
    QList<CalendarFollow::Creation> created;
    ToDoNoteEdit::Outcome edited = ToDoNoteEdit::apply(services, storedPath, [&](NoteItem& note) {
        if (tick) {
            const int found = ToDoTick::find(note.ToDos, tick->row);
            if (found >= 0) {
                outcome.before = note.ToDos.at(found);
            }
            outcome.position = ToDoTick::apply(note, tick->row, tick->today);
            if (outcome.position < 0) {
                return false;
            }
            // What the calendar changed meanwhile stays; the tick changes the state.
            ToDoObject& ticked = note.ToDos[outcome.position];
            ticked = withCalendarChanges(outcome.before, ticked, note.Encryption);
            outcome.tookCalendarChanges = !CalendarFollow::sameDetails(ticked, outcome.before);
            note.ToDoState = ToDoTick::stateOf(note.ToDos);
            if (calendar()) {
                // The tick's own write names the calendar copy it is about to make.
                created = CalendarFollow::chooseUids(
                    *calendar(), note.ToDos, CalendarExchange::kindOf(note.Encryption), outcome.position);
            }
            return true;
        }
        ToDoRemoval::Outcome removed = ToDoRemoval::apply(note, removal->rows);
        outcome.removed = std::move(removed.removed);
        outcome.removedPositions = std::move(removed.removedPositions);
        return !outcome.removed.isEmpty();
    });
    outcome.read = std::move(edited.read);
    outcome.saved = std::move(edited.saved);
    outcome.result = edited.result;
    if (!outcome.isSaved()) {
        if (!edited.message.isEmpty()) {
            outcome.beep = true;
            outcome.notice = noticeOf(edited.message, edited.explanation, DialogIcon::Stop);
        } else if (tick && outcome.result == Result::Unchanged && outcome.read
                   && !ToDoTick::alreadyInState(outcome.read->ToDos, tick->row)) {
            // A stale box shows the note again and needs no word; a to-do the
            // note does not hold at all would turn back without one.
            outcome.notice = noticeOf(Messages::toDoNotFound(tick->row.text), QString(), DialogIcon::Caution);
        }
        return outcome;
    }
    if (tick) {
        followInCalendar(*this, *saver, outcome, outcome.position, created);
    } else if (CalendarExchange* exchange = calendar()) {
        CalendarFollow::remove(*exchange, outcome.removed);
    }
    return outcome;
}

NoteEdit::Outcome NoteBook::duplicate(NoteItem opened)
{
    // A calendar knows each to-do by one note; the copy's are its own.
    for (ToDoObject& toDo : opened.ToDos) {
        toDo.iCalUID.clear();
    }
    const std::unique_ptr<NoteSaver> saver = saverOf(*this);
    NoteSaver::Request request;
    request.sourceNote = std::move(opened);
    request.updateExisting = false;
    request.previousSaveCtr = 0;
    Outcome outcome;
    // The copy stays a new note: its stored copies are listed, not taken
    // from the source's folder. The saver reports its own failure.
    outcome.saved = saver->SaveNote(request);
    outcome.result = outcome.saved ? Result::Saved : Result::SaveFailed;
    return outcome;
}
