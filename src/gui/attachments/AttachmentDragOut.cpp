#include "gui/attachments/AttachmentDragOut.h"

#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentRules.h"
#include "core/files/FileOps.h"
#include "core/files/FileTransfer.h"
#include "core/storage/TempFolder.h"

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>

namespace {

// The numbered folders an earlier drag made for names it carried twice, and
// what is in them: the files go, then the folders, which are empty by then.
void removeNumberedFolders(FileOps& ops, const QString& transfer)
{
    const QFileInfoList entries = QDir(transfer).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        bool numbered = false;
        entry.fileName().toInt(&numbered);
        if (!numbered || entry.isSymLink()) {
            continue;
        }
        const QDir folder(entry.filePath());
        for (const QFileInfo& item :
             folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // A link goes as a link; a folder in there is none of ours and stays.
            if (!item.isDir() || item.isSymLink()) {
                ops.remove(item.filePath());
            }
        }
        ops.removeFolder(entry.filePath());
    }
}

} // namespace

QList<QUrl> AttachmentDragOut::copyOut(const QList<QStringList>& rows,
                                       const QList<int>& selected,
                                       const QString& docsPath,
                                       const QString& homePath,
                                       FileOps& ops)
{
    QList<QUrl> urls;
    const QString transfer = GetTempFolder(ops, homePath, true);
    if (transfer.isEmpty()) {
        return urls;
    }
    // Each drag starts from an empty transfer folder.
    removeNumberedFolders(ops, transfer);
    ClearTempFolder(ops, homePath, docsPath, 1, true);
    QStringList taken; // names this drag has placed at the top, folded
    for (int row = 0; row < rows.size(); ++row) {
        if (!selected.contains(row)
            || !AttachmentColumns::isCopyKind(AttachmentColumns::cell(rows.at(row), AttachmentColumns::Kind))) {
            continue;
        }
        const QString file = AttachmentRules::copyFile(rows.at(row), docsPath);
        const QFileInfo info(file);
        if (file.isEmpty() || !info.isFile()) {
            continue;
        }
        // A second file of the same name goes into a numbered folder, so both arrive.
        QString folder = transfer;
        const QString key = info.fileName().toCaseFolded();
        const int clashes = int(taken.count(key));
        taken.append(key);
        if (clashes > 0) {
            folder = QDir(transfer).filePath(QString::number(clashes));
            if (ops.makeFolder(folder) != 0) {
                continue;
            }
        }
        const QString target = QDir(folder).filePath(info.fileName());
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            ops.remove(target);
        }
        if (FileTransfer(ops).copyVerified(file, target) == FileErrorCode::None) {
            urls.append(QUrl::fromLocalFile(target));
        }
    }
    return urls;
}

QDrag* AttachmentDragOut::makeDrag(QObject* source, const QList<QUrl>& urls, QMimeData* rowData)
{
    auto* data = rowData ? rowData : new QMimeData;
    if (!urls.isEmpty()) {
        data->setUrls(urls);
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    return drag;
}
