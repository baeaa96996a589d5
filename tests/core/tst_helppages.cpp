/*
 * Feeds help source text to a HelpStore and checks the pages it keeps, the overview pages it
 * generates and the link footers it adds. Page records are parted by character 13 and the lines
 * within a record by character 11. Most tests build a fresh store, pass the built-in source to
 * OpenEvent, then read HelpPages directly or ask GetPage, PageExists and fileText. The small-store
 * test skips parsing: it fills HelpPages by hand and calls CreateOverviewDocs itself. No state is
 * shared between tests, so they can run in any order.
 */
#include "core/help/HelpPageObj.h"
#include "core/help/HelpStore.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QString pageWithHead(const QString& head)
{
    // The \v marks are the character 11 line separators of a stored page. A head with several
    // entries must bring its own \v between them, and no character 13 is added, so a test joining
    // several pages adds that itself.
    return QStringLiteral("<head>\v") + head + QStringLiteral("\v</head>\v<html>\v<p>Body</p></body></html>");
}

// The link targets of a page, in order.
QStringList linksOf(const QString& source)
{
    // Static, so the pattern is compiled once. It finds only anchors whose single attribute is
    // href, and [^"]* stops at the closing quote so that two links on one line give two targets.
    static const QRegularExpression href(QStringLiteral("<a href=\"([^\"]*)\">"));
    QStringList targets;
    // globalMatch moves from left to right and repeats are kept, so a whole-list comparison checks
    // order and duplicates as well as presence.
    for (auto it = href.globalMatch(source); it.hasNext();) {
        targets << it.next().captured(1);
    }
    return targets;
}

// Compares names exactly, unlike the store's own lookups, which ignore case. The pointer leads
// into store.HelpPages: it holds while the store lives and the list is not changed, and is null
// when no page has the name.
const HelpPageObj* pageNamed(const HelpStore& store, const QString& name)
{
    for (const HelpPageObj& page : store.HelpPages) {
        if (page.filename == name) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name without that ending.
class TestHelpPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void metaValues_data();
    void metaValues();
    void builtInSourceHoldsItsPages();
    void everyPageFollowsTheFormat();
    void pagesOfThisDesktop();
    void exportPagesSayWhatEncryptedNotesBecome_data();
    void exportPagesSayWhatEncryptedNotesBecome();
    void pagesSayWhatTheMenusDo_data();
    void pagesSayWhatTheMenusDo();
    void lookupsIgnoreCase();
    void overviewPagesListTheirMembersByTitle();
    void footersLinkTheFamily_data();
    void footersLinkTheFamily();
    void everyLinkLeadsSomewhere();
    void generatedPagesDeclareUtf8();
    void overviewRulesOnSmallStores();
    void recordsNeedSourceAndName();
};

// Each row gives the head entries, the name asked for and the value expected. An empty entry, an
// absent one and one with an unknown name all give an empty string, so the result alone does not
// tell them apart.
void TestHelpPages::metaValues_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // The title comes from its own element, not from a meta entry, yet is asked for by name in the
    // same way.
    QTest::newRow("title, any case") << "<title>Attaching a Folder</title>"
                                     << "Title"
                                     << "Attaching a Folder";
    QTest::newRow("empty family") << "<meta name=\"FAMILY\" content=\"\">"
                                  << "family"
                                  << "";
    QTest::newRow("first of two wins") << "<meta name=\"KEYWORDS\" content=\"one\">\v<meta name=\"KEYWORDS\" "
                                          "content=\"two\">"
                                       << "keywords"
                                       << "one";
    // The value comes back with its bar; parting it into overview title and file name is left to
    // the step that fills the page's fields.
    QTest::newRow("overview member whole") << "<meta name=\"OVERVIEW_MEMBER\" content=\"Tips Overview|ovr_tips.html\">"
                                           << "overview_member"
                                           << "Tips Overview|ovr_tips.html";
    // The entry is present in the head and still gives nothing, because its name is not one the
    // lookup knows.
    QTest::newRow("name outside the table") << "<meta name=\"AUTHOR\" content=\"me\">"
                                            << "author"
                                            << "";
    // The value has to run on to the quote that closes the tag. Stopping at the first quote would
    // give just "a ".
    QTest::newRow("quote inside the value") << "<meta name=\"DESCRIPTION\" content=\"a \"b\" c\">"
                                            << "DESCRIPTION"
                                            << "a \"b\" c";
    QTest::newRow("no entry") << "<title>x</title>"
                              << "filename"
                              << "";
}

