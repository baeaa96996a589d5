#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class NoteItem;

// What the note writer reads of a window that shows a note, and the two
// things it tells the window back. The main window's preview and the note
// windows implement it; the writer never touches their widgets.
class NoteFieldSource
{
public:
    enum class WindowKind
    {
        MainWindow,
        NoteWindow,
        Other, // cannot save: the save fails without a record
    };

    virtual ~NoteFieldSource() = default;

    virtual WindowKind windowKind() const = 0;
    // The shown note's stored path; empty for a note without a file.
    virtual QString CurrentFilePath() const = 0;
    // The shown note as last read or saved; null without one.
    virtual const NoteItem* CurrentNoteItem() const = 0;

    virtual QString notesText() const = 0; // theNotes
    // 0, 1 or 2 for the selected status button; -1 when none is selected.
    virtual int selectedStatus() const = 0;
    virtual bool isFlagged() const = 0;
    virtual bool isEncrypted() const = 0;
    virtual QString categoryText() const = 0;
    virtual QString titleText() const = 0;
    virtual QString keywordText() const = 0;
    // The style-run string and the platform style data of the styled text.
    virtual QString styleStringOfText() const = 0;
    virtual QByteArray styleData() const = 0;
    // The rows of the to-do list, cells by column as the to-do pane fills
    // them: 2 text, 3 done ("true"), 5 priority bullets, 6 due date, 7
    // calendar id, 12 completion date.
    virtual QList<QStringList> toDoRows() const = 0;
    // The rows of the attachment list, cells by AttachmentColumns; the
    // window-based save stores these, not the shown note's lists.
    virtual QList<QStringList> attachmentRows() const = 0;

    // After a save: the window shows the note at this path, unchanged.
    virtual void Set_CurrentFilePath(const QString& storedPath) = 0;
    // After a save: the attachment rows as stored (names, paths and states
    // of the copies brought in).
    virtual void setAttachmentRows(const QList<QStringList>& rows) = 0;
    // After a save that stored everything. A save in which an attachment
    // failed does not call it, so the window keeps its unsaved edits.
    virtual void noteSaved() = 0;
};
