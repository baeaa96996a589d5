/*
 * Keeps the bookmarks in memory in menu order and mirrors them to one XML file. load fills the
 * list at the start, and add, removeAt and reorder change it and then write all of it through
 * save. When load meets a file it can neither read nor move aside, it turns m_writable off and
 * save refuses from then on, so that file's bytes survive. Menus refer to a bookmark by its
 * position in the list, which bookmarkOf turns back into the bookmark.
 */
#include "core/history/BookmarkList.h"

#include "core/files/HomeFile.h"

#include "core/app/FilePaths.h"
#include "core/history/BookmarksFile.h"
#include "core/storage/NoteStore.h"
#include "core/ui/RowSelection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// Thousands of bookmarks fit in a fraction of this; a larger file is none.
constexpr qint64 kLargestBookmarksFile = 16 * 1024 * 1024;

} // namespace

const QString BookmarkList::BookmarkTag = QStringLiteral("bookmark");

BookmarkList::BookmarkList(NoteStore& store)
    : m_store(store)
{
}

QString BookmarkList::filePath() const
{
    return QDir(m_store.homePath()).filePath(BookmarksFile::fileName());
}

// False does not by itself mean that saving is off: it is also returned after a damaged file was
// moved aside, when the next save simply writes a new one. m_writable tells the cases apart, and
// nothing in this class turns it on again.
bool BookmarkList::load(QString* message)
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (!info.exists()) {
        QString why;
        if (!m_store.writeFile(path, QByteArray(), &why)) {
            *message = tr("The bookmarks file could not be created: %1").arg(why);
            return false;
        }
        return true;
    }
    // A pipe or a device there is never read (a pipe says it holds nothing,
    // and would hold the start until something wrote to it).
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(path, &bytes, HomeFile::Links::Follow, kLargestBookmarksFile, &failure)) {
        m_writable = false;
        *message = tr("The bookmarks file \"%1\" could not be read: %2 It is left as it is, and bookmarks "
                      "are not saved until Quillmar starts again.")
                       .arg(path, failure.message);
        return false;
    }
    // An empty file is what the branch for a missing one creates. It holds no root element, so the
    // parser would reject it and it would be moved aside as damaged.
    if (bytes.isEmpty()) {
        return true;
    }
    const BookmarksFile::Parsed parsed = BookmarksFile::parse(bytes);
    m_bookmarks.clear();
    if (parsed.ok) {
        m_bookmarks = parsed.bookmarks;
        return true;
    }
    const QString home = m_store.homePath();
    // "Quillmar Bookmarks.xml.bak", or "Quillmar Bookmarks 1.xml.bak" when that is taken.
    const QString base = BookmarksFile::fileName().chopped(4);
    // The name is cut before ".xml" so that a number can go between the two parts: the base is
    // "Quillmar Bookmarks" and the rest ".xml.bak".
    const QString aside = CheckFileName(home, base, BookmarksFile::keptAsideName().mid(base.size()));
    if (!m_store.moveFile(path, QDir(home).filePath(aside))) {
        m_writable = false;
        *message = tr("The bookmarks file \"%1\" is damaged (%2) and could not be kept aside. It is left as it "
                      "is, and bookmarks are not saved until Quillmar starts again.")
                       .arg(path, parsed.error);
        return false;
    }
    *message = tr("The bookmarks file \"%1\" is damaged (%2). It was kept as \"%3\", and Quillmar starts "
                  "with no bookmarks.")
                   .arg(path, parsed.error, aside);
    return false;
}

bool BookmarkList::add(BookmarkObject bookmark, QString* error)
{
    bookmark.order = int(m_bookmarks.size());
    bookmark.UpdateIndex();
    m_bookmarks.append(bookmark);
    return save(error);
}

bool BookmarkList::removeAt(QList<int> positions, QString* error)
{
    positions = RowSelection::inOrder(positions, m_bookmarks.size());
    // Taken from the back, so that a removal does not shift the positions still to come: of 1 and
    // 3 in rising order, 3 goes first and 1 still names the same bookmark.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        m_bookmarks.removeAt(*it);
    }
    return save(error);
}

// Turns "which bookmark is in this row" into "which row does this bookmark go to". For three
// bookmarks and recorded positions 1, 2, 0 the result is 2, 0, 1: the first bookmark goes to the
// last place and the other two move up. A position that no moved row names keeps its own number.
QList<int> BookmarkList::targetPositions(const QList<int>& recordedPositions, int count)
{
    QList<int> oldPositions;
    QList<int> newPositions;
    for (int row = 0; row < recordedPositions.size(); ++row) {
        if (recordedPositions.at(row) != row) {
            oldPositions.append(recordedPositions.at(row));
            newPositions.append(row);
        }
    }
    QList<int> targets;
    for (int position = 0; position < count; ++position) {
        const qsizetype moved = oldPositions.indexOf(position);
        targets.append(moved < 0 ? position : newPositions.at(moved));
    }
    return targets;
}

bool BookmarkList::reorder(const QList<int>& recordedPositions, QString* error)
{
    const QList<int> targets = targetPositions(recordedPositions, int(m_bookmarks.size()));
    QList<int> positions(m_bookmarks.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Positions are sorted, not bookmarks, so each bookmark is taken exactly once even when the
    // rows do not cover the whole list. With only position 2 recorded for row 0 and three
    // bookmarks, the targets are 0, 1, 0; the stable sort keeps the tied ones in their present
    // order and gives 0, 2, 1.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return targets.at(a) < targets.at(b); });
    QList<BookmarkObject> reordered;
    for (int position : positions) {
        reordered.append(m_bookmarks.at(position));
        reordered.last().order = int(reordered.size() - 1);
    }
    m_bookmarks = reordered;
    return save(error);
}

bool BookmarkList::save(QString* error)
{
    if (!m_writable) {
        *error = tr("The bookmarks were not saved: \"%1\" could not be read at start-up and is kept as it is.")
                     .arg(filePath());
        return false;
    }
    QString why;
    if (!m_store.writeFile(filePath(), BookmarksFile::serialise(m_bookmarks), &why)) {
        *error = tr("The bookmarks could not be saved: %1").arg(why);
        return false;
    }
    return true;
}

// The entries fit the list as it stands now. After an add, a removal or a reorder they must be
// built anew, or a position may name another bookmark.
std::vector<SearchMenuEntry> BookmarkList::menuEntries() const
{
    std::vector<SearchMenuEntry> entries;
    for (int position = 0; position < m_bookmarks.size(); ++position) {
        entries.push_back({ m_bookmarks.at(position).name, QString::number(position), BookmarkTag, true, false, {} });
    }
    return entries;
}

// The pointer leads into the list itself, so use it before the list changes next.
const BookmarkObject* BookmarkList::bookmarkOf(const SearchMenuEntry& entry) const
{
    if (entry.Tag != BookmarkTag) {
        return nullptr;
    }
    bool ok = false;
    const int position = entry.Name.toInt(&ok);
    return ok && position >= 0 && position < m_bookmarks.size() ? &m_bookmarks.at(position) : nullptr;
}
