#include "core/rebuild/RebuildNoteFiles.h"

#include "core/app/FilePaths.h"
#include "core/rebuild/FolderContents.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/notefile/NoteFileParser.h"
#include "core/storage/AtomicFile.h"
#include "core/text/DisplayNameText.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool RebuildNoteFiles::isAttachmentCopy(const QString& filePath)
{
    return QFileInfo(QFileInfo(filePath).absolutePath())
               .fileName()
               .compare(QLatin1String("Attachments"), Qt::CaseInsensitive)
        == 0;
}

RebuildNoteFiles::Scan RebuildNoteFiles::scan(const QString& docsPath)
{
    QStringList files;
    GetFolderContents(docsPath, &files);
    Scan result;
    for (const QString& path : std::as_const(files)) {
        const QFileInfo info(path);
        // What an interrupted write left behind is no note and no user's file.
        if (!info.isSymLink() && isInterruptedWriteLeftover(info.fileName())) {
            QFile::remove(path);
            continue;
        }
        if (info.isSymLink() || info.isHidden() || info.fileName().isEmpty() || !isQuillmoDoc(path)
            || isAttachmentCopy(path)) {
            continue;
        }
        if (info.size() == 0) {
            result.emptyFiles.append(path);
        } else {
            result.noteFiles.append(path);
        }
    }
    return result;
}

QByteArray RebuildNoteFiles::prepareForIndex(NoteItem& note)
{
    note.DisplayName = DisplayNameText::flattened(note.DisplayName);
    return IndexFileWriter::entryBytes(note);
}

RebuildNoteFiles::Read RebuildNoteFiles::read(
    const QString& filePath, const QString& docsPath, const CancelToken* token, Detail detail, bool resaveAll)
{
    Read result;
    result.filePath = filePath;
    if (token && token->isCanceled()) {
        result.canceled = true;
        return result;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QByteArray bytes = file.readAll();
    const bool whole = detail == Detail::Whole || resaveAll;
    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(
        bytes, NoteFileParser::EntityRule::ByVersion, whole ? NoteFileParser::Fields::All : NoteFileParser::Fields::IndexOnly);
    if (!parsed.item) {
        return result;
    }
    if (!whole && parsed.item->Version <= kLastEarlyVersion) {
        // To be written again: the writer needs all of it.
        parsed = NoteFileParser::parseNoteFile(bytes);
    }
    NoteItem note = std::move(*parsed.item);
    RebuildPathRepair::MakeRelative(note, docsPath);
    note.Path = GetRelPath(docsPath, filePath);
    result.entry = prepareForIndex(note);
    result.note = std::move(note);
    return result;
}
