/*
 * Builds the whole preferences document in memory from the settings. With save set it writes the
 * current values; without it, most elements get their first-run values, though some, such as the
 * pane shares and the to-do names, still come from the settings. Builder opens the two enclosing
 * elements, build adds the entries between them, and finish closes them. The settings are not just
 * read: the folder paths are set and zero values are replaced along the way.
 */
#include "core/prefs/PrefsWriter.h"

#include "core/app/AppSettings.h"
#include "core/app/DetailsColumnWidths.h"
#include "core/app/FilePaths.h"
#include "core/text/TextConversions.h"
#include "core/prefs/PrefsDefaults.h"
#include "core/prefs/PrefsValues.h"
#include "core/prefs/ThemePrefs.h"

#include <QXmlStreamWriter>

namespace {

// Keeps the XML stream and its two enclosing elements together; the byte array passed in has to
// outlive it.
class Builder
{
public:
    explicit Builder(QByteArray* out)
        : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("QuillmarPrefs"));
        m_xml.writeStartElement(QStringLiteral("StartupPrefs"));
    }

    // Text values need a QString, as in QStringLiteral("1"). A bare "1" would select the bool
    // overload, because the language prefers pointer to bool over a conversion to QString.
    void add(const char* name, const QString& text) { m_xml.writeTextElement(QLatin1String(name), CleanForXML(text)); }
    void add(const char* name, bool value) { add(name, BooleanToString(value)); }
    void add(const char* name, int value) { add(name, QString::number(value)); }
    // Lends the stream to code that writes nested elements. That code has to close whatever it
    // opens, or finish would end the wrong elements.
    QXmlStreamWriter& xml() { return m_xml; }

    void finish()
    {
        // Closes StartupPrefs, then QuillmarPrefs, matching the two starts in the constructor.
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    QXmlStreamWriter m_xml;
};

// Takes a pointer because a share of 0 is replaced in the settings too, so memory and file agree.
QString splitterText(double* value)
{
    if (*value == 0.0) {
        *value = PrefsDefaults::SplitterShare;
    }
    return PrefsValues::doubleText(*value);
}

} // namespace

