/*
 * Checks the saved preferences format from both ends: settings go through PrefsWriter::build to
 * XML bytes, and XML bytes go through PrefsReader::read into settings, in memory. Most tests start
 * from startedSettings(), or from changedSettings() where values must stand out from that
 * baseline. Written text is picked apart by startupElements() and valueOf(), a small parser that
 * does not depend on PrefsReader, so a mistake shared by writer and reader can still show. Results
 * of reading are compared through snapshot(), which turns a settings object into text keyed by
 * element name. PrefsValues::compareVersions is checked on its own at the end.
 */
#include "core/app/AppSettings.h"
#include "core/prefs/PrefsReader.h"
#include "core/prefs/PrefsValues.h"
#include "core/prefs/PrefsWriter.h"
#include "core/app/WindowThemeObject.h"

#include <QTest>
#include <QXmlStreamReader>

using Element = QPair<QString, QString>;

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the table for the slot of the same name, which then runs once per row, so
// the two names must stay in step.
class TestPrefsFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunElementsInOrder();
    void firstRunCorrectsLayoutValues();
    void roundTrip_data();
    void roundTrip();
    void savedText_data();
    void savedText();
    void reading_data();
    void reading();
    void outOfRangeReadsAsFirstRun_data();
    void outOfRangeReadsAsFirstRun();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void externalEntityIsNotFetched();
    void versionsCompare_data();
    void versionsCompare();
};