void TestHelpPages::metaValues()
{
    QFETCH(QString, head);
    QFETCH(QString, name);
    QFETCH(QString, value);
    HelpPageObj page;
    // The raw source is the one field set, which shows that GetMetaValue reads the text itself and
    // needs no earlier OpenEvent.
    page.html_source = pageWithHead(head);
    QCOMPARE(page.GetMetaValue(name), value);
}

void TestHelpPages::builtInSourceHoldsItsPages()
{
    const QString source = HelpStore::builtInSource();
    // 45 pieces mean 44 separators and none at the end, since a trailing one would add an empty
    // 46th piece.
    QCOMPARE(source.split(QChar(13)).size(), 45);

    HelpStore store;
    store.OpenEvent(source);
    // OpenEvent stores the 45 pages it reads and appends 5 generated overviews, so it must also
    // have run the overview step.
    QCOMPARE(store.HelpPages.size(), 50);
    QCOMPARE(store.HelpPages.at(0).filename, QStringLiteral("what_is_Quillmar.html"));
    QCOMPARE(store.HelpPages.at(1).filename, QStringLiteral("Quillmar_help.html"));
    const QStringList overviews = { "ovr_working_w_a_b.html",
                                    "ovr_tips.html",
                                    "ovr_working_w_notes.html",
                                    "ovr_prefs.html",
                                    "ovr_searching_notes.html" };
    // Generated pages come after the ones read, at indexes 45 to 49, in the order of the list
    // above.
    for (int i = 0; i < overviews.size(); ++i) {
        QCOMPARE(store.HelpPages.at(45 + i).filename, overviews.at(i));
    }
    const HelpPageObj* folder = pageNamed(store, QStringLiteral("att_fldr.html"));
    QVERIFY(folder);
    QCOMPARE(folder->title, QStringLiteral("Attaching a Folder"));
    QCOMPARE(folder->family, QStringLiteral("Attachments"));
    QCOMPARE(folder->description, QStringLiteral("How do I attach a folder to a note?"));

    // Built-in pages carry the KEYWORDS and FAMILY lines even when they have no value, so these
    // empty fields come from empty content, not from missing lines.
    const HelpPageObj& home = store.HelpPages.at(1);
    QVERIFY(home.keywords.isEmpty());
    QCOMPARE(home.family, QStringLiteral("1.Home"));
    QVERIFY(home.overview_filename.isEmpty());
    QVERIFY(store.HelpPages.at(0).family.isEmpty());
    // The two spaces after "Searching" are part of the stored title: parsing does not collapse
    // white space.
    QCOMPARE(pageNamed(store, QStringLiteral("search_by_keyword.html"))->title,
             QStringLiteral("Searching  and Managing Keywords"));
}

void TestHelpPages::everyPageFollowsTheFormat()
{
    // Works on the raw source, before a store has added footers or overviews to it.
    const QStringList pages = HelpStore::builtInSource().split(QChar(13));
    for (const QString& page : pages) {
        const QStringList lines = page.split(QChar(11));
        // Checked before the lines are read by index, because QCOMPARE leaves the test on failure
        // and so keeps at() within range. Indexes 0 to 8 have fixed contents, which leaves 9 and
        // 10 for the body.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(0), QStringLiteral("<head>"));
        QVERIFY(lines.at(1).startsWith(QLatin1String("<title>")));
        QVERIFY(lines.at(2).startsWith(QLatin1String("<meta name=\"KEYWORDS\" content=\"")));
        QVERIFY(lines.at(3).startsWith(QLatin1String("<meta name=\"DESCRIPTION\" content=\"")));
        QVERIFY(lines.at(4).startsWith(QLatin1String("<meta name=\"FILENAME\" content=\"")));
        QVERIFY(lines.at(5).startsWith(QLatin1String("<meta name=\"OVERVIEW_MEMBER\" content=\"")));
        QVERIFY(lines.at(6).startsWith(QLatin1String("<meta name=\"FAMILY\" content=\"")));
        QCOMPARE(lines.at(7), QStringLiteral("</head>"));
        QCOMPARE(lines.at(8), QStringLiteral("<html>"));
        // A footer is inserted before the closing tags, so a page needs exactly one such pair, and
        // at its very end. Without it the page would get no footer; with a second one the footer
        // could land in the middle.
        QCOMPARE(page.count(QLatin1String("</body></html>")), 1);
        QVERIFY(page.endsWith(QLatin1String("</body></html>")));
        for (const QChar c : page) {
            QVERIFY2(c.unicode() < 128, qPrintable(lines.at(4)));
        }
    }
}

