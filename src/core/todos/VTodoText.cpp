/*
 * Reads, creates and updates the iCalendar text of a single to-do through libical. Each entry
 * point works on a component tree that a Component owns, while the VTODO inside it is a plain
 * pointer that lives only as long as that tree. read and update both accept a text through
 * onlyToDo, and write and update both fill the VTODO through apply. update then runs its own
 * result through read before handing it out.
 */
#include "core/todos/VTodoText.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace {

// Frees the whole tree under a calendar, so nested components and properties must not be freed
// separately.
struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

Component parse(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return nullptr;
    }
    // libical takes a C string, so parsing ends at the first zero byte even when the array is
    // longer.
    return Component(icalparser_parse_string(bytes.constData()));
}

// The one VTODO of a calendar text, or null when it is anything else.
icalcomponent* onlyToDo(icalcomponent* calendar, VTodoText::Kind* kind)
{
    *kind = VTodoText::Kind::Damaged;
    // The parser wraps several top-level components in a root of another kind, which the type test
    // refuses. Values it could not read stay in the tree as error properties, and the count finds
    // those.
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT
        || icalcomponent_count_errors(calendar) > 0) {
        return nullptr;
    }
    *kind = VTodoText::Kind::NotToDo;
    // Several to-dos (a recurrence's exceptions) or an event beside one are
    // more than a note's to-do can stand for.
    if (icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT) != 1
        || icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT) != 0
        || icalcomponent_count_components(calendar, ICAL_VJOURNAL_COMPONENT) != 0) {
        return nullptr;
    }
    icalcomponent* toDo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    const char* uid = icalcomponent_get_uid(toDo);
    // Without a UID there is nothing to recognise the to-do by, so this counts as damaged although
    // the structure is right.
    if (!uid || !*uid) {
        *kind = VTodoText::Kind::Damaged;
        return nullptr;
    }
    *kind = VTodoText::Kind::ToDo;
    // Still owned by the calendar; the caller must keep that alive while using it.
    return toDo;
}

QDate dateOf(const icaltimetype& time)
{
    if (icaltime_is_null_time(time)) {
        return {};
    }
    const QDate date(time.year, time.month, time.day);
    // Only a UTC time is moved to the local day: 23:30 UTC on 3 May is 4 May in a zone two hours
    // ahead.
    if (!time.is_date && icaltime_is_utc(time)) {
        return QDateTime(date, QTime(time.hour, time.minute, time.second), QTimeZone::utc()).toLocalTime().date();
    }
    return date; // a floating or zoned time: the day as written
}

QDateTime momentOf(const icaltimetype& time)
{
    if (icaltime_is_null_time(time)) {
        return {};
    }
    const QDate date(time.year, time.month, time.day);
    if (time.is_date) {
        return QDateTime(date, QTime(0, 0));
    }
    const QTime clock(time.hour, time.minute, time.second);
    // A floating or zoned time is taken as local clock time, in keeping with dateOf, which keeps
    // its day as written.
    return icaltime_is_utc(time) ? QDateTime(date, clock, QTimeZone::utc()) : QDateTime(date, clock);
}

icaltimetype dayTime(const QDate& day)
{
    icaltimetype time = icaltime_null_time();
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    time.is_date = 1;
    return time;
}

