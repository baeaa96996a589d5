/*
 * Builds the bytes of a whole index file by two routes that must agree: one splices the text of
 * complete one-entry documents, the other wraps ready entry bytes in a head and an end. The second
 * route takes its frame from the chunk of an empty note, so both depend on the form
 * IndexFileWriter::chunk gives. With no entries, both return IndexFileWriter::document. entryParts
 * puts the pieces in file order, and joinEntries copies them into one block.
 */
#include "core/indexfile/IndexFileCombiner.h"

#include "core/indexfile/IndexFileWriter.h"
#include "core/model/NoteItem.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

const QString kStartTag = QStringLiteral("<QuillmarIndex>");
const QString kEndTag = QStringLiteral("</QuillmarIndex>");
// Below this a plain copy is quicker than handing it out.
constexpr qsizetype kParallelBytes = qsizetype(4) << 20;

} // namespace

QByteArray IndexFileCombiner::CombineTempXMLIndexes(const QStringList& pieces, const QString& lastRebuild)
{
    if (pieces.isEmpty()) {
        return IndexFileWriter::document({}, lastRebuild);
    }
    QString combined;
    qsizetype total = 0;
    for (const QString& piece : pieces) {
        total += piece.size();
    }
    combined.reserve(total + 64);
    QStringList tails;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        // A piece without the start tag counts as content from its first character; one without
        // the closing tag runs to its end and leaves an empty tail.
        qsizetype start = piece.indexOf(kStartTag);
        qsizetype contentFrom = start < 0 ? 0 : start + kStartTag.size();
        qsizetype end = piece.indexOf(kEndTag, contentFrom);
        if (end < 0) {
            end = piece.size();
        }
        if (i == 0) {
            combined += piece.left(start < 0 ? 0 : start);
            combined += QStringLiteral("<QuillmarIndex lastrebuild=\"") + lastRebuild + QStringLiteral("\">");
        }
        combined += QStringView(piece).sliced(contentFrom, end - contentFrom);
        tails.prepend(end < piece.size() ? piece.mid(end + kEndTag.size()) : QString());
    }
    combined += kEndTag;
    for (const QString& tail : std::as_const(tails)) {
        combined += tail;
    }
    return combined.toUtf8();
}

QList<QByteArray> IndexFileCombiner::entryParts(const QList<QByteArray>& entries, const QString& lastRebuild)
{
    if (entries.isEmpty()) {
        return { IndexFileWriter::document({}, lastRebuild) };
    }
    QList<QByteArray> parts;
    parts.reserve(entries.size() + 2);
    parts.append(entriesHead(lastRebuild));
    parts += entries;
    parts.append(entriesEnd(entries.size(), lastRebuild));
    return parts;
}

namespace {

// What every chunk holds around its entry: the same for every note.
struct Frame
{
    // The members initialise in declaration order, so text must stay ahead of the two offsets
    // searched in it.
    QString text = IndexFileWriter::chunk(NoteItem());
    qsizetype start = text.indexOf(kStartTag);
    qsizetype end = text.lastIndexOf(kEndTag);
};

} // namespace

QByteArray IndexFileCombiner::entriesHead(const QString& lastRebuild)
{
    const Frame frame;
    return (frame.text.left(frame.start) + QStringLiteral("<QuillmarIndex lastrebuild=\"") + lastRebuild
            + QStringLiteral("\">"))
        .toUtf8();
}

QByteArray IndexFileCombiner::entriesEnd(qsizetype count, const QString& lastRebuild)
{
    if (count == 0) {
        return IndexFileWriter::document({}, lastRebuild);
    }
    // The tails are identical, so repeating one gives the same bytes as collecting them in
    // reverse.
    const Frame frame;
    // Each chunk's tail follows the one closing tag.
    return kEndTag.toLatin1() + frame.text.mid(frame.end + kEndTag.size()).toUtf8().repeated(count);
}

QByteArray IndexFileCombiner::joinEntries(const QList<QByteArray>& entries, const QString& lastRebuild)
{
    const QList<QByteArray> parts = entryParts(entries, lastRebuild);
    // Parts of 40, 100 and 30 bytes get offsets 0, 40 and 140, with a total of 170.
    QList<qsizetype> offsets(parts.size());
    qsizetype total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        offsets[i] = total;
        total += parts.at(i).size();
    }
    // Each part's place is known beforehand, so the copying (and the first
    // touch of a large new block) is shared among the cores.
    QByteArray joined(total, Qt::Uninitialized);
    // Taken once, before any thread starts; the copies then write through this pointer to ranges
    // that do not overlap.
    char* out = joined.data();
    const auto copyRange = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            std::memcpy(out + offsets.at(i), parts.at(i).constData(), size_t(parts.at(i).size()));
        }
    };
    if (total < kParallelBytes) {
        copyRange(0, parts.size());
    } else {
        const int blocks = std::max(1, QThreadPool::globalInstance()->maxThreadCount()) * 4;
        QList<int> blockNumbers(blocks);
        std::iota(blockNumbers.begin(), blockNumbers.end(), 0);
        // Blocks until every copy is done, so the locals captured by reference outlive their use.
        QtConcurrent::blockingMap(blockNumbers, [&](int block) {
            // Each block ends where the next begins, so no part is skipped or copied twice: 10
            // parts in 4 blocks give 0-2, 2-5, 5-7 and 7-10. With fewer parts than blocks, some
            // ranges are empty.
            copyRange(parts.size() * block / blocks, parts.size() * (block + 1) / blocks);
        });
    }
    return joined;
}
