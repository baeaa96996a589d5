#include "core/notebook/NoteBook.h"

#include "core/app/AppSettings.h"
#include "core/loading/IndexUpkeep.h"

NoteBook::NoteBook(Parts parts)
    : m_parts(std::move(parts))
{
}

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
