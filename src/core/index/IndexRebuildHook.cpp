/*
 * Refuses every rebuild: the flag is ignored, a translated message fills error when the caller
 * passed one, and false comes back.
 */
#include "core/index/IndexRebuildHook.h"

#include <QCoreApplication>

bool UnavailableIndexRebuild::RebuildIndexFile(bool, QString* error)
{
    if (error) {
        *error = QCoreApplication::translate("IndexRebuildHook",
                                             "The index cannot be rebuilt in this version yet.  Your notes are "
                                             "untouched; saving stays off until the index has been rebuilt.");
    }
    return false;
}
