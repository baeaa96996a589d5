/*
 * Decides what attaching, removing, trashing or opening a row means, and returns the decision for
 * the caller to carry out. The cells State and Kind steer it: attach writes them, and rowKind,
 * copyFile and open read them back. State "-1" marks a copy not filed yet, whose Path is the
 * user's own file; kinds "1" and "2" mark references, whose Path holds encoded reference text. The
 * disk is looked at, but no file is changed here.
 */
#include "core/attachments/AttachmentRules.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentReference.h"
#include "core/attachments/AttachmentStorer.h"
#include "core/ui/RowSelection.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace AttachmentColumns;

namespace {

constexpr int s_missingColumn = 5; // "isMissing", filled when a note is shown

// Every column gets a cell, so attach can assign by column index without running past the end of
// the row.
QStringList emptyRow()
{
    QStringList row;
    for (int i = 0; i < Count; ++i) {
        row.append(QString());
    }
    return row;
}

bool isReference(const QString& kind)
{
    return kind == QLatin1String("1") || kind == QLatin1String("2");
}

} // namespace

QString AttachmentRules::countLabel(qsizetype count)
{
    if (count <= 0) {
        return tr("Attachments");
    }
    if (count == 1) {
        return tr("%1 Attachment").arg(count);
    }
    return tr("%1 Attachments").arg(count);
}

QString AttachmentRules::decoratedName(const QString& displayName)
{
    return tr("[%1 alias]").arg(displayName);
}

QString AttachmentRules::attachCaption(bool alias)
{
    return alias ? tr("Attach Alias") : tr("Attach");
}

AttachmentRules::Attach AttachmentRules::attach(
    const Item& item, bool alias, bool move, const QList<QStringList>& rows, const QString& homePath)
{
    Attach out;
    const QString fileName = QFileInfo(item.path).fileName();
    if (!item.exists || !(item.isFolder || item.isRegularFile)) {
        out.result = AttachResult::NotAttachable;
        out.message = tr("\"%1\" cannot be attached: it is not a file or a folder.").arg(fileName);
        return out;
    }
    // One message however many rows carry the name.
    const bool duplicate = std::any_of(rows.cbegin(), rows.cend(), [&fileName](const QStringList& row) {
        return cell(row, Name).compare(fileName, Qt::CaseInsensitive) == 0;
    });
    if (duplicate) {
        out.result = AttachResult::Duplicate;
        out.message = tr("A file by the name of \"%1\" is already is attached.").arg(fileName);
        return out;
    }
    QStringList row = emptyRow();
    // Notes are tested before the alias choice, so a note document becomes a link even when the
    // caller asked for a copy, and move has no effect on it.
    if (item.isNoteDocument && !item.isFolder) {
        // The optional must be tested before it is read below: an empty one means the note could
        // not be read, so its kind is unknown.
        if (!item.noteEncrypted) {
            out.result = AttachResult::UnreadableNote;
            out.message = tr("\"%1\" cannot be attached: the note cannot be read.").arg(fileName);
            return out;
        }
        row[Kind] = *item.noteEncrypted ? QStringLiteral("2") : QStringLiteral("1");
    } else if (alias || item.isFolder) {
        row[Kind] = QStringLiteral("1");
    } else {
        // Only this branch makes a copy. The row keeps the user's own path, and the file is
        // brought in later, when State "-1" is seen at storing.
        row[Name] = fileName;
        row[Path] = GetAbPath(item.path);
        row[State] = QStringLiteral("-1");
        row[Kind] = QStringLiteral("0");
        row[MoveIn] = move ? QStringLiteral("1") : QString();
        out.row = row;
        return out;
    }
    row[Name] = decoratedName(fileName);
    // The Path cell holds the encoded reference, not a path, so it must go through
    // AttachmentReference::resolve before it is used as one.
    row[Path] = AttachmentReference::make(homePath, GetAbPath(item.path));
    row[State] = QStringLiteral("0");
    out.row = row;
    return out;
}

AttachmentRules::RowKind AttachmentRules::rowKind(const QStringList& row)
{
    // State is tested before Kind, so a row not filed yet leaves quietly whatever its kind. A kind
    // that is neither "1" nor "2" ends as a stored copy, for which the user is asked.
    if (cell(row, State) == QLatin1String("-1")) {
        return RowKind::NewCopy;
    }
    if (isReference(cell(row, Kind))) {
        return RowKind::Reference;
    }
    return RowKind::StoredCopy;
}

