#pragma once

#include "core/storage/IndexFilePatch.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// An edit of the index file that the index writer joins with the edits of the
// same kind queued after it, so that a batch of saves goes through the file's
// bytes once instead of once per save.
class JoinableIndexEdit
{
public:
    virtual ~JoinableIndexEdit() = default;

    // A copy to gather a batch in.
    virtual std::unique_ptr<JoinableIndexEdit> copy() const = 0;
    // Takes in an edit queued after this one; false when it is of another
    // kind (it then runs on its own, after this one).
    virtual bool join(const JoinableIndexEdit& later) = 0;
    // Applies the edit (or the joined ones, in order) to the file's bytes;
    // false, with the reason, leaves bytes as they were.
    virtual bool apply(QByteArray& bytes, QString* error) const = 0;
    // Applies it for the writer, which puts the result on the disk either by
    // changing the file in place or by writing it anew: *patch
    // (IndexFilePatch, undo kept) for the file, which bytes (its contents,
    // perhaps a mapping of it) never take in memory, or else *whole, the new
    // bytes. slack: the room earlier patches left in the file (-1: not
    // known yet), which this edit keeps up to date. passed hears how far
    // each reading of bytes, front to back, has come (PassedPages). False,
    // with the reason, when it cannot be applied.
    virtual bool applyForWrite(const QByteArray& bytes,
                               QByteArray* whole,
                               std::optional<IndexFilePatch>* patch,
                               qint64* slack,
                               QString* error,
                               const std::function<void(qsizetype)>& passed = {}) const
    {
        patch->reset();
        (void)slack;
        (void)passed;
        *whole = bytes;
        return apply(*whole, error);
    }
};
