/*
 * Checks the colours and font weight that BrowserCellLook works out for a cell of the browser
 * lists. The tests are tables of cases: a few facts about a row go in together with a theme, and
 * the fill, gradient, text colour and boldness that come out are compared with fixed values. Most
 * cases use a made-up theme whose roles have distinct colours, so a wrong result also tells which
 * role was taken by mistake. The built-in theme serves the gradient of selected rows.
 */
#include "core/app/AppSettings.h"
#include "core/browser/BrowserCellLook.h"
#include "core/app/WindowThemeObject.h"

#include <QTest>

// Lets BrowserList values be stored in a test table and fetched again, which goes through Qt's
// meta-type system.
Q_DECLARE_METATYPE(BrowserList)

namespace {

// Returns a copy of the theme, because the settings it is looked up in are local and gone after
// the return.
WindowThemeObject builtInStandard()
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    return *WindowThemeObject::GetTheme(settings, QStringLiteral("Built-in Standard"));
}

// A user theme with a colour of its own for every role, stripes on.
WindowThemeObject userTheme()
{
    WindowThemeObject theme;
    theme.Name = QStringLiteral("Mine");
    theme.CategoryTableBackColor = QColor(1, 1, 1);
    theme.TitleTableBackColor = QColor(2, 2, 2);
    theme.DetailsTableBackColor = QColor(3, 3, 3);
    theme.FlagColor = QColor(4, 4, 4);
    theme.WindowHiliteColorInFocus = QColor(5, 5, 5);
    theme.WindowHiliteColorNotInFocus = QColor(6, 6, 6);
    theme.CategoryAltBackColor = true;
    // Titles go without stripes, so their odd row keeps its own colour (2, 2, 2) where an odd row
    // of the other two lists turns white.
    theme.TitleAltBackColor = false;
    theme.DetailsAltBackColor = true;
    return theme;
}

} // namespace

// The tests call static functions of BrowserCellLook, so no widget or painter is involved.
class TestBrowserLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtInNames_data();
    void builtInNames();
    void gradient_data();
    void gradient();
    void unselectedRows_data();
    void unselectedRows();
    void selectedRows_data();
    void selectedRows();
};

void TestBrowserLook::builtInNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("builtIn");
    // clang-format off
    QTest::newRow("standard") << "Built-in Standard" << true;
    // The prefix is compared without regard to letter case.
    QTest::newRow("capitals") << "BUILT-IN Dark" << true;
    // The prefix alone decides; the rest need not name an existing theme.
    QTest::newRow("any name after the prefix") << "built-in mine" << true;
    QTest::newRow("no hyphen") << "Built in Standard" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("user theme") << "3D" << false;
    // clang-format on
}

void TestBrowserLook::builtInNames()
{
    QFETCH(QString, name);
    QFETCH(bool, builtIn);
    QCOMPARE(BrowserCellLook::isBuiltInThemeName(name), builtIn);
}

void TestBrowserLook::gradient_data()
{
    QTest::addColumn<int>("pixelRow");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QColor>("expected");
    // clang-format off
    QTest::newRow("top, focused") << 0 << true << QColor(76, 127, 197);
    QTest::newRow("second, focused") << 1 << true << QColor(99, 147, 212);
    QTest::newRow("row 15, focused") << 15 << true << QColor(38, 87, 171);
    QTest::newRow("row 16, focused") << 16 << true << QColor(35, 85, 170);
    // Rows past the end of the colour table repeat its last entry: row 30 gives the same (35, 85,
    // 170) as row 16, so a tall cell stays within the table.
    QTest::newRow("below 17, last colour") << 30 << true << QColor(35, 85, 170);
    // Without focus a separate set of colours applies, not a dimmed step of the focused one.
    QTest::newRow("top, unfocused") << 0 << false << QColor(147, 159, 191);
    QTest::newRow("row 16, unfocused") << 16 << false << QColor(115, 133, 169);
    // clang-format on
}

void TestBrowserLook::gradient()
{
    QFETCH(int, pixelRow);
    QFETCH(bool, focused);
    QFETCH(QColor, expected);
    QCOMPARE(BrowserCellLook::gradientColor(pixelRow, focused), expected);
}