namespace {

// The trailing slash matters: firstRunCorrectsLayoutValues appends the documents folder name
// straight to this string.
const QString kHome = QStringLiteral("/home/q/Documents/Quillmar/");

// The baseline for most tests: an object as constructed, plus the built-in themes and a chosen
// theme. Rows that expect a value to stay untouched rely on this state, for example DefaultStatus
// being 0.
AppSettings startedSettings()
{
    AppSettings settings;
    WindowThemeObject::SetDefaultThemes(settings);
    settings.WindowTheme = QStringLiteral("Built-in Standard");
    return settings;
}

// Lists the name and text of the elements at depth 3, in file order: the root is depth 1,
// StartupPrefs depth 2 and a setting depth 3. Element names at the two outer levels are not
// checked.
QList<Element> startupElements(const QByteArray& bytes)
{
    QList<Element> out;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 3) {
                const QString name = xml.name().toString();
                // readElementText raises a parse error when it meets a child element, so
                // WindowThemes, which holds nested elements, is listed with empty text and its
                // children are walked by the loop at depth 4 and below.
                out.append({ name, name == QLatin1String("WindowThemes") ? QString() : xml.readElementText() });
                if (name != QLatin1String("WindowThemes")) {
                    // readElementText has already consumed the end tag, so the branch for end
                    // elements never sees it. Without this step depth would stay at 3 and the next
                    // setting would count as depth 4 and be missed.
                    --depth;
                }
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return out;
}

// Gives the text of the first element with this name. The marker for a missing element keeps it
// apart from an element that is present but empty, which gives an empty string; savedText_data has
// rows for both.
QString valueOf(const QByteArray& bytes, const QString& name)
{
    for (const Element& e : startupElements(bytes)) {
        if (e.first == name) {
            return e.second;
        }
    }
    return QStringLiteral("<absent>");
}

// Every stored setting as text, by its element name.
QMap<QString, QString> snapshot(const AppSettings& s)
{
    // Joins with commas, so a list compares directly with the text in a file, such as 1,900,600.
    auto list = [](const QList<int>& l) { return PrefsValues::joinNumbers(l); };
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    // The keys double as row names in roundTrip_data and as lookup keys in the reading tests, so a
    // misspelt key would make value() return an empty string there. A setting left out here gets
    // no round trip row. QString::number gives a double at most six significant digits, which
    // turns 0.35 into the text 0.35 and hides tiny rounding differences. For themes the names
    // alone are compared, not their contents.
    return {
        { "DefaultPath", s.QuillmarFolderPath },
        { "QuillmarDocsPath", s.QuillmarDocsPath },
        { "DefaultStatus", QString::number(s.DefaultStatus) },
        { "NoteWidth", QString::number(s.NoteWidth) },
        { "DetailsHeight", QString::number(s.DetailsHeight) },
        { "DetailsDateCol", QString::number(s.DetailsDateCol) },
        { "UnlockOnStartup", b(s.UnlockOnStartup) },
        { "MinutesToLock", QString::number(s.MinutesToLock) },
        { "WindowDimensions", list(s.WindowDimensions) },
        { "DetailsTableColumnWidths", list(s.DetailsTableColumnWidths) },
        { "DetailsTableColumnWidthsForToDo", list(s.DetailsTableColumnWidthsForToDo) },
        { "SaveButtonOption", b(s.SaveButtonOption) },
        { "AbWinLoc", s.AbWinLoc },
        { "HiddenPreview", b(s.HiddenPreview) },
        { "DetailsTableTop", QString::number(s.DetailsTableTop) },
        { "DetailsTableLeft", QString::number(s.DetailsTableLeft) },
        { "DefaultStampAction", s.DefaultStampAction },
        { "DefaultAttachOption", s.DefaultAttachOption },
        { "DefaultAttachACopy", b(s.DefaultAttachACopy) },
        { "DefaultAlwaysSearchAllStatuses", b(s.DefaultAlwaysSearchAllStatuses) },
        { "DefaultSearchCatAndTitle", b(s.DefaultSearchCatAndTitle) },
        { "DefaultCheckOnStartup", b(s.DefaultCheckOnStartup) },
        { "VersionFromPrefs", QString::number(s.VersionFromPrefs) },
        { "DefaultNoteFont", s.DefaultNoteFont },
        { "DefaultNoteFontSize", QString::number(s.DefaultNoteFontSize) },
        { "DefaultHistoryMax", QString::number(s.DefaultHistoryMax) },
        { "DefaultHistoryMenuSort", s.DefaultHistoryMenuSort },
        { "DefaultiPodPath", s.DefaultiPodPath },
        { "DefaultiPodSyncOption", s.DefaultiPodSyncOption },
        { "MainWinLoc", s.MainWinLoc },
        { "DefaultNoteWindowToolbarHeaderState", s.DefaultNoteWindowToolbarHeaderState },
        { "DefaultToDoShow", s.DefaultToDoShow },
        { "DefaultToDoAppName", s.DefaultToDoAppName },
        { "DefaultSyncCalName", s.DefaultSyncCalName },
        { "DefaultCalendarsPath", s.DefaultCalendarsPath },
        { "DefaultToDoSyncStatus", b(s.DefaultToDoSyncStatus) },
        { "DefaultAutoAddToDos", b(s.DefaultAutoAddToDos) },
        { "DefaultToDoPrintFont", s.DefaultToDoPrintFont },
        { "DefaultToDoPrintFontSize", s.DefaultToDoPrintFontSize },
        { "DefaultShowCellHelpTag", b(s.DefaultShowCellHelpTag) },
        { "WindowThemes", WindowThemeObject::GetThemeNames(s, 0).join(QLatin1Char('|')) },
        { "WindowTheme", s.WindowTheme },
        { "DefaultsAutoAttachmentField", b(s.DefaultsAutoAttachmentField) },
        { "PreviewToDosOpen", b(s.PreviewToDosOpen) },
    };
}

// A value other than the one at creation and the first-run one for every setting.
AppSettings changedSettings()
{
    // Two snapshot entries are not assigned below because they are derived: QuillmarDocsPath
    // follows from the folder path, and VersionFromPrefs from the version the writer puts in the
    // file.
    AppSettings s = startedSettings();
    s.QuillmarFolderPath = kHome;
    // The highest status that reads back; outOfRangeReadsAsFirstRun_data has 4 refused.
    s.DefaultStatus = 3;
    s.NoteWidth = 0.35;
    s.DetailsHeight = 0.6;
    s.DetailsDateCol = 2;
    s.UnlockOnStartup = true;
    s.MinutesToLock = 45;
    s.WindowDimensions = { 1, 900, 600 };
    s.DetailsTableColumnWidths = { 1, 2, 3 };
    s.DetailsTableColumnWidthsForToDo = { 4, 5 };
    s.SaveButtonOption = true;
    s.AbWinLoc = QStringLiteral("10;11;400;300");
    s.HiddenPreview = true;
    s.DetailsTableTop = 200;
    s.DetailsTableLeft = 300;
    s.DefaultStampAction = QStringLiteral("2");
    s.DefaultAttachOption = QStringLiteral("Copy");
    s.DefaultAttachACopy = true;
    s.DefaultAlwaysSearchAllStatuses = false;
    s.DefaultSearchCatAndTitle = true;
    s.DefaultCheckOnStartup = false;
    s.DefaultNoteFont = QStringLiteral("DejaVu Sans");
    s.DefaultNoteFontSize = 14;
    s.DefaultHistoryMax = 40;
    s.DefaultHistoryMenuSort = QStringLiteral("a");
    // The ampersand here, and the angle brackets in DefaultSyncCalName, must be escaped in the XML
    // and come back unchanged.
    s.DefaultiPodPath = QStringLiteral("/media/ipod/Notes & Things");
    s.DefaultiPodSyncOption = QStringLiteral("Open");
    // Both numbers lie above the floors of 52 and 7 that reading applies, otherwise the round trip
    // would return raised values.
    s.MainWinLoc = QStringLiteral("60,20");
    s.DefaultNoteWindowToolbarHeaderState = QStringLiteral("-1,1");
    s.DefaultToDoShow = QStringLiteral("All");
    s.DefaultToDoAppName = QStringLiteral("Calendar");
    s.DefaultSyncCalName = QStringLiteral("Home <main>");
    s.DefaultCalendarsPath = QStringLiteral("/home/ann/My Calendars");
    s.DefaultToDoSyncStatus = true;
    s.DefaultAutoAddToDos = true;
    s.DefaultToDoPrintFont = QStringLiteral("Serif");
    s.DefaultToDoPrintFontSize = QStringLiteral("11");
    s.DefaultShowCellHelpTag = false;
    // A theme beyond the built-in ones makes the list of theme names differ from the baseline,
    // which the last check in roundTrip requires.
    WindowThemeObject::DuplicateTheme(s, QStringLiteral("Mine"));
    s.WindowTheme = QStringLiteral("Mine");
    s.DefaultsAutoAttachmentField = true;
    s.PreviewToDosOpen = true;
    return s;
}

} // namespace

