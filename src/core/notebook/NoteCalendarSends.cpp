#include "core/notebook/NoteCalendarSends.h"

#include "core/loading/PendingCalendarSends.h"
#include "core/model/NoteItem.h"
#include "core/todos/CalendarExchange.h"

#include <algorithm>
#include <utility>

NoteCalendarSends::NoteCalendarSends(NoteStore& store, CalendarExchange* exchange, QString storedPath)
    : m_store(store)
    , m_exchange(exchange)
    , m_storedPath(std::move(storedPath))
{
}

NoteCalendarSends::~NoteCalendarSends()
{
    // Not written, or the calendar holds what the note does: the record goes.
    if (!m_keep) {
        PendingCalendarSends::end(m_store, m_operation);
    }
}

void NoteCalendarSends::chooseUids(QList<ToDoObject>& toDos, bool encrypted, const std::optional<QList<int>>& positions)
{
    m_positions.clear();
    m_chosen.clear();
    m_left.clear();
    if (positions) {
        m_positions = *positions;
    } else {
        for (int position = 0; position < toDos.size(); ++position) {
            m_positions.append(position);
        }
    }
    if (!m_exchange || m_positions.isEmpty()) {
        return;
    }
    // A to-do whose uid an earlier run chose and never saw made in its
    // calendar is made now, not taken for one the calendar dropped.
    const QList<PendingCalendarSends::Send> left = m_storedPath.isEmpty()
        ? QList<PendingCalendarSends::Send>()
        : PendingCalendarSends::creationsLeftFor(m_store, m_storedPath);
    for (const int position : std::as_const(m_positions)) {
        if (position < 0 || position >= toDos.size()) {
            continue;
        }
        const QList<CalendarFollow::Creation> now
            = CalendarFollow::chooseUids(*m_exchange, toDos, CalendarExchange::kindOf(encrypted), position);
        if (!now.isEmpty()) {
            m_chosen += now;
            continue;
        }
        const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(toDos.at(position).iCalUID);
        const auto send = std::find_if(left.cbegin(), left.cend(), [&link](const PendingCalendarSends::Send& each) {
            return link && !link->uid.isEmpty() && link->uid == each.uid;
        });
        if (send != left.cend()) {
            m_left.append({ position, CalendarExchange::newLink(send->calendarName), send->calendarName });
        }
    }
}

NoteSaver::BeforeWrite NoteCalendarSends::recordBeforeWrite(const QList<ToDoObject>* toDos)
{
    return [this, toDos](const NoteItem& placed, QString* error) {
        if (!toDos) {
            return record(placed.Path, placed, error);
        }
        NoteItem note = placed;
        note.ToDos = *toDos;
        return record(placed.Path, note, error);
    };
}

bool NoteCalendarSends::record(const QString& placedPath, const NoteItem& note, QString* error)
{
    // One record a write: a second write of the same note (the calendar's
    // answer) is covered by it.
    if (!m_exchange || !m_operation.isEmpty()) {
        return true;
    }
    return PendingCalendarSends::begin(
        m_store, *m_exchange, placedPath, note, m_positions, m_chosen + m_left, &m_operation, error);
}

CalendarFollow::Outcome NoteCalendarSends::send(QList<ToDoObject>& toDos, bool encrypted)
{
    CalendarFollow::Outcome outcome;
    if (!m_exchange) {
        return outcome;
    }
    const QList<CalendarFollow::Creation> created = m_chosen + m_left;
    for (const int position : std::as_const(m_positions)) {
        if (position < 0 || position >= toDos.size()) {
            continue;
        }
        const CalendarFollow::Outcome sent
            = CalendarFollow::send(*m_exchange, toDos, CalendarExchange::kindOf(encrypted), position, created);
        outcome.sent += sent.sent;
        outcome.relinked += sent.relinked;
        outcome.failed += sent.failed;
        outcome.withheld += sent.withheld;
    }
    // A send that did not reach its calendar stays on record for the next start.
    m_keep = m_keep || !outcome.failed.isEmpty();
    return outcome;
}
