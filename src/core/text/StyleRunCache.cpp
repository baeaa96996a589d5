#include "core/text/StyleRunCache.h"

#include "core/text/CodePoints.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

namespace {

class KeptBlock : public QTextBlockUserData
{
public:
    StyleRunCache::Block runs;
    int length = -1; // the block's length when read; -1: to be read
};

} // namespace

StyleRunCache::StyleRunCache(QTextDocument* document)
    : QObject(document)
    , m_document(document)
{
    setObjectName(QStringLiteral("styleRunCache"));
    connect(document, &QTextDocument::contentsChange, this, &StyleRunCache::changed);
}

void StyleRunCache::keepFor(QTextDocument& document)
{
    if (!of(document) && document.thread() == QThread::currentThread()) {
        document.documentLayout(); // without one, changes go unreported
        new StyleRunCache(&document);
    }
}

StyleRunCache* StyleRunCache::of(const QTextDocument& document)
{
    if (document.thread() != QThread::currentThread()) {
        return nullptr;
    }
    return document.findChild<StyleRunCache*>(QStringLiteral("styleRunCache"), Qt::FindDirectChildrenOnly);
}

void StyleRunCache::read(const QTextBlock& block, Block* into)
{
    into->pieces.clear();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        into->pieces.append({ fragment.charFormatIndex(), CodePoints::length(fragment.text()) });
    }
    // The line break between two blocks carries the next block's character
    // format.
    const QTextBlock next = block.next();
    into->breakFormat = next.isValid() ? next.charFormatIndex() : -1;
}

const StyleRunCache::Block& StyleRunCache::block(const QTextBlock& block)
{
    QTextBlockUserData* data = block.userData();
    auto* kept = dynamic_cast<KeptBlock*>(data);
    if (data && !kept) {
        read(block, &m_scratch);
        return m_scratch;
    }
    if (!kept) {
        kept = new KeptBlock;
        QTextBlock(block).setUserData(kept);
    }
    // A block that gained or lost its follower reads its line break again.
    if (kept->length != block.length() || (kept->runs.breakFormat >= 0) != block.next().isValid()) {
        read(block, &kept->runs);
        kept->length = block.length();
    }
    return kept->runs;
}

void StyleRunCache::changed(int from, int /*removed*/, int added)
{
    // The block before the change too: its line break may be what changed.
    for (QTextBlock block = m_document->findBlock(std::max(0, from - 1));
         block.isValid() && block.position() <= from + added;
         block = block.next()) {
        if (auto* kept = dynamic_cast<KeptBlock*>(block.userData())) {
            kept->length = -1;
        }
    }
}