// Pins the complete first-run file: which elements appear, their order and their exact text.
// Passing false as the second argument of build asks for first-run output.
void TestPrefsFormat::firstRunElementsInOrder()
{
    AppSettings settings = startedSettings();
    settings.DefaultToDoPrintFont = QStringLiteral("Serif"); // absent all the same: no note font
    const QByteArray bytes = PrefsWriter::build(settings, false, kHome, {});
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Absence is tested too, since an extra element would make the lists differ. There is no
    // DefaultNoteFont, no print font, no WindowThemes and no PreviewToDosOpen here, and no
    // QuillmarDocsPath, which the reader works out from DefaultPath.
    const QList<Element> expected = {
        { "DefaultPath", kHome },
        { "DefaultStatus", "0" },
        { "NoteWidth", "0.4" },
        { "DetailsHeight", "0.4" },
        { "DetailsDateCol", "1" },
        { "UnlockOnStartup", "false" },
        { "MinutesToLock", "10" },
        { "WindowDimensions", "0,785,478" },
        { "DetailsTableColumnWidths", "20,0,20,75,350,75,75,0,0,0,0,0,0,0,0,0" },
        { "DetailsTableColumnWidthsForToDo", "300,0,20,30,75,75,0,0,0,0,0,0,0,0,0,0" },
        { "SaveButtonOption", "false" },
        { "AbWinLoc", "20;20;353;319" },
        { "HiddenPreview", "false" },
        { "DetailsTableTop", "192" },
        { "DetailsTableLeft", "288" },
        { "DefaultStampAction", "1" },
        { "DefaultAttachOption", "Alias" },
        { "DefaultAttachACopy", "false" },
        { "DefaultAlwaysSearchAllStatuses", "true" },
        { "DefaultSearchCatAndTitle", "false" },
        { "DefaultCheckOnStartup", "true" },
        { "VersionFromPrefs", "2.0.0" },
        { "DefaultNoteFontSize", "0" },
        { "DefaultHistoryMax", "25" },
        { "DefaultHistoryMenuSort", "c" },
        { "DefaultiPodSyncOption", "All" },
        { "MainWinLoc", "52,7" },
        { "DefaultNoteWindowToolbarHeaderState", "1,1" },
        { "DefaultToDoSyncStatus", "false" },
        { "DefaultAutoAddToDos", "false" },
        { "DefaultShowCellHelpTag", "false" },
        { "WindowTheme", "Built-in Standard" },
        { "DefaultsAutoAttachmentField", "false" },
    };
    QCOMPARE(startupElements(bytes), expected);
}

// build takes the settings by reference and changes them as well as writing them. After a first
// run the object in memory must hold the same layout values and paths as the file, without being
// read back.
void TestPrefsFormat::firstRunCorrectsLayoutValues()
{
    AppSettings settings;
    PrefsWriter::build(settings, false, kHome, {});
    // QCOMPARE compares doubles with a small tolerance, so 0.4 need not match to the last bit.
    QCOMPARE(settings.NoteWidth, 0.4);
    QCOMPARE(settings.DetailsHeight, 0.4);
    QCOMPARE(settings.DetailsDateCol, 1);
    QCOMPARE(settings.QuillmarFolderPath, kHome);
    QCOMPARE(settings.QuillmarDocsPath, kHome + QStringLiteral("Quillmar Documents"));
}

void TestPrefsFormat::roundTrip_data()
{
    QTest::addColumn<QString>("setting");
    // The rows come from the snapshot's own keys, so a setting added to snapshot() is tested
    // without a change here. It then also needs a value in changedSettings() that differs from the
    // baseline.
    for (const QString& key : snapshot(AppSettings()).keys()) {
        QTest::newRow(qPrintable(key)) << key;
    }
}