void TestHelpPages::pagesOfThisDesktop()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const HelpPageObj* pages = pageNamed(store, QStringLiteral("page_export.html"));
    QVERIFY(pages);
    QCOMPARE(pages->title, QStringLiteral("Exporting your Notes as Pages"));
    QCOMPARE(pages->family, QStringLiteral("Pages"));
    QCOMPARE(pages->keywords, QStringLiteral("export, pages"));
    QCOMPARE(pages->description, QStringLiteral("How do I export my notes as linked pages?"));
    const HelpPageObj* contact = pageNamed(store, QStringLiteral("tip_open_contact.html"));
    QVERIFY(contact);
    QCOMPARE(contact->title, QStringLiteral("Tip: Open a Contact in Your Contacts Application"));
    QCOMPARE(pageNamed(store, QStringLiteral("prefs_paths.html"))->keywords,
             QStringLiteral("path, pages, Quillmar Documents, home, folder"));
    // PageExists ignores case, so these two pages must be absent under any capitalisation.
    QVERIFY(!store.PageExists(QStringLiteral("ipod_sync.html")));
    QVERIFY(!store.PageExists(QStringLiteral("tip_open_mac_address_book.html")));
    // Being in the store is not enough: the home page must link to the export page for a reader to
    // reach it from there.
    QVERIFY(linksOf(store.GetPage(HelpStore::homePage())).contains(QStringLiteral("page_export.html")));
}

// Each row names a page and the phrases it must contain. They are matched letter for letter, so
// rewording the help, or breaking a line inside a phrase, means changing the row too.
void TestHelpPages::exportPagesSayWhatEncryptedNotesBecome_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("linked pages") << "page_export.html"
                                  << QStringList { "While your notes are unlocked, encrypted notes are written out in "
                                                   "plain text",
                                                   "says how many encrypted notes it will write",
                                                   "While your notes are locked, encrypted notes are left out" };
    QTest::newRow("files of notes") << "export_note.html"
                                    << QStringList { "An RTF file shows an encrypted note in plain text while your "
                                                     "notes are unlocked",
                                                     "never holds an encrypted note's plain text" };
}

// What the help says of encrypted notes is what the exports do with them.
void TestHelpPages::exportPagesSayWhatEncryptedNotesBecome()
{
    QFETCH(QString, page);
    QFETCH(QStringList, says);
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const HelpPageObj* found = pageNamed(store, page);
    QVERIFY(found);
    // That flat statement would contradict the rows, which say that encrypted notes come out in
    // plain text while the notes are unlocked.
    QVERIFY(!found->html_source.contains(QStringLiteral("never written out")));
    for (const QString& words : says) {
        QVERIFY2(found->html_source.contains(words), qPrintable(words));
    }
}

// The text is sought in the whole built-in source, not in one page, so a row with false fails as
// soon as a single page contains it.
void TestHelpPages::pagesSayWhatTheMenusDo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("said");
    // clang-format off
    QTest::newRow("attaching names its submenu") << "\"File > Attachments... > Attach a File...\"" << true;
    // Both attaching rows can hold together: in the full menu path "File > " is followed by
    // "Attachments...", so the shorter path is not found inside it.
    QTest::newRow("no Attach item straight under File") << "\"File > Attach a File...\"" << false;
    QTest::newRow("the bookmarks list renames nothing") << "renames, orders and removes bookmarks" << false;
    // clang-format on
}

void TestHelpPages::pagesSayWhatTheMenusDo()
{
    QFETCH(QString, text);
    QFETCH(bool, said);
    QCOMPARE(HelpStore::builtInSource().contains(text), said);
}

void TestHelpPages::lookupsIgnoreCase()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    QVERIFY(store.PageExists(QStringLiteral("OVR_TIPS.HTML")));
    // Index 1 is Quillmar_help.html, so the upper-case name must lead to that very page.
    QCOMPARE(store.GetPage(QStringLiteral("QUILLMAR_HELP.HTML")), store.HelpPages.at(1).html_source);
    // An unknown name gives an empty string rather than an error; PageExists is the way to ask
    // whether the page is there.
    QVERIFY(store.GetPage(QStringLiteral("nothing.html")).isEmpty());
    QVERIFY(!store.PageExists(QStringLiteral("nothing.html")));
    // The stored page keeps its head and line separators; the file text drops the separators.
    QVERIFY(store.GetPage(QStringLiteral("att_fldr.html")).contains(QChar(11)));
    QVERIFY(!store.fileText(QStringLiteral("att_fldr.html")).contains(QChar(11)));
}

