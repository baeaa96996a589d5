#include "core/notebook/NoteBook.h"

#include "core/index/IndexObject.h"
#include "core/notebook/NoteCalendarSends.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/CalendarFollow.h"

#include <memory>

namespace NoteEdit {

bool isQuiet(const Change& change)
{
    return !std::holds_alternative<Tick>(change) && !std::holds_alternative<RemoveToDos>(change)
        && !std::holds_alternative<TakeCalendarChanges>(change);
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
        BulkNoteChange::Change operator()(const TakeCalendarChanges&) const { return {}; }
    };
    return std::visit(Of {}, change);
}

// The to-dos whose calendar copies follow the change, by one rule: each
// to-do the change set something of (the ticked one, those given a due date
// or a priority), where the note held it before.
QList<int> followedToDos(const Change& change, const NoteItem& read, int ticked)
{
    if (std::holds_alternative<Tick>(change)) {
        return { ticked };
    }
    if (const auto* due = std::get_if<SetToDoDue>(&change)) {
        return BulkChanges::toDosOf(read, due->rows);
    }
    if (const auto* priority = std::get_if<SetToDoPriority>(&change)) {
        return BulkChanges::toDosOf(read, priority->rows);
    }
    return {};
}

BookChange::Edit editOf(const Change& change)
{
    if (std::holds_alternative<Tick>(change)) {
        return BookChange::Edit::ToDoTicked;
    }
    if (std::holds_alternative<RemoveToDos>(change)) {
        return BookChange::Edit::ToDosRemoved;
    }
    if (std::holds_alternative<Rename>(change)) {
        return BookChange::Edit::Renamed;
    }
    return BookChange::Edit::Fields;
}

} // namespace

NoteEdit::CalendarStep NoteBook::sendToCalendar(NoteCalendarSends& sends, QList<ToDoObject>& toDos, bool encrypted)
{
    CalendarStep step;
    const CalendarFollow::Outcome sent = sends.send(toDos, encrypted);
    step.failed = !sent.failed.isEmpty();
    if (step.failed) {
        step.notice = noticeOf(sent.failed.constFirst().reason, QString(), DialogIcon::Caution);
    }
    step.relinked = !sent.relinked.isEmpty();
    return step;
}

ToDoObject NoteBook::withCalendarChanges(const ToDoObject& before, const ToDoObject& mine, bool encrypted)
{
    CalendarExchange* exchange = calendar();
    return exchange ? CalendarFollow::withCalendarChanges(*exchange, before, mine, CalendarExchange::kindOf(encrypted))
                    : mine;
}

