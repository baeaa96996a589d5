/*
 * Copies the files behind the selected attachment rows into a folder and reports what became of
 * them. copyOut() passes over references and files the others under missing, failed or copied; a
 * row that fails does not stop those after it. freeName() settles the target's name before the
 * copy, and the two message functions turn missing and failed entries into text for the user.
 */
#include "core/attachments/AttachmentCopyOut.h"

#include "core/app/FilePaths.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentRules.h"
#include "core/files/FileOps.h"
#include "core/files/FileTransfer.h"
#include "core/ui/RowSelection.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace AttachmentColumns;

AttachmentCopyOut::Result AttachmentCopyOut::copyOut(FileOps& ops,
                                                     const QList<QStringList>& rows,
                                                     const QList<int>& selected,
                                                     const QString& docsPath,
                                                     const QString& folder)
{
    Result result;
    for (const int index : RowSelection::inOrder(selected, rows.size())) {
        const QStringList& row = rows.at(index);
        if (AttachmentRules::rowKind(row) == AttachmentRules::RowKind::Reference) {
            continue;
        }
        const QString source = AttachmentRules::copyFile(row, docsPath);
        if (source.isEmpty() || !QFileInfo::exists(source)) {
            const QString name = nameOf(cell(row, Path));
            // Rows whose files share a name give one entry, so missing can be shorter than the
            // number of rows skipped.
            if (!result.missing.contains(name)) {
                result.missing.append(name);
            }
            continue;
        }
        const QString name = QFileInfo(source).fileName();
        // The name is chosen anew for each row, when the earlier copies are already in the folder.
        const QString target = QDir(folder).filePath(freeName(folder, name));
        FileTransfer transfer(ops);
        if (transfer.copyVerified(source, target) != FileErrorCode::None) {
            // A failure records the plain file name, while copied records the full target path.
            result.failed.append({ name, transfer.errorString() });
            continue;
        }
        result.copied.append(target);
    }
    return result;
}

QString AttachmentCopyOut::freeName(const QString& folder, const QString& name)
{
    // A leading dot starts a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "photo.tar.gz" is passed on as "photo.tar" and ".gz". ".profile" with its dot at 0 and
    // "README" with -1 go whole, with an empty extension.
    if (dot <= 0) {
        return CheckFileName(folder, name, QString());
    }
    return CheckFileName(folder, name.left(dot), name.mid(dot));
}

QString AttachmentCopyOut::nameOf(const QString& pathCell)
{
    // The later of the two separators counts, so stored and native paths both work:
    // ":Work:plan.pdf" gives "plan.pdf". With neither present cut is -1 and the whole cell is
    // returned.
    const qsizetype cut = std::max(pathCell.lastIndexOf(QLatin1Char(':')), pathCell.lastIndexOf(QLatin1Char('/')));
    return pathCell.mid(cut + 1);
}

QString AttachmentCopyOut::missingMessage(const QString& name)
{
    return tr("The original file %1 can't be found.  This file will be skipped.").arg(name);
}

QString AttachmentCopyOut::failedMessage(const QString& folder, const QList<Failure>& failed)
{
    QStringList names;
    for (const Failure& failure : failed) {
        names.append(QStringLiteral("\"%1\" (%2)").arg(failure.name, failure.reason));
    }
    // Both values go into a single arg() call, which replaces them in one pass; a file name that
    // contains "%1" or "%2" is not filled in again.
    return tr("These files could not be copied into \"%1\": %2.")
        .arg(QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}
