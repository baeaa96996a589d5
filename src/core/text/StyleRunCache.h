#pragma once

#include <QList>
#include <QObject>

class QTextBlock;
class QTextDocument;

// What a long document's style-run string is read from, block by block,
// remembered between two readings. The undo history reads the whole note
// after every word and most of it has not changed, while walking a block's
// fragments is slow. Every change the document reports drops what was kept
// of the blocks it touched; a block whose length differs is read again
// regardless. A document reports its changes only once it has a layout,
// which keepFor makes sure of; a text field's document has one anyway.
class StyleRunCache : public QObject
{
    Q_OBJECT

public:
    struct Piece
    {
        int format; // the document's format index
        int codePoints;
    };

    struct Block
    {
        QList<Piece> pieces;
        // The format of the line break that ends the block; -1 for the last.
        int breakFormat = -1;
    };

    // Keeps the document's blocks from now on (a text field's document).
    static void keepFor(QTextDocument& document);
    // The document's cache; none unless kept, and none for another thread.
    static StyleRunCache* of(const QTextDocument& document);

    // Reads a block as the style-run string counts it, without any cache.
    static void read(const QTextBlock& block, Block* into);

    // The block as last read, read again when it changed since.
    const Block& block(const QTextBlock& block);

private:
    explicit StyleRunCache(QTextDocument* document);
    void changed(int from, int removed, int added);

    QTextDocument* m_document;
    Block m_scratch; // for a block that carries another owner's data
};