void TestBrowserLook::unselectedRows_data()
{
    QTest::addColumn<BrowserList>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("toDoView");
    QTest::addColumn<bool>("groupRow");
    QTest::addColumn<QColor>("expected");
    const QColor white(Qt::white);
    // clang-format off
    QTest::newRow("categories, even row") << BrowserList::CategoryTable << 0 << true << false << false << false << QColor(1, 1, 1);
    QTest::newRow("categories, odd row striped") << BrowserList::CategoryTable << 1 << true << false << false << false << white;
    // Stripes go on below the last entry by the parity of the row: 7 is odd and therefore white,
    // while row 4 of the details further down keeps the list colour.
    QTest::newRow("categories, empty row below") << BrowserList::CategoryTable << 7 << false << false << false << false << white;
    QTest::newRow("titles, odd row unstriped") << BrowserList::TitleTable << 1 << true << false << false << false << QColor(2, 2, 2);
    QTest::newRow("details, even row") << BrowserList::DetailsTable << 2 << true << false << false << false << QColor(3, 3, 3);
    QTest::newRow("details, odd row striped") << BrowserList::DetailsTable << 3 << true << false << false << false << white;
    // The flag colour beats the stripe. Row 3 would be white without the flag, and the even row 2
    // gets the same flag colour.
    QTest::newRow("details, flagged odd row") << BrowserList::DetailsTable << 3 << true << true << false << false << QColor(4, 4, 4);
    QTest::newRow("details, flagged even row") << BrowserList::DetailsTable << 2 << true << true << false << false << QColor(4, 4, 4);
    QTest::newRow("details, empty row below") << BrowserList::DetailsTable << 4 << false << false << false << false << QColor(3, 3, 3);
    // In the to-do view the kind of row decides and not its parity: odd row 1 takes the list
    // colour as a group row, and even row 0 is white as a to-do.
    QTest::newRow("to-do view, group row") << BrowserList::DetailsTable << 1 << true << false << true << true << QColor(3, 3, 3);
    QTest::newRow("to-do view, to-do row") << BrowserList::DetailsTable << 0 << true << false << true << false << white;
    QTest::newRow("to-do view ignores the flag") << BrowserList::DetailsTable << 0 << true << true << true << false << white;
    // Empty rows count as to-do rows here, so even row 2 is white, where the ordinary details view
    // would give (3, 3, 3).
    QTest::newRow("to-do view, empty row below") << BrowserList::DetailsTable << 2 << false << false << true << false << white;
    // clang-format on
}

void TestBrowserLook::unselectedRows()
{
    QFETCH(BrowserList, list);
    QFETCH(int, row);
    QFETCH(bool, exists);
    QFETCH(bool, flagged);
    QFETCH(bool, toDoView);
    QFETCH(bool, groupRow);
    QFETCH(QColor, expected);
    // The selection and focus facts keep their defaults. A selected row of this theme would come
    // out as (5, 5, 5) or (6, 6, 6).
    BrowserCellLook::Row facts;
    facts.row = row;
    facts.exists = exists;
    facts.flagged = flagged;
    facts.toDoView = toDoView;
    facts.groupRow = groupRow;
    const BrowserCellLook look = BrowserCellLook::forCell(list, userTheme(), facts);
    QVERIFY(!look.gradient);
    QCOMPARE(look.fill, expected);
    QCOMPARE(look.text, QColor(Qt::black));
    QVERIFY(!look.bold);
}

void TestBrowserLook::selectedRows_data()
{
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("bold");
    // clang-format off
    QTest::newRow("built-in, focused") << true << true << true << QColor() << QColor(Qt::white) << true;
    // The gradient stays without focus; what changes is its set of colours and the bold text. The
    // empty fill is a placeholder that the test skips for gradients.
    QTest::newRow("built-in, not focused") << true << false << true << QColor() << QColor(Qt::white) << false;
    QTest::newRow("user, focused") << false << true << false << QColor(5, 5, 5) << QColor(Qt::black) << true;
    // A user theme keeps black text in both states and shows focus by its fill colour and by bold
    // text.
    QTest::newRow("user, not focused") << false << false << false << QColor(6, 6, 6) << QColor(Qt::black) << false;
    // clang-format on
}

void TestBrowserLook::selectedRows()
{
    QFETCH(bool, builtIn);
    QFETCH(bool, focused);
    QFETCH(bool, gradient);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    QFETCH(bool, bold);
    BrowserCellLook::Row facts;
    // An odd row, which this user theme would stripe white, so the selection has to win over the
    // stripe as well.
    facts.row = 3;
    facts.selected = true;
    facts.listHasFocus = focused;
    facts.flagged = true; // the selection wins over the flag colour
    const BrowserCellLook look
        = BrowserCellLook::forCell(BrowserList::DetailsTable, builtIn ? builtInStandard() : userTheme(), facts);
    QCOMPARE(look.gradient, gradient);
    // Focus alone must not set this: a focused row of a user theme has a plain fill, and the
    // expected value is false.
    QCOMPARE(look.focusedGradient, gradient && focused);
    if (!gradient) {
        QCOMPARE(look.fill, fill);
    }
    QCOMPARE(look.text, text);
    QCOMPARE(look.bold, bold);
}

// QColor works without a GUI application, so the core one is enough.
QTEST_GUILESS_MAIN(TestBrowserLook)
#include "tst_browserlook.moc"