QByteArray PrefsWriter::build(AppSettings& s, bool save, const QString& homePath, const PrefsWriteContext& context)
{
    // Current column widths are stored only in a save with known window dimensions and a window
    // open; otherwise the default widths are written.
    const bool trustWidths = save && !s.WindowDimensions.isEmpty() && context.anyWindowOpen;

    QByteArray bytes;
    Builder b(&bytes);
    b.add("DefaultPath", homePath);
    s.QuillmarFolderPath = homePath;
    // The name is appended directly, so homePath has to end in a slash, as the reader makes sure
    // for the path it loads.
    s.QuillmarDocsPath = homePath + kDocumentsFolderName;
    b.add("DefaultStatus", save ? s.DefaultStatus : PrefsDefaults::DefaultStatus);

    // While the lists are hidden NoteWidth is 1; store the width they come back to.
    if (s.NoteWidth == 1.0) {
        // NoteWidth itself stays 1 in memory, so the lists remain hidden while the file gets the
        // earlier width, or the default share if none is known.
        b.add("NoteWidth",
              PrefsValues::doubleText(s.NoteWidthLast != 0.0 ? s.NoteWidthLast : PrefsDefaults::SplitterShare));
    } else {
        b.add("NoteWidth", splitterText(&s.NoteWidth));
    }
    b.add("DetailsHeight", splitterText(&s.DetailsHeight));
    if (s.DetailsDateCol == 0) {
        s.DetailsDateCol = PrefsDefaults::DetailsDateCol;
    }
    b.add("DetailsDateCol", s.DetailsDateCol);
    // Joining with save writes "false" on a first run, which suits the flags that start switched
    // off.
    b.add("UnlockOnStartup", save && s.UnlockOnStartup);
    b.add("MinutesToLock", save ? s.MinutesToLock : PrefsDefaults::MinutesToLock);
    b.add("WindowDimensions",
          PrefsValues::joinNumbers(save && !s.WindowDimensions.isEmpty() ? s.WindowDimensions
                                                                         : PrefsDefaults::WindowDimensions()));
    b.add("DetailsTableColumnWidths",
          PrefsValues::joinNumbers(trustWidths ? s.DetailsTableColumnWidths : DetailsColumnWidths::notesDefault()));
    b.add("DetailsTableColumnWidthsForToDo",
          PrefsValues::joinNumbers(trustWidths ? s.DetailsTableColumnWidthsForToDo
                                               : DetailsColumnWidths::toDosDefault()));
    b.add("SaveButtonOption", save && s.SaveButtonOption);
    b.add("AbWinLoc", s.AbWinLoc.isEmpty() ? PrefsDefaults::AbWinLoc() : s.AbWinLoc);
    b.add("HiddenPreview", save && s.HiddenPreview);
    b.add("DetailsTableTop", save ? s.DetailsTableTop : PrefsDefaults::DetailsTableTop);
    b.add("DetailsTableLeft", save ? s.DetailsTableLeft : PrefsDefaults::DetailsTableLeft);
    b.add("DefaultStampAction", save ? s.DefaultStampAction : QStringLiteral("1"));
    b.add("DefaultAttachOption", save ? s.DefaultAttachOption : QStringLiteral("Alias"));
    b.add("DefaultAttachACopy", save && s.DefaultAttachACopy);
    // This flag starts switched on, so it needs the explicit true that joining with save could not
    // give.
    b.add("DefaultAlwaysSearchAllStatuses", save ? s.DefaultAlwaysSearchAllStatuses : true);
    b.add("DefaultSearchCatAndTitle", save && s.DefaultSearchCatAndTitle);
    b.add("DefaultCheckOnStartup", save ? s.DefaultCheckOnStartup : true);
    // The running version is written on a first run as well as on a save, so once the file has
    // been read back, PrefsFile::storedVersionIsOlder returns false for this program.
    b.add("VersionFromPrefs", PrefsValues::runningVersion());
    if (!s.DefaultNoteFont.isEmpty()) {
        b.add("DefaultNoteFont", save ? s.DefaultNoteFont : QStringLiteral("System"));
    }
    b.add("DefaultNoteFontSize", save ? s.DefaultNoteFontSize : PrefsDefaults::DefaultNoteFontSize);
    b.add("DefaultHistoryMax", save ? s.DefaultHistoryMax : PrefsDefaults::DefaultHistoryMax);
    b.add("DefaultHistoryMenuSort", save ? s.DefaultHistoryMenuSort : QStringLiteral("c"));
    // An empty path gets no element at all, and on reading, a setting without an element keeps the
    // value it has.
    if (!s.DefaultiPodPath.isEmpty()) {
        b.add("DefaultiPodPath", s.DefaultiPodPath);
    }
    b.add("DefaultiPodSyncOption", save ? s.DefaultiPodSyncOption : QStringLiteral("All"));
    QString place = PrefsDefaults::MainWinLoc();
    // The place of the open window comes first, then the stored place, then the default; a first
    // run uses only the default. Top precedes left, the order in which
    // PrefsReader::clampedWindowPlace applies its limits.
    if (save && context.mainWindowPlace) {
        place = QStringLiteral("%1,%2").arg(context.mainWindowPlace->top).arg(context.mainWindowPlace->left);
    } else if (save && !s.MainWinLoc.isEmpty()) {
        place = s.MainWinLoc;
    }
    b.add("MainWinLoc", place);
    b.add("DefaultNoteWindowToolbarHeaderState", save ? s.DefaultNoteWindowToolbarHeaderState : QStringLiteral("1,1"));
    if (!s.DefaultToDoShow.isEmpty()) {
        b.add("DefaultToDoShow", s.DefaultToDoShow);
    }
    if (!s.DefaultToDoAppName.isEmpty()) {
        b.add("DefaultToDoAppName", s.DefaultToDoAppName);
    }
    if (!s.DefaultSyncCalName.isEmpty()) {
        b.add("DefaultSyncCalName", s.DefaultSyncCalName);
    }
    if (!s.DefaultCalendarsPath.isEmpty()) {
        b.add("DefaultCalendarsPath", s.DefaultCalendarsPath);
    }
    b.add("DefaultToDoSyncStatus", save && s.DefaultToDoSyncStatus);
    b.add("DefaultAutoAddToDos", save && s.DefaultAutoAddToDos);
    if (!s.DefaultNoteFont.isEmpty()) {
        b.add("DefaultToDoPrintFont", save ? s.DefaultToDoPrintFont : QStringLiteral("System"));
        b.add("DefaultToDoPrintFontSize",
              save ? s.DefaultToDoPrintFontSize : PrefsDefaults::DefaultToDoPrintFontSize());
    }
    b.add("DefaultShowCellHelpTag", save && s.DefaultShowCellHelpTag);
    // Has to come before finish, while StartupPrefs is still open, because the reader looks for
    // WindowThemes among the children of that element.
    ThemePrefs::write(b.xml(), s.WindowThemes, save);
    b.add("WindowTheme", save ? s.WindowTheme : QStringLiteral("Built-in Standard"));
    b.add("DefaultsAutoAttachmentField", save && s.DefaultsAutoAttachmentField);
    // Written only once unfolded: a file without it opens the section folded, as before.
    if (save && s.PreviewToDosOpen) {
        b.add("PreviewToDosOpen", true);
    }
    // The document is complete only after this call, so nothing may be added below it.
    b.finish();
    return bytes;
}
