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

QByteArray IndexFileCombiner::joinEntries(const QList<QByteArray>& entries, const QString& lastRebuild)
{
    if (entries.isEmpty()) {
        return IndexFileWriter::document({}, lastRebuild);
    }
    // What every chunk holds around its entry: the same for every note.
    const QString frame = IndexFileWriter::chunk(NoteItem());
    const qsizetype start = frame.indexOf(kStartTag);
    const qsizetype end = frame.lastIndexOf(kEndTag);
    const QByteArray head
        = (frame.left(start) + QStringLiteral("<QuillmarIndex lastrebuild=\"") + lastRebuild + QStringLiteral("\">"))
              .toUtf8();
    const QByteArray tail = frame.mid(end + kEndTag.size()).toUtf8();
    qsizetype total = head.size() + kEndTag.size() + tail.size() * entries.size();
    for (const QByteArray& entry : entries) {
        total += entry.size();
    }
    // Each entry's place is known beforehand, so the copying (and the first
    // touch of a large new block) is shared among the cores.
    QByteArray joined(total, Qt::Uninitialized);
    char* out = joined.data();
    std::memcpy(out, head.constData(), size_t(head.size()));
    QList<qsizetype> offsets(entries.size());
    qsizetype at = head.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        offsets[i] = at;
        at += entries.at(i).size();
    }
    const auto copyRange = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QByteArray& entry = entries.at(i);
            std::memcpy(out + offsets.at(i), entry.constData(), size_t(entry.size()));
        }
    };
    if (at < kParallelBytes) {
        copyRange(0, entries.size());
    } else {
        const int blocks = std::max(1, QThreadPool::globalInstance()->maxThreadCount()) * 4;
        QList<int> blockNumbers(blocks);
        std::iota(blockNumbers.begin(), blockNumbers.end(), 0);
        QtConcurrent::blockingMap(blockNumbers, [&](int block) {
            copyRange(entries.size() * block / blocks, entries.size() * (block + 1) / blocks);
        });
    }
    const QByteArray endTag = kEndTag.toLatin1();
    std::memcpy(out + at, endTag.constData(), size_t(endTag.size()));
    at += endTag.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        std::memcpy(out + at, tail.constData(), size_t(tail.size()));
        at += tail.size();
    }
    return joined;
}