AttachmentRules::RemovalPlan AttachmentRules::removalPlan(const QList<QStringList>& rows, const QList<int>& selected)
{
    RemovalPlan plan;
    // The indexes must be in range for rows.at. With row 0 a stored copy, row 1 a new copy and row
    // 2 an alias, selecting 2, 0, 1 gives stored 0 and quiet 1, 2.
    for (const int index : RowSelection::inOrder(selected, rows.size())) {
        (rowKind(rows.at(index)) == RowKind::StoredCopy ? plan.stored : plan.quiet).append(index);
    }
    return plan;
}

AttachmentRules::TrashStep
AttachmentRules::trashStep(const QString& nativePath, const QString& attachmentsFolder, bool othersUse)
{
    // Only a file directly in the folder may be trashed: for /n/Attachments, /n/Attachments/a.pdf
    // passes but /n/Attachments/old/a.pdf does not. cleanPath keeps a trailing "/" from making
    // equal folders differ. This comes before othersUse, so a file elsewhere is KeepMissing even
    // when it is shared.
    if (nativePath.isEmpty() || !QFileInfo::exists(nativePath)
        || QDir::cleanPath(QFileInfo(nativePath).absolutePath()) != QDir::cleanPath(attachmentsFolder)) {
        return TrashStep::KeepMissing;
    }
    return othersUse ? TrashStep::KeepShared : TrashStep::Trash;
}

QString AttachmentRules::removeExplanation()
{
    return tr("If you choose \"Remove + Trash\" the selected attachment will be moved to the Trash and the note will "
              "be saved.  Selecting \"Remove from List\" removes the attachment from the note but leaves it in the "
              "attachments folder.  This cannot be undone.");
}

QString AttachmentRules::sharedCopyExplanation(const QString& fileName)
{
    return tr("Another note still lists \"%1\": \"Remove + Trash\" only takes it off this note and leaves the "
              "file in place.")
        .arg(fileName);
}

QString AttachmentRules::copyFile(const QStringList& row, const QString& docsPath)
{
    const QString shown = cell(row, Path);
    if (cell(row, State) == QLatin1String("-1")) {
        // A new copy may lie anywhere, but a relative path would depend on the working directory
        // and counts as no file.
        return QDir::isAbsolutePath(shown) ? GetAbPath(shown) : QString();
    }
    // storedPathOf returns a path outside the documents folder unchanged. Such a path does not
    // begin with the separator and is turned away below.
    const QString stored = AttachmentStorer::storedPathOf(docsPath, shown);
    QString native;
    if (stored.isEmpty() || !stored.startsWith(kStoredPathSeparator)
        || !resolveStoredPath(docsPath, stored, &native, nullptr)) {
        return QString();
    }
    return native;
}

AttachmentRules::Open
AttachmentRules::open(const QStringList& row, const QString& docsPath, const QString& homePath, bool unlocked)
{
    Open out;
    const QString kind = cell(row, Kind);
    QString target;
    if (isCopyKind(kind)) {
        target = copyFile(row, docsPath);
        if (target.isEmpty()) {
            out.action = OpenAction::Notice;
            out.message = tr("The attached file cannot be found.");
            return out;
        }
    } else if (isReference(kind)) {
        // The lock is tested before the reference is resolved, so a locked user gets the unlock
        // message whether or not the note still exists.
        if (kind == QLatin1String("2") && !unlocked) {
            out.action = OpenAction::Notice;
            out.beep = true;
            out.message = tr("You need to unlock Quillmar before you can look an an encrypted file.");
            return out;
        }
        target = AttachmentReference::resolve(homePath, cell(row, Path));
        if (target.isEmpty()) {
            out.action = OpenAction::Notice;
            out.beep = true;
            out.message = tr("The original file for this  alias  cannot be found.");
            return out;
        }
    } else {
        // An unknown kind returns the default Open, whose action is Nothing and whose message is
        // empty.
        return out;
    }
    // The mark was set when the note was shown, so it wins even if the file has come back since.
    // value() gives an empty string for a row too short to have the column.
    if (row.value(s_missingColumn) == QLatin1String("1")) {
        out.action = OpenAction::Notice;
        out.message = tr("This file cannot be found: %1").arg(target);
        return out;
    }
    // A copy that is gone is reported here rather than handed to the desktop.
    if (!QFileInfo::exists(target)) {
        out.action = OpenAction::Notice;
        out.message = tr("The attached file cannot be found.");
        return out;
    }
    out.path = target;
    // A folder with a note document's name goes to the desktop, not to the main window.
    if (isQuillmoDoc(target) && !QFileInfo(target).isDir()) {
        out.action = OpenAction::OpenNote;
    } else {
        out.action = OpenAction::OpenPath;
    }
    return out;
}
