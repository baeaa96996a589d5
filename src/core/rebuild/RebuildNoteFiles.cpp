#include "core/rebuild/RebuildNoteFiles.h"

#include "core/files/HomeFile.h"

#include "core/app/FilePaths.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileScanner.h"
#include "core/rebuild/ReleasedPoolThread.h"
#include "core/index/IndexSlabs.h"
#include "core/security/IndexCipher.h"
#include "core/storage/TemporaryPart.h"
#include "core/text/DisplayNameText.h"
#include "core/text/ThreadRoom.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <numeric>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool RebuildNoteFiles::isAttachmentCopy(const QString& filePath)
{
    const QLatin1String attachments("Attachments");
    // The last two parts of an absolute path stay what they are when it is
    // cleaned unless one is empty, "." or "..": then they are read in place,
    // as every file listed is asked.
    const auto plainPart
        = [](QStringView part) { return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String(".."); };
    if (filePath.startsWith(QLatin1Char('/'))) {
        const qsizetype last = filePath.lastIndexOf(QLatin1Char('/'));
        const qsizetype before = last > 0 ? filePath.lastIndexOf(QLatin1Char('/'), last - 1) : -1;
        const QStringView name = QStringView(filePath).sliced(last + 1);
        const QStringView parent
            = before >= 0 ? QStringView(filePath).sliced(before + 1, last - before - 1) : QStringView();
        if (plainPart(name) && (before < 0 || plainPart(parent))) {
            return before >= 0 && parent.compare(attachments, Qt::CaseInsensitive) == 0;
        }
    }
    return QFileInfo(QFileInfo(filePath).absolutePath()).fileName().compare(attachments, Qt::CaseInsensitive) == 0;
}

