#include "gui/attachments/AttachmentDragOut.h"

#include "core/app/TempFolder.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentRules.h"
#include "platform/desktop/DesktopServices.h"

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>

QList<QUrl> AttachmentDragOut::copyOut(const QList<QStringList>& rows,
                                       const QList<int>& selected,
                                       const QString& docsPath,
                                       const QString& homePath,
                                       DesktopServices& desktop)
{
    QList<QUrl> urls;
    ClearTempFolder(homePath, docsPath, 1, true);
    const QString transfer = GetTempFolder(homePath, true);
    if (transfer.isEmpty()) {
        return urls;
    }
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
        const QString target = QDir(transfer).filePath(info.fileName());
        if (QFileInfo::exists(target)) {
            QFile::remove(target);
        }
        QString error;
        if (desktop.copyIntoFolder(file, transfer, info.fileName(), false, &error)) {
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
