/*
 * Finds which linked to-dos still have a copy in a calendar and words the texts shown about them.
 * find asks the exchange about each uid and fills a Copies; question and keptMessage only read it.
 * Both choose their sentence by the same two numbers, the copies and the calendar names known, so
 * a change to the cases in one belongs in the other too.
 */
#include "core/todos/CalendarCopiesQuestion.h"

#include "core/todos/CalendarExchange.h"

namespace {

// Two names, Home and Work, give “Home”, “Work”; an empty list gives an empty string.
QString quotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) {
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(name));
    }
    return quoted.join(QStringLiteral(", "));
}

} // namespace

CalendarCopiesQuestion::Copies CalendarCopiesQuestion::find(CalendarExchange& exchange, const QList<ToDoObject>& toDos)
{
    Copies copies;
    // InitializeFromiCal does not look at the setting itself, so the test has to stand here.
    if (!exchange.isOn()) {
        return copies;
    }
    for (const QString& uid : CalendarExchange::linkedUids(toDos)) {
        const CalendarExchange::ReadResult read = exchange.InitializeFromiCal(uid);
        if (read.outcome == CalendarExchange::ReadOutcome::NotFound) {
            continue; // nothing of it is left there
        }
        // Counted for Found and for Unavailable alike; only Found can add a name. Three copies,
        // one of them unreadable and two in Home, give three uids and one calendar.
        copies.uids.append(uid);
        const QString name = read.toDo.iCalCalName;
        if (read.outcome == CalendarExchange::ReadOutcome::Found && !name.isEmpty()
            && !copies.calendars.contains(name)) {
            copies.calendars.append(name);
        }
    }
    copies.calendars.sort(Qt::CaseInsensitive);
    return copies;
}

// Expects at least one uid: an empty Copies falls through to the last wording with a count of 0.
ChoiceRequest CalendarCopiesQuestion::question(const Copies& copies)
{
    const int count = int(copies.uids.size());
    const int named = int(copies.calendars.size());
    const QString names = quotedNames(copies.calendars);
    ChoiceRequest request;
    // One copy adds at most one name, so here named is 0 or 1.
    if (count == 1) {
        request.message = named == 1
            ? tr("The linked to-do of this note stays readable in the calendar %1 unless it is removed.").arg(names)
            : tr("The linked to-do of this note stays readable in its calendar unless it is removed.");
    } else if (named == 1) {
        // The names go in last: a "%1" inside a calendar name would otherwise be taken for the
        // place of the count.
        request.message = tr("The %1 linked to-dos of this note stay readable in the calendar %2 unless they are "
                             "removed.")
                              .arg(count)
                              .arg(names);
    } else if (named > 1) {
        request.message = tr("The %1 linked to-dos of this note stay readable in the calendars %2 unless they are "
                             "removed.")
                              .arg(count)
                              .arg(names);
    } else {
        request.message
            = tr("The %1 linked to-dos of this note stay readable in their calendars unless they are removed.")
                  .arg(count);
    }
    request.explanation = tr("Encrypting the note does not encrypt its to-dos' copies in the calendars, which are "
                             "plain text files. Remove deletes the copies from the calendars; the note keeps its "
                             "to-dos and their links. Keep leaves the copies there, readable, and the note no "
                             "longer updates them.");
    request.buttons
        = { { Answer::Remove, tr("Remove") }, { Answer::Keep, tr("Keep") }, { Answer::Cancel, tr("Cancel") } };
    request.cancelButton = Answer::Cancel;
    request.icon = DialogIcon::Caution;
    return request;
}

QString CalendarCopiesQuestion::keptMessage(const Copies& copies)
{
    const int count = int(copies.uids.size());
    const int named = int(copies.calendars.size());
    const QString names = quotedNames(copies.calendars);
    // Tested before named, since the singular wording covers both cases of it.
    if (count == 1) {
        return named == 1 ? tr("The linked to-do's copy stays readable in the calendar %1. The encrypted note no "
                               "longer updates it.")
                                .arg(names)
                          : tr("The linked to-do's copy stays readable in its calendar. The encrypted note no longer "
                               "updates it.");
    }
    if (named == 1) {
        return tr("The copies of the %1 linked to-dos stay readable in the calendar %2. The encrypted note no longer "
                  "updates them.")
            .arg(count)
            .arg(names);
    }
    if (named > 1) {
        return tr("The copies of the %1 linked to-dos stay readable in the calendars %2. The encrypted note no longer "
                  "updates them.")
            .arg(count)
            .arg(names);
    }
    return tr("The copies of the %1 linked to-dos stay readable in their calendars. The encrypted note no longer "
              "updates them.")
        .arg(count);
}
