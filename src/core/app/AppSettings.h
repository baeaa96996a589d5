#pragma once

#include "core/app/WindowThemeObject.h"

#include <QList>
#include <QString>

// The user's settings as the application holds them. The member names are the
// element names of the preferences file (except QuillmarFolderPath, stored as
// "DefaultPath"); each initialiser is the value at creation, which a first run
// replaces with the preferences writer's own first-run values.
struct AppSettings
{
    QString QuillmarFolderPath;
    int DefaultStatus = 0; // 0 Open, 1 Closed, 2 Other, 3 All
    double NoteWidth = 0.0;
    double DetailsHeight = 0.0;
    int DetailsDateCol = 0;
    bool UnlockOnStartup = false;
    int MinutesToLock = 0;
    QList<int> WindowDimensions;
    QList<int> DetailsTableColumnWidths;
    QList<int> DetailsTableColumnWidthsForToDo;
    bool SaveButtonOption = false;
    QString AbWinLoc;
    bool HiddenPreview = false;
    bool PreviewToDosOpen = false; // the preview's To-Dos section is unfolded
    int DetailsTableTop = 0;
    int DetailsTableLeft = 0;
    QString DefaultStampAction;
    QString DefaultAttachOption;
    bool DefaultAttachACopy = false;
    bool DefaultAlwaysSearchAllStatuses = true;
    bool DefaultSearchCatAndTitle = false;
    bool DefaultCheckOnStartup = true;
    int VersionFromPrefs = 0;
    QString VersionTextFromPrefs; // the stored version as written, for a part-by-part comparison
    QString DefaultNoteFont;
    int DefaultNoteFontSize = 0;
    int DefaultHistoryMax = 0;
    QString DefaultHistoryMenuSort = QStringLiteral("c");
    QString DefaultiPodPath;
    QString DefaultiPodSyncOption;
    QString MainWinLoc;
    QString DefaultNoteWindowToolbarHeaderState = QStringLiteral("1,1");
    QString DefaultToDoShow;
    QString DefaultToDoAppName;
    QString DefaultSyncCalName;
    QString DefaultCalendarsPath; // the calendars folder; empty: the default one
    bool DefaultToDoSyncStatus = false;
    bool DefaultAutoAddToDos = false;
    QString DefaultToDoPrintFont;
    QString DefaultToDoPrintFontSize;
    bool DefaultShowCellHelpTag = true;
    QList<WindowThemeObject> WindowThemes;
    QString WindowTheme = QStringLiteral("3D");
    bool DefaultsAutoAttachmentField = false;

    // Derived when the preferences are read.
    QString QuillmarDocsPath;
    bool UseICal = false;

    // Layout and display state that is not stored.
    bool HiddenDetails = false;
    double NoteWidthLast = 0.0;
    int DefaultPrintMarginTop = 26;
    int DefaultPrintMarginLeft = 36;
    bool WindowTableColorAltRows = true;
    bool kTesselVersion = false;
};