void TestHelpPages::overviewPagesListTheirMembersByTitle()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const QStringList tips = linksOf(store.GetPage(QStringLiteral("ovr_tips.html")));
    // Sorted by title, not by file name: the first page's title goes on with "5 ways", and a digit
    // sorts before letters. For the same reason chg_txt_siz.html stands among the tip_ files.
    const QStringList expected = { "tip_five_ways_to_edit_note.html",
                                   "tip_attach_multiple.html",
                                   "tip_auto_status_set.html",
                                   "tip_batch_change_status.html",
                                   "tip_address_book_copy_all_information.html",
                                   "tip_fast_loading.html",
                                   "chg_txt_siz.html",
                                   "tip_open_contact.html",
                                   "tip_show_all_todos.html",
                                   "tip_using_preview_pane.html" };
    // The comparison covers the whole page, so it also proves that the overview holds no link
    // beyond its ten members.
    QCOMPARE(tips, expected);
    QVERIFY(store.GetPage(QStringLiteral("ovr_tips.html"))
                .contains(QLatin1String("<a href=\"tip_five_ways_to_edit_note.html\">Tip: 5 ways to open and/or "
                                        "edit a note.</a>")));
    const QStringList notes = linksOf(store.GetPage(QStringLiteral("ovr_working_w_notes.html")));
    QCOMPARE(notes.size(), 15);
    QVERIFY(notes.indexOf(QLatin1String("creating_a_note.html"))
            < notes.indexOf(QLatin1String("creating_a_mw_todo.html")));
    const HelpPageObj* overview = pageNamed(store, QStringLiteral("ovr_prefs.html"));
    // The overview has no source of its own; its title comes from the OVERVIEW_MEMBER entries of
    // the pages that belong to it.
    QCOMPARE(overview->title, QStringLiteral("Setting Preferences"));
    // Without a family a page gets no footer, which is why "Other Links" must be missing below.
    QVERIFY(overview->family.isEmpty() && overview->description.isEmpty() && overview->keywords.isEmpty());
    QVERIFY(!overview->html_source.contains(QLatin1String("Other Links")));
    QVERIFY(overview->html_source.endsWith(QLatin1String("</body></html>")));
}

// Each row lists the links expected in the page's footer, the page itself included. An empty list
// means that there must be no footer.
void TestHelpPages::footersLinkTheFamily_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("home links only itself") << "Quillmar_help.html" << QStringList { "Quillmar_help.html" };
    QTest::newRow("pages export links only itself") << "page_export.html" << QStringList { "page_export.html" };
    // This order follows the pages' places in HelpPages, whereas overview pages sort by title.
    QTest::newRow("preferences, in store order")
        << "prefs_lock.html" << QStringList { "prefs_general.html", "prefs_lock.html", "prefs_paths.html" };
    QTest::newRow("no family, no footer") << "what_is_Quillmar.html" << QStringList();
}

void TestHelpPages::footersLinkTheFamily()
{
    QFETCH(QString, page);
    QFETCH(QStringList, links);
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    const QString source = store.GetPage(page);
    const qsizetype footer = source.indexOf(QLatin1String("<strong>Other Links</strong>"));
    // Checks both ways: a footer where links are expected, and none where the list is empty.
    QCOMPARE(footer >= 0, !links.isEmpty());
    if (footer >= 0) {
        // Cutting the source at the footer's heading keeps links in the body out of the
        // comparison.
        QCOMPARE(linksOf(source.mid(footer)), links);
        QVERIFY(source.endsWith(QLatin1String("</font></body></html>")));
    }
    // Adding the footer must not repeat the closing tags; this holds for pages with and without
    // one.
    QCOMPARE(source.count(QLatin1String("</body></html>")), 1);
}

void TestHelpPages::everyLinkLeadsSomewhere()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    // Targets that links may name although the store need not hold them. This list is matched with
    // case, while PageExists ignores it.
    const QStringList outside = { "main_window_overview.html",
                                  "note_window_overview.html",
                                  "control_bar_overview.html",
                                  "address_book_overview.html" };
    // The store has been opened, so the links of generated overviews and footers are checked along
    // with those in the page bodies.
    for (const HelpPageObj& page : std::as_const(store.HelpPages)) {
        for (const QString& target : linksOf(page.html_source)) {
            QVERIFY2(store.PageExists(target) || outside.contains(target),
                     qPrintable(page.filename + QLatin1String(" -> ") + target));
        }
    }
}

