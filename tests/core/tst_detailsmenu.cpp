/*
 * Checks the context menu of the note and to-do lists as plain data, without showing a menu. Each
 * case describes a right click in a Click value, has the entries built from it and compares their
 * texts and enabled states, or looks inside a submenu. The entries are then mapped back to
 * commands through commandOf(), which has to recognise row commands and give nothing for
 * bookmarks, keywords, history and the to-do's own text. The small builders at the top start from
 * a valid click, so a case states just what differs.
 */
#include "core/browser/DetailsMenuContent.h"

#include <QTest>

using Click = DetailsMenuContent::Click;
using Command = DetailsMenuContent::Command;
using List = DetailsMenuContent::List;
// Needed to carry a Click through QVariant, which is how QTest stores a data column and QFETCH
// reads it back.
Q_DECLARE_METATYPE(DetailsMenuContent::Click)

namespace {

// The top level's texts, " [off]" after one that cannot be chosen.
QStringList outline(const std::vector<SearchMenuEntry>& entries)
{
    QStringList lines;
    for (const SearchMenuEntry& entry : entries) {
        // A separator has to arrive enabled and with the text "-" to match the expected lists.
        lines.append(entry.enabled ? entry.Text : entry.Text + QStringLiteral(" [off]"));
    }
    return lines;
}

// Searches one level only and returns the first match, or null when there is none. The pointer
// leads into the given vector, so that vector must outlive it.
const SearchMenuEntry* find(const std::vector<SearchMenuEntry>& entries, const QString& text)
{
    for (const SearchMenuEntry& entry : entries) {
        // Separators carry a text too, so they are skipped and cannot be taken for an entry.
        if (!entry.separator && entry.Text == text) {
            return &entry;
        }
    }
    return nullptr;
}

// One row of a note selected, the preview showing it, the index loaded.
Click noteRow(int selected = 1)
{
    Click click;
    click.selectedRows = selected;
    click.rowPath = QStringLiteral("Work:Plans.Quillmo");
    click.noteShown = true;
    // Given out of alphabetical order on purpose: ownActionsAreNoRowCommands() expects "apple"
    // first in the submenu.
    click.sources.keywords = { QStringLiteral("Closed"), QStringLiteral("apple") };
    return click;
}

// Builds on noteRow(), so a to-do click also has a selected row and a shown note.
Click toDoRow(List list, const QString& text = QStringLiteral("call Bob"))
{
    Click click = noteRow();
    click.list = list;
    // The details table shows to-dos only in its to-do view, whereas the to-do list box needs no
    // such mark.
    click.toDoView = list == List::DetailsTable;
    click.toDoText = text;
    click.priorityCell = QStringLiteral("••");
    return click;
}

// Takes the click by value and returns the changed copy, so a builder's result can be varied
// inside one data row.
template <typename Change> Click with(Click click, Change change)
{
    change(click);
    return click;
}

} // namespace

class TestDetailsMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menus_data();
    void menus();
    void priority_data();
    void priority();
    void wrap_data();
    void wrap();
    void ownActionsAreNoRowCommands();
};

