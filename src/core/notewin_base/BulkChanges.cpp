#include "core/notewin_base/BulkChanges.h"

#include <QStringList>

namespace BulkChanges {

int statusOfWord(const QString& word)
{
    static const QStringList words { QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Other") };
    for (int status = 0; status < words.size(); ++status) {
        if (word.compare(words.at(status), Qt::CaseInsensitive) == 0) {
            return status;
        }
    }
    return -1;
}

BulkNoteChange::Change setStatus(const QString& word)
{
    return [status = statusOfWord(word)](NoteItem& note) {
        if (status >= 0) {
            note.Status = status;
        }
        note.Flag = false;
    };
}

BulkNoteChange::Change setFlag(bool flag)
{
    return [flag](NoteItem& note) { note.Flag = flag; };
}

BulkNoteChange::Change rename(const QString& newCategory, const QString& newTitle, bool allTitles)
{
    return [newCategory, newTitle, allTitles](NoteItem& note) {
        note.Category = newCategory;
        if (!allTitles) {
            note.Title = newTitle;
        }
    };
}

bool isKeyword(const QString& noteKeyword, const QString& removed)
{
    return !removed.isEmpty() && noteKeyword.compare(removed, Qt::CaseInsensitive) == 0;
}

BulkNoteChange::Change removeKeyword(const QString& keyword)
{
    return [keyword](NoteItem& note) {
        if (isKeyword(note.Keyword, keyword)) {
            note.Keyword.clear();
        }
    };
}

} // namespace BulkChanges
