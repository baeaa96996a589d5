#pragma once

#include "core/indexfile/IndexFileReader.h"
#include "core/model/NoteItem.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CancelToken;

// The worker half of an index load: decides whether the index file can be
// used, and reads it once into one batch of note records per status, or hands
// each record on as it is parsed. Works on copies of its inputs and touches no
// index, window or dialog.
class IndexLoadReader
{
public:
    struct Outcome
    {
        bool canceled = false;
        bool rebuildNeeded = false;
        QString problem; // why the file could not be used, when it is damaged
        std::array<QList<NoteItem>, 3> batches; // Open, Closed, Other, in file order
    };

    // indexPath empty: the index file could not even be named. A missing or
    // empty file is an empty index, which needs a rebuild only while the
    // documents folder holds something.
    static Outcome read(const QString& indexPath, const QString& docsPath, std::shared_ptr<const CancelToken> token);

    // The first entries of a usable file, in batches, handed over while the
    // others are still read; total: the entries the whole file holds.
    struct FirstEntries
    {
        std::array<QList<NoteItem>, 3> batches;
        qsizetype total = 0;
    };
    using FirstHandler = std::function<void(FirstEntries first)>;
    // read that hands the first firstCount entries to first (on the reading
    // thread) when the file holds more; the outcome then holds the rest, or
    // rest takes each of them as it is parsed (every entry when first is not
    // called), and the outcome's batches stay empty. first is not called for
    // a file that needs a rebuild for its version, but a fault found in the
    // rest still ends in rebuildNeeded.
    static Outcome read(const QString& indexPath,
                        const QString& docsPath,
                        std::shared_ptr<const CancelToken> token,
                        qsizetype firstCount,
                        const FirstHandler& first,
                        IndexFileReader::EntrySink* rest = nullptr);

    // An empty version, one that does not start with a number, or one of at
    // most 55 (fractions count: "55.5" is newer) asks for a rebuild.
    static bool versionNeedsRebuild(const QString& lastRebuild);
    static bool folderHoldsItems(const QString& path);
};
