#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class FileOps;
class QDrag;
class QMimeData;
class QObject;

// What leaves an attachment list by dragging: copies of the selected rows'
// files in the transfer folder ("Temporary Items/xfer" of the notes home),
// never the note's own files. Rows that name no file there now (aliases,
// links, missing copies) are left out.
class AttachmentDragOut
{
public:
    // The copies' addresses, in list order. The transfer folder is emptied
    // first; an item of the same name there is replaced. ops: the notes
    // folder's file operations (the transfer folder is in the notes home).
    static QList<QUrl> copyOut(const QList<QStringList>& rows,
                               const QList<int>& selected,
                               const QString& docsPath,
                               const QString& homePath,
                               FileOps& ops);

    // A drag offering only a copy, carrying urls and rowData (taken over).
    static QDrag* makeDrag(QObject* source, const QList<QUrl>& urls, QMimeData* rowData);
};
