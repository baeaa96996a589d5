#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Where the help window goes and what it remembers: the back and forward
// lists of page names, the last location routed from the viewer, and the
// four names that stand for the maker's support page. Without a support
// address those names show the help's own overview pages instead. The window
// carries out each step; this class only decides it.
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
    // Whether the build has a support address for the outside overview names.
    bool supportAddressSet = false;

    // The part of a location after its last "/".
    static QString pageName(const QString& location);
    // The support page's tail for an outside overview name; none for others.
    static std::optional<QString> outsideAddressTail(const QString& pageName);
    // The help's own overview page for the part of the program an outside
    // overview name stands for; none for other names.
    static std::optional<QString> ownOverviewPage(const QString& pageName);
    // The support address followed by a tail, with one "/" between them.
    static QUrl supportPage(const QUrl& address, const QString& tail);

    // Shows a page (or, with a support address, opens the browser for an
    // outside name) and records the name shown unless noHistory; a repeat of
    // the last entry is not recorded twice.
    Step LoadPageWindow(const QString& location, bool noHistory);
    // The viewer's report of a link the user followed.
    Step DocumentBegin(const QString& location);
    Step Back();
    Step Forward();
    Step Home();
};
