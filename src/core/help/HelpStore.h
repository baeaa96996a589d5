#pragma once

#include "core/help/HelpPageObj.h"

#include <QList>
#include <QString>

#include <optional>

// The help window's page store: the pages cut from the help source, the
// overview pages made from their heads, and the latest search results page.
// Pure: the help folder writer puts the pages on disk, the window shows them.
class HelpStore
{
public:
    QList<HelpPageObj> HelpPages;

    // The name of the home page and of the results page of a search.
    static QString homePage() { return QStringLiteral("Quillmar_help.html"); }
    static QString searchResultsPage() { return QStringLiteral("search_results.html"); }

    // The help the program carries, in its source form: pages split by
    // carriage returns, the lines of a page by vertical tabs.
    static QString builtInSource();

    // Fills the store anew from a help source and adds the overview pages
    // and the "Other Links" footers.
    void OpenEvent(const QString& source);
    // The first page with that file name (letter case aside); "" when none.
    QString GetPage(const QString& name) const;
    bool PageExists(const QString& name) const;
    // A page as its file holds it: its source without the line separators.
    QString fileText(const QString& name) const;
    static QString fileText(const HelpPageObj& page);

    // One overview page per overview file the pages name, and a footer on
    // every page of a family linking the whole family.
    void CreateOverviewDocs();

    // Lists every page whose source holds the text (letter case aside) on a
    // new results page, which replaces the previous one at the end of the
    // store, and returns it. An empty text searches nothing.
    std::optional<HelpPageObj> DoSearch(const QString& text);

    // The link line the overview pages, footers and search results are made of.
    static QString memberLine(const QString& target, const QString& text);
};