NoteEdit::Outcome NoteBook::edit(const QString& storedPath, const NoteEdit::Change& change)
{
    // A bulk step is read without a word: its job names the note once at the end.
    const bool quiet = isQuiet(change);
    const std::unique_ptr<NoteSaver> saver = saverOf(*this);
    NoteFileReader::Hooks hooks;
    hooks.isListedInIndex = [this](const QString& path) {
        const IndexObject* listing = index();
        return listing && listing->GetPathIndex(path) >= 0;
    };
    if (quiet) {
        hooks.isSilent = [] { return true; };
    }
    NoteFileReader reader(docsPath(), dialogs(), hooks);
    const NoteRewrite::Services services { reader, *saver, cipher(), docsPath() };

    Outcome outcome;
    const Tick* tick = std::get_if<Tick>(&change);
    const RemoveToDos* removal = std::get_if<RemoveToDos>(&change);
    const bool takesCalendarChanges = std::holds_alternative<TakeCalendarChanges>(change);
    const BulkNoteChange::Change bulk = quiet ? bulkChangeOf(change) : BulkNoteChange::Change();
    // The to-dos that follow in their calendars: those of them new there take
    // their uids before the write, and the sends are on record from before the
    // write names them until the calendar holds them.
    NoteCalendarSends sends(store(), calendar(), storedPath);
    saver->setBeforeWrite(sends.recordBeforeWrite());
    const auto chooseUids = [&sends](NoteItem& note, const QList<int>& followed) {
        sends.chooseUids(note.ToDos, note.Encryption, followed);
        return true;
    };
    const NoteRewrite::Change changeNote = [&](NoteItem& note) {
        if (bulk) {
            const QList<int> followed = followedToDos(change, note, -1);
            bulk(note);
            return chooseUids(note, followed);
        }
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
            return chooseUids(note, { outcome.position });
        }
        if (takesCalendarChanges) {
            CalendarExchange* exchange = calendar();
            outcome.tookCalendarChanges = exchange
                && CalendarFollow::takeNewerCopies(*exchange, note.ToDos, CalendarExchange::kindOf(note.Encryption));
            note.ToDoState = ToDoTick::stateOf(note.ToDos);
            return outcome.tookCalendarChanges;
        }
        ToDoRemoval::Outcome removed = ToDoRemoval::apply(note, removal->rows);
        outcome.removed = std::move(removed.removed);
        outcome.removedPositions = std::move(removed.removedPositions);
        return !outcome.removed.isEmpty();
    };
    NoteRewrite::Outcome rewritten = NoteRewrite::apply(
        services, storedPath, changeNote, quiet ? NoteRewrite::Voice::Quiet : NoteRewrite::Voice::Told);
    outcome.read = std::move(rewritten.read);
    outcome.saved = std::move(rewritten.saved);
    outcome.result = rewritten.result;
    outcome.why = rewritten.why;
    outcome.displayName = rewritten.displayName;
    if (!outcome.isSaved()) {
        if (quiet) {
            // A bulk step passed over, whatever stopped it.
            outcome.result = Result::SaveFailed;
        } else if (!rewritten.message.isEmpty()) {
            outcome.beep = true;
            outcome.notice = noticeOf(rewritten.message, rewritten.explanation, DialogIcon::Stop);
        } else if (tick && outcome.result == Result::Unchanged && outcome.read
                   && !ToDoTick::alreadyInState(outcome.read->ToDos, tick->row)) {
            // A stale box shows the note again and needs no word; a to-do the
            // note does not hold at all would turn back without one.
            outcome.notice = noticeOf(Messages::toDoNotFound(tick->row.text), QString(), DialogIcon::Caution);
        }
        return outcome;
    }
    if (removal) {
        if (CalendarExchange* exchange = calendar()) {
            CalendarFollow::remove(*exchange, outcome.removed);
        }
    }
    // What the calendar answered otherwise (a link it no longer knows, or a
    // marker given back to a to-do it did not take) is written to the file at
    // once, or the next send would make a second copy.
    NoteItem& saved = *outcome.saved;
    QList<ToDoObject> toDos = saved.ToDos;
    const CalendarStep step = sendToCalendar(sends, toDos, saved.Encryption);
    outcome.notice = step.notice;
    if (step.relinked) {
        NoteItem again = saved;
        again.ToDos = toDos;
        if (const std::optional<NoteItem> resaved = NoteRewrite::saveQuietly(*saver, again)) {
            saved = *resaved;
        } else if (!outcome.notice) {
            outcome.notice = noticeOf(Messages::calendarIdNotSaved(), saver->errorString(), DialogIcon::Caution);
        }
    }
    BookChange announced;
    announced.kind = BookChange::Kind::Edited;
    announced.edit = editOf(change);
    announced.path = storedPath;
    announced.record = saved;
    announced.position = outcome.position;
    if (outcome.position >= 0 && outcome.position < saved.ToDos.size()) {
        announced.toDo = saved.ToDos.at(outcome.position);
    }
    announced.positions = outcome.removedPositions;
    announced.tookCalendarChanges = outcome.tookCalendarChanges;
    announce(std::move(announced));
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
    if (outcome.saved) {
        BookChange added;
        added.kind = BookChange::Kind::Added;
        added.path = outcome.saved->Path;
        added.record = outcome.saved;
        announce(std::move(added));
    }
    return outcome;
}
