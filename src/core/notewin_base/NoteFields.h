#pragma once

#include "core/model/NoteItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A window's note as the save takes it: every field read once from the
// window's controls into a plain value, so the save never reaches back into
// the window while it runs.
struct NoteFields
{
    enum class Window
    {
        Main, // the main window's preview
        Note, // a note window
    };

    Window window = Window::Note;
    // The shown note's stored path; empty for a note without a file.
    QString path;
    // The shown note as last read or saved; none for a new note.
    std::optional<NoteItem> current;

    QString text; // theNotes, CR line ends
    // 0, 1 or 2 for the selected status button; -1 when none is selected.
    int status = -1;
    bool flagged = false;
    bool encrypted = false;
    QString category;
    QString title;
    QString keyword;
    // The style-run string and the platform style data of the styled text.
    QString styleString;
    QByteArray styleData;
    // The rows of the to-do list, cells by column as the to-do pane fills
    // them: 2 text, 3 done ("true"), 5 priority bullets, 6 due date, 7
    // calendar id, 12 completion date.
    QList<QStringList> toDoRows;
    // The links of to-do rows the user removed whose calendar copies go once
    // the note is written (a note window's; none from the preview).
    QStringList removedToDoLinks;
    // The rows of the attachment list, cells by AttachmentColumns; the
    // window-based save stores these, not the shown note's lists.
    QList<QStringList> attachmentRows;
    // The sortable creation date shown (theDateCreated); "theCreationDate"
    // while no note was ever shown.
    QString createdText;
    // Fields edited since the note was shown or saved ("Status" after a click
    // on a status button of a note window).
    QStringList modFieldNames;

    bool fromMainWindow() const { return window == Window::Main; }
};
