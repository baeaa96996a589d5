#include "core/indexfile/IndexFileReader.h"

#include "core/app/PathResolver.h"
#include "core/files/HomeFile.h"
#include "core/files/PassedPages.h"
#include "core/indexfile/IndexEntryScanner.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileLayout.h"
#include "core/notefile/NoteFileParser.h"
#include "core/text/XmlTagBounds.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <QtConcurrent>

#include <atomic>
#include <cstring>
#include <numeric>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using Rule = NoteFileParser::EntityRule;

QString damaged(const QString& detail)
{
    return IndexFileReader::tr("The index file could not be read (%1).  Rebuild the index.").arg(detail);
}

// An entry's path, which the program opens as the note's file: a stored path
// inside the documents folder, or none at all (an entry without a path names
// no file to open).
bool isIndexedPath(const QString& path)
{
    return path.isEmpty() || isStoredPathInside(path);
}

// Files written before this version escaped "<" and ">" once more.
Rule entityRuleFor(const QString& lastRebuild)
{
    bool ok = false;
    const int version = lastRebuild.trimmed().toInt(&ok);
    return ok && version >= NoteFileParser::kCurrentVersion ? Rule::Keep : Rule::Decode;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where needle, which starts with "<", first stands wholly within [from, to),
// or -1. The index file's text escapes every "<", so tags are the only stops of
// memchr, which passes the long texts between them at memory speed.
qsizetype findWithin(const QByteArray& bytes, const QByteArray& needle, qsizetype from, qsizetype to)
{
    const char* const base = bytes.constData();
    const char* const stop = base + to;
    const char* p = base + from;
    while (stop - p >= needle.size()) {
        p = static_cast<const char*>(std::memchr(p, needle.front(), size_t(stop - p)));
        if (!p || stop - p < needle.size()) {
            return -1;
        }
        if (std::memcmp(p, needle.constData(), size_t(needle.size())) == 0) {
            return p - base;
        }
        ++p;
    }
    return -1;
}

// Cuts the root's content into the texts of its "Quillmo" entries. False when
// anything but blanks stands between them (a comment, say): the caller then
// takes the slower path that parses the whole document.
bool cutEntries(const QByteArray& bytes, const IndexFileLayout& layout, QList<QByteArray>* entries, PassedPages& pages)
{
    static const QByteArray open("<Quillmo");
    static const QByteArray close("</Quillmo>");
    qsizetype at = layout.contentStart;
    while (true) {
        while (at < layout.contentEnd && isBlank(bytes.at(at))) {
            ++at;
        }
        if (at >= layout.contentEnd) {
            return true;
        }
        if (!QByteArrayView(bytes).sliced(at).startsWith(open) || at + open.size() >= layout.contentEnd) {
            return false;
        }
        const char next = bytes.at(at + open.size());
        if (next != '>' && !isBlank(next)) {
            return false;
        }
        const qsizetype end = findWithin(bytes, close, at + open.size(), layout.contentEnd);
        if (end < 0) {
            return false;
        }
        entries->append(QByteArray::fromRawData(bytes.constData() + at, end + close.size() - at));
        at = end + close.size();
        pages.passTo(at);
    }
}

// Where parsed entries go: their position among all and the record.
using Store = std::function<void(qsizetype position, NoteItem note)>;

// Parses entries [from, to), spread over the cores: entries parse
// independently, and each goes to store from the thread that parsed it, so
// no record is copied or gathered through a reduce step. False when one does
// not parse.
bool parseEntries(const QList<QByteArray>& entries,
                  qsizetype from,
                  qsizetype to,
                  Rule rule,
                  const Store& store,
                  QThreadPool* pool = QThreadPool::globalInstance())
{
    std::atomic<bool> failed = false;
    QList<qsizetype> positions(to - from);
    std::iota(positions.begin(), positions.end(), from);
    QtConcurrent::blockingMap(pool, positions, [&](qsizetype i) {
        std::optional<NoteItem> item = IndexEntryScanner::scan(entries.at(i), rule);
        if (!item) {
            item = std::move(NoteFileParser::parseIndexEntry(entries.at(i), rule).item);
        }
        if (item && isIndexedPath(item->Path)) {
            store(i, std::move(*item));
        } else {
            failed = true; // the sure path says why
        }
    });
    return !failed;
}

// Entries parsed in runs of this many, the file's pages given back behind each.
constexpr qsizetype kParseRun = 4096;

// handedOut: how many leading entries went to first (0 when none did).
bool readByEntries(const QByteArray& bytes,
                   IndexFileReader::Contents* contents,
                   qsizetype firstCount,
                   const IndexFileReader::FirstEntries& first,
                   IndexFileReader::EntrySink* rest,
                   const char* mapped,
                   qsizetype* handedOut)
{
    IndexFileLayout layout;
    QList<QByteArray> entries;
    PassedPages cut(mapped);
    if (!IndexFileLayout::locate(bytes, &layout, nullptr) || !cutEntries(bytes, layout, &entries, cut)) {
        return false;
    }
    contents->lastRebuild = layout.attributes.value(QLatin1String("lastrebuild")).toString();
    const Rule rule = entityRuleFor(contents->lastRebuild);
    qsizetype from = 0;
    if (first && firstCount > 0 && entries.size() > firstCount) {
        QList<NoteItem> early(firstCount);
        NoteItem* slots = early.data();
        if (!parseEntries(
                entries, 0, firstCount, rule, [slots](qsizetype i, NoteItem note) { slots[i] = std::move(note); })) {
            return false;
        }
        first(contents->lastRebuild, std::move(early), entries.size());
        from = firstCount;
        *handedOut = firstCount;
    }
    PassedPages parsed(mapped);
    parsed.passTo(from > 0 ? entries.at(from - 1).constData() - bytes.constData() : 0);
    Store store;
    if (rest) {
        rest->expect(entries.size() - from);
        store = [rest, from](qsizetype i, NoteItem note) { rest->take(i - from, std::move(note)); };
    } else {
        contents->notes.resize(entries.size() - from);
        NoteItem* slots = contents->notes.data();
        store = [slots, from](qsizetype i, NoteItem note) { slots[i - from] = std::move(note); };
    }
    // Once the window shows, the rest is parsed on a pool of its own, so that
    // the GUI thread's short parallel work (filing, sorting) does not queue
    // behind the whole file's entries in the shared pool.
    std::optional<QThreadPool> own;
    if (from > 0) {
        own.emplace();
        own->setMaxThreadCount(QThread::idealThreadCount());
    }
    QThreadPool* const pool = own ? &*own : QThreadPool::globalInstance();
    for (qsizetype run = from; run < entries.size(); run += kParseRun) {
        const qsizetype end = std::min(run + kParseRun, entries.size());
        if (!parseEntries(entries, run, end, rule, store, pool)) {
            return false;
        }
        parsed.passTo(entries.at(end - 1).constData() + entries.at(end - 1).size() - bytes.constData());
    }
    return true;
}

// The sure path: one pass over the whole document, each entry's own text then
// read as the note parser reads it. Reports where the file is damaged.
bool readWhole(const QByteArray& bytes, IndexFileReader::Contents* contents, QString* error)
{
    // The quick path read no tag of a file it could not cut into plain
    // entries; a tag none of ours has would hold the reader up for minutes.
    if (QString why; !XmlTagBounds::check(bytes, &why)) {
        if (error) {
            *error = damaged(why);
        }
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    QXmlStreamReader reader(text);
    bool seenRoot = false;
    Rule rule = Rule::Decode;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            reader.raiseError(IndexFileReader::tr("declarations are not allowed"));
            break;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (!seenRoot) {
            seenRoot = true;
            if (reader.name() != QLatin1String("QuillmarIndex")) {
                reader.raiseError(IndexFileReader::tr("the document element is not \"QuillmarIndex\""));
                break;
            }
            contents->lastRebuild = reader.attributes().value(QLatin1String("lastrebuild")).toString();
            rule = entityRuleFor(contents->lastRebuild);
            continue;
        }
        if (reader.name() != QLatin1String("Quillmo")) {
            reader.skipCurrentElement();
            continue;
        }
        const qsizetype afterStartTag = reader.characterOffset();
        const qsizetype from = text.lastIndexOf(QLatin1Char('<'), afterStartTag - 1);
        reader.skipCurrentElement();
        if (reader.hasError()) {
            break;
        }
        const qsizetype to = reader.characterOffset();
        const auto parsed = NoteFileParser::parseIndexEntry(text.mid(from, to - from).toUtf8(), rule);
        if (!parsed.item) {
            reader.raiseError(parsed.detail.isEmpty() ? NoteFileParser::errorText(parsed.error) : parsed.detail);
            break;
        }
        // Each path the index gives is opened as a note's: one that is no
        // stored path inside the documents folder is damage, never a file to read.
        if (!isIndexedPath(parsed.item->Path)) {
            reader.raiseError(IndexFileReader::tr("an entry names \"%1\", which is no note in the documents folder")
                                  .arg(parsed.item->Path));
            break;
        }
        contents->notes.append(*parsed.item);
    }
    if (reader.hasError() || !seenRoot) {
        if (error) {
            *error = damaged(reader.hasError()
                                 ? IndexFileReader::tr("%1, line %2").arg(reader.errorString()).arg(reader.lineNumber())
                                 : IndexFileReader::tr("no index found"));
        }
        return false;
    }
    return true;
}

} // namespace