icaltimetype utcTime(const QDateTime& moment)
{
    // Seconds since the epoch name the same instant whatever zone the moment is held in, so no
    // conversion is needed first.
    return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

void removeAll(icalcomponent* component, icalproperty_kind kind)
{
    // Asks for the first property again on each round, because the previous one is gone by then.
    // Removing only detaches a property, so it has to be freed as well.
    while (icalproperty* property = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

void replace(icalcomponent* component, icalproperty_kind kind, icalproperty* property)
{
    removeAll(component, kind);
    // A null property means plain removal. Otherwise the component takes ownership of it.
    if (property) {
        icalcomponent_add_property(component, property);
    }
}

icaltimetype timeOf(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    // The component is passed so that a time zone named by the property can be looked up in the
    // calendar around it. A missing property gives the null time, which dateOf and momentOf turn
    // into a null value.
    return property ? icalproperty_get_datetime_with_component(property, component) : icaltime_null_time();
}

int priorityOf(icalcomponent* component)
{
    icalproperty* property = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY);
    // 0 is iCalendar's undefined priority, so a missing property and a written 0 read alike.
    return property ? icalproperty_get_priority(property) : 0;
}

// Puts the to-do's fields into the VTODO, keeping a stored value that already
// says the same (a due time of the same day, priority 3 for "high").
void apply(icalcomponent* vtodo, const CalendarToDo& toDo)
{
    const QDateTime modified = toDo.modified.isValid() ? toDo.modified : QDateTime::currentDateTime();
    // An empty SUMMARY is one libical's reader refuses; none reads back as the empty text.
    replace(vtodo,
            ICAL_SUMMARY_PROPERTY,
            toDo.text.isEmpty() ? nullptr : icalproperty_new_summary(toDo.text.toUtf8().constData()));

    if (!toDo.due.isValid()) {
        removeAll(vtodo, ICAL_DUE_PROPERTY);
    } else if (dateOf(timeOf(vtodo, ICAL_DUE_PROPERTY)) != toDo.due) {
        // Reached only when the day differs: a stored 14:00 on the wanted day keeps its hour,
        // while a new day is written as a date without a time.
        replace(vtodo, ICAL_DUE_PROPERTY, icalproperty_new_due(dayTime(toDo.due)));
    }

    // Compares words, not numbers: a stored 3 already reads as "high" and stays, but a change to
    // "low" writes 9.
    if (VTodoText::priorityWord(priorityOf(vtodo)) != toDo.priority) {
        const int number = VTodoText::priorityNumber(toDo.priority);
        replace(vtodo, ICAL_PRIORITY_PROPERTY, number > 0 ? icalproperty_new_priority(number) : nullptr);
    }

    icalproperty* statusProperty = icalcomponent_get_first_property(vtodo, ICAL_STATUS_PROPERTY);
    const icalproperty_status status = statusProperty ? icalproperty_get_status(statusProperty) : ICAL_STATUS_NONE;
    if (toDo.completed.isValid()) {
        // A stored completion on the same local day keeps its exact time.
        if (dateOf(timeOf(vtodo, ICAL_COMPLETED_PROPERTY)) != toDo.completed) {
            // The moment of the tick where it is known; else noon of the day,
            // so that the day reads back the same in any zone near ours.
            const bool moment = toDo.completedAt.isValid() && toDo.completedAt.date() == toDo.completed;
            const QDateTime done = moment ? toDo.completedAt : QDateTime(toDo.completed, QTime(12, 0));
            replace(vtodo, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(utcTime(done)));
        }
        replace(vtodo, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    } else {
        // COMPLETED has to go when a to-do is reopened, since read takes its date as done whatever
        // STATUS says.
        removeAll(vtodo, ICAL_COMPLETED_PROPERTY);
        // Other open states, such as IN-PROCESS, are more precise than NEEDS-ACTION and are kept.
        if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_NONE) {
            replace(vtodo, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        }
        icalproperty* percent = icalcomponent_get_first_property(vtodo, ICAL_PERCENTCOMPLETE_PROPERTY);
        // 100 percent would contradict an open to-do; a partial value such as 40 stays.
        if (percent && icalproperty_get_percentcomplete(percent) >= 100) {
            removeAll(vtodo, ICAL_PERCENTCOMPLETE_PROPERTY);
        }
    }

    replace(vtodo, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcTime(modified)));
    replace(vtodo, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(utcTime(modified)));
}

QByteArray text(icalcomponent* calendar)
{
    // This variant returns a buffer that the caller owns, so the bytes are copied before it is
    // freed.
    char* buffer = icalcomponent_as_ical_string_r(calendar);
    QByteArray bytes(buffer);
    icalmemory_free_buffer(buffer);
    return bytes;
}

} // namespace

VTodoText::Read VTodoText::read(const QByteArray& bytes)
{
    Read result;
    const Component calendar = parse(bytes);
    icalcomponent* vtodo = onlyToDo(calendar.get(), &result.kind);
    if (!vtodo) {
        // The kind set by onlyToDo tells the caller why there is no to-do.
        return result;
    }
    CalendarToDo& toDo = result.toDo;
    toDo.uid = QString::fromUtf8(icalcomponent_get_uid(vtodo));
    const char* summary = icalcomponent_get_summary(vtodo);
    toDo.text = summary ? QString::fromUtf8(summary) : QString();
    toDo.due = dateOf(timeOf(vtodo, ICAL_DUE_PROPERTY));
    toDo.priority = priorityWord(priorityOf(vtodo));
    toDo.modified = momentOf(timeOf(vtodo, ICAL_LASTMODIFIED_PROPERTY));
    toDo.completed = dateOf(timeOf(vtodo, ICAL_COMPLETED_PROPERTY));
    if (!toDo.completed.isValid() && icalcomponent_get_status(vtodo) == ICAL_STATUS_COMPLETED) {
        // Done without saying when: the last change is the best day there is.
        const QDateTime changed
            = toDo.modified.isValid() ? toDo.modified : momentOf(timeOf(vtodo, ICAL_DTSTAMP_PROPERTY));
        toDo.completed = changed.isValid() ? changed.toLocalTime().date() : QDate::currentDate();
    }
    return result;
}

QByteArray VTodoText::write(const CalendarToDo& toDo)
{
    // A text written without a UID would be refused by onlyToDo at the next reading.
    Q_ASSERT(!toDo.uid.isEmpty());
    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Quillmar//Quillmar 2.0//EN"));
    icalcomponent* vtodo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(vtodo, icalproperty_new_uid(toDo.uid.toUtf8().constData()));
    const QDateTime created = toDo.modified.isValid() ? toDo.modified : QDateTime::currentDateTime();
    icalcomponent_add_property(vtodo, icalproperty_new_created(utcTime(created)));
    // The new VTODO has no STATUS yet, so an open to-do gets NEEDS-ACTION here.
    apply(vtodo, toDo);
    // From here on the calendar owns the VTODO and frees it with itself.
    icalcomponent_add_component(calendar.get(), vtodo);
    return text(calendar.get());
}

std::optional<QByteArray> VTodoText::update(const QByteArray& original, const CalendarToDo& toDo)
{
    const Component calendar = parse(original);
    Kind kind;
    icalcomponent* vtodo = onlyToDo(calendar.get(), &kind);
    if (!vtodo) {
        return std::nullopt;
    }
    // A copy of the raw bytes, to compare with after the rewrite; apply leaves the UID alone.
    const QByteArray uid(icalcomponent_get_uid(vtodo));
    apply(vtodo, toDo);
    QByteArray updated = text(calendar.get());
    // libical writes back what it took in, also what it cannot read again (a
    // bare CR in the UID, a date it let pass): such a file would turn into
    // another to-do, or into none, at the calendar's next reading.
    const Read again = read(updated);
    // read decodes the UID as UTF-8, so one with invalid bytes comes back changed and the update
    // is refused.
    if (again.kind != Kind::ToDo || again.toDo.uid.toUtf8() != uid) {
        return std::nullopt;
    }
    return updated;
}

QString VTodoText::priorityWord(int number)
{
    if (number >= 1 && number <= 4) {
        return QStringLiteral("high");
    }
    if (number == 5) {
        return QStringLiteral("medium");
    }
    if (number >= 6 && number <= 9) {
        return QStringLiteral("low");
    }
    return QString();
}

int VTodoText::priorityNumber(const QString& word)
{
    // Case counts: "High" would give 0, and apply would then remove a stored PRIORITY. The three
    // numbers read back through priorityWord as the same words.
    if (word == QLatin1String("high")) {
        return 1;
    }
    if (word == QLatin1String("medium")) {
        return 5;
    }
    if (word == QLatin1String("low")) {
        return 9;
    }
    return 0;
}
