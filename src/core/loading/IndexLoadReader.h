#pragma once

#include "core/model/NoteItem.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class CancelToken;

// The worker half of an index load: decides whether the index file can be
// used, and reads it once into one batch of note records per status. Works on
// copies of its inputs and touches no index, window or dialog.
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

    // An empty version, one that does not start with a number, or one of at
    // most 55 (fractions count: "55.5" is newer) asks for a rebuild.
    static bool versionNeedsRebuild(const QString& lastRebuild);
    static bool folderHoldsItems(const QString& path);
};
