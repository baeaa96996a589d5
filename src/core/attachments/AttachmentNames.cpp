/*
 * Turns a note's paths and kinds into one line of names; fill stores the line that gather builds
 * from nameOf.
 */
#include "core/attachments/AttachmentNames.h"

#include "core/app/FilePaths.h"
#include "core/attachments/AttachmentReference.h"
#include "core/model/NoteItem.h"

namespace AttachmentNames {

QString nameOf(const QString& storedPath, const QString& kind, const QString& homePath)
{
    if (kind == QLatin1String("1") || kind == QLatin1String("2")) {
        return AttachmentReference::displayName(homePath, storedPath);
    }
    return GetFileNameFromPath(storedPath);
}

QString gather(const NoteItem& note, const QString& homePath)
{
    const QString joint = QStringLiteral(" %1 ").arg(kStoredPathSeparator);
    QString names;
    for (qsizetype i = 0; i < note.AttachmentPaths.size(); ++i) {
        // value(i) yields an empty kind when the kinds list is shorter than the paths, and such an
        // entry is named as a copy.
        const QString name = nameOf(note.AttachmentPaths.at(i), note.AttachmentPathKinds.value(i), homePath);
        names = i == 0 ? name : names + joint + name;
    }
    return names;
}

void fill(NoteItem& note, const QString& homePath)
{
    // After the entries change, the names must be emptied first or the old ones stay.
    if (!note.AttachmentNames.isEmpty()) {
        return;
    }
    note.AttachmentNames = gather(note, homePath);
}

} // namespace AttachmentNames
