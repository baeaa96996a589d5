/*
 * Checks moving between help pages and searching them. HelpNavigation turns each request into a
 * Step, which says whether to show a page, open the browser or do nothing, and keeps two stacks:
 * the history, whose last entry is the current page, and the pages left by going back. Requests
 * come in through DocumentBegin or LoadPageWindow, and Back and Forward shift entries between the
 * stacks. The search tests use a HelpStore, which builds a results page and keeps it among its
 * pages.
 */
#include "core/help/HelpNavigation.h"
#include "core/help/HelpStore.h"

#include <QRegularExpression>
#include <QTest>

using Step = HelpNavigation::Step;

namespace {

const QString kHome = QStringLiteral("Quillmar_help.html");

// Gives the state after the help window opens: the history holds just the home page and there is
// nothing to go forward to.
HelpNavigation opened()
{
    HelpNavigation nav;
    nav.LoadPageWindow(kHome, false);
    return nav;
}

// Collects link targets in page order, repeats included. It matches anchors whose single attribute
// is href, so a change in how the results page writes its links would make this list empty.
QStringList linksOf(const QString& source)
{
    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\">"));
    QStringList targets;
    for (auto it = href.globalMatch(source); it.hasNext();) {
        targets << it.next().captured(1);
    }
    return targets;
}

} // namespace

class TestHelpNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageNames_data();
    void pageNames();
    void backAndForward();
    void linkAfterBackKeepsForward();
    void repeatsAndGuards();
    void outsideNamesOpenTheBrowser();
    void outsideNamesWithoutAnAddress_data();
    void outsideNamesWithoutAnAddress();
    void supportPageJoinsWithOneSlash_data();
    void supportPageJoinsWithOneSlash();
    void searchIgnoresCase();
    void searchEscapesWhatWasTyped();
    void searchKeepsOneResultsRecord();
    void emptySearchDoesNothing();
    void searchWithoutHits();
};

void TestHelpNavigation::pageNames_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("page");
    QTest::newRow("bare name") << "acc_ab.html"
                               << "acc_ab.html";
    QTest::newRow("file location") << "file:///home/me/Quillmar/Quillmar Help/acc_ab.html"
                                   << "acc_ab.html";
    // Nothing follows the last slash, so the name is empty; repeatsAndGuards relies on such a
    // location being ignored.
    QTest::newRow("ends in a slash") << "folder/"
                                     << "";
}

void TestHelpNavigation::pageNames()
{
    QFETCH(QString, location);
    QFETCH(QString, page);
    QCOMPARE(HelpNavigation::pageName(location), page);
}

void TestHelpNavigation::backAndForward()
{
    HelpNavigation nav = opened();
    // On the first page Back stays put: it returns the home page and the history never runs empty.
    QCOMPARE(nav.Back().page, kHome);
    QCOMPARE(nav.HistoryStack, QStringList { kHome });
    QCOMPARE(nav.Forward().kind, Step::Kind::Nothing);

    nav.DocumentBegin(QStringLiteral("A.html"));
    nav.DocumentBegin(QStringLiteral("B.html"));
    // The history is now home, A, B. Back takes B off, puts it on the forward stack and shows the
    // new last entry, A.
    const Step back = nav.Back();
    QCOMPARE(back.kind, Step::Kind::ShowPage);
    QCOMPARE(back.page, QStringLiteral("A.html"));
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html" }));
    QCOMPARE(nav.ForwardStack, QStringList { "B.html" });
    QCOMPARE(nav.Forward().page, QStringLiteral("B.html"));
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html", "B.html" }));
    QVERIFY(nav.ForwardStack.isEmpty());

    nav.DocumentBegin(QStringLiteral("X.html"));
    // Two steps back from X leave home, A in the history, with X and then B put aside. Forward
    // takes the latest first, so B returns before X and the original order is restored.
    nav.Back();
    nav.Back();
    nav.Forward();
    QCOMPARE(nav.Forward().page, QStringLiteral("X.html"));
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html", "B.html", "X.html" }));
    QCOMPARE(nav.Back().page, QStringLiteral("B.html"));
}

// Unlike in a web browser, following a link after Back doesn't clear the forward stack. With B put
// aside, opening Y gives home, A, Y, and Forward still leads to B.
void TestHelpNavigation::linkAfterBackKeepsForward()
{
    HelpNavigation nav = opened();
    nav.DocumentBegin(QStringLiteral("A.html"));
    nav.DocumentBegin(QStringLiteral("B.html"));
    nav.Back();
    QCOMPARE(nav.DocumentBegin(QStringLiteral("Y.html")).page, QStringLiteral("Y.html"));
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html", "Y.html" }));
    QCOMPARE(nav.ForwardStack, QStringList { "B.html" });
    QCOMPARE(nav.Forward().page, QStringLiteral("B.html"));
    nav.Home();
    QCOMPARE(nav.HistoryStack.last(), kHome);
}

