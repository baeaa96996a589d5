/*
 * Turns a preferences document into settings by walking its StartupPrefs elements and looking up
 * each child in a table of names and setters. The setters check ranges and put first-run values in
 * place of unusable ones, so a single bad value does not reject the file. The home path and the
 * themes are handled outside the table. All of it works on a copy of the settings, which replaces
 * the caller's only after the parse and the final fallbacks.
 */
#include "core/prefs/PrefsReader.h"

#include "core/app/AppSettings.h"
#include "core/app/DetailsColumnWidths.h"
#include "core/app/FilePaths.h"
#include "core/contacts/AbWinLoc.h"
#include "core/prefs/PrefsDefaults.h"
#include "core/prefs/PrefsValues.h"
#include "core/prefs/PrefsXmlNode.h"
#include "core/prefs/ThemePrefs.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using Apply = std::function<void(AppSettings&, const QString&)>;

// Ties an element name to the function that checks its text and stores it in the settings.
struct Row
{
    const char* name;
    Apply apply;
};

using namespace PrefsDefaults;

// A whole number within least..most, else the first-run value.
Apply integer(int AppSettings::*member, int least, int most, int firstRun)
{
    // Captures by value, because the function lives on in the static table long after these
    // parameters are gone.
    return [=](AppSettings& s, const QString& v) {
        // Text without a number reads as 0, so it is kept as 0 wherever the range includes 0, and
        // becomes the first-run value elsewhere.
        const int value = PrefsValues::leadingInt(v);
        s.*member = value >= least && value <= most ? value : firstRun;
    };
}

// A share of the window: above 0 and at most 1, else the first-run value. 0
// itself stays, for the fallback after the walk.
Apply share(double AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) {
        const double value = PrefsValues::leadingNumber(v);
        // "0.4" is kept, while "1.5" and "-1" both become SplitterShare.
        s.*member = value >= 0.0 && value <= 1.0 ? value : SplitterShare;
    };
}

// A stored pane edge in pixels. 0 or less means none, and the layout takes
// the pane's share instead, so only an edge beyond any screen is refused.
Apply edge(int AppSettings::*member, int firstRun)
{
    // The lowest int as lower limit lets every negative edge through unchanged.
    return integer(member, std::numeric_limits<int>::min(), LargestLength, firstRun);
}

Apply flag(bool AppSettings::*member)
{
    // Anything other than "true" switches the setting off, "1" and "yes" included.
    return [member](AppSettings& s, const QString& v) { s.*member = PrefsValues::isTrue(v); };
}

// Older files only ever switch these on.
Apply flagOnlyOn(bool AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) {
        // A stored "false" leaves the setting as it was in the settings passed in.
        if (PrefsValues::isTrue(v)) {
            s.*member = true;
        }
    };
}

Apply text(QString AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = v; };
}

// Lengths in pixels; a list with one beyond any screen is the first-run list.
Apply lengths(QList<int> AppSettings::*member, QList<int> (*firstRun)())
{
    return [=](AppSettings& s, const QString& v) {
        // One bad entry discards the whole list: "100,-5,200" gives the first-run list, not a
        // repaired one. An empty field reads as 0 and is accepted.
        const QList<int> numbers = PrefsValues::numberList(v);
        const bool sound
            = std::all_of(numbers.cbegin(), numbers.cend(), [](int n) { return n >= 0 && n <= LargestLength; });
        s.*member = sound ? numbers : firstRun();
    };
}

