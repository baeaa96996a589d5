#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListFiller.h"
#include "core/preview/PreviewToDoDetails.h"
#include "core/preview/PreviewToDoLook.h"
#include "core/ui/controls/SearchString.h"

#include <QTest>

#include <optional>

// Both types are used as column types in the test tables, and QVariant has to know them before
// addColumn and QFETCH use them. The macro has to stand at global scope.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(WindowThemeObject)

namespace {

QStringList row(const QString& text,
                bool done,
                const QString& priority = QStringLiteral("-"),
                const QString& due = QString(),
                const QString& completed = QString())
{
    // All cells exist from the start, so a column not set below is present but empty. That differs
    // from the "short row" case, where the list itself ends early.
    QStringList cells(ToDoListCell::kCount, QString());
    cells[ToDoListCell::Text] = text;
    // The done state is stored as a word, not as a bool, which is why the reader's handling of
    // upper and lower case needs a case of its own.
    cells[ToDoListCell::Done] = done ? QStringLiteral("true") : QStringLiteral("false");
    cells[ToDoListCell::Priority] = priority;
    cells[ToDoListCell::DueDate] = due;
    cells[ToDoListCell::Completed] = completed;
    return cells;
}

// Only the text varies; the to-dos are open, with priority "-" and no dates. Order is kept, so an
// index into texts is also the row number the tests expect.
QList<QStringList> rowsOf(const QStringList& texts)
{
    QList<QStringList> rows;
    for (const QString& text : texts) {
        rows.append(row(text, false));
    }
    return rows;
}

WindowThemeObject builtIn(const QString& name)
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    // The theme is copied out before the local settings go. The result of GetTheme is dereferenced
    // at once, so name has to be one that SetDefaultThemes puts in.
    return *WindowThemeObject::GetTheme(settings, name);
}

// A user theme with its own colour for every role the list paints, stripes on.
WindowThemeObject userTheme()
{
    // Each role gets a different grey, so a look that takes the wrong role shows up as a wrong
    // number: 3 is the focused selection, 4 the unfocused one, 2 a search match.
    WindowThemeObject theme;
    theme.Name = QStringLiteral("Mine");
    theme.ToDoTableBackColor = QColor(1, 1, 1);
    theme.SearchHiliteColor = QColor(2, 2, 2);
    theme.WindowHiliteColorInFocus = QColor(3, 3, 3);
    theme.WindowHiliteColorNotInFocus = QColor(4, 4, 4);
    // On, so that the tests of selected rows also prove that a selection overrides the stripes.
    theme.ToDoAltBackColor = true;
    return theme;
}

} // namespace

class TestPreviewToDos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs a slot with the _data slot of the same name and runs it once for each row of
    // that table.
    void detailsLines_data();
    void detailsLines();
    void firstSelection_data();
    void firstSelection();
    void rowsWithText();
    void showOpenOnly_data();
    void showOpenOnly();
    void builtInRows_data();
    void builtInRows();
    void selectedRows_data();
    void selectedRows();
    void searchHits_data();
    void searchHits();
};

void TestPreviewToDos::detailsLines_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    QTest::newRow("open, every field") << row("Buy seeds", false, "••", "3/7/2027")
        << QStringList { "Buy seeds", "Status: Open", "Priority: ••", "Due Date: 3/7/2027" };
    // A completion date counts only while the to-do is done: 1/2/2027 is left out here and the
    // status is plain "Open". An empty due date still keeps its line, with the label and its
    // trailing blank.
    QTest::newRow("open with a completion date left over") << row("Water", false, "-", "", "1/2/2027")
        << QStringList { "Water", "Status: Open", "Priority: -", "Due Date: " };
    // Without a completion date the status ends after "Completed"; the " on ..." part appears only
    // when there is a date to show.
    QTest::newRow("done, no completion date") << row("Dig", true, "•••")
        << QStringList { "Dig", "Status: Completed", "Priority: •••", "Due Date: " };
    QTest::newRow("done on a date") << row("Rake", true, "•", "12/25/2026", "12/24/2026")
        << QStringList { "Rake", "Status: Completed on 12/24/2026", "Priority: •", "Due Date: 12/25/2026" };
    // row() can only write the word in small letters, so the cell is overwritten in a lambda that
    // is called on the spot.
    QTest::newRow("done in capitals") << [] { QStringList r = row("Hoe", true); r[ToDoListCell::Done] = "TRUE"; return r; }()
        << QStringList { "Hoe", "Status: Completed", "Priority: -", "Due Date: " };
    // Just three cells, with the text last. Cells past the end must read as empty instead of being
    // indexed: the priority comes out blank, not as "-", and the status is "Open".
    QTest::newRow("short row") << QStringList { QString(), QString(), "Only text" }
        << QStringList { "Only text", "Status: Open", "Priority: ", "Due Date: " };
    // clang-format on
}

