#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the help window goes and what it remembers: the back and forward
// lists of page names, the last location routed from the viewer, and the
// four names that stand for the maker's support page. The window carries out
// each step; this class only decides it.
class HelpNavigation
{
public:
    struct Step
    {
        enum class Kind
        {
            Nothing,
            ShowPage, // load `page` from the help folder into the viewer
            OpenBrowser, // open the maker's address plus `addressTail`; the viewer stays
        };
        Kind kind = Kind::Nothing;
        QString page;
        QString addressTail;
    };

    QStringList HistoryStack; // oldest first; the last is the page on show
    QStringList ForwardStack; // pages left by Back, the latest last
    QString LastURL;
    // True while the window loads a page itself: the viewer's reports are ignored.
    bool KillEvent = false;

    // The part of a location after its last "/".
    static QString pageName(const QString& location);
    // The support page's tail for an outside overview name; none for others.
    static std::optional<QString> outsideAddressTail(const QString& pageName);

    // Shows a page (or opens the browser for an outside name) and records it
    // unless noHistory; a repeat of the last entry is not recorded twice.
    Step LoadPageWindow(const QString& location, bool noHistory);
    // The viewer's report of a link the user followed.
    Step DocumentBegin(const QString& location);
    Step Back();
    Step Forward();
    Step Home();
};
