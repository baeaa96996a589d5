#include "core/deletion/IndexedNoteDeletion.h"

#include "core/index/IndexObject.h"

IndexedNoteDeletion::IndexedNoteDeletion(NoteStore& store, IndexObject* index)
    : NoteDeletion(store)
    , m_index(index)
{
}

bool IndexedNoteDeletion::removeFromMemoryIndex(const QString& path, QString* error)
{
    return !m_index || m_index->RemoveNote(path, error);
}
