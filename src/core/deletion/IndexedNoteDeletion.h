#pragma once

#include "core/deletion/NoteDeletion.h"

class IndexObject;

// Note deletion over the program's own in-memory index.
class IndexedNoteDeletion : public NoteDeletion
{
public:
    // index: the loaded index, or null while none is loaded.
    IndexedNoteDeletion(NoteStore& store, IndexObject* index);

protected:
    bool removeFromMemoryIndex(const QString& path, QString* error) override;
    std::optional<bool> memoryIndexHolds(const QString& path) const override;

private:
    IndexObject* m_index;
};
