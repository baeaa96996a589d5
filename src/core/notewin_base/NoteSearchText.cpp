/*
 * Flattens a plain record into one line of searchable text; the to-do texts go in last.
 */
#include "core/notewin_base/NoteSearchText.h"

#include "core/model/NoteItem.h"
#include "core/security/EncryptedSearchText.h"

namespace NoteSearchText {

QString joinedToDoTexts(const NoteItem& plainNote)
{
    QString joined;
    // The blank goes in even before an empty text once something is joined: "", "call", "", "pay"
    // gives "call", two blanks, "pay".
    for (const ToDoObject& toDo : plainNote.ToDos) {
        if (joined.isEmpty()) {
            joined = toDo.todoText;
        } else {
            joined += QLatin1Char(' ') + toDo.todoText;
        }
    }
    return joined;
}

QString build(const NoteItem& plainNote)
{
    const QChar blank(u' ');
    const QString& abstract = plainNote.SearchString;
    return EncryptedSearchText::prefix(abstract) + abstract + blank + plainNote.Title + blank + plainNote.Category
        + blank + plainNote.AttachmentNames + blank + joinedToDoTexts(plainNote);
}

} // namespace NoteSearchText
