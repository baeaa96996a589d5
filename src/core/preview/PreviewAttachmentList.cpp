#include "core/preview/PreviewAttachmentList.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentReference.h"
#include "core/attachments/AttachmentRules.h"
#include "core/model/NoteItem.h"

#include <QFileInfo>

namespace {

bool isReferenceKind(const QString& kind)
{
    return kind == QLatin1String("1") || kind == QLatin1String("2");
}

// The native path of a stored copy that is there now, or empty.
QString existingCopy(const QString& docsPath, const QString& storedPath)
{
    QString native;
    if (!resolveStoredPath(docsPath, storedPath, &native, nullptr) || !QFileInfo::exists(native)) {
        return QString();
    }
    return native;
}

} // namespace

QString PreviewAttachmentList::nameFromNames(const QString& names, qsizetype count, qsizetype index)
{
    if (count == 1) {
        return names;
    }
    // The path separator comes first, then ":" and "\" (the path separator is
    // ":" here, so it is tried once).
    for (const QChar separator : { kStoredPathSeparator, QChar(u'\\') }) {
        const QStringList fields = names.split(separator);
        if (fields.size() == count) {
            return fields.value(index);
        }
    }
    return QString();
}

QString PreviewAttachmentList::newNoteLabel()
{
    return tr("Attachment");
}

PreviewAttachmentList::Result
PreviewAttachmentList::build(const NoteItem& note, const QString& docsPath, const QString& homePath)
{
    using namespace AttachmentColumns;
    Result result;
    const qsizetype count = note.AttachmentPaths.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString stored = note.AttachmentPaths.at(i);
        const QString kind = note.AttachmentPathKinds.value(i);
        const bool reference = isReferenceKind(kind);
        // A reference is always named after the item it leads to now.
        QString name = reference ? QString() : nameFromNames(note.AttachmentNames, count, i);
        QString shownPath = stored;
        QString item;
        if (reference) {
            item = AttachmentReference::resolve(homePath, stored);
        } else {
            // What the save reads back: the documents folder, then the stored path.
            shownPath = docsPath + (stored.startsWith(kStoredPathSeparator) ? stored : kStoredPathSeparator + stored);
            if (isCopyKind(kind)) {
                item = existingCopy(docsPath, stored);
            }
        }
        const bool found = !item.isEmpty();
        if (name.isEmpty()) {
            if (reference) {
                // Named as the attach command names it, so a save and a
                // reopen show the row unchanged.
                name = found ? AttachmentRules::decoratedName(AttachmentReference::displayName(homePath, stored))
                             : tr("[Alias File Name Missing]");
            } else {
                name = found ? QFileInfo(item).fileName() : tr("File Name Missing");
            }
        }
        QStringList row;
        setCell(row, Name, name.trimmed());
        setCell(row, Path, shownPath);
        setCell(row, Kind, kind);
        setCell(row, static_cast<Column>(MissingColumn), found ? QStringLiteral("0") : QStringLiteral("1"));
        setCell(row, Flag, note.AttachmentFlags.value(i));
        while (row.size() < Count) {
            row.append(QString());
        }
        result.anyMissing = result.anyMissing || !found;
        result.rows.append(row);
    }
    result.label = AttachmentRules::countLabel(count);
    return result;
}
