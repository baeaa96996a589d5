/*
 * Checks how the search field's menu and the bookmarks menu are built, and what choosing an entry
 * leads to. The builder turns a set of sources into a tree of entries, which the tests flatten
 * into indented lines to compare order, nesting, tags and disabled entries at once. For a choice,
 * an entry is looked up by its texts and handed, with the text in the field, to the function that
 * answers with an action and a new search text. The tag links both halves: the builder sets it and
 * the choice depends on it.
 */
#include "core/browser/SearchFieldMenuChoice.h"
#include "core/browser/SearchFieldMenuContent.h"
#include "core/browser/SearchMenuEntry.h"

#include <QTest>

namespace {

using Action = SearchFieldMenuChoice::Action;

// One line per entry, submenu entries indented: "text" plus " [off]" when it
// cannot be chosen and " <tag>" when it has one; separators read "-".
QStringList outline(const std::vector<SearchMenuEntry>& entries, const QString& indent = QString())
{
    QStringList lines;
    for (const SearchMenuEntry& entry : entries) {
        QString line = indent + entry.Text;
        if (!entry.enabled) {
            line += QStringLiteral(" [off]");
        }
        if (!entry.Tag.isEmpty()) {
            line += QStringLiteral(" <") + entry.Tag + QLatin1Char('>');
        }
        lines.append(line);
        // A submenu's lines directly follow their parent, two blanks deeper for each level; an
        // entry without a submenu adds nothing, which ends the recursion.
        lines += outline(entry.submenu, indent + QStringLiteral("  "));
    }
    return lines;
}

// The scope entries that open the search field's menu, in their fixed order. They are the same
// whatever the sources hold, so the data rows list only what follows them.
QStringList scopeLines()
{
    QStringList lines;
    for (const char* word :
         { "title", "category", "notes", "note", "att", "attachments", "todos", "keyword", "encrypted" }) {
        lines.append(QStringLiteral("kind:%1 <suffix>").arg(QLatin1String(word)));
    }
    return lines;
}

// The entry at a path of texts ("Keywords/Fruit"); its Tag reads "missing" when
// there is none.
SearchMenuEntry find(const std::vector<SearchMenuEntry>& entries, const QString& path)
{
    // "Keywords/Fruit" splits into "Keywords" and "Fruit"; with no slash the rest is empty and the
    // search ends at this level. An entry whose own text contains a slash cannot be reached.
    const QString first = path.section(QLatin1Char('/'), 0, 0);
    const QString rest = path.section(QLatin1Char('/'), 1);
    for (const SearchMenuEntry& entry : entries) {
        // Separators are passed over, so the text "-" can only find a recent search of that name.
        // The first match decides; a later entry with the same text is not tried.
        if (!entry.separator && entry.Text == first) {
            return rest.isEmpty() ? entry : find(entry.submenu, rest);
        }
    }
    return SearchMenuEntry::item(path, QStringLiteral("missing"));
}

} // namespace

class TestSearchFieldMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void content_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("expected"); // after the scope entries
        // The two commands are off because content() does not set bookmarkCommands;
        // bookmarksMenu() covers the case where they can be chosen.
        const QStringList bookmarks = { "Bookmarks",
                                        "  Add Bookmark... [off] <add-bookmark>",
                                        "  Edit Bookmarks... [off] <edit-bookmarks>",
                                        "  -",
                                        "  No Bookmarks [off]" };
        const QStringList noKeywords = { "Keywords", "  No Keywords [off]" };
        const QStringList noHistory = { "History", "  No History [off]" };
        QTest::newRow("nothing to list") << QStringList() << QStringList()
                                         << QStringList { "-" } + bookmarks + noKeywords + noHistory
                + QStringList { "-", "No Recent Searches [off]" };
        // A plain comparison by character code would put "Zebra" first, since capitals come before
        // small letters.
        QTest::newRow("keywords sorted, letter case ignored")
            << QStringList { "pear", "Zebra", "apple" } << QStringList()
            << QStringList { "-" } + bookmarks
                + QStringList { "Keywords",
                                "  apple <kind:keyword>",
                                "  pear <kind:keyword>",
                                "  Zebra <kind:keyword>" }
                + noHistory + QStringList { "-", "No Recent Searches [off]" };
        // A search for "-" is an entry like any other, not a separator.
        QTest::newRow("recent searches newest first, then Clear")
            << QStringList() << QStringList { "plum kind:title", "salt & pepper", "-" }
            << QStringList { "-" } + bookmarks + noKeywords + noHistory
                + QStringList {
                      "-", "plum kind:title <searchstring>", "salt & pepper <searchstring>", "- <searchstring>",
                      "-", "Clear Recent Searches <clear>"
                  };
    }
    void content()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QStringList, recent);
        QFETCH(QStringList, expected);
        SearchFieldMenuContent::Sources sources;
        sources.keywords = keywords;
        sources.recentSearches = recent;
        const std::vector<SearchMenuEntry> menu = SearchFieldMenuContent::BuildCMForSearchField(sources);
        QCOMPARE(outline(menu), scopeLines() + expected);
        // The one "-" that is a search is no separator.
        int separators = 0;
        // Counts the top level only; the separator inside the Bookmarks submenu is not included.
        for (const SearchMenuEntry& entry : menu) {
            separators += entry.separator ? 1 : 0;
        }
        // One separator follows the scope entries and one comes before the recent searches or
        // their placeholder. With recent searches, a third stands before the Clear entry.
        QCOMPARE(separators, recent.isEmpty() ? 2 : 3);
    }

    void choice_data()
    {
        QTest::addColumn<QString>("entry"); // path of texts in the menu
        QTest::addColumn<QString>("field");
        // The action travels as an int, which Qt Test can store and print without the enum being
        // registered.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("empty field, title scope") << "kind:title" << "" << int(Action::SetText) << "kind:title";
        QTest::newRow("no scope yet: text as typed") << "kind:note" << "Apple Pie" << int(Action::SetText) << "Apple Pie kind:note";
        // "kind:title" is taken out, the remaining "Apple Pie" is lower-cased and the chosen scope
        // is put at the end. In the row above, with no scope in the field, the typed capitals
        // stay.
        QTest::newRow("scope replaced, terms lower-cased") << "kind:notes" << "Apple Pie kind:title" << int(Action::SetText) << "apple pie kind:notes";
        QTest::newRow("lone scope word") << "kind:todos" << "kind:att" << int(Action::SetText) << "kind:todos";
        QTest::newRow("never two scope words") << "kind:keyword" << "plum kind:title kind:note" << int(Action::SetText) << "plum kind:keyword";
        QTest::newRow("phrase keeps its quotes") << "kind:notes" << "\"apple pie\" kind:title" << int(Action::SetText) << "\"apple pie\" kind:notes";
        QTest::newRow("exact-phrase mark kept") << "kind:notes" << "=Apple pie kind:title" << int(Action::SetText) << "=apple pie kind:notes";
        // In the rows that run a search, the "pear" in the field plays no part: the text comes
        // from the entry alone.
        QTest::newRow("recent search runs whole") << "plum kind:title" << "pear" << int(Action::RunSearch) << "plum kind:title";
        QTest::newRow("keyword searches keywords") << "Keywords/Fruit & Veg" << "pear" << int(Action::RunSearch) << "Fruit & Veg kind:keyword";
        QTest::newRow("clear") << "Clear Recent Searches" << "pear" << int(Action::ClearRecentSearches) << "";
        QTest::newRow("bookmark command is no search") << "Bookmarks/Add Bookmark..." << "pear" << int(Action::Nothing) << "";
        QTest::newRow("placeholder") << "History/No History" << "pear" << int(Action::Nothing) << "";
        QTest::newRow("submenu itself") << "Keywords" << "pear" << int(Action::Nothing) << "";
        // clang-format on
    }
    void choice()
    {
        QFETCH(QString, entry);
        QFETCH(QString, field);
        QFETCH(int, action);
        QFETCH(QString, text);
        SearchFieldMenuContent::Sources sources;
        // The sources must contain the entries that the data rows name, or the lookup below finds
        // nothing.
        sources.keywords = QStringList { "Fruit & Veg" };
        sources.recentSearches = QStringList { "plum kind:title" };
        const SearchMenuEntry chosen = find(SearchFieldMenuContent::BuildCMForSearchField(sources), entry);
        QVERIFY2(chosen.Tag != QLatin1String("missing"), qPrintable(entry));
        const SearchFieldMenuChoice result = SearchFieldMenuChoice::of(chosen, field);
        QCOMPARE(int(result.action), action);
        QCOMPARE(result.text, text);
    }

    void keywordKeepsTheCaretAfterIt()
    {
        SearchMenuEntry entry;
        // Only Name is set, not Text, so the keyword must be read from Name; the blanks around it
        // are trimmed.
        entry.Name = QStringLiteral("  Travel ");
        entry.Tag = SearchFieldMenuContent::KeywordTag;
        const SearchFieldMenuChoice result = SearchFieldMenuChoice::of(entry, QStringLiteral("pear"));
        QCOMPARE(result.text, QStringLiteral("Travel kind:keyword"));
        // "Travel" has 6 characters, so the caret stands right behind the keyword and before the
        // scope word.
        QCOMPARE(result.caret, 6);
    }

    // The lists' bookmarks menu, and the search field's Bookmarks submenu
    // (bookmarks only): the commands can be chosen also with no bookmark.
    void bookmarksMenu_data()
    {
        QTest::addColumn<bool>("bookmarksOnly");
        QTest::addColumn<QStringList>("bookmarks");
        QTest::addColumn<QStringList>("expected");
        const QStringList commands = { "Add Bookmark... <add-bookmark>", "Edit Bookmarks... <edit-bookmarks>" };
        const QStringList submenus = { "Keywords", "  pear <kind:keyword>", "History", "  No History [off]" };
        // "Zeta" stays ahead of "Alpha": bookmarks keep the order of their list, unlike keywords,
        // which are sorted.
        QTest::newRow("bookmarks only, two in list order")
            << true << QStringList { "Zeta", "Alpha" }
            << commands + QStringList { "-", "Zeta <bookmark>", "Alpha <bookmark>" };
        QTest::newRow("keywords and history before the separator")
            << false << QStringList { "Zeta" } << commands + submenus + QStringList { "-", "Zeta <bookmark>" };
        QTest::newRow("no bookmarks") << false << QStringList()
                                      << commands + submenus + QStringList { "-", "No Bookmarks [off]" };
    }
    void bookmarksMenu()
    {
        QFETCH(bool, bookmarksOnly);
        QFETCH(QStringList, bookmarks);
        QFETCH(QStringList, expected);
        SearchFieldMenuContent::Sources sources;
        // Set for the bookmarks-only row as well, whose expected lines lack it: the flag has to
        // leave the submenus out even when they have contents.
        sources.keywords = QStringList { "pear" };
        // Turns the two commands on, whether or not there are bookmarks; the placeholder for an
        // empty list stays off.
        sources.bookmarkCommands = true;
        for (const QString& name : bookmarks) {
            sources.bookmarks.push_back(SearchMenuEntry::item(name, QStringLiteral("bookmark")));
        }
        QCOMPARE(outline(SearchFieldMenuContent::BuildCMForBookmarks(sources, bookmarksOnly)), expected);
    }

    // An entry that is neither scope, clear, recent search nor keyword (a
    // bookmark or history step) carries out its own command.
    void otherTagsAreNoSearch()
    {
        const SearchMenuEntry step = SearchMenuEntry::item(QStringLiteral("Home - Tart"), QStringLiteral("history"));
        QCOMPARE(int(SearchFieldMenuChoice::of(step, QStringLiteral("pear")).action), int(Action::Nothing));
    }
};

// The menus are plain trees of entries, so no widgets and no display are needed to test them.
QTEST_GUILESS_MAIN(TestSearchFieldMenu)
#include "tst_searchfieldmenu.moc"
