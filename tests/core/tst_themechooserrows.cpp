/*
 * Checks the rows of a theme chooser, the rule for new theme names and the tables behind a theme
 * editor. Tests that need a list of themes take their settings from withThemes(), which holds the
 * five built-in themes plus the user themes asked for. openingRows() yields the theme rows and the
 * selected index, and completedRows() takes that list and adds separators and commands, so it is
 * called on the result of the first.
 */
#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/prefs/ThemeChooserRows.h"
#include "core/prefs/ThemeEditorRows.h"

#include <QTest>

using Kind = ThemeChooserRows::Kind;
using Row = ThemeChooserRows::Row;

namespace {

AppSettings withThemes(const QStringList& userThemes, const QString& current)
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    for (const QString& name : userThemes) {
        WindowThemeObject::DuplicateTheme(settings, name);
    }
    // Set last and without a check, so a test can name a theme that does not exist, as "ghost"
    // does.
    settings.WindowTheme = current;
    return settings;
}

QStringList texts(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& row : rows) {
        // Separators are reduced to a dash, so one list comparison covers both the texts and the
        // places of the separators.
        out << (row.kind == Kind::Separator ? QStringLiteral("-") : row.text);
    }
    return out;
}

} // namespace

class TestThemeChooserRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsNewName_data();
    void acceptsNewName();
    void openingSelectsTheLastMatch();
    void commandsAreRowsOfTheirOwn();
    void editorTablesMatchTheTheme();
};

void TestThemeChooserRows::acceptsNewName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a new name") << "Evening" << true;
    QTest::newRow("empty passes; the copy makes nothing") << "" << true;
    QTest::newRow("a vertical bar") << "a|b" << false;
    // Names are compared without regard to case: the settings hold "Work", so "work" is refused,
    // and so are the texts of the command rows. Without its three dots a command text is an
    // ordinary name.
    QTest::newRow("a built-in name, other case") << "BUILT-IN DARK" << false;
    QTest::newRow("a user theme's name, other case") << "work" << false;
    QTest::newRow("the create command") << "Create New Theme..." << false;
    QTest::newRow("the delete command, other case") << "DELETE THIS THEME..." << false;
    QTest::newRow("like a command but not one") << "Create New Theme" << true;
}

void TestThemeChooserRows::acceptsNewName()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const AppSettings settings = withThemes({ QStringLiteral("Work") }, QStringLiteral("Work"));
    QCOMPARE(ThemeChooserRows::acceptsNewName(settings, name), accepted);
}

void TestThemeChooserRows::openingSelectsTheLastMatch()
{
    AppSettings settings = withThemes({ QStringLiteral("Work") }, QStringLiteral("ghost"));
    int current = -1;
    const QList<Row> rows = ThemeChooserRows::openingRows(settings, &current);
    // Five built-in themes and "Work" make six rows, still without separators or commands, so
    // "Work" has index 5.
    QCOMPARE(rows.size(), 6);
    // A name that matches no theme stands for the last one.
    QCOMPARE(current, 5);
    // The match ignores case. Index 1 also shows that the rows follow the chooser's order, with
    // Built-in Cool second, and not the order of settings.WindowThemes, where it is fourth.
    settings.WindowTheme = QStringLiteral("built-in cool");
    ThemeChooserRows::openingRows(settings, &current);
    QCOMPARE(current, 1);
}

void TestThemeChooserRows::commandsAreRowsOfTheirOwn()
{
    const AppSettings settings = withThemes({ QStringLiteral("Work") }, QStringLiteral("Work"));
    const QList<Row> rows = ThemeChooserRows::completedRows(settings, ThemeChooserRows::openingRows(settings, nullptr));
    QCOMPARE(texts(rows),
             QStringList({ "Built-in Standard",
                           "Built-in Cool",
                           "Built-in Dark",
                           "Built-in Light",
                           "Built-in Classic",
                           "-",
                           "Work",
                           "-",
                           "Create New Theme...",
                           "Delete this Theme..." }));
    QCOMPARE(rows.at(8).kind, Kind::CreateNew);
    QCOMPARE(rows.at(9).kind, Kind::DeleteTheme);
    // Separators count as rows: the built-ins take 0 to 4 and a separator takes 5, so "Work" is
    // row 6 here but 5 among the opening rows.
    QCOMPARE(ThemeChooserRows::currentThemeRow(settings, rows), 6);
}

void TestThemeChooserRows::editorTablesMatchTheTheme()
{
    WindowThemeObject theme;
    for (const ThemeEditorRows::Swatch& swatch : ThemeEditorRows::swatches()) {
        QVERIFY2(theme.property(QLatin1String(swatch.property)).canConvert<QColor>(), swatch.property);
        QVERIFY(!theme.isFlagProperty(QLatin1String(swatch.property)));
        // Addresses are compared, so swatchNamed() must return the table's own entry, and the loop
        // must take references, as a copy would have another address.
        QCOMPARE(ThemeEditorRows::swatchNamed(QLatin1String(swatch.name)), &swatch);
    }
    for (const ThemeEditorRows::Stripe& stripe : ThemeEditorRows::stripes()) {
        QVERIFY2(theme.isFlagProperty(QLatin1String(stripe.property)), stripe.property);
    }
    for (const ThemeEditorRows::Sample& sample : ThemeEditorRows::samples()) {
        QVERIFY(theme.isFlagProperty(QLatin1String(sample.stripeProperty)));
    }
    QCOMPARE(ThemeEditorRows::swatches().size(), 12);
    QCOMPARE(ThemeEditorRows::popUpMenuItems().split(QLatin1Char(',')).size(), 14);
}

QTEST_GUILESS_MAIN(TestThemeChooserRows)
#include "tst_themechooserrows.moc"
