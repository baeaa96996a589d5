#pragma once

#include <QString>

// One help page as the help window holds it: its file name, its whole HTML
// source and the values read from the page's head.
struct HelpPageObj
{
    QString filename;
    QString html_source;
    QString keywords;
    QString overview_title;
    QString overview_filename;
    QString title;
    QString description;
    QString family;

    // One value of the head of html_source, by name ("filename",
    // "overview_member", "keywords", "description", "family", "title"; letter
    // case aside). Any other name, or a page without the entry, gives "".
    QString GetMetaValue(const QString& name) const;
};
