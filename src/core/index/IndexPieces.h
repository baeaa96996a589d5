#pragma once

#include <QList>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <numeric>

// Work on every entry of a batch, spread over the cores: the positions up to
// size in pieces of at least `least` positions, at most one a thread, in
// order (piece p holds the positions before piece p + 1's), so that what
// the pieces find can be joined as one walk would have found it.
namespace IndexPieces {

inline int count(qsizetype size, qsizetype least)
{
    return int(std::clamp<qsizetype>(qsizetype(QThreadPool::globalInstance()->maxThreadCount()), 1, size / least + 1));
}

// work(piece, from, to) for each of count(size, least) pieces; one piece
// runs on the calling thread alone.
template <typename Work> void run(qsizetype size, qsizetype least, Work work)
{
    const int pieces = count(size, least);
    if (pieces == 1) {
        work(0, qsizetype(0), size);
        return;
    }
    QList<int> pieceNumbers(pieces);
    std::iota(pieceNumbers.begin(), pieceNumbers.end(), 0);
    QtConcurrent::blockingMap(pieceNumbers,
                              [&](int piece) { work(piece, size * piece / pieces, size * (piece + 1) / pieces); });
}

} // namespace IndexPieces
