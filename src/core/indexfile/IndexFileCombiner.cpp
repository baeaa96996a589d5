#include "core/indexfile/IndexFileCombiner.h"

#include "core/indexfile/IndexFileWriter.h"
#include "core/model/NoteItem.h"

namespace {

const QString kStartTag = QStringLiteral("<QuillmarIndex>");
const QString kEndTag = QStringLiteral("</QuillmarIndex>");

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
    QByteArray joined;
    joined.reserve(total);
    joined += head;
    for (const QByteArray& entry : entries) {
        joined += entry;
    }
    joined += kEndTag.toLatin1();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        joined += tail;
    }
    return joined;
}