void TestHelpNavigation::repeatsAndGuards()
{
    HelpNavigation nav = opened();
    nav.DocumentBegin(QStringLiteral("A.html"));
    // A page that is already the last entry isn't added again, and letter case makes no
    // difference.
    nav.LoadPageWindow(QStringLiteral("a.HTML"), false);
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html" }));
    nav.DocumentBegin(QStringLiteral("B.html"));
    // Only a direct repeat is dropped: A comes back after B and so gets a second entry.
    nav.DocumentBegin(QStringLiteral("A.html"));
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html", "B.html", "A.html" }));

    // The same location as the last routed one is ignored, even after Back.
    nav.Back();
    // Back has made B the current page, but A was the last location routed, so asking for it does
    // nothing and the history keeps its three entries.
    QCOMPARE(nav.DocumentBegin(QStringLiteral("a.html")).kind, Step::Kind::Nothing);
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, "A.html", "B.html" }));

    // While this flag is set, requests through DocumentBegin are dropped without a trace in the
    // history.
    nav.KillEvent = true;
    QCOMPARE(nav.DocumentBegin(QStringLiteral("new.html")).kind, Step::Kind::Nothing);
    nav.KillEvent = false;
    QCOMPARE(nav.HistoryStack.size(), 3);

    nav.LoadPageWindow(QStringLiteral("folder/"), false);
    QCOMPARE(nav.HistoryStack.size(), 3);
}

void TestHelpNavigation::outsideNamesOpenTheBrowser()
{
    HelpNavigation nav = opened();
    // This flag decides how outside names are handled: set, they lead to the browser; otherwise a
    // page of the help takes their place, as outsideNamesWithoutAnAddress shows.
    nav.supportAddressSet = true;
    const Step step = nav.DocumentBegin(QStringLiteral("control_bar_overview.html"));
    QCOMPARE(step.kind, Step::Kind::OpenBrowser);
    QCOMPARE(step.addressTail, QStringLiteral("/quillmar_support.html/#main_window_definition"));
    // The outside name goes into the history like a page, so Back returns to home and a later
    // Forward opens the browser again.
    QCOMPARE(nav.HistoryStack.last(), QStringLiteral("control_bar_overview.html"));
    QCOMPARE(nav.Back().page, kHome);
    QCOMPARE(nav.Forward().kind, Step::Kind::OpenBrowser);
    // The lookup ignores case. The address book has no section of its own and gets the bare
    // support page, while an ordinary help page gives no value at all.
    QCOMPARE(HelpNavigation::outsideAddressTail(QStringLiteral("NOTE_WINDOW_OVERVIEW.HTML")),
             std::optional<QString>(QStringLiteral("/quillmar_support.html/#note_window_definition")));
    QCOMPARE(HelpNavigation::outsideAddressTail(QStringLiteral("address_book_overview.html")),
             std::optional<QString>(QStringLiteral("/quillmar_support.html")));
    QVERIFY(!HelpNavigation::outsideAddressTail(QStringLiteral("acc_ab.html")));
}

void TestHelpNavigation::outsideNamesWithoutAnAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("own");
    QTest::newRow("main window") << "main_window_overview.html"
                                 << "ovr_working_w_notes.html";
    QTest::newRow("control bar") << "Control_Bar_Overview.html"
                                 << "ovr_searching_notes.html";
    QTest::newRow("note window") << "note_window_overview.html"
                                 << "ovr_working_w_notes.html";
    QTest::newRow("Address Book window") << "address_book_overview.html"
                                         << "ovr_working_w_a_b.html";
}

// Without a support address an outside name shows the help's own overview
// of that part of the program, a page the store holds, and records it.
void TestHelpNavigation::outsideNamesWithoutAnAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, own);
    HelpNavigation nav = opened();
    const Step step = nav.DocumentBegin(name);
    QCOMPARE(step.kind, Step::Kind::ShowPage);
    QCOMPARE(step.page, own);
    QVERIFY(step.addressTail.isEmpty());
    // The page shown is recorded, not the outside name asked for, so Back and Forward work on a
    // page the help has.
    QCOMPARE(nav.HistoryStack, (QStringList { kHome, own }));
    QCOMPARE(nav.Back().page, kHome);
    QCOMPARE(nav.Forward().page, own);
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    QVERIFY(store.PageExists(own));
}

