#pragma once

#include "core/storage/IndexFilePatch.h"

#include <QByteArray>
#include <QString>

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
    // changing the file in place or by writing it anew. Given *patch
    // (IndexFilePatch, undo kept), bytes are changed in place as the patch
    // changes the file; else *whole holds the new bytes and bytes stay as
    // they were. slack: the room earlier patches left in the file (-1: not
    // known yet), which this edit keeps up to date. False, with the reason,
    // leaves bytes as they were.
    virtual bool applyForWrite(
        QByteArray& bytes, QByteArray* whole, std::optional<IndexFilePatch>* patch, qint64* slack, QString* error) const
    {
        patch->reset();
        (void)slack;
        *whole = bytes;
        return apply(*whole, error);
    }
};
