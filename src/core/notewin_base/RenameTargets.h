#pragma once

#include <QCoreApplication>
#include <QStringList>

class IndexObject;

// The notes a category/title rename takes: every shown entry of the category
// (all titles) or of the category and title, under every status, in status
// and then index order. Hidden encrypted entries are not among them. The names
// are matched as the index files them, so a category called "All" is no
// wildcard here.
class RenameTargets
{
    Q_DECLARE_TR_FUNCTIONS(RenameTargets)

public:
    static QStringList paths(const IndexObject& index, const QString& category, const QString& title, bool allTitles);

    // The existing-title entry that stands for every title of the category.
    static QString allTitlesEntry();
    // "There are no existing notes with a category of ... and a title of ...".
    static QString noMatchMessage(const QString& category, const QString& title);
    // Added to the confirmation while encrypted notes are hidden.
    static QString lockedNotesWarning();
};
