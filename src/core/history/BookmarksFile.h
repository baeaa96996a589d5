#pragma once

#include "core/history/BookmarkObject.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The bookmarks file's format: a root element with one element per
// bookmark, each holding ten text elements. The reader is tolerant: the
// names of the root and bookmark elements, the order of the fields, their
// letter case and their presence play no part; unknown fields are ignored.
// The XML is untrusted: a DTD or an entity reference makes it unreadable.
class BookmarksFile
{
    Q_DECLARE_TR_FUNCTIONS(BookmarksFile)

public:
    static QString fileName(); // "Quillmar Bookmarks.xml", in the notes home folder
    static QString keptAsideName(); // "Quillmar Bookmarks.xml.bak"

    struct Parsed
    {
        bool ok = false;
        QList<BookmarkObject> bookmarks; // order numbered from 0, keys made
        QString error; // why it did not parse, with line and column
    };
    static Parsed parse(const QByteArray& bytes);

    // The whole file, characters XML cannot hold left out.
    static QByteArray serialise(const QList<BookmarkObject>& bookmarks);
};
