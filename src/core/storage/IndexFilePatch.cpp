/*
 * Applies a patch to index bytes in memory, takes it back, and checks it against a file size.
 * keepUndo() has to see the bytes before applyTo() changes them, as undo() has no other source for
 * what was overwritten. Only fits() checks the offsets; the rest use them as given.
 */
#include "core/storage/IndexFilePatch.h"

#include <algorithm>

qint64 IndexFilePatch::blankBytes() const
{
    qint64 total = 0;
    for (const Range& range : blanks) {
        total += range.length;
    }
    return total;
}

void IndexFilePatch::applyTo(QByteArray& bytes) const
{
    if (tailOffset >= 0) {
        // One copy of a large file at most, made to its new length.
        if (bytes.isDetached() && bytes.capacity() >= newSize()) {
            bytes.truncate(tailOffset);
            bytes.append(tail);
        } else {
            QByteArray changed;
            changed.reserve(newSize());
            changed.append(QByteArrayView(bytes).first(tailOffset));
            changed.append(tail);
            bytes = std::move(changed);
        }
    }
    // The ranges lie before tailOffset, so replacing the tail has not moved them.
    for (const Range& range : blanks) {
        std::fill_n(bytes.data() + range.offset, range.length, kBlank);
    }
}

void IndexFilePatch::keepUndo(const QByteArray& bytes)
{
    blankedBytes.clear();
    for (const Range& range : std::as_const(blanks)) {
        blankedBytes.append(bytes.sliced(range.offset, range.length));
    }
    oldTail = tailOffset >= 0 ? bytes.sliced(tailOffset) : QByteArray();
}

void IndexFilePatch::undo(QByteArray& bytes) const
{
    if (tailOffset >= 0) {
        bytes.truncate(tailOffset);
        bytes.append(oldTail);
    }
    for (qsizetype i = 0; i < blanks.size() && i < blankedBytes.size(); ++i) {
        std::copy(blankedBytes.at(i).cbegin(), blankedBytes.at(i).cend(), bytes.data() + blanks.at(i).offset);
    }
}

bool IndexFilePatch::fits(qint64 size) const
{
    if (oldSize != size) {
        return false;
    }
    const qint64 end = tailOffset >= 0 ? tailOffset : oldSize;
    qint64 at = 0;
    for (const Range& range : blanks) {
        // Ranges may touch but not overlap: after offset 10 with length 20, the next may start at
        // 30, not at 29.
        if (range.offset < at || range.length <= 0 || range.offset + range.length > end) {
            return false;
        }
        at = range.offset + range.length;
    }
    // Equal sizes mean a pure append; -1, no tail, passes too.
    return tailOffset <= oldSize;
}
