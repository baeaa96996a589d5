#pragma once

#include <QCoreApplication>
#include <QString>

// Where the preferences file and the notes home folder live. The standard
// places come from the desktop (XDG); tests point every one into a temporary folder.
struct PrefsLocations
{
    QString preferencesFolder; // holds "Quillmar Prefs.xml"
    QString documentsFolder; // the default place of the notes home folder "Quillmar"
    QString userHomeFolder; // where the folder chooser starts

    // $XDG_CONFIG_HOME/Quillmar, the XDG documents folder and the home folder.
    static PrefsLocations standard();

    static QString prefsFileName() { return QStringLiteral("Quillmar Prefs.xml"); }
    QString prefsFilePath() const;
    QString backupFilePath() const { return prefsFilePath() + QStringLiteral(".bak"); }
    // Keeps a preferences file that cannot be used as "Quillmar Prefs.xml.bak"
    // (replacing an older copy), so that a fresh file never destroys the user's settings.
    bool movePrefsFileAside(QString* error) const;

    Q_DECLARE_TR_FUNCTIONS(PrefsLocations)
};
