/*
 * Checks how window themes are created, looked up, copied, changed and deleted in AppSettings, and
 * how they pass through the preferences XML. Most tests begin with startedSettings(), five
 * built-in themes with Built-in Standard as the current one, and change that private copy.
 * describe() turns a theme into a list of texts, so that all its colours and flags can be compared
 * at once without its name. The XML tests go through PrefsWriter::build() and PrefsReader::read(),
 * where user themes come after the built-in ones in the list.
 */
#include "core/app/AppSettings.h"
#include "core/text/TextConversions.h"
#include "core/prefs/PrefsReader.h"
#include "core/prefs/PrefsWriter.h"
#include "core/app/WindowThemeObject.h"

#include <QTest>

// Qt Test runs each private slot as a test, and one with a partner of the same name ending in
// _data runs once for each row of that partner.
class TestThemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newThemeIsBlackAndPlain();
    void builtInThemesInOrder();
    void builtInColours_data();
    void builtInColours();
    void getTheme_data();
    void getTheme();
    void getThemeOnEmptyList();
    void themeNames_data();
    void themeNames();
    void duplicateRefusesTakenNames_data();
    void duplicateRefusesTakenNames();
    void duplicateCopiesCurrentTheme();
    void deleteReturnsTheListItself();
    void stringToColorIgnoresMarker_data();
    void stringToColorIgnoresMarker();
    void setProperty();
    void userThemesRoundTrip();
    void storedThemeReading_data();
    void storedThemeReading();
    void writtenThemeElement_data();
    void writtenThemeElement();
};

namespace {

AppSettings startedSettings()
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    // SetDefaultThemes() leaves "3D" as the current name, which matches no theme and would make
    // lookups of the current theme fall back to the last one, so a real name is set here.
    settings.WindowTheme = QStringLiteral("Built-in Standard");
    return settings;
}

// Every colour and stripe value of a theme as "Property=value" texts.
QStringList describe(const WindowThemeObject& theme)
{
    // The texts come in the order of propertyNames(), and builtInColours() compares them in that
    // order. Flags and colours need different conversions, so isFlagProperty() picks between them:
    // a flag gives "TitleAltBackColor=false", a colour gives "FlagColor=#FFFF00".
    QStringList out;
    for (const QString& name : WindowThemeObject::propertyNames()) {
        const QVariant v = theme.property(name);
        out.append(name + QLatin1Char('=')
                   + (theme.isFlagProperty(name) ? BooleanToString(v.toBool()) : ColorToString(v.value<QColor>())));
    }
    return out;
}

QByteArray prefsWithThemes(const QString& themesXml)
{
    // The themes must sit inside StartupPrefs, at the same depth as in a full preferences
    // document, for the reader to find them.
    return QStringLiteral("<QuillmarPrefs><StartupPrefs><WindowThemes>%1</WindowThemes></StartupPrefs></QuillmarPrefs>")
        .arg(themesXml)
        .toUtf8();
}

} // namespace

void TestThemes::newThemeIsBlackAndPlain()
{
    const WindowThemeObject theme;
    QVERIFY(theme.Name.isEmpty());
    for (const QString& line : describe(theme)) {
        QVERIFY2(line.endsWith(QLatin1String("=#000000")) || line.endsWith(QLatin1String("=false")), qPrintable(line));
    }
    // This order differs from that of the list SetDefaultThemes() builds: Cool comes second here
    // and fourth there. Code must not use an index from one in the other.
    QCOMPARE(
        WindowThemeObject::DefaultThemeNames(),
        QStringList({ "Built-in Standard", "Built-in Cool", "Built-in Dark", "Built-in Light", "Built-in Classic" }));
}

void TestThemes::builtInThemesInOrder()
{
    AppSettings settings;
    // Put in beforehand to show that SetDefaultThemes() replaces the list: selector 0 returns
    // built-in and user names alike, so a surviving "Mine" would show up below.
    settings.WindowThemes.append(WindowThemeObject { QStringLiteral("Mine") });
    WindowThemeObject::SetDefaultThemes(settings);
    QCOMPARE(
        WindowThemeObject::GetThemeNames(settings, 0),
        QStringList({ "Built-in Standard", "Built-in Dark", "Built-in Light", "Built-in Cool", "Built-in Classic" }));
    QCOMPARE(settings.WindowTheme, QStringLiteral("3D"));
}