// Writes changed settings, reads them into a fresh baseline and compares one setting per row, so a
// failure names the setting that was lost.
void TestPrefsFormat::roundTrip()
{
    QFETCH(QString, setting);
    AppSettings written = changedSettings();
    const QByteArray bytes = PrefsWriter::build(written, true, kHome, {});
    AppSettings read = startedSettings();
    QVERIFY(PrefsReader::read(bytes, read, nullptr, nullptr));
    // Taken after build, because build fills in the documents path. A snapshot from before the
    // call would lack it and that row would fail.
    QMap<QString, QString> expected = snapshot(written);
    // The file holds 2.0.0 and the reader drops the dots to form a whole number, 200. The written
    // object does not carry that number.
    expected[QStringLiteral("VersionFromPrefs")] = QStringLiteral("200");
    QCOMPARE(snapshot(read).value(setting), expected.value(setting));
    // Proves the row means something: if the changed value equalled the baseline, a reader that
    // skipped the element would still pass the comparison above.
    QVERIFY(snapshot(read).value(setting) != snapshot(startedSettings()).value(setting));
}

// Each row names one change to changedSettings(), whether a window counts as open, and the text
// then expected in one element. The change itself is applied in savedText.
void TestPrefsFormat::savedText_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");
    enum
    {
        // These values travel through the table as plain int, and the switch in savedText repeats
        // them as numbers, None being 0 and FoldedToDos 9. A new entry belongs at the end, since
        // one in the middle would shift the later numbers away from their cases.
        None,
        NoDimensions,
        EmptyWidths,
        NoNoteFont,
        HiddenLists,
        HiddenListsNeverShown,
        PlacedWindow,
        EmptyStrings,
        NegativeNumber,
        FoldedToDos
    };
    QTest::newRow("no window dimensions") << int(NoDimensions) << true << "WindowDimensions"
                                          << "0,785,478";
    // Missing window dimensions also discard the column widths: the changed settings hold 1,2,3,
    // yet the default list is written.
    QTest::newRow("no dimensions: default widths") << int(NoDimensions) << true << "DetailsTableColumnWidths"
                                                   << "20,0,20,75,350,75,75,0,0,0,0,0,0,0,0,0";
    // The same happens when no window is open, even though dimensions are stored: the 4,5 held in
    // the settings is not written.
    QTest::newRow("no window open: default widths") << int(None) << false << "DetailsTableColumnWidthsForToDo"
                                                    << "300,0,20,30,75,75,0,0,0,0,0,0,0,0,0,0";
    // With a window open and dimensions present, an empty width list is written as an empty
    // element and not replaced by the defaults.
    QTest::newRow("window open, empty widths") << int(EmptyWidths) << true << "DetailsTableColumnWidths"
                                               << "";
    // The print font and its size depend on the note font. Both have values in the changed
    // settings, yet neither element is written once the note font is empty.
    QTest::newRow("no note font: no print font") << int(NoNoteFont) << true << "DefaultToDoPrintFont"
                                                 << "<absent>";
    QTest::newRow("no note font: no print size") << int(NoNoteFont) << true << "DefaultToDoPrintFontSize"
                                                 << "<absent>";
    // A width of 1.0 stands for hidden lists. Writing the last shown width instead, here 0.3, lets
    // the lists come back at a usable size.
    QTest::newRow("hidden lists keep their width") << int(HiddenLists) << true << "NoteWidth"
                                                   << "0.3";
    // NoteWidthLast keeps its initial value in this case, so the writer falls back to the
    // first-run share of 0.4.
    QTest::newRow("hidden lists, never shown") << int(HiddenListsNeverShown) << true << "NoteWidth"
                                               << "0.4";
    // The place given in the context wins over the stored text, which is 60,20 in the changed
    // settings.
    QTest::newRow("main window place") << int(PlacedWindow) << true << "MainWinLoc"
                                       << "61,21";
    // The writer passes a negative number through as it stands; limits are applied on reading.
    QTest::newRow("negative number") << int(NegativeNumber) << true << "MinutesToLock"
                                     << "-5";
    // Empty text is treated per setting: the sync option and the stamp action are written empty,
    // while an empty address window place is replaced by its default.
    QTest::newRow("empty sync option") << int(EmptyStrings) << true << "DefaultiPodSyncOption"
                                       << "";
    QTest::newRow("empty stamp action") << int(EmptyStrings) << true << "DefaultStampAction"
                                        << "";
    QTest::newRow("empty address window place") << int(EmptyStrings) << true << "AbWinLoc"
                                                << "20;20;353;319";
    QTest::newRow("control characters dropped") << int(EmptyStrings) << true << "DefaultToDoShow"
                                                << "ab";
    QTest::newRow("the To-Dos section unfolded") << int(None) << true << "PreviewToDosOpen"
                                                 << "true";
    // An unset flag is shown by leaving the element out, unlike the other flags, which are written
    // as false. The baseline is folded, so a file without the element reads as folded.
    QTest::newRow("the To-Dos section folded") << int(FoldedToDos) << true << "PreviewToDosOpen"
                                               << "<absent>";
}