void TestPreviewToDos::detailsLines()
{
    // The fetched variable hides the helper function row() inside this test.
    QFETCH(QStringList, row);
    QTEST(PreviewToDoDetails::lines(row), "lines");
}

void TestPreviewToDos::firstSelection_data()
{
    QTest::addColumn<QStringList>("texts");
    // An optional, because "not in the to-do view" must differ from "in the view, on a to-do with
    // this text": the first selects row 0, the second looks for the text and may find nothing.
    QTest::addColumn<std::optional<QString>>("toDoViewText");
    QTest::addColumn<int>("selected");
    const std::optional<QString> none;
    // clang-format off
    QTest::newRow("empty list")                 << QStringList {}                    << none                          << -1;
    // With no rows the answer is -1 whether or not a text is given, so the default of row 0
    // applies only to a list that has one.
    QTest::newRow("empty list, to-do view")     << QStringList {}                    << std::optional<QString>("a")   << -1;
    QTest::newRow("outside the to-do view")     << QStringList { "a", "b" }          << none                          << 0;
    QTest::newRow("the view's to-do")           << QStringList { "a", "b", "c" }     << std::optional<QString>("b")   << 1;
    // Text is the only key, so of two equal to-dos the lower row wins: 1, not 2.
    QTest::newRow("first of two alike")         << QStringList { "a", "b", "b" }     << std::optional<QString>("b")   << 1;
    // When the text is not found, nothing is selected; there is no falling back to row 0.
    QTest::newRow("case differs: none")         << QStringList { "a", "B" }          << std::optional<QString>("b")   << -1;
    QTest::newRow("hidden by the filter: none") << QStringList { "a" }               << std::optional<QString>("z")   << -1;
    // The comparison does not trim: "a " in row 0 is passed over and the exact "a" in row 1 is
    // taken.
    QTest::newRow("trailing blank differs")     << QStringList { "a ", "a" }         << std::optional<QString>("a")   << 1;
    // clang-format on
}

void TestPreviewToDos::firstSelection()
{
    QFETCH(QStringList, texts);
    QFETCH(std::optional<QString>, toDoViewText);
    QTEST(PreviewToDoDetails::firstSelection(rowsOf(texts), toDoViewText), "selected");
}

void TestPreviewToDos::rowsWithText()
{
    const QList<QStringList> rows = rowsOf({ "Call", "call", "Call", "" });
    // Returns all matching rows in ascending order, unlike firstSelection, which stops at one.
    // "call" in row 1 is left out because case counts.
    QCOMPARE(PreviewToDoDetails::rowsWithText(rows, QStringLiteral("Call")), QList<int>({ 0, 2 }));
    // An empty text finds just the empty to-do in row 3, not every row. The null QString passed
    // here equals the row's "" under QString's comparison.
    QCOMPARE(PreviewToDoDetails::rowsWithText(rows, QString()), QList<int>({ 3 }));
    // The whole text has to be equal; a beginning is not enough, and no match gives an empty list.
    QCOMPARE(PreviewToDoDetails::rowsWithText(rows, QStringLiteral("Cal")), QList<int>());
}

