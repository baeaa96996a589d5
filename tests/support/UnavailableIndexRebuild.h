#pragma once

#include "core/rebuild/IndexRebuildHook.h"

#include <QCoreApplication>

// The rebuild for tests and benchmarks that only load: it refuses with a
// message, never pretends to have rebuilt.
class UnavailableIndexRebuild : public IndexRebuildHook
{
public:
    bool RebuildIndexFile(bool, QString* error) override
    {
        if (error) {
            *error = QCoreApplication::translate("IndexRebuildHook",
                                                 "The index cannot be rebuilt in this version yet.  Your notes are "
                                                 "untouched; saving stays off until the index has been rebuilt.");
        }
        return false;
    }
    void openAfterRebuild(const QStringList&) override { }
};
