#pragma once

#include "core/output/HTMLObject.h"

#include <QList>
#include <QString>

#include <functional>

class NoteItem;

// The linked pages of a list of notes, built in memory: an index page, one
// page per status, per category of a status, per title of a category and
// per note, in the order the notes first lead to them. Names are the file-name
// form of IndexObject::ConvertHTML. Every page is UTF-8 text that starts with
// its charset line; what the notes hold is HTML-escaped and link targets are
// percent-encoded, so a category "C#" or "<b>" reads and links as itself.
// A name longer than kMaxNameBytes is cut and numbered so that it can be
// written and stays apart from every other page's name.
class PageTree
{
public:
    static constexpr int kMaxNameBytes = 200;

    static QString indexPageName() { return QStringLiteral("QuillmarHTMLIndex.html"); }
    static QString contentFolderName() { return QStringLiteral("content"); }
    // The first line of every page.
    static QString charsetLine() { return QStringLiteral("<meta charset=\"utf-8\">\n"); }

    // Called before each note with its place; false stops the building.
    using Step = std::function<bool(int place)>;

    struct Result
    {
        QList<HTMLObject> pages; // the index page first, when there is any note
        bool canceled = false;
    };

    // notes: in the order of their pages (see sortNotes); their fields plain.
    static Result build(const QList<NoteItem>& notes, const Step& step = {});

    // Status, then category and title run together, then the modification
    // date; notes with equal keys keep their order.
    static void sortNotes(QList<NoteItem>& notes);
    static QString sortKey(const NoteItem& note);

    // Statuses other than Open and Closed are filed as Other.
    static int statusOf(const NoteItem& note);
    // "04/02/2007" from "2007-04-02 09:15:00"; "//" from an empty date.
    static QString shortDate(const QString& sortableDate);
    // The name as it stands in a link's href.
    static QString linkTarget(const QString& fileName);
    // Whether a file directly in the content folder bears a name the export
    // gives its pages ("note_3.html", "cats_0.html", "Home_Garden_0.html").
    static bool isOwnContentName(const QString& fileName);
};
