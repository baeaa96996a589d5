/*
 * Reads what a drag carries and what its modifiers and actions allow, keeping no state between
 * calls. File paths come from the URL list, note identifiers from the NoteRowDrag format, and an
 * identifier becomes a path only by way of the index.
 */
#include "gui/attachments/AttachmentDropData.h"

#include "core/app/PathResolver.h"
#include "core/attachments/NoteRowDrag.h"
#include "core/index/IndexObject.h"

#include <QMimeData>
#include <QUrl>

QStringList AttachmentDropData::localFiles(const QMimeData& data)
{
    QStringList files;
    if (!data.hasUrls()) {
        return files;
    }
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

QList<int> AttachmentDropData::noteIdentifiers(const QMimeData& data)
{
    const QString type = QString::fromLatin1(NoteRowDrag::MimeType);
    return data.hasFormat(type) ? NoteRowDrag::identifiers(data.data(type)) : QList<int>();
}

bool AttachmentDropData::attaches(const QMimeData& data)
{
    // The note format is tested by presence alone; its identifiers are not decoded here.
    return !localFiles(data).isEmpty() || data.hasFormat(QString::fromLatin1(NoteRowDrag::MimeType));
}

bool AttachmentDropData::aliasFlag(Qt::KeyboardModifiers modifiers, Qt::DropAction proposed, Qt::DropActions possible)
{
    // The last test is for equality, not a flag: a source offering copy and link together gives an
    // alias only when Alt is held or a link is proposed.
    return modifiers.testFlag(Qt::AltModifier) || proposed == Qt::LinkAction || possible == Qt::LinkAction;
}

bool AttachmentDropData::mayMove(Qt::DropActions possible)
{
    return possible.testFlag(Qt::MoveAction);
}

QString AttachmentDropData::notePathOf(int identifier, const IndexObject* index, const QString& docsPath)
{
    if (!index) {
        return QString();
    }
    for (const dObjectPtr& entry : index->dList()) {
        if (entry && entry->ID == identifier) {
            QString native;
            // A stored path that leads out of the documents folder names no note.
            return resolveStoredPath(docsPath, entry->Path, &native, nullptr) ? native : QString();
        }
    }
    return QString();
}
