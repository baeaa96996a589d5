/*
 * Tests the menu behind the drop-down glyph of the search field: what it lists, and what choosing
 * an entry does to the field, the recent searches and the search timer. A test builds a fixture,
 * may type text and fill the recent searches, and then opens the menu, in most cases with a real
 * click on the strip. Helpers flatten the menu into lines to compare, or find an entry by its
 * texts and trigger it. Searches don't wait for the clock: typing stops the timer, so a timer
 * found running later was started by the menu choice, and the test fires it by hand.
 */
#include "core/app/ScopedFlag.h"
#include "core/browser/DetailsColumn.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/SearchFieldMenu.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/BrowserClicks.h"
#include "support/BrowserPaneFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

namespace {

using BrowserClicks::rowsOf;

// The browser fixture with the real strip, the window shown, and one more
// note that carries the keyword "Fruit & Veg".
struct MenuFixture : BrowserPaneFixture
{
    // These initialisers run after the base fixture is built, so the main window already exists.
    // The three lookups go by object name and give null if a name changes.
    QuillmarControls* strip = main->controls().TopControls;
    QLineEdit* field = main->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    QTimer* timer = main->findChild<QTimer*>(QStringLiteral("SearchTimer"));
    QTreeView* details = main->findChild<QTreeView*>(QStringLiteral("DetailsTable"));

    MenuFixture()
    {
        app.DefaultAlwaysSearchAllStatuses = true;
        app.DefaultSearchCatAndTitle = false;
        NoteItem basket = IndexTestNotes::note(
            0, QStringLiteral("Home"), QStringLiteral("Market"), QStringLiteral(":Home:Market:basket.Quillmo"));
        basket.DisplayName = QStringLiteral("Basket");
        basket.Keyword = QStringLiteral("Fruit & Veg");
        // The note goes both to disk and into the index. Its keyword holds an ampersand so that
        // the menu's escaping is tested too.
        write(native(basket.Path), NoteFileWriter::document(basket, {}));
        QString error;
        QVERIFY2(index.IndexNote(basket, &error), qPrintable(error));
        pane()->setStrip(strip);
        strip->SetStatusSliderState(true);
        main->resize(792, 503);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get())) {
            qWarning("window not exposed");
        }
        // Laid out as at opening, so the strip has its full width.
        main->frame().ResizeWindowItems(0, QString());
        // Drawn after the layout, because openMenu() clicks where the strip says the glyph was
        // drawn.
        strip->DrawSearchField();
        pane()->PopulateInitialState(true);
    }

    // A reference to the window's own state, so a test can set the recent searches through it
    // before it opens the menu.
    MainWindowState& state() const { return main->state(); }
    QStringList notesShown() const { return rowsOf(details, DetailsColumn::Note); }

    // A press on the drop-down glyph, as the user makes it.
    QMenu* openMenu()
    {
        const QRect glyph = strip->elementRect(QuillmarControls::Element::SearchFieldMenu);
        if (!glyph.isValid()) {
            qWarning("no drop-down glyph drawn");
            return nullptr;
        }
        // The code after the click needs the menu still open, so the click must return without
        // waiting for a choice.
        QTest::mouseClick(strip, Qt::LeftButton, {}, glyph.center());
        QMenu* menu = main->searchPart()->fieldMenu().menu();
        if (menu && !QTest::qWaitForWindowExposed(menu)) {
            qWarning("menu not shown");
        }
        return menu;
    }
    // Text the user typed, so that its changes count.
    void type(const QString& text)
    {
        field->setFocus();
        // Real key events, since setting the text from code would not count as typing. An empty
        // text sends no key at all.
        QTest::keyClicks(field, text);
        // Stops the search that the typing scheduled, so that it can't run in the middle of a test
        // or be taken for one the menu started.
        timer->stop();
    }
    void fireTimer()
    {
        // Fails unless a search was really scheduled; the signal is then raised directly instead
        // of waiting for the interval, and the stop keeps it from coming a second time.
        QVERIFY(timer->isActive());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        timer->stop();
    }
};

QString shownText(const QAction* action)
{
    // In action texts a doubled ampersand stands for a plain one, a single one marks the shortcut
    // letter: "Fruit && Veg" is shown as "Fruit & Veg".
    return QString(action->text()).replace(QLatin1String("&&"), QLatin1String("&"));
}

