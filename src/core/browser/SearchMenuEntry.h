#pragma once

#include <QString>

#include <vector>

// One entry of a pop-up menu described without widgets: what it shows, the
// Name and Tag its choice is told apart by, whether it can be chosen, the
// entries of its submenu and its check mark. A separator is marked as one, so an entry whose
// text is "-" (a search for "-") stays an entry.
struct SearchMenuEntry
{
    QString Text;
    QString Name;
    QString Tag;
    bool enabled = true;
    bool separator = false;
    std::vector<SearchMenuEntry> submenu;
    bool checked = false;

    bool isSubmenu() const { return !submenu.empty(); }

    static SearchMenuEntry item(const QString& text, const QString& tag)
    {
        return { text, text, tag, true, false, {} };
    }
    static SearchMenuEntry divider() { return { QStringLiteral("-"), QString(), QString(), true, true, {} }; }
    // A placeholder telling that a list is empty ("No History"): never chosen.
    static SearchMenuEntry placeholder(const QString& text) { return { text, text, QString(), false, false, {} }; }
};