void TestHelpPages::generatedPagesDeclareUtf8()
{
    HelpStore store;
    store.OpenEvent(HelpStore::builtInSource());
    // Overviews are built at run time, so the format test on the raw source does not cover their
    // charset.
    QVERIFY(store.GetPage(QStringLiteral("ovr_tips.html")).contains(QLatin1String("charset=utf-8")));
    QVERIFY(!store.GetPage(QStringLiteral("ovr_tips.html")).contains(QLatin1String("iso-8859-1")));
}

void TestHelpPages::overviewRulesOnSmallStores()
{
    HelpStore empty;
    // With no pages there is no member and no family, so nothing may be added.
    empty.CreateOverviewDocs();
    QVERIFY(empty.HelpPages.isEmpty());

    // The overview fields stay empty unless a test sets them afterwards, so a page made here
    // belongs to no overview.
    const auto make = [](const QString& name, const QString& title, const QString& family, const QString& body) {
        HelpPageObj page;
        page.filename = name;
        page.title = title;
        page.family = family;
        page.html_source = body;
        return page;
    };
    HelpStore store;
    // The pages cover three cases: a has two closing pairs, b has none, and c has no family. "Fam"
    // and "fam" differ in case alone, to show that they count as one family.
    store.HelpPages = {
        make("a.html", "A", "Fam", "a</body></html>x</BODY></HTML>"),
        make("b.html", "B", "fam", "no end"),
        make("c.html", "C", "", "c</body></html>"),
    };
    // Makes c a member of an overview whose file name equals the family of a and b apart from
    // case. The run then adds that overview as the fourth page.
    store.HelpPages[2].overview_filename = QStringLiteral("FAM");
    store.HelpPages[2].overview_title = QStringLiteral("Over");
    store.CreateOverviewDocs();
    QCOMPARE(store.HelpPages.size(), 4);
    QCOMPARE(store.HelpPages.at(3).filename, QStringLiteral("FAM"));
    // The family "Fam" equals the overview file handled first, so it gets no footer.
    QCOMPARE(store.HelpPages.at(0).html_source, QStringLiteral("a</body></html>x</BODY></HTML>"));
    QCOMPARE(store.HelpPages.at(1).html_source, QStringLiteral("no end"));

    // Undoes the first run by taking away the membership and the generated page. The name FAM is
    // then no longer an overview file, so the second run gives the family its footer.
    store.HelpPages[2].overview_filename.clear();
    store.HelpPages.removeLast();
    store.CreateOverviewDocs();
    QCOMPARE(store.HelpPages.size(), 3);
    const QString a = store.HelpPages.at(0).html_source;
    // The footer goes in before the first closing pair, and what follows stays as it was: "a", the
    // footer, "</body></html>", "x", then the upper-case pair.
    QVERIFY(a.startsWith(QLatin1String("a<font size=\"2\"")));
    QVERIFY(a.endsWith(QLatin1String("</font></body></html>x</BODY></HTML>")));
    QCOMPARE(linksOf(a), (QStringList { "a.html", "b.html" }));
    // With no closing tags there is no place for a footer, so b is unchanged, though a's footer
    // still links to it.
    QCOMPARE(store.HelpPages.at(1).html_source, QStringLiteral("no end"));
}

void TestHelpPages::recordsNeedSourceAndName()
{
    HelpStore store;
    // An OVERVIEW_MEMBER value without a bar counts wholly as the title, which leaves the overview
    // file name empty, so the page joins no overview.
    const QString named = pageWithHead(QStringLiteral("<meta name=\"FILENAME\" content=\"x.html\">\v<meta "
                                                      "name=\"OVERVIEW_MEMBER\" content=\"Only a title\">"));
    // Three records go in: a named page, a page without FILENAME, and the empty piece after the
    // last separator. Just the first is kept.
    store.OpenEvent(named + QChar(13) + pageWithHead(QStringLiteral("<title>no name</title>")) + QChar(13));
    QCOMPARE(store.HelpPages.size(), 1);
    QCOMPARE(store.HelpPages.at(0).overview_title, QStringLiteral("Only a title"));
    QVERIFY(store.HelpPages.at(0).overview_filename.isEmpty());
}

// Runs without a GUI application, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