void TestDetailsMenu::menus_data()
{
    QTest::addColumn<Click>("click");
    QTest::addColumn<QStringList>("menu");

    // clang-format off
    QTest::newRow("note row") << noteRow()
        << QStringList{ "Edit Note", "New To-Do...", "-", "Bookmarks", "Keywords", "History", "-",
                        "Sort by Date Created", "Get Info", "Toggle Flag", "Change Status to", "-", "Duplicate",
                        "Print...", "-", "Delete..." };
    // The same to-do gives a longer menu in the details table than in the to-do list box of the
    // next row: the table adds the bookmark, keyword and history submenus, Get Info and Print.
    QTest::newRow("to-do view row") << toDoRow(List::DetailsTable)
        << QStringList{ "Edit Note", "-", "New To-Do...", "Edit To-Do...", "Priority", "Due Date...", "-",
                        "Bookmarks", "Keywords", "History", "-", "Get Info", "Print...", "-", "Delete...", "-",
                        "call Bob [off]" };
    QTest::newRow("to-do list row") << toDoRow(List::ToDoListBox)
        << QStringList{ "Edit Note", "-", "New To-Do...", "Edit To-Do...", "Priority", "Due Date...", "-",
                        "Delete...", "-", "call Bob [off]" };
    // A group heading has no note behind it. The empty path alone must empty the whole menu,
    // although the rest of the click is that of a valid to-do row.
    QTest::newRow("due-date group row") << with(toDoRow(List::DetailsTable), [](Click& c) { c.rowPath.clear(); })
        << QStringList{};
    // More than one row turns the note entries into plurals. Date column 2 also changes the sort
    // entry to the last modified date; noteRow() leaves the column at its default, which offers
    // the creation date.
    QTest::newRow("several notes") << with(noteRow(3), [](Click& c) { c.detailsDateColumn = 2; })
        << QStringList{ "Edit Notes", "New To-Do...", "-", "Bookmarks", "Keywords", "History", "-",
                        "Sort by Last Modified Date", "Get Info", "Toggle Flags", "Change Statuses to", "-",
                        "Duplicate", "Print...", "-", "Delete..." };
    QTest::newRow("several to-dos") << with(toDoRow(List::ToDoListBox), [](Click& c) { c.selectedRows = 2; })
        << QStringList{ "Edit Notes", "-", "New To-Do...", "Edit To-Do...", "Priority", "Due Date...", "-",
                        "Delete...", "-", "call Bob [off]" };
    // While the index loads, the entries that edit, create, flag, duplicate or delete are off, but
    // Get Info, Print and the submenus stay open. Date column 0 gives the same sort entry as
    // column 2.
    QTest::newRow("loading") << with(noteRow(), [](Click& c) { c.loading = true; c.detailsDateColumn = 0; })
        << QStringList{ "Edit Note [off]", "New To-Do... [off]", "-", "Bookmarks", "Keywords", "History", "-",
                        "Sort by Last Modified Date", "Get Info", "Toggle Flag [off]", "Change Status to", "-",
                        "Duplicate [off]", "Print...", "-", "Delete... [off]" };
    // Loading turns off the entries for the note and for a new to-do; editing the existing to-do,
    // its priority and its due date stay available.
    QTest::newRow("loading, to-do list") << with(toDoRow(List::ToDoListBox), [](Click& c) { c.loading = true; })
        << QStringList{ "Edit Note [off]", "-", "New To-Do... [off]", "Edit To-Do...", "Priority", "Due Date...",
                        "-", "Delete... [off]", "-", "call Bob [off]" };
    // The other way round from loading: the note's own entries stay on, and the three that change
    // this to-do are off.
    QTest::newRow("note open elsewhere") << with(toDoRow(List::ToDoListBox), [](Click& c) { c.noteOpenElsewhere = true; })
        << QStringList{ "Edit Note", "-", "New To-Do...", "Edit To-Do... [off]", "Priority [off]",
                        "Due Date... [off]", "-", "Delete...", "-", "call Bob [off]" };
    // Compare with the plain note row: New To-Do is the one entry that differs.
    QTest::newRow("shown note in a window") << with(noteRow(), [](Click& c) { c.shownNoteInWindow = true; })
        << QStringList{ "Edit Note", "New To-Do... [off]", "-", "Bookmarks", "Keywords", "History", "-",
                        "Sort by Date Created", "Get Info", "Toggle Flag", "Change Status to", "-", "Duplicate",
                        "Print...", "-", "Delete..." };
    // Zero rows take the plural texts, as several rows do, and New To-Do with the separator after
    // it is left out.
    QTest::newRow("nothing selected") << noteRow(0)
        << QStringList{ "Edit Notes", "Bookmarks", "Keywords", "History", "-", "Sort by Date Created", "Get Info",
                        "Toggle Flags", "Change Statuses to", "-", "Duplicate", "Print...", "-", "Delete..." };
    // clang-format on
}

