#pragma once

#include "core/model/NoteDeletion.h"

class IndexObject;
class RecoveryCopies;

// Note deletion over the program's own pieces: recovery copies in the
// temporary folder (one operation per deletion) and the loaded in-memory index.
class IndexedNoteDeletion : public NoteDeletion
{
public:
    // index: the loaded index, or null while none is loaded.
    IndexedNoteDeletion(const QString& docsPath,
                        const QString& indexFilePath,
                        RecoveryCopies& recovery,
                        IndexObject* index);

    // After a deletion with truncateOnly: the recovery operation whose copies
    // the note writer discards (RecoveryCopies::discard) once it has saved.
    QString keptOperation() const { return m_keptOperation; }

protected:
    bool keepRecoveryCopy(const QString& filePath, bool isIndex, QString* copyPath, QString* error) override;
    bool restoreRecoveryCopy(const QString& copyPath, const QString& originalPath, QString* error) override;
    void endRecovery(const QStringList& copyPaths, bool keep) override;
    bool removeFromMemoryIndex(const QString& path, QString* error) override;

private:
    RecoveryCopies& m_recovery;
    IndexObject* m_index;
    QString m_operation;
    QString m_keptOperation;
};