void TestPreviewToDos::showOpenOnly_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("ticked");
    // clang-format off
    QTest::newRow("show all")              << "Show All To-Dos"                                   << false;
    QTest::newRow("show all, lower case")  << "show all to-dos"                                   << false;
    QTest::newRow("hide completed")        << "Hide All Completed To-Dos"                         << true;
    // Also begins with "Hide" and speaks of completed to-dos, yet the box stays clear and the
    // filter is ShowAll, so the setting cannot be judged by its first words.
    QTest::newRow("hide after a due day")  << "Hide Completed To-Dos with Due Dates after Today"  << false;
    // An empty setting behaves like showing all to-dos.
    QTest::newRow("never set")             << ""                                                  << false;
    // clang-format on
}

void TestPreviewToDos::showOpenOnly()
{
    QFETCH(QString, setting);
    QFETCH(bool, ticked);
    // The box says what the list shows.
    QCOMPARE(ToDoListFiller::showsOpenOnly(setting), ticked);
    QCOMPARE(ToDoListFiller::filterOfSetting(setting),
             ticked ? ToDoListFilter::HideCompleted : ToDoListFilter::ShowAll);
    // What a click stores reads back as the same box and the matching filter.
    const QString stored = ToDoListFiller::settingOf(ticked ? ToDoListFilter::HideCompleted : ToDoListFilter::ShowAll);
    // The stored text is not compared with the original setting, because the round trip keeps only
    // the filter: the due-date setting goes in and the text for ShowAll comes out.
    QCOMPARE(ToDoListFiller::showsOpenOnly(stored), ticked);
    QCOMPARE(ToDoListFiller::filterOfSetting(stored), ticked ? ToDoListFilter::HideCompleted : ToDoListFilter::ShowAll);
}

void TestPreviewToDos::builtInRows_data()
{
    QTest::addColumn<QString>("theme");
    // Rows count from 0, so the even colour belongs to the first row of the list.
    QTest::addColumn<QColor>("even");
    QTest::addColumn<QColor>("odd");
    // clang-format off
    QTest::newRow("standard") << "Built-in Standard" << QColor(0xDF, 0xE5, 0xF1) << QColor(0xFF, 0xFF, 0xFF);
    // The same colour in both columns means that no stripes are visible; only the standard and
    // classic rows of this table alternate.
    QTest::newRow("dark")     << "Built-in Dark"     << QColor(0xDF, 0xE5, 0xF1) << QColor(0xDF, 0xE5, 0xF1);
    QTest::newRow("light")    << "Built-in Light"    << QColor(0xFF, 0xFF, 0xFF) << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("cool")     << "Built-in Cool"     << QColor(0xFE, 0xF9, 0xEA) << QColor(0xFE, 0xF9, 0xEA);
    QTest::newRow("classic")  << "Built-in Classic"  << QColor(0xEC, 0xF0, 0xFF) << QColor(0xFF, 0xFF, 0xFF);
    // clang-format on
}

void TestPreviewToDos::builtInRows()
{
    QFETCH(QString, theme);
    QFETCH(QColor, even);
    QFETCH(QColor, odd);
    const WindowThemeObject look = builtIn(theme);
    // Four rows go through the pattern twice, so a look that treats just the first pair correctly
    // would fail.
    for (int r = 0; r < 4; ++r) {
        // The four values are, in order, row, selected, focused and search match. Focus is on here
        // to show that it does not make an unselected row bold or give it a gradient.
        const PreviewToDoLook plain = PreviewToDoLook::forCell(look, { r, false, true, false });
        QCOMPARE(plain.gradient, false);
        QCOMPARE(plain.fill, r % 2 == 0 ? even : odd);
        QCOMPARE(plain.text, QColor(Qt::black));
        QCOMPARE(plain.bold, false);
        // A match wins over the stripes, on either row.
        QCOMPARE(PreviewToDoLook::forCell(look, { r, false, true, true }).fill, QColor(0x00, 0xCF, 0x00));
    }
}

