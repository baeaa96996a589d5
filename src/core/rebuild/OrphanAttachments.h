#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

class RebuildFolderHousekeeping;

// Moves the items of the notes' "Attachments" folders that no note refers to
// into "Orphaned Attachments/<date time>/<category>/<title>/" in the notes
// home folder. Only <category>/<title>/Attachments/<item> is examined; links
// and hidden items are never candidates, and nothing is deleted.
class OrphanAttachments
{
public:
    struct Result
    {
        int count = 0; // orphans found, moved or not
        QString runFolder; // name of the dated folder; empty when none found
        QStringList notMoved; // orphans that stayed in place
    };

    // knownPaths: every attachment path the notes hold (":Cat:Title:Attachments:name"),
    // compared ignoring case. keepFolders: native paths of title folders whose
    // attachments must not be judged (they hold a note that could not be read).
    static Result MoveOrphanAttachments(const QStringList& knownPaths,
                                        const QSet<QString>& keepFolders,
                                        const QString& docsPath,
                                        const QString& homePath,
                                        const QDateTime& now,
                                        RebuildFolderHousekeeping& listing);
};