// The entry at a path of texts ("Keywords/Fruit & Veg"), or null.
QAction* entry(QMenu* menu, const QString& path)
{
    // "Keywords/Fruit & Veg" splits into "Keywords" and "Fruit & Veg"; the second part is then
    // looked up in the submenu. Without a slash the rest is empty and the entry itself is
    // returned. A text that holds a slash can't be reached this way.
    const QString first = path.section(QLatin1Char('/'), 0, 0);
    const QString rest = path.section(QLatin1Char('/'), 1);
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && shownText(action) == first) {
            if (rest.isEmpty()) {
                return action;
            }
            // The first entry with a matching text decides: if it has no submenu the answer is
            // null, and later entries are not tried.
            return action->menu() ? entry(action->menu(), rest) : nullptr;
        }
    }
    return nullptr;
}

// The menu as lines: texts, " [off]" for a disabled entry, submenus indented.
QStringList outline(QMenu* menu, const QString& indent = QString())
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        lines.append(indent + (action->isSeparator() ? QStringLiteral("-") : shownText(action))
                     + (action->isEnabled() ? QString() : QStringLiteral(" [off]")));
        if (action->menu()) {
            // Each level adds two spaces, so a keyword appears as "  Fruit & Veg" right under
            // "Keywords".
            lines += outline(action->menu(), indent + QStringLiteral("  "));
        }
    }
    return lines;
}

// Chooses an enabled entry as a click on it would.
void choose(QMenu* menu, const QString& path)
{
    QAction* action = entry(menu, path);
    QVERIFY2(action, qPrintable(path));
    QVERIFY2(action->isEnabled(), qPrintable(path));
    action->trigger();
    // Triggering an action doesn't hide its menu, as a click would, so it is closed here.
    menu->close();
}

} // namespace

// Each test builds its own fixture, so no field text or recent search passes from one to the next.
class TestSearchMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyMenu();
    void listsKeywordsAndRecentSearches();
    void scopeEntry_data();
    void scopeEntry();
    void clickOnAnEntryChoosesIt();
    void recentSearchRuns();
    void keywordRunsAKeywordSearch();
    void clearingForgetsTheRecentSearches();
    void dismissingChangesNothing();
};

void TestSearchMenu::emptyMenu()
{
    // No keywords, no recent searches, no history, no bookmarks.
    BrowserPaneFixture bare;
    bare.pane()->setStrip(bare.main->controls().TopControls);
    QVERIFY(bare.index.keywordList().isEmpty());
    // Built directly, without a click or a shown window. The plain fixture is used because
    // MenuFixture adds a keyword.
    QMenu* menu = bare.main->searchPart()->fieldMenu().BuildCMForSearchField();
    QCOMPARE(outline(menu),
             QStringList({ "kind:title",
                           "kind:category",
                           "kind:notes",
                           "kind:note",
                           "kind:att",
                           "kind:attachments",
                           "kind:todos",
                           "kind:keyword",
                           "kind:encrypted",
                           "-",
                           "Bookmarks",
                           "  Add Bookmark...",
                           "  Edit Bookmarks...",
                           "  -",
                           "  No Bookmarks [off]",
                           "Keywords",
                           "  No Keywords [off]",
                           "History",
                           "  No History [off]",
                           "-",
                           "No Recent Searches [off]" }));
    QCOMPARE(menu->objectName(), QString("SearchFieldMenu"));
    QCOMPARE(menu->parent(), static_cast<QObject*>(bare.main.get()));
}

void TestSearchMenu::listsKeywordsAndRecentSearches()
{
    MenuFixture f;
    f.state().RecentSearches = QStringList { "plum kind:title", "salt & pepper" };
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    const QStringList lines = outline(menu);
    QCOMPARE(lines.mid(lines.indexOf("Keywords"), 2), QStringList({ "Keywords", "  Fruit & Veg" }));
    // Takes everything after the history block, so this also checks that nothing follows the clear
    // entry.
    QCOMPARE(lines.mid(lines.indexOf("  No History [off]") + 1),
             QStringList({ "-", "plum kind:title", "salt & pepper", "-", "Clear Recent Searches" }));
    menu->close();
}

