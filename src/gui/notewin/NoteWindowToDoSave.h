#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class NoteWindow;
class NoteWindowToDos;
struct SaveOutcome;

// What a note window's save does with its to-dos: before the save the blank
// rows go and the rows become the note's to-dos; once the note is written the
// linked rows go to their calendars (the uids they get are written into the
// rows and, by a second write, the note) and the calendar to-dos of removed
// rows are deleted. A calendar that cannot be reached never stops the save:
// the rows keep their links, and the user is told afterwards which to-dos
// wait for the next save.
class NoteWindowToDoSave : public QObject
{
    Q_OBJECT

public:
    NoteWindowToDoSave(NoteWindow& window, NoteWindowToDos& toDos);
    ~NoteWindowToDoSave() override;

    // Blank rows dropped, the rows written into the window's note.
    void PreSaveAction();
    // Once the note is written: the linked rows go to their calendars and
    // take the links they answer. True when a link changed, so the note must
    // be written again to keep it.
    bool ProcessAllICalToDos(bool encrypted);
    // After the save: deletions once the note is written, then the failures.
    void afterSave(const SaveOutcome& outcome, bool deleteRemoved);
    // Hands the uids waiting for deletion that no job has yet to the calendar.
    void RemoveICalToDos();

    // The to-dos the last sends could not deliver, reported after the save.
    static QString failureMessage(const QStringList& texts, const QString& reason);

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
    QString m_reason;
    QList<Batch> m_batches;
};
