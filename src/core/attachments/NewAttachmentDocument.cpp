/*
 * Turns the user's choice of document kind and name into dialog texts, a start folder and a target
 * path. kindOf yields the Kind that selects title and suffix, startFolder says where the dialog
 * opens, and targetPath turns the dialog's answer into the path to create.
 */
#include "core/attachments/NewAttachmentDocument.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/attachments/AttachmentCopyOut.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString s_attachments = QStringLiteral("Attachments");

} // namespace

std::optional<NewAttachmentDocument::Kind> NewAttachmentDocument::kindOf(const QString& text)
{
    if (text.compare(QLatin1String("XL"), Qt::CaseInsensitive) == 0) {
        return Kind::Spreadsheet;
    }
    if (text.compare(QLatin1String("Word"), Qt::CaseInsensitive) == 0) {
        return Kind::Text;
    }
    return std::nullopt;
}

QString NewAttachmentDocument::dialogTitle(Kind kind)
{
    return kind == Kind::Spreadsheet ? tr("Create New Excel File") : tr("Create New Word File");
}

QString NewAttachmentDocument::prompt()
{
    return tr("Enter the name of this new file.");
}

QString NewAttachmentDocument::suffix(Kind kind)
{
    return kind == Kind::Spreadsheet ? QStringLiteral(".fods") : QStringLiteral(".fodt");
}

QString NewAttachmentDocument::attachmentsFolder(const QString& docsPath, const QString& notePath)
{
    if (notePath.isEmpty()) {
        return QString();
    }
    QString native;
    // No separator is added between the two, so the parent path has to end with one.
    if (!resolveStoredPath(docsPath, GetParentFolderPath(notePath) + s_attachments, &native, nullptr)) {
        return QString();
    }
    return native;
}

QString NewAttachmentDocument::startFolder(const QString& docsPath, const QString& notePath, const QString& desktopPath)
{
    QString beside = desktopPath;
    if (!notePath.isEmpty()) {
        QString note;
        // A note path that does not resolve falls back to the Desktop itself, without looking for
        // an "Attachments" folder.
        if (!resolveStoredPath(docsPath, notePath, &note, nullptr)) {
            return desktopPath;
        }
        beside = QFileInfo(note).absolutePath();
    }
    // For a never-saved note a Desktop of "/home/u/Desktop" gives "/home/u/Attachments", a sibling
    // of the Desktop and not a folder on it.
    const QString inside = notePath.isEmpty() ? QDir(QFileInfo(desktopPath).absolutePath()).filePath(s_attachments)
                                              : attachmentsFolder(docsPath, notePath);
    return !inside.isEmpty() && QFileInfo(inside).isDir() ? inside : beside;
}

QString NewAttachmentDocument::targetPath(const QString& chosenPath, Kind kind)
{
    const QFileInfo chosen(chosenPath);
    QString name = chosen.fileName();
    // "Budget.FODS" stays as it is, while "Budget.xlsx" becomes "Budget.xlsx.fods", since another
    // suffix is not replaced.
    if (!name.endsWith(suffix(kind), Qt::CaseInsensitive)) {
        name += suffix(kind);
    }
    const QString folder = chosen.absolutePath();
    return QDir(folder).filePath(AttachmentCopyOut::freeName(folder, name));
}
