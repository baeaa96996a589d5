#pragma once

#include <QString>
#include <QStringList>

// Starts the rebuild of the index from the note files. The rebuild belongs to
// its own subsystem; the loader only asks for it.
class IndexRebuildHook
{
public:
    virtual ~IndexRebuildHook() = default;

    // Starts the rebuild (resaveNotes: also re-save every note). False, with a
    // message for the user, when it cannot start.
    virtual bool RebuildIndexFile(bool resaveNotes, QString* error) = 0;
    // Documents handed over during the load, to be opened once the rebuild ends.
    virtual void openAfterRebuild(const QStringList& paths) = 0;
};
