#include "core/prefs/PrefsReader.h"

#include "core/app/AppSettings.h"
#include "core/app/FilePaths.h"
#include "core/prefs/PrefsValues.h"
#include "core/prefs/PrefsXmlNode.h"
#include "core/prefs/ThemePrefs.h"

#include <QObject>

#include <functional>

namespace {

using Apply = std::function<void(AppSettings&, const QString&)>;

struct Row
{
    const char* name;
    Apply apply;
};

Apply integer(int AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = PrefsValues::leadingInt(v); };
}

Apply real(double AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = PrefsValues::leadingNumber(v); };
}

Apply flag(bool AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = PrefsValues::isTrue(v); };
}

// Older files only ever switch these on.
Apply flagOnlyOn(bool AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) {
        if (PrefsValues::isTrue(v)) {
            s.*member = true;
        }
    };
}

Apply text(QString AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = v; };
}

Apply numbers(QList<int> AppSettings::*member)
{
    return [member](AppSettings& s, const QString& v) { s.*member = PrefsValues::numberList(v); };
}

Apply version()
{
    return [](AppSettings& s, const QString& v) {
        s.VersionFromPrefs = PrefsValues::joinedVersion(v);
        s.VersionTextFromPrefs = v;
    };
}

const QList<Row>& rows()
{
    // clang-format off
    static const QList<Row> table = {
        {"DefaultStatus", integer(&AppSettings::DefaultStatus)},
        {"UnlockOnStartup", flag(&AppSettings::UnlockOnStartup)},
        {"DefaultCheckOnStartup", flag(&AppSettings::DefaultCheckOnStartup)},
        {"MinutesToLock", integer(&AppSettings::MinutesToLock)},
        {"WindowDimensions", numbers(&AppSettings::WindowDimensions)},
        {"DetailsTableColumnWidths", numbers(&AppSettings::DetailsTableColumnWidths)},
        {"DetailsTableColumnWidthsForToDo", numbers(&AppSettings::DetailsTableColumnWidthsForToDo)},
        {"NoteWidth", real(&AppSettings::NoteWidth)},
        {"DetailsHeight", real(&AppSettings::DetailsHeight)},
        {"DetailsDateCol", integer(&AppSettings::DetailsDateCol)},
        {"SaveButtonOption", flag(&AppSettings::SaveButtonOption)},
        {"AbWinLoc", text(&AppSettings::AbWinLoc)},
        {"HiddenPreview", flag(&AppSettings::HiddenPreview)},
        {"DetailsTableLeft", integer(&AppSettings::DetailsTableLeft)},
        {"DetailsTableTop", integer(&AppSettings::DetailsTableTop)},
        {"DefaultStampAction", text(&AppSettings::DefaultStampAction)},
        {"DefaultAlwaysSearchAllStatuses", [](AppSettings& s, const QString& v) {
             s.DefaultAlwaysSearchAllStatuses = v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0; }},
        {"DefaultSearchCatAndTitle", flag(&AppSettings::DefaultSearchCatAndTitle)},
        {"DefaultAttachACopy", flag(&AppSettings::DefaultAttachACopy)},
        {"DefaultAttachOption", text(&AppSettings::DefaultAttachOption)},
        {"VersionFromPrefs", version()},
        {"Version", version()},
        {"DefaultNoteFont", text(&AppSettings::DefaultNoteFont)},
        {"DefaultNoteFontSize", integer(&AppSettings::DefaultNoteFontSize)},
        {"DefaultHistoryMax", [](AppSettings& s, const QString& v) {
             s.DefaultHistoryMax = v.isEmpty() || v == QLatin1String("0") ? 25 : PrefsValues::leadingInt(v); }},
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
        {"DefaultToDoPrintFontSize", text(&AppSettings::DefaultToDoPrintFontSize)},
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
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void readStartupPrefs(const PrefsXmlNode& startup, AppSettings& s, PrefsReader::Result& result)
{
    for (const PrefsXmlNode& child : startup.children) {
        if (!child.isElement || !child.hasChildNodes()) {
            continue;
        }
        const QString value = child.firstValue();
        if (named(child.name, "DefaultPath")) {
            // Blanks alone name no folder.
            result.homePathEmpty = value.trimmed().isEmpty();
            if (!result.homePathEmpty) {
                s.QuillmarFolderPath = withTrailingSlash(value);
                s.QuillmarDocsPath = s.QuillmarFolderPath + kDocumentsFolderName;
            }
            continue;
        }
        if (named(child.name, "WindowThemes")) {
            ThemePrefs::read(child, s.WindowThemes);
            continue;
        }
        for (const Row& row : rows()) {
            if (named(child.name, row.name)) {
                row.apply(s, value);
                break;
            }
        }
    }
}

} // namespace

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
    if (s.NoteWidth == 0.0) {
        s.NoteWidth = 0.4;
    }
    if (s.DetailsHeight == 0.0) {
        s.DetailsHeight = 0.4;
    }
    if (s.DetailsDateCol == 0) {
        s.DetailsDateCol = 1;
    }
    settings = std::move(s);
    if (result) {
        *result = found;
    }
    return true;
}

QString PrefsReader::clampedWindowPlace(const QString& value)
{
    const QString top = value.section(QLatin1Char(','), 0, 0);
    const QString left = value.section(QLatin1Char(','), 1, 1);
    QString place = PrefsValues::leadingNumber(top) < 52 ? QStringLiteral("52") : top;
    place += QLatin1Char(',');
    place += PrefsValues::leadingNumber(left) < 7 ? QStringLiteral("7") : left;
    return place;
}
