#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class IndexObject;
class QMimeData;

// What a drop onto a note's attachment section carries: local files and
// folders (text/uri-list), notes dragged from the details table (their
// identifiers in the index), or rows of the attachment list itself.
class AttachmentDropData
{
public:
    // The local files and folders, in drag order.
    static QStringList localFiles(const QMimeData& data);
    // The identifiers of dragged note rows, in drag order.
    static QList<int> noteIdentifiers(const QMimeData& data);
    // Whether a drop of data attaches anything.
    static bool attaches(const QMimeData& data);

    // Option (Alt) held, or a link drop (window managers make Alt drags
    // links), attaches aliases: the proposed action is a link, or a link is
    // all the source offers.
    static bool aliasFlag(Qt::KeyboardModifiers modifiers, Qt::DropAction proposed, Qt::DropActions possible);
    // Whether the drag's source lets its files be moved: a source that offers
    // only a copy (a read-only folder, an archive) keeps its files.
    static bool mayMove(Qt::DropActions possible);

    // The native path of the note with this identifier in the main window's
    // index; empty when there is no index or it no longer holds the note.
    static QString notePathOf(int identifier, const IndexObject* index, const QString& docsPath);
};