void TestSearchMenu::scopeEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("empty field") << "" << "kind:title" << "kind:title";
    QTest::newRow("no scope yet: text as typed") << "Apple Pie" << "kind:note" << "Apple Pie kind:note";
    QTest::newRow("scope replaced, terms lower-cased") << "Apple Pie kind:title" << "kind:notes" << "apple pie kind:notes";
    QTest::newRow("lone scope word") << "kind:att" << "kind:todos" << "kind:todos";
    QTest::newRow("phrase keeps its quotes") << "\"apple pie\" kind:title" << "kind:notes" << "\"apple pie\" kind:notes";
    // clang-format on
}

void TestSearchMenu::scopeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, scope);
    QFETCH(QString, expected);
    MenuFixture f;
    f.type(typed);
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    choose(menu, scope);
    QCOMPARE(f.field->text(), expected);
    // The menu starts nothing itself: the field's change event schedules the
    // search, and only once a key went down in the field.
    QCOMPARE(f.timer->isActive(), !typed.isEmpty());
}

void TestSearchMenu::clickOnAnEntryChoosesIt()
{
    MenuFixture f;
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    QAction* action = entry(menu, "kind:todos");
    QVERIFY(action);
    // A real click at the entry's place, where the other tests trigger the action; here the menu
    // has to close by itself.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(f.field->text(), QString("kind:todos"));
}

void TestSearchMenu::recentSearchRuns()
{
    MenuFixture f;
    f.type("tart");
    f.state().RecentSearches = QStringList { "plans", "garden" };
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    choose(menu, "garden");
    QCOMPARE(f.field->text(), QString("garden"));
    QVERIFY(f.strip->GetSearchFieldState());
    QCOMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.field));
    // The cursor stands at the end of "garden", after its six letters, with nothing selected, so
    // further typing adds to the search.
    QCOMPARE(f.field->cursorPosition(), 6);
    QVERIFY(!f.field->hasSelectedText());
    f.fireTimer();
    QCOMPARE(f.notesShown(), QStringList { "Roses" });
    // Running the second recent search again neither moves it to the front nor adds a duplicate.
    QCOMPARE(f.state().RecentSearches, QStringList({ "plans", "garden" }));
}

void TestSearchMenu::keywordRunsAKeywordSearch()
{
    MenuFixture f;
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    choose(menu, "Keywords/Fruit & Veg");
    QCOMPARE(f.field->text(), QString("Fruit & Veg kind:keyword"));
    QCOMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.field));
    // Ready for a word more before the scope.
    QCOMPARE(f.field->cursorPosition(), int(QString("Fruit & Veg").size()));
    // Nothing was typed in this test, yet the timer must be running: unlike a scope entry, a
    // keyword starts its search without an earlier key press.
    f.fireTimer();
    QCOMPARE(f.notesShown(), QStringList { "Basket" });
}

void TestSearchMenu::clearingForgetsTheRecentSearches()
{
    MenuFixture f;
    f.type("budget");
    f.state().RecentSearches = QStringList { "plans", "garden" };
    f.state().RecentSearchesTemp = QStringLiteral("budget");
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    choose(menu, "Clear Recent Searches");
    QVERIFY(f.state().RecentSearches.isEmpty());
    QVERIFY(f.state().RecentSearchesTemp.isEmpty());
    QCOMPARE(f.field->text(), QString("budget"));
    // The field text stays as it was, so no search is scheduled.
    QVERIFY(!f.timer->isActive());

    // The second opening must show the cleared list, so the entries can't be kept from the first.
    menu = f.openMenu();
    QVERIFY(menu);
    const QStringList lines = outline(menu);
    QCOMPARE(lines.last(), QString("No Recent Searches [off]"));
    QVERIFY(!lines.contains("Clear Recent Searches"));
    menu->close();
}

void TestSearchMenu::dismissingChangesNothing()
{
    MenuFixture f;
    f.type("plans");
    f.state().RecentSearches = QStringList { "garden" };
    QMenu* menu = f.openMenu();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(f.field->text(), QString("plans"));
    QCOMPARE(f.state().RecentSearches, QStringList { "garden" });
    QVERIFY(!f.timer->isActive());
}

// The test class is declared in this source file, so the moc output has to be included below it.
QTEST_MAIN(TestSearchMenu)
#include "tst_searchmenu.moc"