void TestPrefsFormat::savedText()
{
    QFETCH(int, change);
    QFETCH(bool, windowOpen);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    AppSettings s = changedSettings();
    PrefsWriteContext context;
    context.anyWindowOpen = windowOpen;
    // The numbers follow the enum in savedText_data, and 0, None, falls to the default branch.
    // Cases without a context change leave the main window place unset.
    switch (change) {
    case 1:
        s.WindowDimensions.clear();
        break;
    case 2:
        s.DetailsTableColumnWidths.clear();
        break;
    case 3:
        s.DefaultNoteFont.clear();
        break;
    case 4:
        s.NoteWidth = 1.0;
        s.NoteWidthLast = 0.3;
        break;
    case 5:
        s.NoteWidth = 1.0;
        break;
    case 6:
        context.mainWindowPlace = PrefsWriteContext::Place { 61, 21 };
        break;
    case 7:
        s.DefaultiPodSyncOption.clear();
        s.DefaultStampAction.clear();
        s.AbWinLoc.clear();
        // The literal is split because a hexadecimal escape takes in as many hex digits as follow,
        // and b is one: unsplit, it would be the single character 0x1b. Character 1 is not allowed
        // in XML 1.0, so the writer has to drop it for the file to stay readable.
        s.DefaultToDoShow = QStringLiteral("a\x01"
                                           "b");
        break;
    case 8:
        s.MinutesToLock = -5;
        break;
    case 9:
        s.PreviewToDosOpen = false;
        break;
    default:
        break;
    }
    QCOMPARE(valueOf(PrefsWriter::build(s, true, kHome, context), element), expected);
}