void TestThemes::builtInColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // Pairs each value with a property by position, so every row needs exactly 17 values in this
    // order, which must also be the order of propertyNames(). For Built-in Standard, index 3 joins
    // "CategoryTableBackColor" and "#DFE5F1" into "CategoryTableBackColor=#DFE5F1". With too few
    // values, values.at(i) would run past the end; surplus ones would go unnoticed.
    auto row = [](const char* name, QStringList values) {
        const QStringList order = { "AttAltBackColor",
                                    "AttTableBackColor",
                                    "CategoryAltBackColor",
                                    "CategoryTableBackColor",
                                    "DetailsAltBackColor",
                                    "DetailsTableBackColor",
                                    "TitleAltBackColor",
                                    "TitleTableBackColor",
                                    "ToDoAltBackColor",
                                    "ToDoTableBackColor",
                                    "FlagColor",
                                    "NoteFieldBackColor",
                                    "SearchHiliteColor",
                                    "ToDoStringBackColor",
                                    "WindowBackColor",
                                    "WindowHiliteColorInFocus",
                                    "WindowHiliteColorNotInFocus" };
        QStringList expected;
        for (qsizetype i = 0; i < order.size(); ++i) {
            expected.append(order.at(i) + QLatin1Char('=') + values.at(i));
        }
        QTest::newRow(name) << QString::fromLatin1(name) << expected;
    };
    // Att alt/colour, Category alt/colour, Details alt/colour, Title alt/colour, ToDo alt/colour,
    // Flag, NoteField, Search, ToDoString, Window, InFocus, NotInFocus.
    row("Built-in Standard",
        { "false",
          "#FFFFFF",
          "false",
          "#DFE5F1",
          "true",
          "#DFE5F1",
          "false",
          "#DFE5F1",
          "true",
          "#DFE5F1",
          "#FFFF00",
          "#FFFFFF",
          "#00CF00",
          "#FFFFFF",
          "#DFE5F1",
          "#4A6FFF",
          "#CACACA" });
    row("Built-in Dark",
        { "false",
          "#DFE5F1",
          "false",
          "#DFE5F1",
          "false",
          "#DFE5F1",
          "false",
          "#DFE5F1",
          "false",
          "#DFE5F1",
          "#FFFF00",
          "#DFE5F1",
          "#00CF00",
          "#DFE5F1",
          "#DFE5F1",
          "#4A6FFF",
          "#CACACA" });
    row("Built-in Light",
        { "false",
          "#FFFFFF",
          "false",
          "#DFE5F1",
          "false",
          "#FFFFFF",
          "false",
          "#DFE5F1",
          "false",
          "#FFFFFF",
          "#FFFF00",
          "#FFFFFF",
          "#00CF00",
          "#FFFFFF",
          "#DFE5F1",
          "#4A6FFF",
          "#CACACA" });
    // The same as Built-in Light, with #FEF9EA in each place where that theme has #FFFFFF.
    row("Built-in Cool",
        { "false",
          "#FEF9EA",
          "false",
          "#DFE5F1",
          "false",
          "#FEF9EA",
          "false",
          "#DFE5F1",
          "false",
          "#FEF9EA",
          "#FFFF00",
          "#FEF9EA",
          "#00CF00",
          "#FEF9EA",
          "#DFE5F1",
          "#4A6FFF",
          "#CACACA" });
    row("Built-in Classic",
        { "true",
          "#ECF0FF",
          "true",
          "#ECF0FF",
          "true",
          "#ECF0FF",
          "true",
          "#ECF0FF",
          "true",
          "#ECF0FF",
          "#FFFF00",
          "#FFFFFF",
          "#00CF00",
          "#FFFFFF",
          "#ECF0FF",
          "#4A6FFF",
          "#CACACA" });
}

void TestThemes::builtInColours()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    const AppSettings settings = startedSettings();
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(settings, name);
    QVERIFY(theme);
    // A non-null result is not enough, because GetTheme() answers an unknown name with the last
    // theme. The name shows that the theme asked for was really found.
    QCOMPARE(theme->Name, name);
    QCOMPARE(describe(*theme), expected);
}