void TestHelpNavigation::supportPageJoinsWithOneSlash_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("page");
    QTest::newRow("host") << "https://support.example.org"
                          << "https://support.example.org/quillmar_support.html/#note_window_definition";
    // The address ends in two slashes and the tail begins with one; the joined result must have a
    // single slash there.
    QTest::newRow("path with slashes") << "http://example.org/quillmar//"
                                       << "http://example.org/quillmar/quillmar_support.html/#note_window_definition";
}

void TestHelpNavigation::supportPageJoinsWithOneSlash()
{
    QFETCH(QString, address);
    // The optional may be dereferenced because this name is one of the known outside names; for
    // another name it would be empty.
    const QString tail = *HelpNavigation::outsideAddressTail(QStringLiteral("note_window_overview.html"));
    // QTEST compares with the "page" column directly, which is why that column isn't fetched
    // above.
    QTEST(HelpNavigation::supportPage(QUrl(address), tail).toString(), "page");
}

void TestHelpNavigation::searchIgnoresCase()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const std::optional<HelpPageObj> upper = store.DoSearch(QStringLiteral("ATTACH"));
    const QStringList upperLinks = linksOf(upper->html_source);
    const std::optional<HelpPageObj> lower = store.DoSearch(QStringLiteral("attach"));
    QVERIFY(!upperLinks.isEmpty());
    QCOMPARE(linksOf(lower->html_source), upperLinks);
    // The typed spelling survives in the page's own markup, while the record's title is in lower
    // case.
    QVERIFY(upper->html_source.contains(QLatin1String("<title>Search Results for ATTACH</title>")));
    QCOMPARE(upper->title, QStringLiteral("Search Results for attach"));
    QCOMPARE(upper->description, upper->title);
    QVERIFY(lower->html_source.contains(
        QLatin1String("<a href=\"att_fldr.html\">How do I attach a folder to a note?</a>")));
    // A text in the markup every page shares lists every page but the results.
    const std::optional<HelpPageObj> everywhere = store.DoSearch(QStringLiteral("verdana"));
    // The earlier searches have already added a results page, making 51 records. The 50 links show
    // that it isn't searched itself.
    QCOMPARE(linksOf(everywhere->html_source).size(), 50);
}

// The typed text is placed in HTML, both in the heading and in the message about no hits.
// Unescaped, "<b>x" would become markup of the results page.
void TestHelpNavigation::searchEscapesWhatWasTyped()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const std::optional<HelpPageObj> results = store.DoSearch(QStringLiteral("<b>x"));
    QVERIFY(results);
    QVERIFY(!results->html_source.contains(QLatin1String("<b>x")));
    QVERIFY(results->html_source.contains(QLatin1String("Search Results for &lt;b&gt;x")));
    QVERIFY(results->html_source.contains(QLatin1String("No help documents contain \"&lt;b&gt;x\"")));
}

void TestHelpNavigation::searchKeepsOneResultsRecord()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    store.DoSearch(QStringLiteral("keyword"));
    // These words stand in the results page left by the first search, so a search that included
    // that page would list it as a hit.
    store.DoSearch(QStringLiteral("search results"));
    int records = 0;
    for (const HelpPageObj& page : std::as_const(store.HelpPages)) {
        records += page.filename == HelpStore::searchResultsPage() ? 1 : 0;
    }
    QCOMPARE(records, 1);
    // The 50 built-in pages plus one results record: the second search replaces the first one's
    // record and keeps it at the end of the list.
    QCOMPARE(store.HelpPages.size(), 51);
    QCOMPARE(store.HelpPages.last().filename, HelpStore::searchResultsPage());
    QVERIFY(!linksOf(store.HelpPages.last().html_source).contains(HelpStore::searchResultsPage()));
}

// Empty input gives no value and also adds no results record, so the store still has its 50 pages.
void TestHelpNavigation::emptySearchDoesNothing()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    QVERIFY(!store.DoSearch(QString()));
    QCOMPARE(store.HelpPages.size(), 50);
}

// A search without hits still returns a page, with a message instead of links. The message quotes
// the words in lower case, though they were typed with capitals.
void TestHelpNavigation::searchWithoutHits()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const std::optional<HelpPageObj> results = store.DoSearch(QStringLiteral("Zebra Crossing"));
    QVERIFY(results->html_source.contains(QLatin1String("No help documents contain \"zebra crossing\"")));
    QVERIFY(linksOf(results->html_source).isEmpty());
    QVERIFY(results->html_source.contains(QLatin1String("charset=utf-8")));
}

QTEST_GUILESS_MAIN(TestHelpNavigation)
#include "tst_helpnavigation.moc"