// Each row gives the content of StartupPrefs, the setting to look at and its text after reading.
// Together the rows set down how lenient the reader is with odd but well-formed files.
void TestPrefsFormat::reading_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    // Each number has its own floor: 10 is raised to 52 and 3 to 7.
    QTest::newRow("MainWinLoc below limits") << "<MainWinLoc>10,3</MainWinLoc>"
                                             << "MainWinLoc"
                                             << "52,7";
    QTest::newRow("MainWinLoc kept") << "<MainWinLoc>60,20</MainWinLoc>"
                                     << "MainWinLoc"
                                     << "60,20";
    // A missing second field gets its floor, 7, while the first is kept. AbWinLoc is stricter, as
    // a place with too few fields is replaced as a whole.
    QTest::newRow("MainWinLoc one field") << "<MainWinLoc>60</MainWinLoc>"
                                          << "MainWinLoc"
                                          << "60,7";
    QTest::newRow("MainWinLoc third field dropped") << "<MainWinLoc>60,20,5</MainWinLoc>"
                                                    << "MainWinLoc"
                                                    << "60,20";
    // The place is stored in whole numbers, so 51.5 ends as 52 and 8 stays.
    QTest::newRow("MainWinLoc fraction") << "<MainWinLoc>51.5,8</MainWinLoc>"
                                         << "MainWinLoc"
                                         << "52,8";
    // A pane edge of 0 or less means none (the layout takes the share): kept.
    QTest::newRow("details top -5 means none") << "<DetailsTableTop>-5</DetailsTableTop>"
                                               << "DetailsTableTop"
                                               << "-5";
    QTest::newRow("details top 0 means none") << "<DetailsTableTop>0</DetailsTableTop>"
                                              << "DetailsTableTop"
                                              << "0";
    QTest::newRow("details top, least int, means none") << "<DetailsTableTop>-2147483648</DetailsTableTop>"
                                                        << "DetailsTableTop"
                                                        << "-2147483648";
    QTest::newRow("details left -5 means none") << "<DetailsTableLeft>-5</DetailsTableLeft>"
                                                << "DetailsTableLeft"
                                                << "-5";
    QTest::newRow("details left, least int, means none") << "<DetailsTableLeft>-2147483648</DetailsTableLeft>"
                                                         << "DetailsTableLeft"
                                                         << "-2147483648";
    // Too large is treated differently from negative: no screen reaches 32001, so the first-run
    // value 288 replaces it.
    QTest::newRow("details left beyond any screen") << "<DetailsTableLeft>32001</DetailsTableLeft>"
                                                    << "DetailsTableLeft"
                                                    << "288";
    // The exact text 0 reads as the default of 25, while 00 in the next row is read as the number
    // zero and kept. Parsing first and testing for zero afterwards would make the two alike.
    QTest::newRow("history 0 is 25") << "<DefaultHistoryMax>0</DefaultHistoryMax>"
                                     << "DefaultHistoryMax"
                                     << "25";
    QTest::newRow("history 00 is 0") << "<DefaultHistoryMax>00</DefaultHistoryMax>"
                                     << "DefaultHistoryMax"
                                     << "0";
    QTest::newRow("history negative is the default") << "<DefaultHistoryMax>-3</DefaultHistoryMax>"
                                                     << "DefaultHistoryMax"
                                                     << "25";
    // An empty field counts as 0 and keeps its position, so the 2 stays the third entry.
    QTest::newRow("list with empty field") << "<WindowDimensions>1,,2</WindowDimensions>"
                                           << "WindowDimensions"
                                           << "1,0,2";
    // A repeated list starts afresh. Appending would give 0,785,478,9.
    QTest::newRow("second list replaces first")
        << "<WindowDimensions>0,785,478</WindowDimensions><WindowDimensions>9</WindowDimensions>"
        << "WindowDimensions"
        << "9";
    QTest::newRow("lower-case element name") << "<defaultstatus>2</defaultstatus>"
                                             << "DefaultStatus"
                                             << "2";
    // Text without a leading number reads as 0 here, which is within the limits and so stays. A
    // note width treats such text as unusable and falls back to 0.4.
    QTest::newRow("non-numeric number") << "<MinutesToLock>abc</MinutesToLock>"
                                        << "MinutesToLock"
                                        << "0";
    QTest::newRow("number with trailing text") << "<MinutesToLock>12 min</MinutesToLock>"
                                               << "MinutesToLock"
                                               << "12";
    // The value is beyond the range of int, whose largest value is 2147483647. It must become the
    // default, not wrap round or turn into 0.
    QTest::newRow("huge number is the default") << "<MinutesToLock>99999999999</MinutesToLock>"
                                                << "MinutesToLock"
                                                << "10";
    QTest::newRow("non-numeric width falls back") << "<NoteWidth>abc</NoteWidth>"
                                                  << "NoteWidth"
                                                  << "0.4";
    QTest::newRow("width read") << "<NoteWidth>0.35</NoteWidth>"
                                << "NoteWidth"
                                << "0.35";
    // The file has no settings at all, yet the date column ends at 1, the value a first run would
    // write.
    QTest::newRow("missing date column falls back") << ""
                                                    << "DetailsDateCol"
                                                    << "1";
    // The second, empty element must not reset the status to 0.
    QTest::newRow("empty element keeps value") << "<DefaultStatus>2</DefaultStatus><DefaultStatus></DefaultStatus>"
                                               << "DefaultStatus"
                                               << "2";
    QTest::newRow("flag TRUE") << "<HiddenPreview>TRUE</HiddenPreview>"
                               << "HiddenPreview"
                               << "true";
    // A flag like this one needs the word true, in either case as the row above shows; yes is
    // taken as false.
    QTest::newRow("flag yes") << "<UnlockOnStartup>yes</UnlockOnStartup>"
                              << "UnlockOnStartup"
                              << "false";
    // This flag works the other way round: it is on unless the text says false, so no leaves it on
    // and FALSE turns it off.
    QTest::newRow("search all: no is true") << "<DefaultAlwaysSearchAllStatuses>no</DefaultAlwaysSearchAllStatuses>"
                                            << "DefaultAlwaysSearchAllStatuses"
                                            << "true";
    QTest::newRow("search all: FALSE") << "<DefaultAlwaysSearchAllStatuses>FALSE</DefaultAlwaysSearchAllStatuses>"
                                       << "DefaultAlwaysSearchAllStatuses"
                                       << "false";
    // Once on, a later false in the same file does not turn it off, in contrast to lists, where
    // the last element wins.
    QTest::newRow("sync stays on")
        << "<DefaultToDoSyncStatus>true</DefaultToDoSyncStatus><DefaultToDoSyncStatus>false</DefaultToDoSyncStatus>"
        << "DefaultToDoSyncStatus"
        << "true";
    // Both version elements fill the same setting by joining the parts: 2.1.3 becomes 213. Nothing
    // is padded, so 3 stays 3 and does not become 300.
    QTest::newRow("older Version element") << "<Version>2.1.3</Version>"
                                           << "VersionFromPrefs"
                                           << "213";
    QTest::newRow("one-part version") << "<Version>3</Version>"
                                      << "VersionFromPrefs"
                                      << "3";
    QTest::newRow("written version") << "<VersionFromPrefs>2.0.0</VersionFromPrefs>"
                                     << "VersionFromPrefs"
                                     << "200";
    // The documents path is derived from the home path, and the slash missing from the end of the
    // input is supplied. The element name again matches in lower case.
    QTest::newRow("lower-case home path") << "<defaultpath>/data/Quillmar</defaultpath>"
                                          << "QuillmarDocsPath"
                                          << "/data/Quillmar/Quillmar Documents";
    // Reading still succeeds, which reading() checks for each row, and the status keeps its
    // baseline value.
    QTest::newRow("unknown element ignored") << "<NoSuchSetting>1</NoSuchSetting>"
                                             << "DefaultStatus"
                                             << "0";
    QTest::newRow("theme name read") << "<WindowTheme>Sea</WindowTheme>"
                                     << "WindowTheme"
                                     << "Sea";
    QTest::newRow("escaped text") << "<DefaultSyncCalName>A &amp; B &lt;x&gt;</DefaultSyncCalName>"
                                  << "DefaultSyncCalName"
                                  << "A & B <x>";
}

