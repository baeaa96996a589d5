#pragma once

#include "core/todos/CalendarStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

#include <functional>

class FileOps;
class QThread;

// Calendars as a folder of folders, the layout calendar sync tools keep: one
// folder per calendar, named by its `displayname` file (else by the folder's
// own name), holding one iCalendar file per to-do. Files are found by the
// uid they hold, never by a name made from it; a scan remembers them and a
// folder is read again when its modification time changes (or while it
// changed too recently for its time to be trusted). Files that are
// not one readable to-do (events, damaged files) are left alone. A calendar
// folder may be a link (the calendars folder is the user's own); one that
// cannot be seen (a link to nothing, a folder that cannot be listed) may hold
// any uid no other calendar has, so no such to-do counts as gone. Files are
// read without waiting on a pipe and only when regular. Safe to call from
// several threads: calls take turns.
class VdirCalendarStore : public CalendarStore
{
    Q_DECLARE_TR_FUNCTIONS(VdirCalendarStore)

public:
    // configuredRoot gives the calendars folder the settings name, asked at
    // each call on the thread that made the store (calls on other threads use
    // the answer it gave last, so they never read settings another thread
    // writes); an empty text means defaultRoot(), which is made when missing.
    // A folder the user named is never made.
    VdirCalendarStore(FileOps& ops, std::function<QString()> configuredRoot);

    // "Calendars" in the user's data folder ($XDG_DATA_HOME, ~/.local/share).
    static QString defaultRoot();

    bool available(QString* error) override;
    QStringList calendarNames(QString* error) override;
    std::optional<CalendarToDo> toDo(const QString& uid, QString* error) override;
    QString saveToDo(const CalendarToDo& toDo, QString* error) override;
    QString createToDo(const CalendarToDo& toDo, QString* error) override;
    bool deleteToDo(const QString& uid, QString* error) override;
    QList<QDateTime> modificationTimes(const QStringList& uids, QString* error) override;

private:
    struct Calendar
    {
        QString folder; // absolute path
        QString name;
        qint64 stamp = -1; // the folder's modification time when it was read, in ns; -1: read again
        QHash<QString, QString> files; // uid -> absolute file path
        // uid -> path of files that name a uid but cannot be read: a sync
        // tool may be half-way through writing one, so its to-do is not gone.
        QHash<QString, QString> damaged;
    };
    struct Found
    {
        Calendar* calendar = nullptr;
        QString path;
        QByteArray bytes;
        CalendarToDo toDo;
    };

    enum class Lookup
    {
        Found,
        Missing,
        Failed, // the file is there but cannot be read: the to-do is not gone
        Unseen, // in no calendar that can be read, but one cannot be: not gone either
    };

    bool refresh(QString* error);
    void readCalendar(Calendar& calendar);
    Calendar* calendarNamed(const QString& name);
    // The to-do with uid as its file holds it now; a file that changed under
    // the scan sends its folder to be read again once.
    Lookup locate(const QString& uid, Found* found, QString* error);
    // Why a to-do no calendar that can be read holds keeps its link.
    QString unseenReason() const;
    void noteWrite(Calendar& calendar);
    // Updates the to-do stored under its uid; makes it when it has none, or
    // when createMissing and no file holds that uid.
    QString save(const CalendarToDo& toDo, bool createMissing, QString* error);
    QString create(const CalendarToDo& toDo, QString* error);
    QString update(const CalendarToDo& toDo, const Found& found, QString* error);
    bool writeNew(Calendar& calendar, const QByteArray& bytes, QString* path, QString* error);

    FileOps& m_ops;
    std::function<QString()> m_configuredRoot;
    QThread* m_owner;
    QString m_lastConfigured;
    QMutex m_mutex;
    QString m_root; // the root of the last scan
    QList<Calendar> m_calendars; // by folder name
    QStringList m_unseen; // calendar folders of the last scan that cannot be read
};
