#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class NoteWindow;
class NoteWindowToDos;
struct CalendarReport;

// What a note window's save does with its to-dos: before the save the blank
// rows go and the rows become the note's to-dos; once the note book has
// written the note and sent the linked rows to their calendars, the rows take
// the links they got, and the deletion of removed rows' calendar to-dos the
// book started is followed until the calendar reports it. A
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
    // The links of removed rows for the save to delete: those waiting that
    // no running deletion holds.
    QStringList linksToRemove() const;
    // After the save: the deletion the note book started is followed, then
    // the failures are told.
    void afterSave(const CalendarReport& report);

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