namespace {

bool readBytes(const QByteArray& bytes,
               IndexFileReader::Contents* contents,
               QString* error,
               qsizetype firstCount,
               const IndexFileReader::FirstEntries& first,
               IndexFileReader::EntrySink* rest = nullptr,
               const char* mapped = nullptr)
{
    *contents = {};
    if (QByteArrayView(bytes).trimmed().isEmpty()) { // a view: no copy of a large file
        return true;
    }
    qsizetype handedOut = 0;
    if (readByEntries(bytes, contents, firstCount, first, rest, mapped, &handedOut)) {
        return true;
    }
    *contents = {};
    if (readWhole(bytes, contents, error)) {
        // The quick path failed after the first entries went out: the sure
        // path read them again (the file held entries alone, as the cut
        // found), so they are left out here.
        contents->notes.remove(0, std::min(handedOut, contents->notes.size()));
        if (rest) {
            QList<NoteItem> notes = std::exchange(contents->notes, {});
            rest->expect(notes.size());
            QList<qsizetype> positions(notes.size());
            std::iota(positions.begin(), positions.end(), 0);
            NoteItem* const slots = notes.data();
            QtConcurrent::blockingMap(positions, [&](qsizetype i) { rest->take(i, std::move(slots[i])); });
        }
        return true;
    }
    *contents = {};
    return false;
}

} // namespace