void TestPrefsFormat::reading()
{
    QFETCH(QString, elements);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    AppSettings settings = startedSettings();
    // The root is called AnyName to show that the reader does not insist on a particular root
    // name.
    const QByteArray bytes
        = QStringLiteral("<?xml version=\"1.0\"?>\n<AnyName>\n  <StartupPrefs>\n    %1\n  </StartupPrefs>\n</AnyName>")
              .arg(elements)
              .toUtf8();
    QVERIFY(PrefsReader::read(bytes, settings, nullptr, nullptr));
    QCOMPARE(snapshot(settings).value(setting), expected);
}

// A number outside what its setting can mean reads as the value a first run
// writes; the rest of the file is read as usual.
void TestPrefsFormat::outOfRangeReadsAsFirstRun_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("status, largest int")      << "DefaultStatus" << "2147483647" << "0";
    // The limits run from 0 to 3; the changed settings use 3 and it survives the round trip.
    QTest::newRow("status 4")                 << "DefaultStatus" << "4" << "0";
    QTest::newRow("status -1")                << "DefaultStatus" << "-1" << "0";
    QTest::newRow("lock, least int")          << "MinutesToLock" << "-2147483648" << "10";
    QTest::newRow("lock, 1000 minutes")       << "MinutesToLock" << "1000" << "10";
    QTest::newRow("note font size 10^8")      << "DefaultNoteFontSize" << "100000000" << "0";
    QTest::newRow("note font size -12")       << "DefaultNoteFontSize" << "-12" << "0";
    QTest::newRow("history, largest int")     << "DefaultHistoryMax" << "2147483647" << "25";
    QTest::newRow("history 100")              << "DefaultHistoryMax" << "100" << "25";
    QTest::newRow("date column -7")           << "DetailsDateCol" << "-7" << "1";
    // One step past the highest column that roundTrip reads back, 2.
    QTest::newRow("date column 3")            << "DetailsDateCol" << "3" << "1";
    // One bad number discards the whole list, not just that entry. In the next row 600 is a usable
    // height, yet it is replaced along with 32001.
    QTest::newRow("window, int extremes")     << "WindowDimensions" << "0,2147483647,-2147483648" << "0,785,478";
    QTest::newRow("window, wider than any screen") << "WindowDimensions" << "0,32001,600" << "0,785,478";
    QTest::newRow("details top, largest int") << "DetailsTableTop" << "2147483647" << "192";
    QTest::newRow("details left, largest int") << "DetailsTableLeft" << "2147483647" << "288";
    // Both fields can parse as floating-point numbers, so a check for valid numbers is not enough:
    // the huge one and the one that is not a number have to be refused too.
    QTest::newRow("address window 1e30;nan")  << "AbWinLoc" << "1e30;nan" << "20;20;353;319";
    QTest::newRow("address window, three fields") << "AbWinLoc" << "20;20;353" << "20;20;353;319";
    QTest::newRow("address window, negative width") << "AbWinLoc" << "20;20;-353;319" << "20;20;353;319";
    QTest::newRow("address window far away")  << "AbWinLoc" << "2000000;20;353;319" << "20;20;353;319";
    QTest::newRow("note width 5")             << "NoteWidth" << "5" << "0.4";
    QTest::newRow("note width -0.5")          << "NoteWidth" << "-0.5" << "0.4";
    QTest::newRow("details height 99999")     << "DetailsHeight" << "99999" << "0.4";
    QTest::newRow("column widths, largest int") << "DetailsTableColumnWidths" << "20,2147483647,20"
                                                << "20,0,20,75,350,75,75,0,0,0,0,0,0,0,0,0";
    QTest::newRow("to-do widths, negative")   << "DetailsTableColumnWidthsForToDo" << "300,-5"
                                              << "300,0,20,30,75,75,0,0,0,0,0,0,0,0,0,0";
    QTest::newRow("window place beyond any screen") << "MainWinLoc" << "99999999,2147483647" << "52,7";
    // This setting is held as text, but its content is still checked as a number; 13 is the
    // first-run size.
    QTest::newRow("to-do print size 10^8")    << "DefaultToDoPrintFontSize" << "100000000" << "13";
    QTest::newRow("to-do print size -4")      << "DefaultToDoPrintFontSize" << "-4" << "13";
    // clang-format on
}

