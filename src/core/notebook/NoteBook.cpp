/*
 * Hands out the index state and documents folder from the parts it was given, and sends out change
 * announcements. While a Hold lives, announce collects changes in m_held; otherwise it emits each
 * at once as a list of one.
 */
#include "core/notebook/NoteBook.h"

#include "core/app/AppSettings.h"
#include "core/loading/IndexUpkeep.h"

NoteBook::NoteBook(Parts parts)
    : m_parts(std::move(parts))
{
}

NoteBook::~NoteBook() = default;

IndexObject* NoteBook::index() const
{
    return m_parts.upkeep.thisIndex();
}

bool NoteBook::isIndexRebuilding() const
{
    return m_parts.upkeep.isIndexRebuilding();
}

const QString& NoteBook::docsPath() const
{
    return m_parts.settings.QuillmarDocsPath;
}

NoteBook::Hold::Hold(NoteBook* book)
    : m_book(book)
{
    if (m_book) {
        ++m_book->m_holds;
    }
}

NoteBook::Hold::~Hold()
{
    // With two holds, the inner one takes the count from 2 to 1 and returns; the outer one reaches
    // 0 and emits everything collected as one list.
    if (!m_book || --m_book->m_holds > 0 || m_book->m_held.isEmpty()) {
        return;
    }
    // What the windows do with the changes may make new ones: those go out
    // on their own.
    const BookChanges changes = std::exchange(m_book->m_held, {});
    Q_EMIT m_book->changed(changes);
}

void NoteBook::announce(BookChange change)
{
    if (m_holds > 0) {
        m_held.append(std::move(change));
        return;
    }
    Q_EMIT changed({ std::move(change) });
}

void NoteBook::announceSaved(const SaveOutcome& outcome)
{
    if (!outcome.isSaved()) {
        return;
    }
    BookChange change;
    change.kind = BookChange::Kind::Saved;
    change.save = outcome;
    announce(std::move(change));
}