void TestPreviewToDos::selectedRows_data()
{
    QTest::addColumn<WindowThemeObject>("theme");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("gradient");
    // An invalid QColor() marks the gradient cases, where the fill is not compared.
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("bold");
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A user theme in all but its name. It is expected to get the gradient and white text, so the
    // name's beginning alone decides, without regard to case, and the theme's own highlight
    // colours go unused.
    WindowThemeObject namedLikeBuiltIn = userTheme();
    namedLikeBuiltIn.Name = QStringLiteral("BUILT-IN mine");
    // clang-format off
    QTest::newRow("built-in, focused")     << builtIn("Built-in Standard") << true  << true  << QColor()         << white << true;
    // Losing the focus keeps the gradient and the white text but drops the bold.
    QTest::newRow("built-in, not focused") << builtIn("Built-in Standard") << false << true  << QColor()         << white << false;
    // User themes get a flat fill that changes with the focus, from 3 to 4 in the next row, while
    // the text stays black.
    QTest::newRow("user, focused")         << userTheme()                  << true  << false << QColor(3, 3, 3)  << black << true;
    QTest::newRow("user, not focused")     << userTheme()                  << false << false << QColor(4, 4, 4)  << black << false;
    QTest::newRow("named like built-in")   << namedLikeBuiltIn             << true  << true  << QColor()         << white << true;
    // clang-format on
}

void TestPreviewToDos::selectedRows()
{
    QFETCH(WindowThemeObject, theme);
    QFETCH(bool, focused);
    QFETCH(bool, gradient);
    // Selected wins over a search match and over the stripes.
    for (const bool hit : { false, true }) {
        // Row 1 is an odd row, and the loop tries it with and without a match; both must give the
        // same look.
        const PreviewToDoLook look = PreviewToDoLook::forCell(theme, { 1, true, focused, hit });
        QCOMPARE(look.gradient, gradient);
        // Focus alone is not enough: a focused row in a user theme has no gradient at all, so this
        // flag must be false there.
        QCOMPARE(look.focusedGradient, gradient && focused);
        if (!gradient) {
            QTEST(look.fill, "fill");
        }
        QTEST(look.text, "text");
        QTEST(look.bold, "bold");
    }
}

void TestPreviewToDos::searchHits_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("toDoText");
    QTest::addColumn<bool>("hit");
    // clang-format off
    QTest::newRow("a term, any case")          << "BEANS"               << "Sow the beans"   << true;
    // One matching term is enough: "peas" is not in the text, "beans" is.
    QTest::newRow("any of the terms")          << "peas beans"          << "Sow the beans"   << true;
    QTest::newRow("no term in the text")       << "peas"                << "Sow the beans"   << false;
    // The quotes keep the words together as one term. Split up, "beans the" in the next row would
    // match, since both words are in the text.
    QTest::newRow("a phrase whole")            << "\"the beans\""       << "Sow the beans"   << true;
    QTest::newRow("a phrase not there")        << "\"beans the\""       << "Sow the beans"   << false;
    // The scope is taken as an instruction, not as a term to look for, and leaves "beans" as the
    // term.
    QTest::newRow("to-dos scope")              << "beans kind:todos"    << "Sow the beans"   << true;
    QTest::newRow("to-dos scope in capitals")  << "beans KIND:ToDos"    << "Sow the beans"   << true;
    // The word is in the to-do, but a search limited to titles must not mark to-dos.
    QTest::newRow("title scope")               << "beans kind:title"    << "Sow the beans"   << false;
    // Once the scope is removed no term is left, and an empty list of terms matches nothing rather
    // than everything. The empty search below ends the same way.
    QTest::newRow("the scope alone")           << "kind:todos"          << "Sow the beans"   << false;
    QTest::newRow("no search text")            << ""                    << "Sow the beans"   << false;
    // clang-format on
}

void TestPreviewToDos::searchHits()
{
    QFETCH(QString, search);
    QFETCH(QString, toDoText);
    // The typed text is prepared by fieldText, then parsed, and searchTerms turns the result into
    // the terms for to-dos. The scope has to be settled by then, because matches sees just the
    // terms and the text.
    const QStringList terms
        = PreviewToDoLook::searchTerms(SearchString::GetParsedSearchString(SearchString::fieldText(search)));
    QTEST(PreviewToDoLook::matches(terms, toDoText), "hit");
}

// No GUI application is needed, since QColor is a plain value and nothing is painted.
QTEST_GUILESS_MAIN(TestPreviewToDos)
#include "tst_previewtodos.moc"
