#pragma once

#include "core/output/HTMLObject.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

class CancelToken;
class FileOps;

// The folder the linked pages are written into: the index page directly in
// it, every other page in its "content" folder. Pages of an earlier export
// are not cleared first: each page is written whole (atomically; the changed
// pages together, as one batch), and only after every page is in place do the
// files of the export's own names that this run did not write go. Other files
// stay, and links are never followed.
class PageFolder
{
    Q_DECLARE_TR_FUNCTIONS(PageFolder)

public:
    struct Outcome
    {
        bool ok = false;
        QString error; // names the file or folder that failed
        int written = 0; // pages whose file changed
        int unchanged = 0; // pages whose file already held them
        int removed = 0; // earlier pages no longer exported
        QString notRemoved; // the first earlier page that could not go
        bool stopped = false; // stopped before any page was replaced (the program quits)
    };

    // Whether the folder holds pages of an earlier export.
    static bool holdsPages(const QString& folderPath);

    // progress: pages made ready so far. stop: polled between pages and
    // before the renames; a stop leaves every earlier page as it was.
    static Outcome write(FileOps& ops,
                         const QString& folderPath,
                         const QList<HTMLObject>& pages,
                         const std::function<void(int done)>& progress = {},
                         const CancelToken* stop = nullptr);
};
