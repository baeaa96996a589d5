#pragma once

#include "core/app/DialogSeam.h"
#include "core/mainwin/PreviewSink.h"
#include "core/notewin_base/MainWindowNoteSaver.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/todos/CalendarFollow.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the window that saves knows and the save needs, a plain value the
// window fills: how its browser stood, and what it leaves out. Whether the
// index is loading is the note book's own.
struct SaveContext
{
    SaveBrowserState browser;
    // The main window writes the note without attachments (a duplicate whose
    // attachments the user declined).
    bool dropAttachments = false;
    // No one is there to answer (the idle lock saves the note): a question
    // takes the answer that loses nothing, and what it means is told after.
    bool unattended = false;
};

// What the calendars made of a note window's to-dos once its note was
// written: the window shows the links and tells the user of the failures,
// and follows the deletion of the removed rows' calendar copies.
struct CalendarReport
{
    Q_DECLARE_TR_FUNCTIONS(CalendarReport)

public:
    struct Sent
    {
        int row = -1; // in the window's to-do rows
        QString link; // the calendar's uid, or empty when the link was dropped
    };

    QList<Sent> sent;
    // The texts of the to-dos not delivered (each keeps its link), and why
    // the first was not.
    QStringList unsent;
    QString reason;
    // The deletion started for the calendar copies of the removed rows, and
    // of the linked rows when the save encrypted the note and the user chose
    // to remove them.
    CalendarFollow::Removal removal;
    // Rows that took their calendar's newer fields before the note was
    // written, with their cells as written: the window shows them so.
    struct Taken
    {
        int row = -1;
        QStringList cells;
    };
    QList<Taken> taken;
    // Said after the save: the calendar copies of the now encrypted note's
    // to-dos stay, as the user chose.
    QString kept;

    bool hasFailures() const { return !unsent.isEmpty(); }
    // Tells which to-dos wait for the next save.
    QString failureMessage() const;
};

// What a window's save did, for the window to apply in order: the save, the
// calendar's links, and the second write that keeps a new link in the file.
struct NoteSaveOutcome
{
    SaveOutcome save;
    CalendarReport calendar;
    // Written when the calendar gave a to-do a new link (or dropped one), so
    // that the next send does not make a second copy; none otherwise.
    std::optional<SaveOutcome> links;

    // What the save answers: the second write's outcome when it failed (the
    // window stays changed, so its next save writes the links), else the save's.
    const SaveOutcome& answer() const { return links && !links->isSaved() ? *links : save; }
};

// The preview's side of a flush, read once from the main window.
using FlushState = MainWindowNoteSaver::PreviewState;

// What a flush did, for the main window to apply.
struct FlushOutcome
{
    enum class Step
    {
        Finish, // nothing to apply: result says how the flush ended
        Forget, // no note is shown: the dirty pair goes down, nothing was saved
        Discard, // the user dropped the edits: the preview shows the current note again, clean
        TakeIntoNote, // record becomes the current note and path, unwritten
        Save, // save says how the save went; the dirty pair goes down only when it did
    };

    Step step = Step::Finish;
    PreviewSink::FlushResult result = PreviewSink::FlushResult::NothingToSave;
    std::optional<NoteItem> record; // for TakeIntoNote
    std::optional<SaveOutcome> save; // for Save
    int saveMode = 0; // for Save: the mode it ran in (SaveInteraction's)
};

// What a quick to-do did to the note the preview shows: written with the
// to-do at its place, and written again when the calendar gave the to-do a
// new link, for the main window to apply in order.
struct ToDoSaveOutcome
{
    SaveOutcome save;
    // The write that keeps the calendar's answer; none when there was none.
    std::optional<SaveOutcome> links;
    // The shown note with the to-do in it (and the calendar's link): what
    // the preview keeps, marked unsaved, when its file does not hold it.
    std::optional<NoteItem> record;
    int position = -1; // the to-do's place in the note
    // The calendar's failure, or its answer that the note could not keep.
    std::optional<NoticeRequest> notice;

    // The file does not hold the to-do as the preview shows it.
    bool keptUnsaved() const { return !save.isSaved() || (links && !links->isSaved()); }
};