bool IndexFileReader::read(const QByteArray& bytes, Contents* contents, QString* error)
{
    return readBytes(bytes, contents, error, 0, {});
}

bool IndexFileReader::readFile(const QString& path, Contents* contents, QString* error)
{
    return readFile(path, contents, error, 0, {});
}

bool IndexFileReader::readFile(const QString& path,
                               Contents* contents,
                               QString* error,
                               qsizetype firstCount,
                               const FirstEntries& first,
                               EntrySink* rest)
{
    QFile file(path);
    if (const QFileInfo item(path); !item.exists() && !item.isSymLink()) {
        *contents = {};
        return true;
    }
    // The home's own index only: never through a link, never from a pipe.
    HomeFile::Failure failure;
    if (!HomeFile::open(file, path, HomeFile::Links::Refuse, &failure)) {
        if (error) {
            *error = failure.refusal == HomeFile::Refusal::Unreadable ? damaged(qt_error_string(failure.systemError))
                                                                      : failure.message;
        }
        return false;
    }
    // Mapped rather than read: the pages come straight from the file cache,
    // where a fresh copy of a file of a few hundred megabytes costs more than
    // parsing it. Saves change the file in place (and may cut it shorter), so
    // the caller makes sure no index write runs while it is read: the loader
    // holds the folder's writer until its reader is done.
    const qint64 size = file.size();
    const uchar* const mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray bytes
        = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size)) : file.readAll();
    const char* const base = mapped ? bytes.constData() : nullptr;
    if (!readBytes(bytes, contents, error, firstCount, first, rest, base)) {
        return false;
    }
    // The first save after a load then starts from these bytes unread again.
    PassedPages hashed(base);
    IndexFileCheck::vouchFor(bytes, [&hashed](qsizetype offset) { hashed.passTo(offset); });
    return true;
}