namespace {

constexpr QDir::Filters kEveryItem = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Sorts one listed item into the scan. The item comes from its folder's
// listing, so what it says of itself is already known without asking again.
void classify(const QFileInfo& info, RebuildNoteFiles::Scan* into)
{
    const QString path = info.filePath();
    // What an interrupted write left behind is no note and no user's file.
    if (!info.isSymLink() && TemporaryPart::isInterruptedWriteLeftover(info.fileName())) {
        into->leftovers.append(path);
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

void collect(const QFileInfo& item, RebuildNoteFiles::Scan* into);

#ifdef Q_OS_LINUX
// Lists a folder from its items' own types and asks the size of note
// documents only, by name within the open folder: looking up every file's
// whole path, twice, cost more than reading the notes. Items of no known
// type are asked about in full, as elsewhere.
bool collectFolder(const QString& folderPath, RebuildNoteFiles::Scan* into)
{
    DIR* listing = ::opendir(QFile::encodeName(folderPath).constData());
    if (!listing) {
        return false;
    }
    struct Item
    {
        QString name;
        QByteArray localName;
        unsigned char type;
    };
    QList<Item> items;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") != 0 && qstrcmp(name, "..") != 0) {
            items.append({ QFile::decodeName(name), QByteArray(name), entry->d_type });
        }
    }
    // As QDir::Name sorts.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    const QString prefix = folderPath + QLatin1Char('/');
    for (const Item& item : std::as_const(items)) {
        const QString path = prefix + item.name;
        struct stat facts;
        if (item.type == DT_DIR) {
            if (!collectFolder(path, into)) {
                collect(QFileInfo(path), into);
            }
        } else if (item.type == DT_LNK) {
            // Never followed, never a note.
        } else if (item.type != DT_REG) {
            collect(QFileInfo(path), into);
        } else if (TemporaryPart::isInterruptedWriteLeftover(item.name)) {
            into->leftovers.append(path);
        } else if (item.name.startsWith(QLatin1Char('.')) || !hasQuillmoDocName(item.name)
                   || RebuildNoteFiles::isAttachmentCopy(path)) {
            // Hidden, not a note, or an attached copy.
        } else if (::fstatat(::dirfd(listing), item.localName.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
            collect(QFileInfo(path), into);
        } else if (facts.st_size == 0) {
            into->emptyFiles.append(path);
        } else {
            into->noteFiles.append(path);
        }
    }
    ::closedir(listing);
    return true;
}
#endif

// Depth first in name order, as GetFolderContents lists: a folder's items in
// its own order, each subfolder's files in the subfolder's place.
void collect(const QFileInfo& item, RebuildNoteFiles::Scan* into)
{
    if (item.isDir() && !item.isSymLink()) {
#ifdef Q_OS_LINUX
        if (collectFolder(item.filePath(), into)) {
            return;
        }
#endif
        const QFileInfoList entries = QDir(item.filePath()).entryInfoList(kEveryItem, QDir::Name);
        for (const QFileInfo& entry : entries) {
            collect(entry, into);
        }
        return;
    }
    classify(item, into);
}

// The bytes of a file, with one question about its size: a hundred
// thousand notes are read, and QFile asks three times. A file larger than
// any note is not read at all.
bool readWholeFile(const QString& path, QByteArray* bytes)
{
#ifdef Q_OS_LINUX
    // Never through a link, never from a pipe or a device.
    HomeFile::Facts facts;
    const int file = HomeFile::open(path, HomeFile::Links::Refuse, &facts, nullptr);
    if (file < 0) {
        return false;
    }
    bool read = facts.size <= NoteFileParser::kLargestNoteFile;
    if (read) {
        // One more byte than the size, to see the end in the same read; a
        // file that grew meanwhile is read to its end.
        bytes->resize(qsizetype(facts.size) + 1);
        qsizetype filled = 0;
        for (;;) {
            if (filled == bytes->size()) {
                bytes->resize(bytes->size() * 2);
            }
            const ssize_t got = ::read(file, bytes->data() + filled, size_t(bytes->size() - filled));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                read = got == 0;
                break;
            }
            filled += got;
        }
        bytes->resize(filled);
    }
    ::close(file);
    return read;
#else
    return HomeFile::read(path, bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, nullptr);
#endif
}

// The bytes of the note file being read, kept per thread: a block the size
// of a note for every file read made the allocator sweep its small free
// blocks each time. Nothing read from it keeps a view into it.
QByteArray& fileRoom()
{
    return threadRoom<struct NoteFileBytes, QByteArray>();
}

// The allocator grows a worker's heap by the pages one request lacks, each
// growth a system call that takes the process's memory map against every
// other core, and what a note leaves (its entries) takes a page or two. Now
// and then a request for the room of many notes, given back at once, grows
// it in one step; smaller than the size the allocator maps on its own.
void growHeapAhead()
{
    constexpr int kNotesPerGrowth = 16;
    constexpr std::size_t kRoomOfManyNotes = 120 * 1024;
    thread_local int notes = 0;
    if (notes++ % kNotesPerGrowth == 0) {
        // Through a volatile pointer, or the compiler drops the pair.
        void* volatile room = std::malloc(kRoomOfManyNotes);
        std::free(room);
    }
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

namespace {

// A folder holding more note files than this has them read on every core;
// a smaller one is read by the worker that listed it.
constexpr qsizetype kReadTogether = 256;

// Lists the documents folder, each item on a core of its own, and reads
// each item's note files with readOne (when given) on the core that listed
// them; reads gets one list per item, each in its item's listing order.
RebuildNoteFiles::Scan scanFolder(const QString& docsPath,
                                  const std::function<void(RebuildNoteFiles::Read&)>& readOne,
                                  QList<QList<RebuildNoteFiles::Read>>* reads,
                                  const RebuildNoteFiles::ItemRead& itemRead = {})
{
    RebuildNoteFiles::Scan result;
    if (docsPath.isEmpty() || !QFileInfo(docsPath).isDir()) {
        return result;
    }
    // Each item of the documents folder (a category, mostly) is walked on a
    // core of its own; the parts join in listing order.
    // Work goes one item deeper, as one category can hold most of the notes.
    QFileInfoList items;
    for (const QFileInfo& top : QDir(docsPath).entryInfoList(kEveryItem, QDir::Name)) {
        if (top.isDir() && !top.isSymLink()) {
            items += QDir(top.filePath()).entryInfoList(kEveryItem, QDir::Name);
        } else {
            items.append(top);
        }
    }
    QList<RebuildNoteFiles::Scan> parts(items.size());
    QList<QList<RebuildNoteFiles::Read>> partReads(readOne ? items.size() : 0);
    QList<qsizetype> positions(items.size());
    std::iota(positions.begin(), positions.end(), 0);
    {
        const ReleasedPoolThread waiting; // the scan itself runs in the pool
        // The reading has threads of its own: a reader may wait for room
        // (readOne), and the GUI thread's drawing waits for the shared pool.
        // They go with the scan, and with them what each kept for its reads.
        QThreadPool readers;
        readers.setMaxThreadCount(QThreadPool::globalInstance()->maxThreadCount());
        // A large folder's notes are read on threads of their own again: a
        // reader waiting for room never holds the place they need.
        QThreadPool folderReaders;
        folderReaders.setMaxThreadCount(readers.maxThreadCount());
        QtConcurrent::blockingMap(&readers, positions, [&](qsizetype i) {
            collect(items.at(i), &parts[i]);
            if (!readOne) {
                return;
            }
            // Read while other items are still listed.
            QList<RebuildNoteFiles::Read>& here = partReads[i];
            here.resize(parts.at(i).noteFiles.size());
            for (qsizetype j = 0; j < here.size(); ++j) {
                here[j].filePath = parts.at(i).noteFiles.at(j);
                here[j].item = i;
                here[j].readTogether = here.size() > kReadTogether;
            }
            if (here.size() > kReadTogether) {
                // One large folder is no one core's alone.
                const ReleasedPoolThread reading(&readers);
                QtConcurrent::blockingMap(&folderReaders, here, readOne);
            } else {
                for (RebuildNoteFiles::Read& one : here) {
                    readOne(one);
                }
            }
            if (itemRead) {
                itemRead(i, here);
            }
        });
    }
    for (const RebuildNoteFiles::Scan& part : parts) {
        result.noteFiles += part.noteFiles;
        result.emptyFiles += part.emptyFiles;
        result.leftovers += part.leftovers;
    }
    if (reads) {
        *reads = std::move(partReads);
    }
    return result;
}

} // namespace

RebuildNoteFiles::Scan RebuildNoteFiles::scan(const QString& docsPath)
{
    return scanFolder(docsPath, {}, nullptr);
}

RebuildNoteFiles::Found RebuildNoteFiles::scanAndRead(const QString& docsPath,
                                                      const std::function<void(Read&)>& readOne,
                                                      const ItemRead& itemRead)
{
    Found found;
    found.scan = scanFolder(docsPath, readOne, &found.reads, itemRead);
    return found;
}

bool RebuildNoteFiles::toBeResaved(const NoteItem& note, bool resaveAll)
{
    return resaveAll || note.Version <= kLastEarlyVersion;
}

void RebuildNoteFiles::buildEntry(Read& read, const IndexCipher* cipher, bool resaveAll, EntryTextPool* texts)
{
    if (!read.note || toBeResaved(*read.note, resaveAll)) {
        return;
    }
    const auto unlocked = [cipher] { return cipher && cipher->isUnlocked(); };
    const bool before = unlocked();
    // A failure to decrypt leaves the entry hidden, as filing it later would.
    const IndexSlabs::Scope inSlabs(true); // the rebuilt index's entries
    IndexEntryBuilder::build(*read.note, 0, cipher, &read.built, nullptr, texts);
    if (unlocked() == before) {
        read.builtUnlocked = before;
    }
}

void RebuildNoteFiles::letGoOfNote(Read& read)
{
    if (!read.note) {
        return;
    }
    read.attachmentPaths = std::move(read.note->AttachmentPaths);
    read.sealedAttachmentNames = read.note->Encryption && !read.note->AttachmentNames.isEmpty();
    read.note.reset();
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
    growHeapAhead();
    QByteArray& bytes = fileRoom();
    const auto letGo = qScopeGuard([&bytes] { letGoOfHugeRoom(bytes); });
    if (!readWholeFile(filePath, &bytes)) {
        return result;
    }
    const bool whole = detail == Detail::Whole || resaveAll;
    std::optional<NoteItem> parsed
        = parsedNote(bytes, whole ? NoteFileParser::Fields::All : NoteFileParser::Fields::IndexOnly);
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