void TestThemes::getTheme_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");
    // An empty name stands for the current theme, and if that is empty too, the first theme in the
    // list is used. An unknown name, as in the last row, gives the last theme instead.
    QTest::newRow("empty name, empty current") << ""
                                               << ""
                                               << "Built-in Standard";
    QTest::newRow("empty name gives current") << "Built-in Cool"
                                              << ""
                                              << "Built-in Cool";
    QTest::newRow("lower case") << ""
                                << "built-in dark"
                                << "Built-in Dark";
    QTest::newRow("upper case") << ""
                                << "BUILT-IN DARK"
                                << "Built-in Dark";
    QTest::newRow("unknown gives last") << ""
                                        << "Nothing Like It"
                                        << "Built-in Classic";
}

void TestThemes::getTheme()
{
    QFETCH(QString, current);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    AppSettings settings = startedSettings();
    settings.WindowTheme = current;
    QCOMPARE(WindowThemeObject::GetTheme(settings, asked)->Name, expected);
}

void TestThemes::getThemeOnEmptyList()
{
    AppSettings settings;
    // With no themes there is nothing to fall back on, so this is the case where the lookup
    // returns null. SetProperty() passes the null on, and callers must check before they use the
    // pointer.
    QVERIFY(!WindowThemeObject::GetTheme(settings, QString()));
    QVERIFY(!WindowThemeObject::SetProperty(settings, QStringLiteral("FlagColor"), QColor(Qt::red), QString()));
}

void TestThemes::themeNames_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QStringList>("expected");
    const QStringList builtIn
        = { "Built-in Standard", "Built-in Dark", "Built-in Light", "Built-in Cool", "Built-in Classic" };
    // Selector -1 picks the built-in themes and 1 the user themes. Both 0 and an unlisted number
    // such as 7 give all of them, built-in names first.
    QTest::newRow("built-in only") << -1 << builtIn;
    QTest::newRow("user only") << 1 << QStringList({ "Mine" });
    QTest::newRow("all") << 0 << builtIn + QStringList({ "Mine" });
    QTest::newRow("any other selector") << 7 << builtIn + QStringList({ "Mine" });
}

void TestThemes::themeNames()
{
    QFETCH(int, selector);
    QFETCH(QStringList, expected);
    AppSettings settings = startedSettings();
    QVERIFY(WindowThemeObject::DuplicateTheme(settings, QStringLiteral("Mine")));
    QCOMPARE(WindowThemeObject::GetThemeNames(settings, selector), expected);
}

void TestThemes::duplicateRefusesTakenNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("built-in name in capitals") << "BUILT-IN LIGHT";
    QTest::newRow("user name in other case") << "mine";
}

void TestThemes::duplicateRefusesTakenNames()
{
    QFETCH(QString, name);
    AppSettings settings = startedSettings();
    QVERIFY(WindowThemeObject::DuplicateTheme(settings, QStringLiteral("Mine")));
    // Taken after "Mine" exists, so that the "mine" row has a name to collide with. The comparison
    // below then shows that a refused copy leaves the list as it was, besides returning null.
    const QList<WindowThemeObject> before = settings.WindowThemes;
    QVERIFY(!WindowThemeObject::DuplicateTheme(settings, name));
    QCOMPARE(settings.WindowThemes, before);
}

void TestThemes::duplicateCopiesCurrentTheme()
{
    AppSettings settings = startedSettings();
    settings.WindowTheme = QStringLiteral("Built-in Cool");
    // The blanks around the name are kept, not trimmed, so " Sea " and "Sea" are different names.
    const WindowThemeObject* copy = WindowThemeObject::DuplicateTheme(settings, QStringLiteral(" Sea "));
    QVERIFY(copy);
    QCOMPARE(copy->Name, QStringLiteral(" Sea "));
    QCOMPARE(settings.WindowThemes.size(), 6);
    // The new theme is appended after the five built-ins. describe() leaves the name out, so the
    // copy and its source can be compared although their names differ.
    QCOMPARE(describe(settings.WindowThemes.last()), describe(*WindowThemeObject::GetTheme(settings, "Built-in Cool")));
    QVERIFY(!settings.WindowThemes.last().isBuiltIn());
}

