#pragma once

#include "core/browser/SearchMenuEntry.h"
#include "core/history/BookmarkObject.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <vector>

class NoteStore;

// The main window's bookmarks in menu order, kept in "Quillmar Bookmarks.xml"
// in the notes home folder. Every change is written at once, whole and
// atomically through the note store; a failed write keeps the file's old
// bytes and is reported, while the list keeps the change for the next write.
class BookmarkList
{
    Q_DECLARE_TR_FUNCTIONS(BookmarkList)

public:
    // Tag of the bookmark entries of a menu: a bookmark's Name is its
    // position in the list, so equal keys each open their own bookmark.
    static const QString BookmarkTag; // "bookmark"

    explicit BookmarkList(NoteStore& store);

    QString filePath() const;
    const QList<BookmarkObject>& bookmarks() const { return m_bookmarks; }
    bool isEmpty() const { return m_bookmarks.isEmpty(); }

    // Reads the file. A missing one is created empty and an empty one gives
    // no bookmarks, both leaving the list as it was. A file that does not
    // parse is moved aside to a free "Quillmar Bookmarks.xml.bak" name and
    // the list starts empty; message then tells the user, once, what
    // happened. When it cannot be moved aside it stays untouched, and no
    // later write replaces it. False with message when something failed.
    bool load(QString* message);

    // Appends a bookmark (its order and key set) and writes the file.
    bool add(BookmarkObject bookmark, QString* error);
    // Removes the bookmarks at these positions and writes the file.
    bool removeAt(QList<int> positions, QString* error);
    // Puts the list in the order of the rows that a drag left: recordedPositions
    // holds, for each row from the top, the position its bookmark had. Rows
    // that did not move keep their bookmark's place. Writes the file and
    // numbers order anew.
    bool reorder(const QList<int>& recordedPositions, QString* error);
    // The new place of each bookmark (target positions) for the rows' recorded
    // positions: the reorder's arithmetic on its own.
    static QList<int> targetPositions(const QList<int>& recordedPositions, int count);

    // Writes the whole list.
    bool save(QString* error);

    // One entry per bookmark, in list order.
    std::vector<SearchMenuEntry> menuEntries() const;
    // The bookmark a menu entry names; null for any other entry or a
    // position the list no longer has.
    const BookmarkObject* bookmarkOf(const SearchMenuEntry& entry) const;

private:
    NoteStore& m_store;
    QList<BookmarkObject> m_bookmarks;
    // Off while a damaged file could not be moved aside: writing would lose it.
    bool m_writable = true;
};
