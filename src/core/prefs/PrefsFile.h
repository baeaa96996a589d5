#pragma once

#include "core/prefs/PrefsLocations.h"
#include "core/prefs/PrefsWriter.h"

#include <QCoreApplication>
#include <QString>

class DialogSeam;
class NotesFolder;
struct AppSettings;

// The one way into "Quillmar Prefs.xml": load it into the settings, or store
// the settings in it. A missing file is first written with the first-run
// values and then read back. Writes are atomic, so a failed one leaves the
// old file as it was.
class PrefsFile
{
    Q_DECLARE_TR_FUNCTIONS(PrefsFile)

public:
    enum class Status
    {
        Ok,
        Unreadable, // the file exists but cannot be read as preferences
        NotWritten, // the file (or its folder) could not be written
        NoPrefsFolder, // the desktop gives no configuration folder
        Quit, // no notes home folder; the user has been told, the program should end
    };

    PrefsFile(AppSettings& settings, DialogSeam& dialogs, PrefsLocations locations, NotesFolder& notesFolder);

    // save=false loads (creating the file first when missing); save=true stores.
    Status CheckForPrefs(bool save, QString* error);
    // Stores the current values and reports a failure to the user. For quitting.
    bool savePreferences();
    // The first-run values, applied in memory only (when no file can be written).
    bool applyFirstRunValues(QString* error);

    // What the writer is told about the windows at the time of a save.
    void setWriteContext(const PrefsWriteContext& context) { m_context = context; }

    const PrefsLocations& locations() const { return m_locations; }

    // UseICal follows DefaultToDoSyncStatus.
    static void UpdateUseICal(AppSettings& settings);
    // Whether the file was last written by an older program (or names no version).
    static bool storedVersionIsOlder(const AppSettings& settings);

private:
    Status readPass(const QString& path, QString* error);
    Status writePass(bool save, const QString& path, QString* error);

    AppSettings& m_settings;
    DialogSeam& m_dialogs;
    PrefsLocations m_locations;
    NotesFolder& m_notesFolder;
    PrefsWriteContext m_context;
};
