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

QString RebuildNoteFiles::prepareForIndex(NoteItem& note)
{
    note.DisplayName = DisplayNameText::flattened(note.DisplayName);
    return IndexFileWriter::chunk(note);
}

RebuildNoteFiles::Read
RebuildNoteFiles::read(const QString& filePath, const QString& docsPath, const CancelToken* token)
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
    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(file.readAll());
    if (!parsed.item) {
        return result;
    }
    NoteItem note = std::move(*parsed.item);
    RebuildPathRepair::MakeRelative(note, docsPath);
    note.Path = GetRelPath(docsPath, filePath);
    result.chunk = prepareForIndex(note);
    result.note = std::move(note);
    return result;
}
