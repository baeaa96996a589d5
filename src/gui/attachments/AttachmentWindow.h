#pragma once

#include <QString>

class AttachmentOperations;
class NoteItem;
class QWidget;
struct ShownNoteState;

// The window whose note the attachment commands work on. The base of the
// windows that show a note implements it and hands itself in, so the
// attachment commands need not know the windows' classes.
class AttachmentWindow
{
public:
    virtual ~AttachmentWindow() = default;

    // The window itself, where the section's controls are found by name.
    virtual QWidget* attachmentWidget() = 0;
    virtual QString CurrentFilePath() const = 0;
    virtual const NoteItem* CurrentNoteItem() const = 0;
    // The note the window shows; null for a window that shows none.
    virtual ShownNoteState* shownNote() = 0;
    // Null for a window without an attachment section.
    virtual AttachmentOperations* attachmentOperations() const = 0;
    // The number and text arguments are accepted for every caller's sake and not used.
    virtual void
    AttachFile(const QString& file, bool alias, bool move, int unusedNumber = 0, const QString& unusedText = QString())
        = 0;
};