void TestDetailsMenu::menus()
{
    QFETCH(Click, click);
    QFETCH(QStringList, menu);

    const std::vector<SearchMenuEntry> entries = DetailsMenuContent::HandleCMMenuItems(click);
    QCOMPARE(outline(entries), menu);
    // Every entry of the lists' own commands can be told apart by its tag alone.
    for (const SearchMenuEntry& entry : entries) {
        // Submenu heads and disabled entries are exempt. The greyed lines with the to-do's text,
        // for instance, must have no command, as wrap() checks.
        if (!entry.separator && !entry.isSubmenu() && entry.enabled) {
            QVERIFY2(DetailsMenuContent::commandOf(entry).has_value(), qPrintable(entry.Text));
        }
    }
}

void TestDetailsMenu::priority_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("checked");

    QTest::newRow("dash") << "-"
                          << "None";
    QTest::newRow("empty") << ""
                           << "None";
    QTest::newRow("medium") << "••"
                            << "Medium";
    QTest::newRow("high") << "•••"
                          << "High";
    // Four bullets match no level, so nothing is checked and the marked text stays empty; this
    // must not fall back to None or High.
    QTest::newRow("too many") << "••••"
                              << "";
}

void TestDetailsMenu::priority()
{
    QFETCH(QString, cell);
    QFETCH(QString, checked);

    const auto entries = DetailsMenuContent::HandleCMMenuItems(
        with(toDoRow(List::DetailsTable), [&](Click& c) { c.priorityCell = cell; }));
    const SearchMenuEntry* priority = find(entries, QStringLiteral("Priority"));
    QVERIFY(priority);
    QStringList texts;
    QString marked;
    // The level texts are gathered along with the checked one, because all four levels must be
    // offered in this order whatever the cell holds.
    for (const SearchMenuEntry& level : priority->submenu) {
        texts.append(level.Text);
        if (level.checked) {
            marked = level.Text;
        }
    }
    QCOMPARE(texts, QStringList({ "None", "Low", "Medium", "High" }));
    QCOMPARE(marked, checked);
}

void TestDetailsMenu::wrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // clang-format off
    QTest::newRow("10, 9 and 2 letters") << "abcdefghij klmnopqrs tu" << QStringList{ "abcdefghij klmnopqrs", "tu" };
    // A line is closed at the first blank once it holds 20 characters, not before a word that
    // would pass 20. "abcd efg hijk lmnop" has 19, so "qrs" still joins it and makes 23; the 20 of
    // "abcdefghij klmnopqrs" in the row above close the line before "tu".
    QTest::newRow("eight words")         << "abcd efg hijk lmnop qrs tuv wxyzabc defgh"
                                         << QStringList{ "abcd efg hijk lmnop qrs", "tuv wxyzabc defgh" };
    // A word is never split: these 30 letters have no blank to break at.
    QTest::newRow("one long word")       << "abcdefghijklmnopqrstuvwxyzabcd" << QStringList{ "abcdefghijklmnopqrstuvwxyzabcd" };
    QTest::newRow("double blank kept")   << "call  Bob" << QStringList{ "call  Bob" };
    // Three emoji, a blank and 15 letters are 19 characters, so "xyz" still fits on the line.
    // Counted in QString's 16-bit units they would be 22, and the line would break too early.
    QTest::newRow("characters counted")  << QString::fromUtf8("\U0001F600\U0001F600\U0001F600 abcdefghijklmno xyz")
                                         << QStringList{ QString::fromUtf8("\U0001F600\U0001F600\U0001F600 abcdefghijklmno xyz") };
    QTest::newRow("trailing blank")      << "call " << QStringList{ "call " };
    // The line is full at 20 letters, so the blank is used up by the break and leaves no empty
    // second line. In the short text of the row above the blank is kept.
    QTest::newRow("blank after a line")  << "abcdefghijklmnopqrst " << QStringList{ "abcdefghijklmnopqrst" };
    // clang-format on
}

