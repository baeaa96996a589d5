#include "core/rebuild/RebuildNoteFiles.h"

#include "core/app/FilePaths.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileScanner.h"
#include "core/rebuild/ReleasedPoolThread.h"
#include "core/storage/AtomicFile.h"
#include "core/text/DisplayNameText.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <numeric>

bool RebuildNoteFiles::isAttachmentCopy(const QString& filePath)
{
    return QFileInfo(QFileInfo(filePath).absolutePath())
               .fileName()
               .compare(QLatin1String("Attachments"), Qt::CaseInsensitive)
        == 0;
}

namespace {

constexpr QDir::Filters kEveryItem = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Sorts one listed item into the scan. The item comes from its folder's
// listing, so what it says of itself is already known without asking again.
void classify(const QFileInfo& info, RebuildNoteFiles::Scan* into)
{
    const QString path = info.filePath();
    // What an interrupted write left behind is no note and no user's file.
    if (!info.isSymLink() && isInterruptedWriteLeftover(info.fileName())) {
        QFile::remove(path);
        return;
    }
    if (info.isSymLink() || info.isHidden() || info.fileName().isEmpty() || !isQuillmoDoc(path)
        || RebuildNoteFiles::isAttachmentCopy(path)) {
        return;
    }
    if (info.size() == 0) {
        into->emptyFiles.append(path);
    } else {
        into->noteFiles.append(path);
    }
}

// Depth first in name order, as GetFolderContents lists: a folder's items in
// its own order, each subfolder's files in the subfolder's place.
void collect(const QFileInfo& item, RebuildNoteFiles::Scan* into)
{
    if (item.isDir() && !item.isSymLink()) {
        const QFileInfoList entries = QDir(item.filePath()).entryInfoList(kEveryItem, QDir::Name);
        for (const QFileInfo& entry : entries) {
            collect(entry, into);
        }
        return;
    }
    classify(item, into);
}

// The files this program wrote are read straight from their bytes; any
// other the XML parser reads, with the same result.
std::optional<NoteItem> parsedNote(const QByteArray& bytes, NoteFileParser::Fields fields)
{
    if (std::optional<NoteItem> scanned = NoteFileScanner::scan(bytes, fields)) {
        return scanned;
    }
    return NoteFileParser::parseNoteFile(bytes, NoteFileParser::EntityRule::ByVersion, fields).item;
}

} // namespace

RebuildNoteFiles::Scan RebuildNoteFiles::scan(const QString& docsPath)
{
    Scan result;
    if (docsPath.isEmpty() || !QFileInfo(docsPath).isDir()) {
        return result;
    }
    // Each item of the documents folder (a category, mostly) is walked on a
    // core of its own; the parts join in listing order.
    const QFileInfoList top = QDir(docsPath).entryInfoList(kEveryItem, QDir::Name);
    QList<Scan> parts(top.size());
    QList<qsizetype> positions(top.size());
    std::iota(positions.begin(), positions.end(), 0);
    {
        const ReleasedPoolThread waiting; // the scan itself runs in the pool
        QtConcurrent::blockingMap(positions, [&top, &parts](qsizetype i) { collect(top.at(i), &parts[i]); });
    }
    for (const Scan& part : parts) {
        result.noteFiles += part.noteFiles;
        result.emptyFiles += part.emptyFiles;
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
    std::optional<NoteItem> parsed = parsedNote(bytes, whole ? NoteFileParser::Fields::All : NoteFileParser::Fields::IndexOnly);
    if (!parsed) {
        return result;
    }
    if (!whole && parsed->Version <= kLastEarlyVersion) {
        // To be written again: the writer needs all of it.
        parsed = parsedNote(bytes, NoteFileParser::Fields::All);
    }
    NoteItem note = std::move(*parsed);
    RebuildPathRepair::MakeRelative(note, docsPath);
    note.Path = GetRelPath(docsPath, filePath);
    result.entry = prepareForIndex(note);
    result.note = std::move(note);
    return result;
}
