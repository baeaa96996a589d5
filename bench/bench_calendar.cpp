// Times the calendars folder: the first scan of a folder of to-do files (as at
// the first exchange after start-up), a look-up once scanned, the rescan of
// one calendar that another program changed, and one update and one create.
//   bench_calendar [to-do files, default 5000] [runs, default 7]
#include "core/files/FileOps.h"
#include "platform/calendar/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

// The folder names. To-do n goes to calendar n % 4, so changing the number of names moves the
// files to other folders.
const QStringList kCalendars = { "home", "work", "errands", "family" };

// The text depends on n alone, so each run of the program builds the same folder. The UID made
// from n is what main() later looks up. Number 15, for example, is due on 20240525, has priority
// 5, is still open and has an alarm.
QByteArray toDoFile(int n)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Planner 4.1//EN\r\n"
                      "BEGIN:VTODO\r\nUID:bench-"
        + QByteArray::number(n)
        + "@example.org\r\nDTSTAMP:20240102T080000Z\r\nCREATED:20240102T080000Z\r\n"
          "LAST-MODIFIED:20240102T080000Z\r\nSUMMARY:To-do number "
        + QByteArray::number(n)
        + " with a few words\r\nDESCRIPTION:A longer description of the to-do\\, as calendar programs "
          "write them\\, folded over more than one line because it goes on for a while.\r\n";
    // The remainder keeps the day between 10 and 27, so it has two digits and exists in May: n =
    // 12 gives 20240522.
    if (n % 3 == 0) {
        text += "DUE;VALUE=DATE:202405" + QByteArray::number(10 + n % 18) + "\r\n";
    }
    text += "PRIORITY:" + QByteArray::number(n % 10) + "\r\n";
    text += n % 4 == 0 ? "STATUS:COMPLETED\r\nCOMPLETED:20240103T090000Z\r\n" : "STATUS:NEEDS-ACTION\r\n";
    if (n % 5 == 0) {
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
    }
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// Ends the program on a failed or short write, so that no figures are taken from a folder with
// files missing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Sorts its own copy, so the caller's list keeps the order of the runs. The list must not be
// empty. Seven runs give the fourth smallest value; an even number gives the upper of the two
// middle ones.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both numbers must be at least 1: a remainder is taken by count below, and the medians need a
    // value from at least one run.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Calendars"));
    for (const QString& calendar : kCalendars) {
        QDir().mkpath(root + QLatin1Char('/') + calendar);
        // The display name is the folder name in capitals, so a calendar's name differs from its
        // folder's. The to-do created below asks for "HOME" for this reason.
        writeFile(root + QLatin1Char('/') + calendar + QStringLiteral("/displayname"), calendar.toUtf8().toUpper());
    }
    for (int n = 0; n < count; ++n) {
        const QString folder = root + QLatin1Char('/') + kCalendars[n % kCalendars.size()];
        // Scatters the file names so that their order is not that of the numbers: 1 becomes
        // 7919.ics and 127 becomes 5710.ics. As 1000003 is a prime, no two numbers below it share
        // a name. The product fits an int up to n = 271,181.
        writeFile(folder + QStringLiteral("/%1.ics").arg(n * 7919 % 1000003), toDoFile(n));
    }
    // What a real folder holds beside to-dos: an event and a damaged file.
    writeFile(root + QStringLiteral("/home/event.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20240102T080000Z\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    writeFile(root + QStringLiteral("/work/damaged.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:d\r\n");

    FileOps ops;
    QElapsedTimer timer;
    QList<double> scans, lookups, rescans, updates, creates;
    int failures = 0;
    // The runs share one folder, which grows by one file in errands each time, and the to-dos
    // updated earlier stay changed.
    for (int run = 0; run < runs; ++run) {
        // A folder changed within the last second is read again at each call
        // until its modification time can be trusted; let it settle.
        QThread::msleep(1100);
        // A new store for each run has nothing read yet, so the first call on it is timed as a
        // full scan.
        VdirCalendarStore store(ops, [root] { return root; });
        QString error;
        timer.start();
        const QStringList names = store.calendarNames(&error);
        scans.append(timer.nsecsElapsed() / 1e6);
        failures += names.size() == kCalendars.size() ? 0 : 1;

        // Steps through the folder so that the runs look up different to-dos: 0, 131, 262 and so
        // on. The remainder keeps the number among the files written above.
        const QString uid = QStringLiteral("bench-%1@example.org").arg((run * 131) % count);
        timer.start();
        std::optional<CalendarToDo> toDo = store.toDo(uid, &error);
        lookups.append(timer.nsecsElapsed() / 1e6);
        failures += toDo ? 0 : 1;

        toDo->text += QStringLiteral(" (changed)");
        toDo->calendarName.clear();
        timer.start();
        // An update must answer with the uid that was looked up; another answer counts as a
        // failure.
        failures += store.saveToDo(*toDo, &error) == uid ? 0 : 1;
        updates.append(timer.nsecsElapsed() / 1e6);

        CalendarToDo fresh;
        fresh.calendarName = QStringLiteral("HOME");
        fresh.text = QStringLiteral("New one");
        timer.start();
        const QString created = store.saveToDo(fresh, &error);
        creates.append(timer.nsecsElapsed() / 1e6);
        failures += created.isEmpty() ? 1 : 0;
        // Deleted outside the timing, so that created to-dos do not pile up from run to run.
        failures += store.deleteToDo(created, &error) ? 0 : 1;

        // Another program adds a file to one calendar: that calendar is read again.
        writeFile(root + QStringLiteral("/errands/added-%1.ics").arg(run), toDoFile(count + run));
        timer.start();
        // Numbers from count on are not used by the first files, so this uid is found only if the
        // store notices the new file: with 5,000 files, run 0 looks for bench-5000.
        failures += store.toDo(QStringLiteral("bench-%1@example.org").arg(count + run), &error) ? 0 : 1;
        rescans.append(timer.nsecsElapsed() / 1e6);
    }

    QTextStream out(stdout);
    out << "| Step (" << count << " to-do files in " << kCalendars.size() << " calendars) | Median | Target |\n";
    out << "|---|---:|---|\n";
    out << "| First scan of the calendars folder | " << QString::number(median(scans), 'f', 1) << " ms | ≤ 500 ms |\n";
    out << "| A to-do looked up once scanned | " << QString::number(median(lookups), 'f', 2) << " ms | |\n";
    // A whole-number share of the first files, 1,250 of 5,000; those added during the runs are not
    // counted.
    out << "| One calendar read again after another program added a file (" << count / kCalendars.size() << " files) | "
        << QString::number(median(rescans), 'f', 1) << " ms | |\n";
    out << "| One to-do updated (written, synced, renamed) | " << QString::number(median(updates), 'f', 2)
        << " ms | |\n";
    out << "| One to-do created | " << QString::number(median(creates), 'f', 2) << " ms | |\n";
    // Wrong results are counted while the runs go on, so the table is still printed, but the exit
    // code tells a script not to rely on it.
    if (failures > 0) {
        out << failures << " steps gave a wrong result\n";
        return 1;
    }
    return 0;
}