void TestPrefsFormat::outOfRangeReadsAsFirstRun()
{
    QFETCH(QString, element);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    AppSettings settings = startedSettings();
    // DefaultStatus 2 comes first to show that a refused value does not stop the rest from being
    // read. For rows about DefaultStatus the tested element comes second, and the result must be
    // 0, not the earlier 2. The two-argument form of arg fills both %1 places and %2 in a single
    // pass.
    const QByteArray bytes = QStringLiteral("<QuillmarPrefs><StartupPrefs><DefaultStatus>2</DefaultStatus><%1>%2</%1>"
                                            "</StartupPrefs></QuillmarPrefs>")
                                 .arg(element, value)
                                 .toUtf8();
    QVERIFY(PrefsReader::read(bytes, settings, nullptr, nullptr));
    QCOMPARE(snapshot(settings).value(element), expected);
    // What a first run writes reads back as the same value.
    AppSettings firstRun = startedSettings();
    firstRun.DefaultNoteFont = QStringLiteral("Sans"); // else the to-do print size is left out
    // build has returned its finished bytes before read starts, so the same object can serve as
    // source and target.
    QVERIFY(PrefsReader::read(PrefsWriter::build(firstRun, false, kHome, {}), firstRun, nullptr, nullptr));
    QCOMPARE(snapshot(firstRun).value(element), expected);
    // For a DefaultStatus row the leading 2 was overwritten by the tested element, so this check
    // would not apply.
    if (element != QLatin1String("DefaultStatus")) {
        QCOMPARE(settings.DefaultStatus, 2);
    }
}

void TestPrefsFormat::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The status is complete before the text breaks off, so a reader that stored values as it went
    // would already have changed it. Values must be held back until the end of the document is
    // reached.
    QTest::newRow("cut short") << QByteArray("<QuillmarPrefs><StartupPrefs><DefaultStatus>2</DefaultStatus>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("DefaultStatus=2");
    // This text is well-formed and the entity is harmless, but a file with a document type is
    // refused as a whole, so 2 must not arrive.
    QTest::newRow("a document type") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY x \"2\">]>"
        "<QuillmarPrefs><StartupPrefs><DefaultStatus>&x;</DefaultStatus></StartupPrefs></QuillmarPrefs>");
    // Qt's reader looks through every default at every element.
    QByteArray defaults = "<!DOCTYPE QuillmarPrefs [";
    // The defaults are declared for an element b that never occurs, and the body then holds 20,000
    // elements a. Looking through 2,000 defaults for each would mean 40 million steps, which
    // refusing the file at its document type avoids.
    for (int i = 0; i < 2000; ++i) {
        defaults += "<!ATTLIST b a" + QByteArray::number(i) + " CDATA \"u\">";
    }
    defaults += "]><QuillmarPrefs><StartupPrefs><DefaultStatus>2</DefaultStatus>" + QByteArray("<a/>").repeated(20000)
        + "</StartupPrefs></QuillmarPrefs>";
    QTest::newRow("a document type giving 2,000 attribute defaults") << defaults;
}

// A failed read must return false, give a reason and leave the settings exactly as they were. The
// complete snapshot is compared, so a change to another setting would show as well.
void TestPrefsFormat::damagedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    AppSettings settings = startedSettings();
    const auto before = snapshot(settings);
    QString error;
    QVERIFY(!PrefsReader::read(bytes, settings, nullptr, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(snapshot(settings), before);
}

void TestPrefsFormat::externalEntityIsNotFetched()
{
    const QByteArray bytes = "<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                             "<q><StartupPrefs><DefaultToDoShow>a&x;b</DefaultToDoShow></StartupPrefs></q>";
    AppSettings settings = startedSettings();
    // The result is left unchecked on purpose: what matters is that the named file's content does
    // not reach the setting, whether the document is accepted or refused.
    PrefsReader::read(bytes, settings, nullptr, nullptr);
    // On Unix systems that file has an entry for root, so the word would give away a fetched copy.
    QVERIFY(!settings.DefaultToDoShow.contains(QLatin1String("root")));
}

// The expected result is exactly -1, 0 or 1, for a older than, equal to or newer than b.
void TestPrefsFormat::versionsCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("equal") << "2.0.0"
                           << "2.0.0" << 0;
    QTest::newRow("missing part is zero") << "2"
                                          << "2.0.0" << 0;
    QTest::newRow("older patch") << "1.9.9"
                                 << "2.0.0" << -1;
    // Parts compare as numbers, so 10 is above 9; compared as text, 2.10 would sort before 2.9.9.
    QTest::newRow("two-digit minor is newer") << "2.10"
                                              << "2.9.9" << 1;
    // With the dots dropped both would read 210 and look equal. Part by part, 1 is below 10, so
    // the first is older. For this reason the joined number in VersionFromPrefs cannot stand in
    // for this comparison.
    QTest::newRow("not confused by joining") << "2.1.0"
                                             << "2.10" << -1;
}

void TestPrefsFormat::versionsCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(PrefsValues::compareVersions(a, b), expected);
}

// Makes a main function with a QCoreApplication, so the tests run without a display. The moc
// output included below must follow the class definition, because Q_OBJECT is used in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestPrefsFormat)
#include "tst_prefs_format.moc"
