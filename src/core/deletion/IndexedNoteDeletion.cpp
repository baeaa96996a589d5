/*
 * Answers the base class's index questions from the loaded index, or without one lets the deletion
 * go on by the index file.
 */
#include "core/deletion/IndexedNoteDeletion.h"

#include "core/index/IndexObject.h"
#include "core/index/dObject.h"

#include <algorithm>

IndexedNoteDeletion::IndexedNoteDeletion(NoteStore& store, IndexObject* index)
    : NoteDeletion(store)
    , m_index(index)
{
}

bool IndexedNoteDeletion::removeFromMemoryIndex(const QString& path, QString* error)
{
    // No loaded index counts as success, so DeleteNote adds no warning.
    return !m_index || m_index->RemoveNote(path, error);
}

std::optional<bool> IndexedNoteDeletion::memoryIndexHolds(const QString& path) const
{
    if (!m_index) {
        // No answer, unlike false, yet both make DeleteNote look in the index file.
        return std::nullopt;
    }
    if (m_index->GetPathIndex(path) >= 0) {
        return true;
    }
    // Hidden entries (notes whose fields cannot be opened now) are in the file too.
    const QList<dObjectPtr>& hidden = m_index->eDItems();
    return std::any_of(
        hidden.cbegin(), hidden.cend(), [&path](const dObjectPtr& entry) { return entry->Path == path; });
}