void TestThemes::deleteReturnsTheListItself()
{
    AppSettings settings = startedSettings();
    WindowThemeObject::DuplicateTheme(settings, QStringLiteral("Mine"));
    QList<WindowThemeObject>& list = WindowThemeObject::DeleteTheme(settings, QStringLiteral("mine"));
    // Comparing addresses proves that the reference is to the list in the settings and not to a
    // copy, so a caller who changes it changes the settings.
    QCOMPARE(&list, &settings.WindowThemes);
    QCOMPARE(settings.WindowThemes.size(), 5);
    // Unlike GetTheme(), deletion has no fallback for an unknown name. If it took the last theme
    // instead, Built-in Classic would go and four themes would be left.
    WindowThemeObject::DeleteTheme(settings, QStringLiteral("no such theme"));
    QCOMPARE(settings.WindowThemes.size(), 5);
}

void TestThemes::stringToColorIgnoresMarker_data()
{
    QTest::addColumn<QString>("text");
    // The first character is skipped whatever it is, and the six after it are read as hex pairs in
    // either case: FF is 255, 80 is 128 and 00 is 0. A text without a marker would therefore lose
    // its first digit.
    QTest::newRow("number sign") << "#FF8000";
    QTest::newRow("ampersand") << "&FF8000";
    QTest::newRow("any marker") << "xff8000";
}

void TestThemes::stringToColorIgnoresMarker()
{
    QFETCH(QString, text);
    QCOMPARE(WindowThemeObject::StringToColor(text), QColor(255, 128, 0));
}

void TestThemes::setProperty()
{
    AppSettings settings = startedSettings();
    settings.WindowTheme = QStringLiteral("Built-in Dark");
    WindowThemeObject* theme
        = WindowThemeObject::SetProperty(settings, QStringLiteral("flagcolor"), QColor(1, 2, 3), QString());
    QCOMPARE(theme->Name, QStringLiteral("Built-in Dark"));
    QCOMPARE(theme->FlagColor, QColor(1, 2, 3));
    theme = WindowThemeObject::SetProperty(settings, QStringLiteral("DetailsAltBackColor"), true, QString());
    QVERIFY(theme->DetailsAltBackColor);
    // The name is not a property that can be set this way: the call still returns the theme, but
    // leaves it unchanged.
    theme = WindowThemeObject::SetProperty(settings, QStringLiteral("Name"), QStringLiteral("Renamed"), QString());
    QCOMPARE(theme->Name, QStringLiteral("Built-in Dark"));
}

void TestThemes::userThemesRoundTrip()
{
    AppSettings settings = startedSettings();
    // These names hold the characters with a special meaning in XML, so they come back intact only
    // if the writer escapes them and the reader undoes it.
    const QStringList names = { "Sea & Sky", "<Night>", "Quote \" and ' apostrophe" };
    for (const QString& name : names) {
        WindowThemeObject* theme = WindowThemeObject::DuplicateTheme(settings, name);
        theme->FlagColor = QColor(0x1A, 0x2B, 0x3C);
        // Both a colour and a flag are moved away from the values copied from Built-in Standard.
        // The flag becomes true, which a reader that left it at its default of false would not
        // reproduce.
        theme->AttAltBackColor = !theme->AttAltBackColor;
    }
    const QByteArray bytes = PrefsWriter::build(settings, true, QStringLiteral("/home/q/Quillmar/"), {});

    AppSettings next = startedSettings();
    QVERIFY(PrefsReader::read(bytes, next, nullptr, nullptr));
    QCOMPARE(WindowThemeObject::GetThemeNames(next, 1), names);
    // The reader adds the three user themes to the five built-ins that "next" already has. The
    // built-ins themselves are not stored, so the receiving settings must hold them before
    // reading.
    QCOMPARE(next.WindowThemes.size(), 8);
    for (qsizetype i = 0; i < settings.WindowThemes.size(); ++i) {
        QCOMPARE(next.WindowThemes.at(i), settings.WindowThemes.at(i));
    }
}