void TestDetailsMenu::wrap()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    QCOMPARE(DetailsMenuContent::wrapToDoText(text), lines);
    // The lines close the to-do menu, after a separator, never to be chosen.
    const auto entries
        = DetailsMenuContent::HandleCMMenuItems(with(toDoRow(List::ToDoListBox), [&](Click& c) { c.toDoText = text; }));
    // Strictly more entries than lines, so the separator looked up at the end has a valid index.
    QVERIFY(entries.size() > size_t(lines.size()));
    const auto tail = std::vector<SearchMenuEntry>(entries.end() - lines.size(), entries.end());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(tail.at(i).Text, lines.at(i));
        QVERIFY(!tail.at(i).enabled);
        QVERIFY(!DetailsMenuContent::commandOf(tail.at(i)));
    }
    // For "call Bob" in the to-do list the menu has 10 entries and one text line, so the separator
    // is at 10 - 1 - 1 = 8.
    QVERIFY(entries.at(entries.size() - lines.size() - 1).separator);
}

// Bookmarks, keywords and history entries run their own action only: none of
// them is taken for a row command, not even a keyword named like a status.
void TestDetailsMenu::ownActionsAreNoRowCommands()
{
    Click click = noteRow();
    // The bookmark and the history entry borrow the texts of row commands, so matching by text
    // would wrongly find a command for them.
    click.sources.bookmarks = { SearchMenuEntry::item(QStringLiteral("Duplicate"), QStringLiteral("bookmark:0")) };
    click.sources.history = { SearchMenuEntry::item(QStringLiteral("Print..."), QStringLiteral("history")) };
    const auto entries = DetailsMenuContent::HandleCMMenuItems(click);

    const SearchMenuEntry* keywords = find(entries, QStringLiteral("Keywords"));
    QVERIFY(keywords);
    QCOMPARE(keywords->submenu.size(), size_t(2));
    // A sort by character code would put "Closed" first, because capitals come before small
    // letters.
    QCOMPARE(keywords->submenu.at(0).Text, QStringLiteral("apple"));
    const SearchMenuEntry* closedKeyword = find(keywords->submenu, QStringLiteral("Closed"));
    QVERIFY(closedKeyword);
    QCOMPARE(closedKeyword->Tag, SearchFieldMenuContent::KeywordTag);
    QVERIFY(!DetailsMenuContent::commandOf(*closedKeyword));
    for (const char* submenu : { "Bookmarks", "History" }) {
        const SearchMenuEntry* menu = find(entries, QLatin1String(submenu));
        QVERIFY(menu);
        for (const SearchMenuEntry& entry : menu->submenu) {
            QVERIFY2(!DetailsMenuContent::commandOf(entry), qPrintable(entry.Text));
        }
    }

    const SearchMenuEntry* statuses = find(entries, QStringLiteral("Change Status to"));
    QVERIFY(statuses);
    const SearchMenuEntry* closedStatus = find(statuses->submenu, QStringLiteral("Closed"));
    QVERIFY(closedStatus);
    // The same text as the keyword above, yet this one is a command: the tag decides, not the
    // text.
    QCOMPARE(DetailsMenuContent::commandOf(*closedStatus), std::optional<Command>(Command::StatusClosed));
    // find() does not enter submenus, so this is the row command and not the bookmark of the same
    // name.
    QCOMPARE(DetailsMenuContent::commandOf(*find(entries, QStringLiteral("Duplicate"))),
             std::optional<Command>(Command::Duplicate));
}

QTEST_GUILESS_MAIN(TestDetailsMenu)
#include "tst_detailsmenu.moc"