// A size as the print options' field holds it, a text of at most two digits.
bool isPrintSize(const QString& text)
{
    // "9" and "12" pass, "120" and "1a" do not. Empty text passes too, since all_of holds for an
    // empty range.
    return text.size() <= 2 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Apply version()
{
    // Used by two element names; if a file has both, the later one wins. The text is kept beside
    // the joined number because PrefsFile::storedVersionIsOlder compares versions part by part.
    return [](AppSettings& s, const QString& v) {
        s.VersionFromPrefs = PrefsValues::joinedVersion(v);
        s.VersionTextFromPrefs = v;
    };
}

// Built on the first call and shared from then on. A new preference needs a row here and a
// matching add in PrefsWriter::build, under the same name apart from letter case; without the row
// its element is ignored on reading.
const QList<Row>& rows()
{
    // clang-format off
    static const QList<Row> table = {
        {"DefaultStatus", integer(&AppSettings::DefaultStatus, 0, LastStatus, DefaultStatus)},
        {"UnlockOnStartup", flag(&AppSettings::UnlockOnStartup)},
        {"DefaultCheckOnStartup", flag(&AppSettings::DefaultCheckOnStartup)},
        {"MinutesToLock", integer(&AppSettings::MinutesToLock, 0, LongestMinutesToLock, MinutesToLock)},
        {"WindowDimensions", lengths(&AppSettings::WindowDimensions, &PrefsDefaults::WindowDimensions)},
        {"DetailsTableColumnWidths", lengths(&AppSettings::DetailsTableColumnWidths,
             &DetailsColumnWidths::notesDefault)},
        {"DetailsTableColumnWidthsForToDo", lengths(&AppSettings::DetailsTableColumnWidthsForToDo,
             &DetailsColumnWidths::toDosDefault)},
        {"NoteWidth", share(&AppSettings::NoteWidth)},
        {"DetailsHeight", share(&AppSettings::DetailsHeight)},
        // 0 stays, for the fallback after the walk.
        {"DetailsDateCol", integer(&AppSettings::DetailsDateCol, 0, LastDateColumn, DetailsDateCol)},
        {"SaveButtonOption", flag(&AppSettings::SaveButtonOption)},
        {"AbWinLoc", [](AppSettings& s, const QString& v) {
             // The leading :: picks the AbWinLoc that checks such texts, as opposed to the
             // settings field and the default of the same name.
             s.AbWinLoc = ::AbWinLoc::isSound(v, LargestLength) ? v : PrefsDefaults::AbWinLoc(); }},
        {"HiddenPreview", flag(&AppSettings::HiddenPreview)},
        {"PreviewToDosOpen", flag(&AppSettings::PreviewToDosOpen)},
        {"DetailsTableLeft", edge(&AppSettings::DetailsTableLeft, DetailsTableLeft)},
        {"DetailsTableTop", edge(&AppSettings::DetailsTableTop, DetailsTableTop)},
        {"DefaultStampAction", text(&AppSettings::DefaultStampAction)},
        {"DefaultAlwaysSearchAllStatuses", [](AppSettings& s, const QString& v) {
             // The reverse of flag: only "false" switches this off, and any other text leaves the
             // search across all statuses on.
             s.DefaultAlwaysSearchAllStatuses = v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0; }},
        {"DefaultSearchCatAndTitle", flag(&AppSettings::DefaultSearchCatAndTitle)},
        {"DefaultAttachACopy", flag(&AppSettings::DefaultAttachACopy)},
        {"DefaultAttachOption", text(&AppSettings::DefaultAttachOption)},
        {"VersionFromPrefs", version()},
        {"Version", version()},
        {"DefaultNoteFont", text(&AppSettings::DefaultNoteFont)},
        {"DefaultNoteFontSize", integer(&AppSettings::DefaultNoteFontSize, 0, LargestNoteFontSize,
             DefaultNoteFontSize)},
        {"DefaultHistoryMax", [](AppSettings& s, const QString& v) {
             // Empty text and a plain "0" select the first-run length, as does a number that is
             // negative or above LongestHistory.
             const int value = v.isEmpty() || v == QLatin1String("0") ? DefaultHistoryMax : PrefsValues::leadingInt(v);
             s.DefaultHistoryMax = value >= 0 && value <= LongestHistory ? value : DefaultHistoryMax; }},
        {"DefaultHistoryMenuSort", [](AppSettings& s, const QString& v) {
             s.DefaultHistoryMenuSort = v.isEmpty() ? QStringLiteral("c") : v; }},
        {"DefaultiPodPath", text(&AppSettings::DefaultiPodPath)},
        {"DefaultiPodSyncOption", text(&AppSettings::DefaultiPodSyncOption)},
        {"MainWinLoc", [](AppSettings& s, const QString& v) { s.MainWinLoc = PrefsReader::clampedWindowPlace(v); }},
        {"DefaultNoteWindowToolbarHeaderState", text(&AppSettings::DefaultNoteWindowToolbarHeaderState)},
        {"DefaultToDoShow", text(&AppSettings::DefaultToDoShow)},
        {"DefaultToDoAppName", text(&AppSettings::DefaultToDoAppName)},
        {"DefaultSyncCalName", text(&AppSettings::DefaultSyncCalName)},
        {"DefaultCalendarsPath", text(&AppSettings::DefaultCalendarsPath)},
        {"DefaultToDoSyncStatus", flagOnlyOn(&AppSettings::DefaultToDoSyncStatus)},
        {"DefaultAutoAddToDos", flagOnlyOn(&AppSettings::DefaultAutoAddToDos)},
        {"DefaultToDoPrintFont", text(&AppSettings::DefaultToDoPrintFont)},
        {"DefaultToDoPrintFontSize", [](AppSettings& s, const QString& v) {
             s.DefaultToDoPrintFontSize = isPrintSize(v) ? v : PrefsDefaults::DefaultToDoPrintFontSize(); }},
        {"DefaultShowCellHelpTag", flag(&AppSettings::DefaultShowCellHelpTag)},
        {"WindowTheme", text(&AppSettings::WindowTheme)},
        {"DefaultsAutoAttachmentField", flag(&AppSettings::DefaultsAutoAttachmentField)},
    };
    // clang-format on
    return table;
}

bool named(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString withTrailingSlash(const QString& path)
{
    // The documents folder name is appended straight to this path, so the slash has to be there:
    // "/notes/Quillmar" becomes "/notes/Quillmar/", and a path that already ends in one is
    // unchanged.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Applies the children in document order, so when a name is repeated the later element overrides
// the earlier one.
void readStartupPrefs(const PrefsXmlNode& startup, AppSettings& s, PrefsReader::Result& result)
{
    for (const PrefsXmlNode& child : startup.children) {
        // Skips what is not an element, such as the white space of an indented file, and elements
        // without content, whose settings keep their values.
        if (!child.isElement || !child.hasChildNodes()) {
            continue;
        }
        const QString value = child.firstValue();
        if (named(child.name, "DefaultPath")) {
            // Blanks alone name no folder.
            result.homePathEmpty = value.trimmed().isEmpty();
            // A blank path leaves both folder settings untouched and only raises the flag;
            // PrefsFile::readPass then clears them and looks for the folder. A path that is not
            // blank is stored as written, without trimming.
            if (!result.homePathEmpty) {
                s.QuillmarFolderPath = withTrailingSlash(value);
                s.QuillmarDocsPath = s.QuillmarFolderPath + kDocumentsFolderName;
            }
            continue;
        }
        // Themes are nested elements rather than one text, so the whole node is handed over.
        if (named(child.name, "WindowThemes")) {
            ThemePrefs::read(child, s.WindowThemes);
            continue;
        }
        // A name that matches no row falls out of the loop without effect, which is how unknown
        // elements are ignored.
        for (const Row& row : rows()) {
            if (named(child.name, row.name)) {
                row.apply(s, value);
                break;
            }
        }
    }
}

} // namespace

// On failure it returns before settings or result is touched; result may be null when the caller
// does not need it.
bool PrefsReader::read(const QByteArray& bytes, AppSettings& settings, Result* result, QString* error)
{
    PrefsXmlNode root;
    if (!PrefsXmlNode::parse(bytes, &root, error)) {
        return false;
    }
    // Read into a copy so that nothing is half-applied.
    AppSettings s = settings;
    Result found;
    for (const PrefsXmlNode& child : root.children) {
        if (child.isElement && named(child.name, "StartupPrefs")) {
            readStartupPrefs(child, s, found);
        }
    }
    // These fallbacks run after the walk and not in the setters, so they also catch a 0 that was
    // already in the settings and that the file does not mention.
    if (s.NoteWidth == 0.0) {
        s.NoteWidth = PrefsDefaults::SplitterShare;
    }
    if (s.DetailsHeight == 0.0) {
        s.DetailsHeight = PrefsDefaults::SplitterShare;
    }
    if (s.DetailsDateCol == 0) {
        s.DetailsDateCol = PrefsDefaults::DetailsDateCol;
    }
    settings = std::move(s);
    if (result) {
        *result = found;
    }
    return true;
}

QString PrefsReader::clampedWindowPlace(const QString& value)
{
    // A field beyond any screen takes its lower limit too.
    const auto field = [](const QString& text, int lowest) {
        const double number = PrefsValues::leadingNumber(text);
        return number < lowest || number > PrefsDefaults::LargestLength ? QString::number(lowest) : text;
    };
    // The order is top, then left. "30,3" gives "52,7"; a missing field reads as 0 and takes its
    // lower limit, and fields after the second are dropped. A field within its limits keeps its
    // text as written.
    return field(value.section(QLatin1Char(','), 0, 0), 52) + QLatin1Char(',')
        + field(value.section(QLatin1Char(','), 1, 1), 7);
}