void TestThemes::storedThemeReading_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // Properties without an element keep the values of a new theme, black and false. An element
    // that is present but empty is another matter: as a colour it reads as white.
    QTest::newRow("only a name: colours black") << "<ThisTheme><Name>Plain</Name></ThisTheme>"
                                                << "Plain"
                                                << "WindowBackColor"
                                                << "#000000";
    QTest::newRow("only a name: flags off") << "<ThisTheme><Name>Plain</Name></ThisTheme>"
                                            << "Plain"
                                            << "TitleAltBackColor"
                                            << "false";
    QTest::newRow("empty colour reads white")
        << "<ThisTheme><FlagColor><![CDATA[]]></FlagColor><Name>W</Name></ThisTheme>"
        << "W"
        << "FlagColor"
        << "#FFFFFF";
    // Only the word "true", in any case, turns a flag on. Other texts such as "yes" leave it off
    // without making the read fail.
    QTest::newRow("flag TRUE in capitals")
        << "<ThisTheme><ToDoAltBackColor>TRUE</ToDoAltBackColor><Name>F</Name></ThisTheme>"
        << "F"
        << "ToDoAltBackColor"
        << "true";
    QTest::newRow("flag yes is off") << "<ThisTheme><ToDoAltBackColor>yes</ToDoAltBackColor><Name>F</Name></ThisTheme>"
                                     << "F"
                                     << "ToDoAltBackColor"
                                     << "false";
    // Element names are matched without regard to case, so the lower-case tag still fills
    // SearchHiliteColor.
    QTest::newRow("six digits") << "<ThisTheme><searchhilitecolor>#1A2B3C</searchhilitecolor><Name>D</Name></ThisTheme>"
                                << "D"
                                << "SearchHiliteColor"
                                << "#1A2B3C";
    // Each child of WindowThemes counts as a theme whatever its tag is called, and elements inside
    // it that match no property are ignored.
    QTest::newRow("other child name still a theme") << "<Other><Name>O</Name><Unknown>x</Unknown></Other>"
                                                    << "O"
                                                    << "FlagColor"
                                                    << "#000000";
}

void TestThemes::storedThemeReading()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    AppSettings settings = startedSettings();
    QVERIFY(PrefsReader::read(prefsWithThemes(xml), settings, nullptr, nullptr));
    // The theme just read makes six and stands last, after the five built-ins, which is why last()
    // fetches it.
    QCOMPARE(settings.WindowThemes.size(), 6);
    const WindowThemeObject& theme = settings.WindowThemes.last();
    QCOMPARE(theme.Name, name);
    QVERIFY(describe(theme).contains(property + QLatin1Char('=') + expected));
}

void TestThemes::writtenThemeElement_data()
{
    QTest::addColumn<QStringList>("extraThemes");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("expected");
    QTest::newRow("five built-ins: no element") << QStringList() << true << "";
    QTest::newRow("defaults never hold themes") << QStringList({ "Mine" }) << false << "";
    // A sixth entry is enough for the element to be written, but a theme with a built-in name is
    // left out of it, so it stays empty.
    QTest::newRow("second built-in name: empty element")
        << QStringList({ "Built-in Dark" }) << true << "<WindowThemes/>";
}

void TestThemes::writtenThemeElement()
{
    QFETCH(QStringList, extraThemes);
    QFETCH(bool, save);
    QFETCH(QString, expected);
    AppSettings settings = startedSettings();
    for (const QString& name : extraThemes) {
        // Appended directly because DuplicateTheme() would refuse "Built-in Dark" as a name
        // already taken.
        settings.WindowThemes.append(WindowThemeObject { name });
    }
    const QString xml = QString::fromUtf8(PrefsWriter::build(settings, save, QStringLiteral("/q/"), {}));
    // The open-ended search text finds both "<WindowThemes>" and "<WindowThemes/>", while its
    // final "s" keeps it from matching the separate "<WindowTheme>" element. An empty expectation
    // means that the element must be absent.
    QCOMPARE(xml.contains(QLatin1String("<WindowThemes")), !expected.isEmpty());
    if (!expected.isEmpty()) {
        QVERIFY(xml.contains(expected));
    }
    // WindowTheme follows DefaultShowCellHelpTag directly when there is nothing to store.
    QCOMPARE(xml.indexOf(QLatin1String("<WindowTheme>")) > xml.indexOf(QLatin1String("</DefaultShowCellHelpTag>")),
             true);
}

QTEST_GUILESS_MAIN(TestThemes)
#include "tst_themes.moc"
