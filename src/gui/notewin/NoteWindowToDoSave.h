#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class NoteWindow;
class NoteWindowToDos;
struct CalendarReport;
struct SaveOutcome;

// What a note window's save does with its to-dos: before the save the blank
// rows go and the rows become the note's to-dos; once the note book has
// written the note and sent the linked rows to their calendars, the rows take
// the links they got, and the calendar to-dos of removed rows are deleted. A
// calendar that cannot be reached never stops the save: the rows keep their
// links, and the user is told afterwards which to-dos wait for the next save.
class NoteWindowToDoSave : public QObject
{
    Q_OBJECT

public:
    NoteWindowToDoSave(NoteWindow& window, NoteWindowToDos& toDos);
    ~NoteWindowToDoSave() override;

    // Blank rows dropped, the rows written into the window's note.
    void PreSaveAction();
    // Once the note is written: the rows the calendars hold take the links
    // they answered; those not delivered are told after the save.
    void takeLinks(const CalendarReport& report);
    // After the save: deletions once the note is written, then the failures.
    void afterSave(const SaveOutcome& outcome, bool deleteRemoved);
    // Hands the uids waiting for deletion that no job has yet to the calendar.
    void RemoveICalToDos();

private:
    struct Batch
    {
        QStringList uids;
        int jobsLeft = 0; // removalFinished signals until this batch's job has reported
    };

    void removalFinished(const QStringList& removed, const QString& error);
    void reportFailures();

    NoteWindow& m_window;
    NoteWindowToDos& m_toDos;
    QStringList m_failed; // texts of the to-dos not sent
    QString m_reason; // why the first was not
    QList<Batch> m_batches;
};
